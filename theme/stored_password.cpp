#include "theme/stored_password.h"

#include "common/salted_secret.h"

namespace brimolt::theme {

bool storedPasswordMatches(std::string_view stored, std::string_view typed) {
    return isSaltedSecret(stored) ? saltedSecretMatches(stored, typed) : stored == typed;
}

} // namespace brimolt::theme

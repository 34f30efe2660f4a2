#include "theme/stored_password.h"

#include "common/salted_secret.h"

namespace brimolt::theme {

bool isSaltedPassword(std::string_view stored) {
    return isSaltedSecret(stored);
}

std::optional<std::string> saltedPassword(std::string_view password) {
    return saltSecret(password);
}

bool storedPasswordMatches(std::string_view stored, std::string_view typed) {
    return isSaltedSecret(stored) ? saltedSecretMatches(stored, typed) : stored == typed;
}

} // namespace brimolt::theme

#include "theme/stored_password.h"

#include "common/salted_secret.h"

namespace brimolt::theme {

bool storedPasswordMatches(std::string_view stored, std::string_view typed) {
    if (!isSaltedSecret(stored))
        return stored == typed;
    // The cost of the check is read from the colour file: a value naming more than the pane
    // writes is damaged (or planted) and is never hashed.
    return saltedSecretWithinWrittenCost(stored) && saltedSecretMatches(stored, typed);
}

} // namespace brimolt::theme

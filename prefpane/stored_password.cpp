/*
 * Thin wrappers that give the launch password's store, format check and match the names the pane
 * uses, each passing straight to the salted-secret functions.
 */
#include "prefpane/stored_password.h"

#include "common/salted_secret.h"

namespace brimolt::prefpane {

std::optional<std::string> hashLaunchPassword(std::string_view typed) {
    return saltSecret(typed);
}

bool isSaltedPasswordForm(std::string_view stored) {
    return isSaltedSecret(stored);
}

bool saltedPasswordMatches(std::string_view stored, std::string_view typed) {
    return saltedSecretMatches(stored, typed);
}

} // namespace brimolt::prefpane

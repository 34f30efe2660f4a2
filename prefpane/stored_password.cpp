#include "prefpane/stored_password.h"

#include <sodium.h>

namespace brimolt::prefpane {

namespace {

constexpr std::string_view kSaltedPrefix = "$argon2id$";

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<std::string> hashLaunchPassword(std::string_view typed) {
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, typed.data(), typed.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

bool isSaltedPasswordForm(std::string_view stored) {
    return stored.starts_with(kSaltedPrefix);
}

bool saltedPasswordMatches(std::string_view stored, std::string_view typed) {
    if (!sodiumReady() || !isSaltedPasswordForm(stored))
        return false;
    std::string text(stored); // the verifier reads a terminated string
    return crypto_pwhash_str_verify(text.c_str(), typed.data(), typed.size()) == 0;
}

} // namespace brimolt::prefpane

#include "theme/stored_password.h"

#include <sodium.h>

namespace brimolt::theme {

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The interactive limits: the password is judged while the user waits at launch.
constexpr unsigned long long kPasses = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemory = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

} // namespace

bool isSaltedPassword(std::string_view stored) {
    const std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX;
    if (!sodiumReady() || stored.size() >= crypto_pwhash_argon2id_STRBYTES || !stored.starts_with(prefix) ||
        stored.find('\0') != std::string_view::npos)
        return false;
    // needs_rehash parses the whole string and answers -1 for one that is not well formed.
    std::string text(stored);
    return crypto_pwhash_argon2id_str_needs_rehash(text.c_str(), kPasses, kMemory) != -1;
}

std::optional<std::string> saltedPassword(std::string_view password) {
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, password.data(), password.size(), kPasses, kMemory) != 0)
        return std::nullopt;
    return std::string(out);
}

bool storedPasswordMatches(std::string_view stored, std::string_view typed) {
    if (isSaltedPassword(stored)) {
        std::string text(stored);
        return crypto_pwhash_argon2id_str_verify(text.c_str(), typed.data(), typed.size()) == 0;
    }
    return stored == typed;
}

} // namespace brimolt::theme

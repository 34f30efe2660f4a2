#include "common/salted_secret.h"

#include <sodium.h>

namespace brimolt {

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

constexpr unsigned long long kPasses = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemory = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

} // namespace

std::optional<std::string> saltSecret(std::string_view secret) {
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), kPasses, kMemory) != 0)
        return std::nullopt;
    return std::string(out);
}

bool isSaltedSecret(std::string_view stored) {
    const std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX;
    if (!sodiumReady() || stored.size() >= crypto_pwhash_argon2id_STRBYTES || !stored.starts_with(prefix) ||
        stored.find('\0') != std::string_view::npos)
        return false;
    // needs_rehash parses the whole string and answers -1 for one that is not well formed.
    std::string text(stored);
    return crypto_pwhash_argon2id_str_needs_rehash(text.c_str(), kPasses, kMemory) != -1;
}

bool saltedSecretMatches(std::string_view stored, std::string_view typed) {
    if (!isSaltedSecret(stored))
        return false;
    std::string text(stored); // the verifier reads a terminated string
    return crypto_pwhash_argon2id_str_verify(text.c_str(), typed.data(), typed.size()) == 0;
}

} // namespace brimolt

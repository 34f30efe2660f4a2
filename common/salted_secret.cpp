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
constexpr unsigned long long kLanes = 1; // libsodium hashes with one lane

// Reads "<name>=<decimal>" followed by `end` at `text`, moving past both; false on anything else
// or a number above 2^32 - 1, the widest that Argon2 takes.
bool readParameter(std::string_view& text, char name, char end, unsigned long long& value) {
    if (text.size() < 3 || text[0] != name || text[1] != '=')
        return false;
    text.remove_prefix(2);
    std::size_t digits = 0;
    value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + static_cast<unsigned long long>(text[digits] - '0');
        if (value > 0xFFFFFFFFull)
            return false;
        ++digits;
    }
    if (digits == 0 || digits == text.size() || text[digits] != end)
        return false;
    text.remove_prefix(digits + 1);
    return true;
}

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

bool saltedSecretWithinWrittenCost(std::string_view stored) {
    if (!isSaltedSecret(stored))
        return false;
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$...", the version checked by isSaltedSecret.
    std::string_view text = stored.substr(std::string_view(crypto_pwhash_argon2id_STRPREFIX).size());
    std::size_t version = text.find('$');
    if (version == std::string_view::npos)
        return false;
    text.remove_prefix(version + 1);
    unsigned long long memoryKiB = 0, passes = 0, lanes = 0;
    return readParameter(text, 'm', ',', memoryKiB) && readParameter(text, 't', ',', passes) &&
           readParameter(text, 'p', '$', lanes) && memoryKiB <= kMemory / 1024 && passes <= kPasses &&
           lanes <= kLanes;
}

bool saltedSecretMatches(std::string_view stored, std::string_view typed) {
    if (!isSaltedSecret(stored))
        return false;
    std::string text(stored); // the verifier reads a terminated string
    return crypto_pwhash_argon2id_str_verify(text.c_str(), typed.data(), typed.size()) == 0;
}

} // namespace brimolt

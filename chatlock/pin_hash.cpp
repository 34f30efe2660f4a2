#include "chatlock/pin_hash.h"

#include <sodium.h>

#include <algorithm>

namespace brimolt::chatlock {

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool isFourDigits(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> hashPin(std::string_view pin) {
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pin.data(), pin.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool pinMatchesStored(std::string_view stored, std::string_view typed) {
    if (isFourDigits(stored))
        return stored == typed;
    if (!sodiumReady() || stored.empty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    char hash[crypto_pwhash_STRBYTES] = {};
    std::copy(stored.begin(), stored.end(), hash);
    return crypto_pwhash_str_verify(hash, typed.data(), typed.size()) == 0;
}

} // namespace brimolt::chatlock

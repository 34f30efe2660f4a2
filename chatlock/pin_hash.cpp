/*
 * Separates four-digit PINs kept as typed from salted hash strings, and checks a typed PIN against
 * either form.
 */
#include "chatlock/pin_hash.h"

#include "common/salted_secret.h"

#include <algorithm>

namespace brimolt::chatlock {

bool isFourDigits(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isUsableStoredPin(std::string_view stored) {
    return isFourDigits(stored) || saltedSecretWithinWrittenCost(stored);
}

bool pinMatchesStored(std::string_view stored, std::string_view typed) {
    // A plain four-digit value is compared character for character: stored "1234" matches only a
    // typed "1234".
    if (isFourDigits(stored))
        return stored == typed;
    return saltedSecretWithinWrittenCost(stored) && saltedSecretMatches(stored, typed);
}

} // namespace brimolt::chatlock

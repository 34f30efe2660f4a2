#pragma once
// The stored form of the chat-lock PIN: an Argon2id hash string (salt and parameters in the
// string itself, a fresh random salt at each hashing). A stored value of exactly four decimal
// digits is a PIN kept as typed by an earlier version of the lock and is compared as it is; a
// hash string never has that form. A PIN is hashed with saltSecret (common/salted_secret.h).
#include <string_view>

namespace brimolt::chatlock {

// Whether `text` is exactly four characters, each one of "0" to "9".
bool isFourDigits(std::string_view text);

// Whether a stored value is a PIN the lock can check: four digits kept as typed, or a hash string
// asking no more work than the lock's own hashing (the cost is read from the string, so a higher
// one would let a file keep the messenger busy at each check). Anything else is no PIN.
bool isUsableStoredPin(std::string_view stored);

// Whether a typed PIN matches a stored value: equal to a four-digit value kept as typed, or
// verified against a usable hash string in constant time. Anything else matches nothing, without
// hashing.
bool pinMatchesStored(std::string_view stored, std::string_view typed);

} // namespace brimolt::chatlock

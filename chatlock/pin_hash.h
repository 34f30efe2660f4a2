#pragma once
// The stored form of the chat-lock PIN: an Argon2id hash string (salt and parameters in the
// string itself, a fresh random salt at each hashing). A stored value of exactly four decimal
// digits is a PIN kept as typed by an earlier version of the lock and is compared as it is; a
// hash string never has that form.
#include <optional>
#include <string>
#include <string_view>

namespace brimolt::chatlock {

// Whether `text` is exactly four characters, each one of "0" to "9".
bool isFourDigits(std::string_view text);

// The salted hash of a PIN; nullopt when hashing fails (out of memory).
std::optional<std::string> hashPin(std::string_view pin);

// Whether a typed PIN matches a stored value: equal to a four-digit value kept as typed, or
// verified against a hash string in constant time. Anything else matches nothing.
bool pinMatchesStored(std::string_view stored, std::string_view typed);

} // namespace brimolt::chatlock

#pragma once
// The stored form of a secret the user types (the chat-lock PIN, the launch password): the
// self-describing Argon2id string of libsodium, "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$
// <salt>$<digest>", with the interactive limits (it is judged while the user waits) and a salt
// of 16 random bytes made anew at each store; the secret enters it as its UTF-8 bytes.
#include <optional>
#include <string>
#include <string_view>

namespace brimolt {

// The salted form of a secret; nullopt when hashing cannot be done (the memory it needs is not
// available), so that a caller never falls back to storing the secret as typed.
std::optional<std::string> saltSecret(std::string_view secret);

// Whether a stored value is a whole, well-formed string of the salted form (parsed, not only
// its prefix looked at), with no NUL byte in it.
bool isSaltedSecret(std::string_view stored);

// Whether a salted stored value asks no more work than saltSecret puts into the values it makes:
// no more passes, memory or lanes than the interactive limits. The cost of a check is read from
// the stored value itself, so one naming a higher cost (t=60 keeps a check busy for seconds) is
// not to be checked at all; false for a value that is not of the salted form.
bool saltedSecretWithinWrittenCost(std::string_view stored);

// Whether the typed text is the secret of a salted stored value, compared in constant time;
// false for a value that is not of the salted form.
bool saltedSecretMatches(std::string_view stored, std::string_view typed);

} // namespace brimolt

#pragma once
// The stored form of the launch password, the value under `Password` of the colour domain.
//
// The Settings pane stores a salted hash: the self-describing string of the Argon2id
// password-hashing function, "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<digest>",
// with a salt of 16 random bytes made anew at each write and salt and digest in unpadded
// base64; the password enters it as its UTF-8 bytes. Earlier versions of the pane stored the
// password as typed. A stored value that is not a well-formed string of that kind is taken for
// a password as typed, so a value of either form is never judged as the other.
#include <optional>
#include <string>
#include <string_view>

namespace brimolt::theme {

// Whether a stored value is in the salted form.
bool isSaltedPassword(std::string_view stored);

// The salted form of a password, with a new salt; nullopt when hashing cannot be done (the
// memory it needs is not available).
std::optional<std::string> saltedPassword(std::string_view password);

// Whether the typed text is the stored password: in the salted form, the digest of its salt
// and the typed text is made with the same function and parameters and compared in constant
// time; a password stored as typed must equal the typed text exactly, byte for byte.
bool storedPasswordMatches(std::string_view stored, std::string_view typed);

} // namespace brimolt::theme

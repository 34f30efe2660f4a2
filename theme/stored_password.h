#pragma once
// The stored form of the launch password, the value under `Password` of the colour domain.
//
// The Settings pane stores a salted hash: the self-describing string of the Argon2id
// password-hashing function, "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<digest>",
// with a salt of 16 random bytes made anew at each write and salt and digest in unpadded
// base64; the password enters it as its UTF-8 bytes. Earlier versions of the pane stored the
// password as typed. A stored value that is not a well-formed string of that kind is taken for
// a password as typed, so a value of either form is never judged as the other. Making and
// recognising the salted form is common/salted_secret.h's (saltSecret, isSaltedSecret).
#include <string>
#include <string_view>

namespace brimolt::theme {

// Whether the typed text is the stored password: in the salted form, the digest of its salt
// and the typed text is made with the same function and parameters and compared in constant
// time; a password stored as typed must equal the typed text exactly, byte for byte. A salted
// form naming more passes, memory or lanes than the pane writes matches nothing and is not
// hashed (saltedSecretWithinWrittenCost), as the chat lock treats such a PIN.
bool storedPasswordMatches(std::string_view stored, std::string_view typed);

} // namespace brimolt::theme

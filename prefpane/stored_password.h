#pragma once
// The launch password as the pane stores it: a salted Argon2id hash in libsodium's
// self-describing string form ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<digest>"), with a
// fresh random salt at every store. The typed text itself is never stored.
#include <optional>
#include <string>
#include <string_view>

namespace brimolt::prefpane {

// The stored form of a typed password; nullopt when hashing fails (out of memory).
std::optional<std::string> hashLaunchPassword(std::string_view typed);

// Whether a stored value is in the salted form (as opposed to a password stored as typed by
// an earlier version of the pane).
bool isSaltedPasswordForm(std::string_view stored);

// Whether a typed password matches a stored value in the salted form.
bool saltedPasswordMatches(std::string_view stored, std::string_view typed);

} // namespace brimolt::prefpane

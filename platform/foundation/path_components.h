#pragma once
// The platform's path-string rules (NSString's path methods), on UTF-16 text.
//
// Paths are treated as plain text: nothing here looks at a file system. Results are written the
// way the platform writes them: runs of "/" collapse into one and a trailing "/" is dropped
// (except for the root "/"). An extension is what follows the last "." of the last component,
// unless that "." is its first character (".profile" has none) or its last.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns::path {

// Collapses runs of "/" and drops a trailing "/" ("/" stays "/").
std::u16string standardSlashes(std::u16string_view path);

std::u16string appendingComponent(std::u16string_view path, std::u16string_view component);
std::u16string lastComponent(std::u16string_view path);
std::u16string deletingLastComponent(std::u16string_view path);
std::u16string extension(std::u16string_view path);
std::u16string deletingExtension(std::u16string_view path);
// Nothing when no extension can be appended (an empty path, the root, an extension holding "/").
std::optional<std::u16string> appendingExtension(std::u16string_view path, std::u16string_view ext);
// "~" and "~/..." become the home directory given; other paths are returned unchanged.
std::u16string expandingTilde(std::u16string_view path, std::u16string_view home);
// "/a/b" → ["/", "a", "b"]; "a/b/" → ["a", "b", "/"].
std::vector<std::u16string> components(std::u16string_view path);
bool isAbsolute(std::u16string_view path);

} // namespace ns::path

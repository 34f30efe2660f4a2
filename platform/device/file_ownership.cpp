/*
 * Tracks the owners and modes of items below a device root and answers, as 0 or an errno value,
 * whether root or mobile may read, write, create, remove or rename them. Items are keyed by their
 * root-relative path with forward slashes, the root itself being the empty key. Only attributes
 * that differ from what defaultAttributes derives for their place are stored in recorded_. Public
 * methods take mutex_ and then use the key-based helpers. created, removed and renamed keep the
 * table in step with disk changes, and load and save keep it as one text line per stored item.
 */
#include "device/file_ownership.h"

#include "device/file_system.h"
#include "device/process.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

namespace {

// Bits of one rwx triple, and the sticky bit of a full mode.
constexpr unsigned kRead = 4, kWrite = 2, kSearch = 1;
constexpr unsigned kSticky = 01000;

bool isFolder(const fs::path& host) {
    std::error_code ec;
    return fs::is_directory(host, ec);
}

bool itemExists(const fs::path& host) {
    std::error_code ec;
    // symlink_status makes a dangling symbolic link count as present.
    return fs::exists(fs::symlink_status(host, ec));
}

// The folder's key of an item's key ("" for an item right below the root).
std::string parentKey(const std::string& key) {
    // For example, "var/mobile/Library" gives "var/mobile", and "tmp" gives "".
    const std::size_t slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// The place's own owner and mode, for an item the table does not name.
FileAttributes defaultAttributes(const std::string& key, bool folder) {
    FileAttributes a;
    // "var/mobilex" stays root-owned because the prefix test includes the slash; "tmp" gets 01777
    // (everyone may write, sticky), other folders 0755, files 0644.
    a.owner = key == "var/mobile" || key.starts_with("var/mobile/") ? FileUser::Mobile : FileUser::Root;
    a.mode = folder ? (key == "tmp" ? 01777u : 0755u) : 0644u;
    return a;
}

// Paths in the saved table: one per line, so a line break or backslash in a name is escaped.
std::string escapeLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescapeLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A trailing lone backslash is kept; any other escaped character stands for itself, so a
        // doubled backslash reads back as one.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

const char* fileUserName(FileUser user) {
    return user == FileUser::Root ? "root" : "mobile";
}

std::optional<FileUser> fileUserNamed(std::string_view name) {
    if (name == "root")
        return FileUser::Root;
    if (name == "mobile")
        return FileUser::Mobile;
    return std::nullopt;
}

FileUser actingUser() {
    // Code running inside a process acts as mobile; device work outside any process acts as root.
    return currentProcess() ? FileUser::Mobile : FileUser::Root;
}

std::string describeAttributes(const FileAttributes& a, bool folder) {
    std::string text(1, folder ? 'd' : '-');
    // Shifts 6, 3 and 0 cover owner, group and other; setuid, setgid and sticky take the x
    // position as s or t, upper-case when x is off, so tmp's defaults read "drwxrwxrwt root".
    for (int shift = 6; shift >= 0; shift -= 3) {
        const unsigned bits = (a.mode >> shift) & 7;
        text += bits & kRead ? 'r' : '-';
        text += bits & kWrite ? 'w' : '-';
        const bool special = shift == 6   ? (a.mode & 04000)
                             : shift == 3 ? (a.mode & 02000)
                                          : (a.mode & kSticky);
        const char specialLetter = shift == 0 ? 't' : 's';
        if (special)
            text += bits & kSearch ? specialLetter : static_cast<char>(specialLetter - 'a' + 'A');
        else
            text += bits & kSearch ? 'x' : '-';
    }
    return text + " " + fileUserName(a.owner);
}

FileOwnership::FileOwnership(const FileSystemRoot& files) : files_(files) {}

std::string FileOwnership::key(std::string_view devicePath) const {
    const fs::path host = files_.hostPath(devicePath);
    // hostPath keeps results below the root, so the root itself comes out as "." and becomes the
    // empty key.
    const fs::path relative = host.lexically_relative(files_.root());
    const std::string text = relative.generic_string();
    return text == "." ? std::string() : text;
}

fs::path FileOwnership::hostOf(const std::string& key) const {
    return key.empty() ? files_.root() : files_.root() / key;
}

FileAttributes FileOwnership::attributesOf(const std::string& key) const {
    if (auto it = recorded_.find(key); it != recorded_.end())
        return it->second;
    // The disk decides between folder and file defaults for an unrecorded item.
    return defaultAttributes(key, isFolder(hostOf(key)));
}

FileAttributes FileOwnership::attributes(std::string_view devicePath) const {
    const std::string k = key(devicePath);
    std::lock_guard lock(mutex_);
    return attributesOf(k);
}

void FileOwnership::setAttributes(std::string_view devicePath, FileAttributes attributes) {
    // Attributes equal to the place's defaults are erased instead of stored, keeping only real
    // differences in the table.
    attributes.mode &= 07777;
    const std::string k = key(devicePath);
    std::lock_guard lock(mutex_);
    if (attributes == defaultAttributes(k, isFolder(hostOf(k))))
        recorded_.erase(k);
    else
        recorded_[k] = attributes;
}

bool FileOwnership::allows(FileUser user, const std::string& key, unsigned bits) const {
    if (user == FileUser::Root)
        return true;
    const FileAttributes a = attributesOf(key);
    // The device's users each have a group of their own, so someone else's item grants its
    // "other" bits.
    const unsigned granted = a.owner == user ? (a.mode >> 6) & 7 : a.mode & 7;
    // Every requested bit must be granted; e.g. mobile asking write and search on a root-owned
    // 0755 folder gets the other bits 5, lacking write, so it is denied.
    return (granted & bits) == bits;
}

// Checks search permission on the root folder and each ancestor, not the item itself; for
// "var/mobile/x" that is "", "var", then "var/mobile".
int FileOwnership::maySearch(FileUser user, const std::string& key) const {
    if (user == FileUser::Root || key.empty())
        return 0;
    std::string folder;
    std::size_t from = 0;
    while (true) {
        if (!isFolder(hostOf(folder)))
            return 0; // the operation reports the missing folder itself
        if (!allows(user, folder, kSearch))
            return EACCES;
        const std::size_t slash = key.find('/', from);
        if (slash == std::string::npos)
            return 0;
        folder = key.substr(0, slash);
        from = slash + 1;
    }
}

// Adding or deleting an entry needs write and search on the parent; in someone else's sticky
// folder, an existing item of another owner cannot be unlinked.
int FileOwnership::mayUnlink(FileUser user, const std::string& key) const {
    if (user == FileUser::Root)
        return 0;
    const std::string folder = parentKey(key);
    if (!allows(user, folder, kWrite | kSearch))
        return EACCES;
    const FileAttributes folderAttributes = attributesOf(folder);
    if ((folderAttributes.mode & kSticky) && folderAttributes.owner != user && itemExists(hostOf(key)) &&
        attributesOf(key).owner != user)
        return EACCES;
    return 0;
}

// Only reached for mobile, from mayRemove; symbolic links, files and empty or unreadable folders
// need nothing more, while a non-empty folder needs rwx.
int FileOwnership::mayEmpty(FileUser user, const std::string& folderKey) const {
    std::error_code ec;
    const fs::path host = hostOf(folderKey);
    if (fs::is_symlink(fs::symlink_status(host, ec)) || !isFolder(host))
        return 0;
    fs::directory_iterator it(host, ec);
    if (ec || it == fs::directory_iterator())
        return 0;
    if (!allows(user, folderKey, kRead | kWrite | kSearch))
        return EACCES;
    // Each child must be unlinkable here and, when a folder, emptiable in turn; the first denial
    // is returned, and an iteration error ends the walk allowing the rest.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string child = (folderKey.empty() ? "" : folderKey + "/") + it->path().filename().string();
        if (int err = mayUnlink(user, child))
            return err;
        if (int err = mayEmpty(user, child))
            return err;
    }
    return 0;
}

int FileOwnership::mayUse(FileUser user, std::string_view devicePath, unsigned bits) const {
    const std::string k = key(devicePath);
    std::lock_guard lock(mutex_);
    if (int err = maySearch(user, k))
        return err;
    // A missing item answers 0, leaving the operation to report it.
    if (!itemExists(hostOf(k)))
        return 0;
    return allows(user, k, bits) ? 0 : EACCES;
}

int FileOwnership::mayRead(FileUser user, std::string_view devicePath) const {
    return mayUse(user, devicePath, kRead);
}

int FileOwnership::mayWrite(FileUser user, std::string_view devicePath) const {
    return mayUse(user, devicePath, kWrite);
}

int FileOwnership::mayCreate(FileUser user, std::string_view devicePath) const {
    const std::string k = key(devicePath);
    if (k.empty())
        return 0;
    std::lock_guard lock(mutex_);
    if (int err = maySearch(user, k))
        return err;
    // A missing parent answers 0 so the operation reports it.
    if (!isFolder(hostOf(parentKey(k))))
        return 0;
    // Creating an entry needs the same parent rights as unlinking one, so an item of another owner
    // in a sticky folder blocks replacement.
    return mayUnlink(user, k);
}

int FileOwnership::mayRemove(FileUser user, std::string_view devicePath) const {
    if (user == FileUser::Root)
        return 0;
    const std::string k = key(devicePath);
    if (k.empty())
        return EACCES; // the root folder itself
    std::lock_guard lock(mutex_);
    if (int err = maySearch(user, k))
        return err;
    if (!itemExists(hostOf(k)))
        return 0;
    if (int err = mayUnlink(user, k))
        return err;
    return mayEmpty(user, k);
}

int FileOwnership::mayRename(FileUser user, std::string_view from, std::string_view to) const {
    if (user == FileUser::Root)
        return 0;
    const std::string source = key(from), target = key(to);
    // Neither the root folder may move nor be replaced.
    if (source.empty() || target.empty())
        return EACCES;
    std::lock_guard lock(mutex_);
    if (int err = maySearch(user, source))
        return err;
    if (int err = maySearch(user, target))
        return err;
    if (!itemExists(hostOf(source)) || !isFolder(hostOf(parentKey(target))))
        return 0;
    // The source leaves its folder and an existing target is replaced, so both need unlink rights.
    if (int err = mayUnlink(user, source))
        return err;
    if (int err = mayUnlink(user, target))
        return err;
    // A folder that moves to another folder has its ".." entry rewritten.
    if (isFolder(hostOf(source)) && parentKey(source) != parentKey(target) && !allows(user, source, kWrite))
        return EACCES;
    return 0;
}

// With the empty key the prefix matches every entry, so the loop skips the root's own entry
// instead of erasing it.
void FileOwnership::eraseBelow(const std::string& key, bool itself) {
    if (itself)
        recorded_.erase(key);
    const std::string prefix = key.empty() ? std::string() : key + "/";
    // The container is ordered, so all keys under the prefix follow lower_bound contiguously.
    for (auto it = recorded_.lower_bound(prefix); it != recorded_.end() && it->first.starts_with(prefix);) {
        if (it->first.empty()) {
            ++it;
            continue;
        }
        it = recorded_.erase(it);
    }
}

void FileOwnership::created(FileUser user, std::string_view devicePath, bool folder) {
    const std::string k = key(devicePath);
    if (k.empty())
        return;
    std::lock_guard lock(mutex_);
    // A new item drops any leftover entries of an earlier item at the same place and below it.
    eraseBelow(k, true);
    // What root makes takes its place's defaults; mobile's items are mobile-owned 0755 or 0644,
    // stored only where that differs, e.g. "tmp/a" is stored but "var/mobile/a" is not.
    if (user == FileUser::Root)
        return;
    const FileAttributes made{user, folder ? 0755u : 0644u};
    if (!(made == defaultAttributes(k, folder)))
        recorded_[k] = made;
}

void FileOwnership::removed(std::string_view devicePath) {
    const std::string k = key(devicePath);
    if (k.empty())
        return;
    std::lock_guard lock(mutex_);
    eraseBelow(k, true);
}

void FileOwnership::renamed(std::string_view from, std::string_view to) {
    const std::string source = key(from), target = key(to);
    if (source.empty() || target.empty() || source == target)
        return;
    std::lock_guard lock(mutex_);
    // Entries are collected with their new keys before erasing, because erasing the target's old
    // entries would otherwise hit them; "tmp/a/b" moved to "var/x" becomes "var/x/b".
    std::vector<std::pair<std::string, FileAttributes>> moved;
    const std::string prefix = source + "/";
    if (auto it = recorded_.find(source); it != recorded_.end())
        moved.emplace_back(target, it->second);
    for (auto it = recorded_.lower_bound(prefix); it != recorded_.end() && it->first.starts_with(prefix);
         ++it)
        moved.emplace_back(target + it->first.substr(source.size()), it->second);
    eraseBelow(source, true);
    eraseBelow(target, true);
    for (auto& [k, a] : moved)
        recorded_[k] = a;
}

void FileOwnership::load(const fs::path& file) {
    // A missing or unreadable file leaves the table empty.
    std::ifstream in(file);
    std::lock_guard lock(mutex_);
    recorded_.clear();
    for (std::string line; std::getline(in, line);) {
        // "<owner> <octal mode> <path>"
        std::istringstream fields(line);
        std::string owner, mode;
        // Lines without a known owner, a path or a wholly octal mode are skipped.
        if (!(fields >> owner >> mode))
            continue;
        auto user = fileUserNamed(owner);
        std::string path;
        // The rest of the line starts with the separating space, which substr(1) drops.
        std::getline(fields, path);
        if (!user || path.empty())
            continue;
        unsigned bits = 0;
        // The mode is octal and must be consumed entirely, e.g. "1777" gives 01777.
        auto [end, error] = std::from_chars(mode.data(), mode.data() + mode.size(), bits, 8);
        if (error != std::errc() || end != mode.data() + mode.size())
            continue;
        recorded_[unescapeLine(path.substr(1))] = {*user, bits & 07777};
    }
}

void FileOwnership::save(const fs::path& file) const {
    std::lock_guard lock(mutex_);
    std::ofstream out(file, std::ios::trunc);
    for (const auto& [k, a] : recorded_) {
        char mode[8];
        // At least four octal digits, so 0644 is written "0644" and 01777 "1777".
        std::snprintf(mode, sizeof mode, "%04o", a.mode);
        out << fileUserName(a.owner) << ' ' << mode << ' ' << escapeLine(k) << '\n';
    }
}

} // namespace sim

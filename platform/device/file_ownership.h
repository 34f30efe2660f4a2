#pragma once
// Owners and modes of the device's files, and the checks the platform's file calls make with
// them before they create, write, rename or remove anything.
//
// The device's processes (every app, SpringBoard) run as the user mobile; code outside them
// (the package installer, the simulator's own steps, tests) acts as root, whom nothing
// refuses. The host's owners and modes cannot stand for the device's (the host's users are not
// the device's, and the simulator may run as the host's superuser, whom the host refuses
// nothing), so the device keeps its own: a table by path below its root, kept in the root's
// hidden folder between boots of one root. An item the table does not name has the owner of
// its place: mobile for /var/mobile and everything below it, root for the rest (the folders
// the system owns); a folder's mode is 0755 (/tmp's 01777), a file's 0644.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class FileSystemRoot;

enum class FileUser { Root, Mobile };

const char* fileUserName(FileUser user); // "root", "mobile"
std::optional<FileUser> fileUserNamed(std::string_view name);

// The user the code on this thread acts as: mobile inside a device process, root elsewhere.
FileUser actingUser();

struct FileAttributes {
    FileUser owner = FileUser::Root;
    unsigned mode = 0755; // permission bits with set-id and sticky bits: 07777 at most
    friend bool operator==(const FileAttributes&, const FileAttributes&) = default;
};

// "drwxr-xr-x root" (folder) or "-rw-r--r-- mobile".
std::string describeAttributes(const FileAttributes& attributes, bool folder);

class FileOwnership {
  public:
    explicit FileOwnership(const FileSystemRoot& files);
    FileOwnership(const FileOwnership&) = delete;
    FileOwnership& operator=(const FileOwnership&) = delete;

    // The owner and mode of the item at a device path (links followed): as recorded, else by
    // its place.
    FileAttributes attributes(std::string_view devicePath) const;
    // Gives an item an owner and mode (chown and chmod in one).
    void setAttributes(std::string_view devicePath, FileAttributes attributes);

    // The checks: 0 when `user` may, else EACCES. Each needs search (x) on every folder on the
    // way. They judge the items as they are now; a missing item or folder is left to the
    // operation to report (ENOENT, ENOTDIR).
    int mayRead(FileUser user, std::string_view devicePath) const;  // r on the item
    int mayWrite(FileUser user, std::string_view devicePath) const; // w on the file, written in place
    // A new item at the path, or one that takes the place of what is there by rename (an atomic
    // write): w and x on its folder; in a sticky folder an item there must be the user's, or
    // the folder.
    int mayCreate(FileUser user, std::string_view devicePath) const;
    // w and x on its folder (sticky as above); a folder also with everything it holds, each
    // folder inside needing r, w and x.
    int mayRemove(FileUser user, std::string_view devicePath) const;
    // Out of one folder into another (or the same): both as for removing and creating, and a
    // folder that changes folders needs w on itself.
    int mayRename(FileUser user, std::string_view from, std::string_view to) const;

    // Bookkeeping after an operation succeeded. An item mobile made is mobile's, 0644 for a
    // file and 0755 for a folder; one made by root has the owner and mode of its place until
    // it is given others.
    void created(FileUser user, std::string_view devicePath, bool folder);
    void removed(std::string_view devicePath); // the item and everything below it
    void renamed(std::string_view from, std::string_view to);

    // The table, kept between boots of one root: read at boot, written when the device goes.
    void load(const std::filesystem::path& file);
    void save(const std::filesystem::path& file) const;

  private:
    // The item's path below the root, resolved ("var/mobile/x"; "" for the root itself).
    std::string key(std::string_view devicePath) const;
    std::filesystem::path hostOf(const std::string& key) const;
    FileAttributes attributesOf(const std::string& key) const; // under the lock
    bool allows(FileUser user, const std::string& key, unsigned bits) const;
    // Search on the way and `bits` on the item itself (a missing item is the operation's to report).
    int mayUse(FileUser user, std::string_view devicePath, unsigned bits) const;
    int maySearch(FileUser user, const std::string& key) const; // x on each folder above it
    int mayUnlink(FileUser user, const std::string& key) const; // w and x on its folder, sticky
    int mayEmpty(FileUser user, const std::string& folderKey) const;
    void eraseBelow(const std::string& key, bool itself);

    const FileSystemRoot& files_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, FileAttributes> recorded_;
};

} // namespace sim

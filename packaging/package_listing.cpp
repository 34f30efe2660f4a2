/*
 * Parses the output of dpkg-deb --contents into PackageItems. Each line's mode string becomes
 * permission bits, its owner becomes a device user, and its path loses the leading dot and any
 * trailing slashes. A line that cannot be read, or that names an unknown owner, throws
 * PackageError, and the package's root entry is skipped.
 */
#include "package_listing.h"

#include <optional>
#include <sstream>

namespace packaging {
namespace {

// "drwxr-sr-x" -> 02755; nothing when the text is no such mode.
std::optional<unsigned> modeBits(std::string_view text) {
    if (text.size() != 10)
        return std::nullopt;
    unsigned mode = 0;
    // Triplets shift by 6, 3 and 0, and the type character is ignored. Lowercase s or t in the
    // execute slot sets both execute and the special bit, while uppercase sets only the special
    // bit. Example: "-rwsr-x--T" gives 0750 | 04000 | 01000 = 05750.
    for (int who = 0; who < 3; ++who) {
        const std::string_view rwx = text.substr(1 + 3 * who, 3);
        const unsigned shift = 6 - 3 * who;
        if (rwx[0] == 'r')
            mode |= 4u << shift;
        else if (rwx[0] != '-')
            return std::nullopt;
        if (rwx[1] == 'w')
            mode |= 2u << shift;
        else if (rwx[1] != '-')
            return std::nullopt;
        const char x = rwx[2];
        const char special = who == 2 ? 't' : 's';
        const unsigned specialBit = who == 0 ? 04000u : who == 1 ? 02000u : 01000u;
        if (x == 'x' || x == special)
            mode |= 1u << shift;
        if (x == special || x == special - 'a' + 'A')
            mode |= specialBit;
        else if (x != 'x' && x != '-')
            return std::nullopt;
    }
    return mode;
}

// Owners are accepted by name or by uid; any other owner gives nothing.
std::optional<sim::FileUser> deviceUser(std::string_view owner) {
    if (owner == "root" || owner == "0")
        return sim::FileUser::Root;
    if (owner == "mobile" || owner == "501")
        return sim::FileUser::Mobile;
    return std::nullopt;
}

} // namespace

std::vector<PackageItem> parsePackageListing(std::string_view listing) {
    std::vector<PackageItem> items;
    std::istringstream lines{std::string(listing)};
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string mode, owners, size, date, time;
        // Fields are mode, owner/group, size, date and time; the rest of the line, spaces kept, is
        // the path.
        fields >> mode >> owners >> size >> date >> time;
        std::string path;
        std::getline(fields >> std::ws, path);
        // For a symlink the " -> target" suffix is dropped, so the path names the link itself.
        if (const size_t link = path.find(" -> "); mode.starts_with('l') && link != std::string::npos)
            path.erase(link);
        const auto bits = modeBits(mode);
        if (!bits || !path.starts_with("./") || owners.find('/') == std::string::npos)
            throw PackageError("the package's listing has a line it cannot read: " + line);
        // Only the owner before the slash counts; the group is dropped.
        const std::string owner = owners.substr(0, owners.find('/'));
        const auto user = deviceUser(owner);
        if (!user)
            throw PackageError("the package gives " + path.substr(1) + " to " + owner +
                               ", whom the device does not know (root or mobile)");
        PackageItem item;
        item.folder = mode.front() == 'd';
        item.path = path.substr(1);
        while (item.path.size() > 1 && item.path.back() == '/')
            item.path.pop_back();
        // The package's "./" entry trims to "/" and is not made an item.
        if (item.path == "/")
            continue;
        item.attributes = {*user, *bits};
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace packaging

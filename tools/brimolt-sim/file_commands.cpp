// Commands that put the device's files in the state a scenario needs, as someone with the
// device's root account would: writing a file (from the script's text or a host file),
// removing a file or folder, giving an item an owner and a mode. They act as root, so the
// device refuses them nothing; what they make has the owner and mode of its place.
#include "command_table.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace brimoltsim {
namespace {

namespace fs = std::filesystem;

// Picks the singular only for exactly one byte, so 1 gives "1 byte" and 0 gives "0 bytes".
std::string byteCount(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Returns false both when there is no folder and when the host path cannot be examined.
bool isDeviceFolder(const sim::Device& device, const std::string& path) {
    std::error_code error;
    return fs::is_directory(device.hostPath(path), error);
}

// write-file <device path> <text> | write-file <device path> --from <host path>
void checkWriteFile(const Arguments& a) {
    // With two words the second is the text. With three words the middle one must be --from.
    if (a.size() == 3 && a[1] != "--from")
        throw StepFailure("after the path comes the text, or --from and a host file");
}

void runWriteFile(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    const std::string& path = a[0];
    // Writing over a folder is refused before anything is read or written.
    if (isDeviceFolder(device, path))
        throw StepFailure(path + " is a folder on the device");
    std::string bytes;
    std::string from;
    if (a.size() == 3) {
        // The host path comes from the session's hostPathOf, which the usage describes as relative
        // to the script's folder.
        const fs::path host = s.hostPathOf(a[2]);
        std::ifstream in(host, std::ios::binary);
        std::error_code error;
        // Opening a folder as a stream may succeed, so the path is also checked for being a
        // folder.
        if (!in || fs::is_directory(host, error))
            throw StepFailure("cannot read the host file " + a[2]);
        std::ostringstream content;
        // Streaming rdbuf copies the whole file, binary bytes included.
        content << in.rdbuf();
        bytes = content.str();
        from = " from " + a[2];
    } else {
        bytes = a[1];
    }
    // An exception from the device's write becomes a step failure that names the path.
    try {
        device.writeFile(path, bytes);
    } catch (const std::exception& e) {
        throw StepFailure("cannot write " + path + ": " + e.what());
    }
    s.out().result(path + ": " + byteCount(bytes.size()) + from);
}

void runRemoveFile(Session& s, const Arguments& a) {
    // Whether the item is a folder has to be read before the removal, because afterwards nothing
    // is left to look at.
    const bool folder = isDeviceFolder(s.device(), a[0]);
    if (!s.device().removeItem(a[0]))
        throw StepFailure("nothing at " + a[0] + " on the device");
    s.out().result(std::string(folder ? "the folder " : "") + a[0] + " is gone");
}

// Parses the whole text in base 8, with at most five characters and a value no greater than 07777.
// For example "0755" and "755" both give 493, "8" fails, and "17777" fails because it is over
// 07777.
std::optional<unsigned> octalMode(const std::string& text) {
    unsigned mode = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode, 8);
    if (error != std::errc() || end != text.data() + text.size() || text.size() > 5 || mode > 07777)
        return std::nullopt;
    return mode;
}

// set-mode <device path> <octal mode> [root|mobile]
void checkSetMode(const Arguments& a) {
    // The mode is validated here, so runSetMode dereferences octalMode without checking it again.
    if (!octalMode(a[1]))
        throw StepFailure("\"" + a[1] + "\" is no octal mode (such as 0755 or 555)");
    if (a.size() == 3 && !sim::fileUserNamed(a[2]))
        throw StepFailure("\"" + a[2] + "\" is neither root nor mobile");
}

void runSetMode(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    if (!device.exists(a[0]))
        throw StepFailure("nothing at " + a[0] + " on the device");
    // The change starts from the item's current attributes, so the owner stays the same unless a
    // third word names a new one.
    sim::FileAttributes attributes = device.ownership().attributes(a[0]);
    attributes.mode = *octalMode(a[1]);
    if (a.size() == 3)
        attributes.owner = *sim::fileUserNamed(a[2]);
    device.ownership().setAttributes(a[0], attributes);
    // The result describes the attributes as they were set, formatted for a folder or a file.
    s.out().result(sim::describeAttributes(attributes, isDeviceFolder(device, a[0])) + " " + a[0]);
}

} // namespace

void addFileCommands(CommandTable& t) {
    t.add({
        .name = "write-file",
        .usage = "<device path> <text> | <device path> --from <host path>",
        .summary =
            "writes a file of the device, making its folders: the text (in quotes \\n, \\r, \\t, \\\\ and "
            "\\xHH for any byte) or a copy of a host file (relative to the script's folder)",
        .example =
            "write-file /var/mobile/Library/Preferences/com.dorvanel.hushmark.plist \"<plist>\\xFF broken\"",
        .minArgs = 2,
        .maxArgs = 3,
        .check = checkWriteFile,
        .run = runWriteFile,
    });
    t.add({
        .name = "remove-file",
        .usage = "<device path>",
        .summary = "removes a file of the device, or a folder with everything it holds",
        .example = "remove-file /var/mobile/Documents",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runRemoveFile,
    });
    t.add({
        .name = "set-mode",
        .usage = "<device path> <octal mode> [root|mobile]",
        .summary = "gives a device file or folder a mode and owner (apps run as mobile: a folder mobile "
                   "cannot write "
                   "refuses what they create, write, rename or remove in it)",
        .example = "set-mode /var/mobile/Documents 0555 root",
        .minArgs = 2,
        .maxArgs = 3,
        .check = checkSetMode,
        .run = runSetMode,
    });
}

} // namespace brimoltsim

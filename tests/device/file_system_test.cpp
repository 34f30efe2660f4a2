/*
 * Checks that FileSystemRoot::hostPath turns a device path into a host path that stays under a
 * given root folder, whatever dots, repeated slashes, NUL bytes or symbolic links are in the path
 * or the tree. Each test builds a fresh temporary tree holding root/var/mobile and a sibling
 * outside folder, then places links inside the root before it constructs the mapper. isBelow is
 * the yardstick, and it compares paths only lexically, so it is meaningful only on results that
 * hostPath has already resolved.
 */
#include "device/file_system.h"

#include "device_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileSystemRootTest : public ::testing::Test {
  protected:
    // The root is made canonical so that expected values built from it match hostPath's resolved
    // results, even if the temporary folder's own path runs through a symbolic link.
    FileSystemRootTest() {
        fs::create_directories(tmp_.path() / "root" / "var" / "mobile");
        fs::create_directories(tmp_.path() / "outside");
        root_ = fs::canonical(tmp_.path() / "root");
    }
    sim::testing::TemporaryFolder tmp_;
    fs::path root_;
};

// True when the relative path is non-empty and does not start by climbing out. For p equal to root
// the relative path is ".", which also passes. For a path on another branch it starts with "..",
// which fails.
bool isBelow(const fs::path& p, const fs::path& root) {
    auto rel = p.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Every device path is read from the root down. A ".." at the top stays at the root, so
// "/../../etc/passwd" becomes root/etc/passwd. A relative input is handled the same way, and a
// trailing slash is dropped.
TEST_F(FileSystemRootTest, DotsAndSlashesStayBelowTheRoot) {
    sim::FileSystemRoot files(root_);
    struct Case {
        const char* device;
        const char* expected; // relative to the root
    } cases[] = {
        {"/var/mobile/Library/Preferences/a.plist", "var/mobile/Library/Preferences/a.plist"},
        {"/var/./mobile//Documents/", "var/mobile/Documents"},
        {"/../../etc/passwd", "etc/passwd"},
        {"/var/mobile/../../../../etc", "etc"},
        {"relative/../../x", "x"},
        {"/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // An empty expected string means the root itself, because root_ / "" would add a trailing
        // separator.
        fs::path expected = *c.expected ? root_ / c.expected : root_;
        EXPECT_EQ(files.hostPath(c.device), expected) << c.device;
    }
}

TEST_F(FileSystemRootTest, TextAfterANulByteIsIgnored) {
    sim::FileSystemRoot files(root_);
    // The explicit length of 25 (11 characters, the NUL, then 13 more) keeps the NUL and the climb
    // after it inside the string.
    std::string path("/var/mobile\0/../../../etc", 25);
    EXPECT_EQ(files.hostPath(path), root_ / "var" / "mobile");
}

// The links are made before the FileSystemRoot is constructed. They cover an absolute host target,
// an absolute device target, a relative target that climbs past the root, and two links that point
// at each other.
TEST_F(FileSystemRootTest, SymbolicLinksResolveInsideTheRoot) {
    fs::create_symlink(tmp_.path() / "outside", root_ / "var" / "absolute"); // absolute host target
    fs::create_symlink("/var/mobile", root_ / "var" / "deviceAbsolute");     // absolute device target
    fs::create_symlink("../../../../..", root_ / "var" / "mobile" / "up");   // climbs past the root
    fs::create_symlink("loopB", root_ / "loopA");
    fs::create_symlink("loopA", root_ / "loopB");
    sim::FileSystemRoot files(root_);

    // An absolute target counts from the device's root, never the host's.
    EXPECT_EQ(files.hostPath("/var/deviceAbsolute/x"), root_ / "var" / "mobile" / "x");
    EXPECT_TRUE(isBelow(files.hostPath("/var/absolute/secret"), root_));
    // up sits in root/var/mobile and climbs five levels. Resolution stops at the root, so the rest
    // of the path continues from there.
    EXPECT_EQ(files.hostPath("/var/mobile/up/etc/passwd"), root_ / "etc" / "passwd");
    // The loopA/loopB cycle cannot resolve, yet the result still lies under the root, and nothing
    // exists there.
    fs::path loop = files.hostPath("/loopA/file");
    EXPECT_TRUE(isBelow(loop, root_));
    EXPECT_FALSE(fs::exists(loop));

    // Whatever the path, the result holds no symbolic link the host could follow out.
    for (const char* p :
         {"/var/absolute", "/var/absolute/../..", "/var/mobile/up", "/var/deviceAbsolute/../absolute/x"}) {
        fs::path mapped = files.hostPath(p);
        EXPECT_TRUE(isBelow(mapped, root_) || mapped == root_) << p;
        // Walks from the mapped path up to the root and checks that no component along the way is
        // itself a symbolic link.
        for (fs::path prefix = mapped; prefix != root_ && prefix.has_relative_path();
             prefix = prefix.parent_path())
            EXPECT_FALSE(fs::is_symlink(prefix)) << p << " -> " << prefix;
    }
}

// Goes past mapping and actually writes. It creates the mapped parent folders and a file, then
// checks that the folder the link points at stays empty while the file exists under the root.
TEST_F(FileSystemRootTest, WritingThroughAMappedPathNeverTouchesTheOutside) {
    fs::create_symlink(tmp_.path() / "outside", root_ / "escape");
    sim::FileSystemRoot files(root_);
    fs::path target = files.hostPath("/escape/planted.txt");
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "x";
    EXPECT_FALSE(fs::exists(tmp_.path() / "outside" / "planted.txt"));
    EXPECT_TRUE(isBelow(target, root_));
    EXPECT_TRUE(fs::exists(target));
}

} // namespace

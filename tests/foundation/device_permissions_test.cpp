// Foundation's file calls inside a device process, which runs as mobile: the device's owners and
// modes allow and refuse them as a device does, with the platform's errors; outside every
// process (root) nothing is refused.
#include "foundation_test_support.h"

#include <gmock/gmock.h>

#include <functional>

namespace foundation_test {
namespace {

using sim::FileAttributes;
using sim::FileUser;

// Each case in the table test removes and recreates this folder with a fresh old.txt.
constexpr const char* kBox = "/var/mobile/Documents/box";

// A Cocoa error's code and the POSIX code beneath it; {0, 0} for none.
std::pair<NSInteger, NSInteger> codesOf(const Ref<>& error) {
    // No error means the call succeeded; that is reported as {0, 0}, the same pair an allowed case
    // expects.
    if (!error)
        return {0, 0};
    // An error with no NSUnderlyingError entry gives 0 as the second code.
    Ref<> underlying = ns::get(send<Ref<>>(error, "userInfo"), "NSUnderlyingError");
    return {send<NSInteger>(error, "code"), underlying ? send<NSInteger>(underlying, "code") : 0};
}

class DevicePermissions : public DeviceFoundationTest {
  protected:
    // Every test starts with the app launched and kBox holding old.txt with "old". Both are made
    // from outside any process and take the owners the device gives their place, which for the
    // file is mobile at 0644, as the last test checks.
    DevicePermissions() {
        app = launch("net.whatsapp.WhatsApp", "WhatsApp");
        device().createFolders(kBox);
        device().writeFile(std::string(kBox) + "/old.txt", "old");
    }
    // Only the device's ownership table changes; the caller gives the owner and the full mode,
    // sticky bit included.
    void setMode(const std::string& path, unsigned mode, FileUser owner) {
        device().ownership().setAttributes(path, FileAttributes{owner, mode});
    }
    // Looked up on each call, so it answers for whichever process is current.
    Ref<> manager() { return send<Ref<>>(objc_getClass("NSFileManager"), "defaultManager"); }

    sim::Process* app = nullptr;
};

// Each call as the app, with the box or its file given an owner and a mode first.
TEST_F(DevicePermissions, CallsAreRefusedWhereMobileLacksTheRightWithTheCocoaAndPosixErrors) {
    const std::string box = kBox, old = box + "/old.txt";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<bool(Ref<>*)> act;         // answers success
        std::pair<NSInteger, NSInteger> refused; // {0, 0}: allowed
        std::string oldContents;                 // what old.txt holds afterwards ("" if gone)
    };
    // Returns an act that writes "new" over old.txt. The atomic form replaces the file through its
    // folder, so it needs the folder's write right, not the file's; that is why root's 0444 file
    // in mobile's folder is still replaced.
    auto write = [old](bool atomically) {
        return [old, atomically](Ref<>* error) {
            return send<BOOL>(ns::str("new"), "writeToFile:atomically:encoding:error:", ns::str(old).get(),
                              atomically, NSUTF8StringEncoding, error) != NO;
        };
    };
    // Each refusal pairs a Cocoa code with POSIX 13: the two reads expect 257, while writes,
    // folder creation, removals and moves expect 513.
    const Case cases[] = {
        {"an atomic write into mobile's folder", {}, write(true), {0, 0}, "new"},
        {"an atomic write into a root-owned folder",
         [&] { setMode(box, 0755, FileUser::Root); },
         write(true),
         {513, 13},
         "old"},
        {"an atomic write into mobile's own folder without w",
         [&] { setMode(box, 0555, FileUser::Mobile); },
         write(true),
         {513, 13},
         "old"},
        {"an atomic write over root's read-only file in mobile's folder",
         [&] { setMode(old, 0444, FileUser::Root); },
         write(true),
         {0, 0},
         "new"},
        {"a write in place to root's file",
         [&] { setMode(old, 0644, FileUser::Root); },
         write(false),
         {513, 13},
         "old"},
        {"a write in place to a file root lets everyone write",
         [&] { setMode(old, 0666, FileUser::Root); },
         write(false),
         {0, 0},
         "new"},
        {"a read of root's private file",
         [&] { setMode(old, 0600, FileUser::Root); },
         [&](Ref<>* error) {
             // Root's 0600 gives others no read bit, so mobile's read fails and nil comes back.
             return send<Ref<>>(objc_getClass("NSString"),
                                "stringWithContentsOfFile:encoding:error:", ns::str(old).get(),
                                NSUTF8StringEncoding, error) != nullptr;
         },
         {257, 13},
         "old"},
        {"a read through a folder mobile cannot search",
         [&] { setMode(box, 0700, FileUser::Root); },
         [&](Ref<>* error) {
             // The file itself is mobile's and readable, but a root folder at 0700 gives others no
             // search bit, so the path cannot be followed.
             return send<Ref<>>(objc_getClass("NSData"),
                                "dataWithContentsOfFile:options:error:", ns::str(old).get(), NSUInteger{0},
                                error) != nullptr;
         },
         {257, 13},
         "old"},
        {"a folder made in a read-only folder",
         [&] { setMode(box, 0555, FileUser::Root); },
         [&](Ref<>* error) {
             // The box is root's at 0555, so mobile cannot add the first new folder, a.
             return send<BOOL>(manager(),
                               "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                               ns::str(box + "/a/b").get(), true, static_cast<id>(nullptr), error) != NO;
         },
         {513, 13},
         "old"},
        {"a file removed from a root-owned folder",
         [&] { setMode(box, 0755, FileUser::Root); },
         [&](Ref<>* error) {
             // Removing an entry changes its folder, so root's 0755 box refuses mobile even though
             // the file is mobile's.
             return send<BOOL>(manager(), "removeItemAtPath:error:", ns::str(old).get(), error) != NO;
         },
         {513, 13},
         "old"},
        {"a folder removed that holds a folder mobile cannot write",
         [&] {
             // The inner file and its folder are made from outside any process, before the folder
             // is locked.
             device().writeFile(box + "/locked/inner.txt", "x");
             // Emptying locked would need write on it, so the recursive removal of the box is
             // refused, and old.txt is expected to still read "old".
             setMode(box + "/locked", 0555, FileUser::Root);
         },
         [&](Ref<>* error) {
             return send<BOOL>(manager(), "removeItemAtPath:error:", ns::str(box).get(), error) != NO;
         },
         {513, 13},
         "old"},
        {"a file moved out of a root-owned folder",
         [&] { setMode(box, 0755, FileUser::Root); },
         [&](Ref<>* error) {
             // A move takes the entry out of its source folder, which needs write on root's 0755
             // box.
             return send<BOOL>(manager(), "moveItemAtPath:toPath:error:", ns::str(old).get(),
                               ns::str("/var/mobile/Documents/moved.txt").get(), error) != NO;
         },
         {513, 13},
         "old"},
        {"a file moved within mobile's folders",
         {},
         [&](Ref<>* error) {
             // Both folders are mobile's, so the move succeeds and old.txt is gone, which readFile
             // reports as "".
             return send<BOOL>(manager(), "moveItemAtPath:toPath:error:", ns::str(old).get(),
                               ns::str("/var/mobile/Documents/moved.txt").get(), error) != NO;
         },
         {0, 0},
         ""},
    };
    // The box, old.txt and any moved.txt are reset first, so one case's owners or moves cannot
    // leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().removeItem(kBox);
        device().removeItem("/var/mobile/Documents/moved.txt");
        device().createFolders(kBox);
        device().writeFile(old, "old");
        // arrange runs outside every process, where nothing is refused, so it can set any owner.
        if (c.arrange)
            c.arrange();
        bool done = false;
        std::pair<NSInteger, NSInteger> codes;
        // error starts empty and a successful call leaves it so, which makes codesOf give {0, 0}
        // for allowed cases.
        as(app, [&] {
            Ref<> error;
            done = c.act(&error);
            codes = codesOf(error);
        });
        // A call must report failure exactly when a refusal is expected.
        EXPECT_EQ(done, c.refused.first == 0);
        EXPECT_EQ(codes, c.refused);
        EXPECT_EQ(device().readFile(old), c.oldContents);
        // A refused write leaves no temporary file behind.
        for (const auto& entry : std::filesystem::directory_iterator(device().hostPath(box)))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST_F(DevicePermissions, WhatMobileMakesIsMobilesAndTheAccessQuestionsFollowTheTable) {
    const std::string made = std::string(kBox) + "/made.txt";
    setMode(kBox, 01777, FileUser::Root); // like /tmp: anyone creates, only owners remove
    as(app,
       [&] { EXPECT_TRUE(send<BOOL>(ns::str("x"), "writeToFile:atomically:", ns::str(made).get(), true)); });
    // The new file is mobile's at 0644, not root's like its folder.
    EXPECT_EQ(device().ownership().attributes(made), (FileAttributes{FileUser::Mobile, 0644}));
    setMode(std::string(kBox) + "/old.txt", 0444, FileUser::Root);
    as(app, [&] {
        Ref<> fm = manager();
        // 0444 gives others read only, so the file is readable and not writable.
        EXPECT_TRUE(send<BOOL>(fm, "isReadableFileAtPath:", ns::str(std::string(kBox) + "/old.txt").get()));
        EXPECT_FALSE(send<BOOL>(fm, "isWritableFileAtPath:", ns::str(std::string(kBox) + "/old.txt").get()));
        // Root's file in a sticky folder stays; mobile's own goes.
        EXPECT_FALSE(send<BOOL>(fm, "isDeletableFileAtPath:", ns::str(std::string(kBox) + "/old.txt").get()));
        // made.txt is mobile's own, so the sticky bit still lets mobile delete it.
        EXPECT_TRUE(send<BOOL>(fm, "isDeletableFileAtPath:", ns::str(made).get()));
        // Opening for writing needs write on the file, so no handle comes back; opening for
        // reading needs only read.
        EXPECT_FALSE(send<Ref<>>(objc_getClass("NSFileHandle"), "fileHandleForWritingAtPath:",
                                 ns::str(std::string(kBox) + "/old.txt").get()));
        EXPECT_TRUE(send<Ref<>>(objc_getClass("NSFileHandle"), "fileHandleForReadingAtPath:",
                                ns::str(std::string(kBox) + "/old.txt").get()));
        // The actual removal agrees with the isDeletableFileAtPath: answer for mobile's own file.
        EXPECT_TRUE(send<BOOL>(fm, "removeItemAtPath:error:", ns::str(made).get(), ns::noError));
    });
    // Root, outside every process, is refused nothing.
    EXPECT_EQ(device().ownership().mayRemove(FileUser::Root, std::string(kBox) + "/old.txt"), 0);
    // mayRemove answers 0 or an errno value; mobile gets EACCES for root's file in the sticky
    // folder.
    EXPECT_EQ(device().ownership().mayRemove(FileUser::Mobile, std::string(kBox) + "/old.txt"), EACCES);
}

TEST_F(DevicePermissions, OwnersFollowTheirPlaceAndSurviveARebootOfTheRoot) {
    // The default owner depends on the place: mobile's home tree is mobile's, system folders are
    // root's, and /tmp is root's and sticky.
    EXPECT_EQ(device().ownership().attributes("/var/mobile/Library/Preferences"),
              (FileAttributes{FileUser::Mobile, 0755}));
    EXPECT_EQ(device().ownership().attributes("/Library/MobileSubstrate/DynamicLibraries"),
              (FileAttributes{FileUser::Root, 0755}));
    EXPECT_EQ(device().ownership().attributes("/tmp"), (FileAttributes{FileUser::Root, 01777}));
    EXPECT_EQ(device().ownership().attributes(std::string(kBox) + "/old.txt"),
              (FileAttributes{FileUser::Mobile, 0644}));
    setMode(kBox, 0500, FileUser::Root);
    // A rename carries the owner along (within one folder the item itself need not be
    // writable); a removal forgets it.
    as(app, [&] {
        // The rename changes only /var/mobile/Documents, which is mobile's, so it succeeds though
        // the box is root's 0500.
        ASSERT_TRUE(send<BOOL>(manager(), "moveItemAtPath:toPath:error:", ns::str(kBox).get(),
                               ns::str("/var/mobile/Documents/renamed").get(), ns::noError));
    });
    // The record moved with the item, so the new path is root's at 0500.
    EXPECT_EQ(device().ownership().attributes("/var/mobile/Documents/renamed"),
              (FileAttributes{FileUser::Root, 0500}));

    // The ownership table survives a reboot, so owners set before it still hold.
    rebootDevice();
    EXPECT_EQ(device().ownership().attributes("/var/mobile/Documents/renamed"),
              (FileAttributes{FileUser::Root, 0500}));
    // removeItem drops the record, so a folder made again at the same path gets the default for
    // its place.
    device().removeItem("/var/mobile/Documents/renamed");
    device().createFolders("/var/mobile/Documents/renamed");
    EXPECT_EQ(device().ownership().attributes("/var/mobile/Documents/renamed"),
              (FileAttributes{FileUser::Mobile, 0755}));
}

} // namespace
} // namespace foundation_test

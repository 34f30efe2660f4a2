// Which messenger copy the library serves at launch: its switch on and its bundle identifier
// equal, letter case included; an absent or unreadable file or a value without a boolean
// reading serves none, and the messenger runs on.
#include "wallpaper_device.h"

#include <gtest/gtest.h>

namespace brimolt::wallpaper::testing {
namespace {

constexpr const char* kLowerCaseCopy = "net.whatsapp.whatsapp";

struct CopyCase {
    const char* name;
    std::map<std::string, bool> switches;
    const char* running;
    bool served;
};

// A fresh device for each case keeps the preferences and processes of one case from reaching the
// next. The lower-case identifier is among the library's bundles in every case, so the letter-case
// case reaches the copy selection itself.
TEST(CopySelection, ServesTheRunningCopyOnlyWhenItsOwnSwitchIsOn) {
    const CopyCase cases[] = {
        {"another copy's switch", {{"WHATSAPP1", true}}, kCopy0, false},
        {"two switches, the running copy's among them",
         {{"WHATSAPP", true}, {"WHATSAPP3", true}},
         "net.whatsapp.WhatsApp3",
         true},
        {"the last copy", {{"WHATSAPP5", true}}, "net.whatsapp.WhatsApp5", true},
        {"an identifier that differs in letter case", {{"WHATSAPP", true}}, kLowerCaseCopy, false},
        {"every switch off", {{"WHATSAPP", false}, {"WHATSAPP2", false}}, kCopy0, false},
    };
    // Each case gives the switches written to the main preference file, the bundle identifier that
    // is installed and launched, and whether the wallpaper hooks are expected in that process.
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallpaperDevice d;
        d.installLibrary({kLowerCaseCopy});
        d.writeMainPreferences(c.switches);
        d.installMessenger(c.running);
        sim::Process& p = d.launch(c.running);
        // Served or not, the messenger must keep running.
        EXPECT_EQ(d.hooksInstalled(p), c.served);
        EXPECT_TRUE(p.isRunning());
    }
}

// The text of a main preference file, written unchecked; a null pointer means no file is written
// at all.
struct FileCase {
    const char* name;
    const char* contents; // nullptr: no file
};

TEST(CopySelection, AMissingOrUnreadableFileOrAValueWithoutABooleanReadingServesNoCopy) {
    const FileCase cases[] = {
        {"no file", nullptr},
        {"not a property list", "this is not a property list"},
        {"an array at the root",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/></array></plist>"},
        {"a string and a date as switches",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WHATSAPP</key><string>YES</string>"
         "<key>WHATSAPP1</key><date>2014-01-01T00:00:00Z</date></dict></plist>"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallpaperDevice d;
        d.installLibrary();
        // With no contents the file is never written, which covers the absent-file case.
        if (c.contents)
            d.writeMainPreferencesRaw(c.contents);
        d.installMessenger(kCopy0);
        sim::Process& p = d.launch(kCopy0);
        // None of these files may lead to hooks, and the process must survive reading each of
        // them.
        EXPECT_FALSE(d.hooksInstalled(p));
        EXPECT_TRUE(p.isRunning()) << p.crashReason();
    }
}

// Integer 0 reads as off and integer 2 as on, so only the second copy is served. Both copies are
// launched on the same device and read the same file.
TEST(CopySelection, ANumberReadsAsItsBooleanValue) {
    WallpaperDevice d;
    d.installLibrary();
    d.writeMainPreferencesRaw(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>WHATSAPP</key><integer>0</integer><key>WHATSAPP1</key><integer>2</integer>"
        "</dict></plist>");
    d.installMessenger(kCopy0);
    d.installMessenger("net.whatsapp.WhatsApp1");
    EXPECT_FALSE(d.hooksInstalled(d.launch(kCopy0)));
    EXPECT_TRUE(d.hooksInstalled(d.launch("net.whatsapp.WhatsApp1")));
}

} // namespace
} // namespace brimolt::wallpaper::testing

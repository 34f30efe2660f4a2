// The libraries that write their preference file anew with defaults when they cannot read it at
// set-up (hushmark, BrimoltColor, BRTNewSettings), each loaded into the messenger on a device: a
// damaged file's bytes are kept beside it before the defaults take its place, and a file that
// cannot be kept aside is left as it is, with nothing written over it.
#include "install.h"
#include "test_device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brimolt::testing {
namespace {

using test_support::TestDevice;

struct Library {
    const char* module;
    const char* file;       // its preference file
    const char* defaultKey; // a key its defaults hold
};

constexpr Library kLibraries[] = {
    {"hushmark", "/var/mobile/Library/Preferences/com.dorvanel.hushmark.plist", "readMark"},
    {"BrimoltColor", "/var/mobile/Library/Preferences/com.dorvanel.brimoltcolor.plist", "fontPrefs"},
    {"BRTNewSettings", "/var/mobile/Library/Preferences/com.dorvanel.brtnewsettings.plist", "enSettings"},
};

constexpr const char* kMessenger = "net.whatsapp.WhatsApp";
constexpr const char* kPreferences = "/var/mobile/Library/Preferences";
constexpr const char* kDamaged = "<?xml version=\"1.0\"?><plist><dict><key>fontPrefs</key><integer>7";
constexpr const char* kArrayRoot = "<plist version=\"1.0\"><array><true/></array></plist>";

// A device with the library in the loader's folder and the messenger installed, the library's
// file holding `contents`.
class LibraryDevice : public TestDevice {
  public:
    LibraryDevice(const Library& library, const std::string& contents)
        : TestDevice("damaged_defaults", "iphone5-ios7") {
        installModule(std::string(library.module) + ".dylib", library.module,
                      test_support::messengerCopies());
        messenger::installMessenger(device(), messenger::MessengerInstall{});
        writeFile(library.file, contents);
    }

    // Whether the file reads as a dictionary holding the key.
    bool holdsDefaults(const Library& library) const {
        std::optional<plist::Value> file = test_support::parsePlist(readFile(library.file));
        return file && file->dictionary() && file->dictionary()->find(library.defaultKey);
    }
};

TEST(DamagedPreferenceFile, ItsBytesAreKeptAsideBeforeTheDefaultsAreWritten) {
    struct Case {
        const char* what;
        const char* contents;
        bool firstNameTaken; // "<file>.damaged" already holds an earlier damaged file
        const char* aside;   // the suffix of the name the bytes are kept under
    } cases[] = {
        {"damaged bytes", kDamaged, false, ".damaged"},
        {"an array at the root, the first name taken", kArrayRoot, true, ".damaged-2"},
    };
    for (const Library& library : kLibraries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(library.module) + ": " + c.what);
            LibraryDevice d(library, c.contents);
            const std::string file = library.file;
            if (c.firstNameTaken)
                d.writeFile(file + ".damaged", "earlier");
            d.launch(kMessenger);
            EXPECT_TRUE(d.holdsDefaults(library)) << d.readFile(file);
            EXPECT_EQ(d.readFile(file + c.aside), c.contents);
            if (c.firstNameTaken) {
                EXPECT_EQ(d.readFile(file + ".damaged"), "earlier");
            }
            EXPECT_EQ(d.logLines("damaged " + file + " kept as " + file + c.aside + "; defaults written"),
                      1u);
        }
    }
}

TEST(DamagedPreferenceFile, AFileThatCannotBeKeptAsideIsLeftAsItIs) {
    struct Case {
        const char* what;
        void (*setUp)(LibraryDevice&, const std::string& file);
        const char* reason; // as the log line gives it
    } cases[] = {
        {"a Preferences folder that root owns",
         [](LibraryDevice& d, const std::string&) {
             d.device().ownership().setAttributes(kPreferences, {sim::FileUser::Root, 0755});
         },
         "(Cocoa error 513.)"},
        // The folder is the user's, so the defaults could be written: the file is left as it is
        // all the same, as its bytes would be lost.
        {"every name to keep it under taken",
         [](LibraryDevice& d, const std::string& file) {
             d.writeFile(file + ".damaged", "earlier");
             for (int n = 2; n <= 100; ++n)
                 d.writeFile(file + ".damaged-" + std::to_string(n), "earlier");
         },
         "(no free name)"},
    };
    for (const Library& library : kLibraries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(library.module) + ": " + c.what);
            LibraryDevice d(library, kDamaged);
            const std::string file = library.file;
            c.setUp(d, file);
            d.launch(kMessenger);
            EXPECT_EQ(d.readFile(file), kDamaged);
            EXPECT_NE(d.readFile(file + ".damaged"), kDamaged);
            EXPECT_EQ(d.logLines("damaged " + file + " could not be kept aside"), 1u);
            EXPECT_TRUE(d.logged(c.reason));
        }
    }
}

} // namespace
} // namespace brimolt::testing

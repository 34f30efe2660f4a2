// BrimoltColor's set-up and settings on a simulated device: which copy gets the theme group,
// the colour file written with its defaults when it cannot be read, the theme font's size,
// and the change notification.
#include "theme_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::theme::testing {
namespace {

// The four defaults, in the order they are written, and nothing else.
void expectDefaults(const plist::Dictionary& file) {
    // The size is checked first, so an extra key fails here. An ASSERT in this helper returns only
    // from the helper, and the calling test carries on.
    ASSERT_EQ(file.size(), 4u);
    for (const char* key : {"enableColors", "enableCHBGColors", "Pass-Key"}) {
        SCOPED_TRACE(key);
        const plist::Value* value = file.find(key);
        ASSERT_TRUE(value && value->boolean());
        EXPECT_FALSE(*value->boolean());
    }
    const plist::Value* font = file.find("fontPrefs");
    ASSERT_TRUE(font && font->integer());
    // 4 is the default that later tests see as font size 16.
    EXPECT_EQ(font->integer()->signedValue(), 4);
}

// The three cases are no file, a truncated XML plist and a readable plist whose root is an array.
// All three must end with the four defaults.
TEST(ThemeSetUp, AColourFileThatDoesNotReadIsWrittenAnewWithTheDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {
        {"no file", std::nullopt},
        {"a damaged file", "<?xml version=\"1.0\"?><plist><dict><key>enableColors</key><true/>"},
        {"an array at the root", "<plist version=\"1.0\"><array><string>#FF0000</string></array></plist>"},
    };
    // A damaged file is expected to be moved beside the colour file under this name.
    const std::string aside = std::string(kColorFile) + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeDevice d;
        d.installLibrary();
        d.serveCopies({"WHATSAPP"});
        if (c.file)
            d.writeFile(kColorFile, *c.file);
        d.installMessenger(kCopy0);
        sim::Process& p = d.launch(kCopy0);
        ASSERT_TRUE(p.isRunning()) << p.crashReason();
        expectDefaults(d.colorFile());
        // What the user had in a damaged file is kept beside it, and the log says where.
        if (c.file) {
            ASSERT_TRUE(d.exists(aside));
            EXPECT_EQ(d.readFile(aside), *c.file);
            // Exactly one log line is expected, naming both the colour file and the path it was
            // kept under.
            EXPECT_EQ(d.logLines(p, std::string("damaged ") + kColorFile + " kept as " + aside +
                                        "; defaults written"),
                      1u);
        } else {
            // A missing file does not count as damaged, so there is no copy and no log line.
            EXPECT_FALSE(d.exists(aside));
            EXPECT_EQ(d.logLines(p, "damaged"), 0u);
        }
        // The values written are the settings of this run: fontPrefs 4, no password asked.
        EXPECT_EQ(d.fontSize(p), 16);
        EXPECT_FALSE(d.driver(p).alert());
        // The messenger's interface still loads, and only once, after the file is rewritten.
        EXPECT_EQ(d.logLines(p, "WhatsApp interface loaded"), 1u);
    }
}

TEST(ThemeSetUp, AValidColourFileInTheBinaryFormWithANulInAStringIsRead) {
    // As Python's plistlib writes {'enableColors': True, 'NavigationBar': '#FF0000', 'fontPrefs': 6,
    // 'Pass-Key': False, 'Password': 'open\x00sesame'} in the binary form.
    const unsigned char bytes[] = {
        0x62, 0x70, 0x6C, 0x69, 0x73, 0x74, 0x30, 0x30, 0xD5, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
        0x08, 0x09, 0x0A, 0x5D, 0x4E, 0x61, 0x76, 0x69, 0x67, 0x61, 0x74, 0x69, 0x6F, 0x6E, 0x42, 0x61,
        0x72, 0x58, 0x50, 0x61, 0x73, 0x73, 0x2D, 0x4B, 0x65, 0x79, 0x58, 0x50, 0x61, 0x73, 0x73, 0x77,
        0x6F, 0x72, 0x64, 0x5C, 0x65, 0x6E, 0x61, 0x62, 0x6C, 0x65, 0x43, 0x6F, 0x6C, 0x6F, 0x72, 0x73,
        0x59, 0x66, 0x6F, 0x6E, 0x74, 0x50, 0x72, 0x65, 0x66, 0x73, 0x57, 0x23, 0x46, 0x46, 0x30, 0x30,
        0x30, 0x30, 0x08, 0x5B, 0x6F, 0x70, 0x65, 0x6E, 0x00, 0x73, 0x65, 0x73, 0x61, 0x6D, 0x65, 0x09,
        0x10, 0x06, 0x08, 0x13, 0x21, 0x2A, 0x33, 0x40, 0x4A, 0x52, 0x53, 0x5F, 0x60, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x62};
    // The string is built with an explicit length so that the zero bytes inside the data are kept;
    // a constructor taking only a char pointer would stop at the first zero.
    const std::string file(reinterpret_cast<const char*>(bytes), sizeof bytes);
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP"});
    d.writeFile(kColorFile, file);
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_EQ(d.fontSize(p), 21) << "fontPrefs 6 was read";
    // The file was read successfully, so it is neither rewritten nor set aside.
    EXPECT_EQ(d.readFile(kColorFile), file) << "the user's file is left as it is";
    EXPECT_FALSE(d.exists(std::string(kColorFile) + ".damaged"));
}

TEST(ThemeSetUp, TheThemeFontFollowsFontPrefsWithinTheTableOnly) {
    struct Case {
        const char* what;
        std::optional<plist::Value> fontPrefs;
        objc::NSInteger size;
    } cases[] = {
        {"0", plist::Value(0), 11},
        {"1", plist::Value(1), 12},
        {"2", plist::Value(2), 13},
        {"3", plist::Value(3), 15},
        {"4", plist::Value(4), 16},
        {"5", plist::Value(5), 19},
        {"6", plist::Value(6), 21},
        {"7", plist::Value(7), 23},
        {"8", plist::Value(8), 25},
        {"9", plist::Value(9), kMessengerFontSize},
        {"-1", plist::Value(-1), kMessengerFontSize},
        {"missing (a file the Settings app made first)", std::nullopt, 11},
        {"a real, truncated toward zero", plist::Value(2.9), 13},
        {"a negative real, truncated toward zero", plist::Value(-0.5), 11},
        {"a string's leading integer", plist::Value(" 7 points"), 23},
        {"a string without an integer", plist::Value("large"), 11},
        {"a date", plist::Value(plist::Date{}), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeDevice d;
        d.installLibrary();
        d.serveCopies({"WHATSAPP"});
        // Colours are off, so only the font is under test.
        ColorFile file{{"enableColors", plist::Value(false)}};
        if (c.fontPrefs)
            file.emplace("fontPrefs", *c.fontPrefs);
        d.writeColorFile(file);
        d.installMessenger(kCopy0);
        sim::Process& p = d.launch(kCopy0);
        EXPECT_EQ(d.fontSize(p), c.size);
        // The chat list still shows its row with the theme font applied.
        EXPECT_TRUE(d.driver(p).exists(uikit::automation::ViewQuery::withText("Alice")));
    }
}

// The switch "WHATSAPP3" serves the identifier ending in "WhatsApp3" with group "WHATSOLD3". Copy
// 0 gets "WHATSOLD" only when "WHATSAPP" is on; with only "WHATSAPP1" on it gets no group.
TEST(ThemeSetUp, OnlyTheCopyWhoseSwitchIsOnAndWhoseIdentifierMatchesGetsTheGroup) {
    struct Case {
        const char* running;
        std::vector<std::string> switches;
        const char* group;
    } cases[] = {
        {"net.whatsapp.WhatsApp3", {"WHATSAPP", "WHATSAPP3"}, "WHATSOLD3"},
        {kCopy0, {"WHATSAPP", "WHATSAPP3"}, "WHATSOLD"},
        {kCopy0, {"WHATSAPP1"}, ""},
        {"net.whatsapp.WhatsApp5", {"WHATSAPP5"}, "WHATSOLD5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        ThemeDevice d;
        d.installLibrary();
        d.serveCopies(c.switches);
        // fontPrefs 8 gives 25 in a served copy. Pass-Key true makes a served copy ask for the
        // password.
        d.writeColorFile({{"fontPrefs", plist::Value(8)}, {"Pass-Key", plist::Value(true)}});
        d.installMessenger(c.running);
        sim::Process& p = d.launch(c.running);
        EXPECT_EQ(d.installedGroup(p), c.group);
        // A copy counts as served when the expected group string is not empty.
        const bool served = *c.group != '\0';
        EXPECT_EQ(d.fontSize(p), served ? 25 : kMessengerFontSize);
        // Pass-Key is on: only a served copy asks for the password.
        EXPECT_EQ(d.driver(p).alert().has_value(), served);
    }
}

TEST(ThemeSetUp, AProcessServingNoCopyStillReadsTheFileAndEndsTheMessengerOnAChange) {
    ThemeDevice d;
    // The extra identifier passed to installLibrary is what gets the library run in the notes
    // process.
    d.installLibrary({"com.example.notes"});
    d.serveCopies({"WHATSAPP"});
    d.installMessenger(kCopy0);
    // The messenger's module under another identifier and executable name: not a copy.
    d.installMessenger("com.example.notes", {}, "Notes");
    sim::Process& notes = d.launch("com.example.notes");
    EXPECT_EQ(d.installedGroup(notes), "");
    EXPECT_EQ(d.fontSize(notes), kMessengerFontSize);
    // The notes process, launched alone, has already written the defaults.
    expectDefaults(d.colorFile());

    sim::Process& messenger = d.launch(kCopy0);
    ASSERT_TRUE(messenger.isRunning());
    d.postColorChange();
    // The change notification ends the messenger copy, while the notes process keeps running.
    EXPECT_FALSE(messenger.isRunning());
    EXPECT_TRUE(notes.isRunning());
}

// Whether a navigation bar made and laid out now in the process takes a bar tint.
bool barLaidOutNowIsColoured(sim::Process& p) {
    bool coloured = false;
    runIn(p, [&] {
        objc::Ref<> bar = objc::send<objc::Ref<>>(
            objc::send<objc::Ref<>>(objc::objc_getClass("UINavigationBar"), OBJC_SEL("alloc")),
            OBJC_SEL("initWithFrame:"), objc::CGRectMake(0, 0, 320, 44));
        objc::send<void>(bar, OBJC_SEL("layoutSubviews"));
        // The bar counts as coloured when barTintColor is non-nil after layout.
        coloured = objc::send<objc::Ref<>>(bar, OBJC_SEL("barTintColor")) != nullptr;
    });
    return coloured;
}

TEST(ThemeChange, ASurvivingProcessReadsTheSettingsAgainWithoutWritingAnything) {
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP4"});
    d.writeColorFile({{"fontPrefs", plist::Value(1)}});
    // A served copy whose executable is not named "WhatsApp": killall leaves it running.
    d.installMessenger("net.whatsapp.WhatsApp4", {}, "Messenger");
    d.installMessenger(kCopy0);
    sim::Process& survivor = d.launch("net.whatsapp.WhatsApp4");
    sim::Process& messenger = d.launch(kCopy0);
    // fontPrefs 1 gives 12.
    EXPECT_EQ(d.fontSize(survivor), 12);

    d.writeColorFile({{"fontPrefs", plist::Value(6)},
                      {"enableColors", plist::Value(true)},
                      {"NavigationBar", hex("#1E3A5F")}});
    d.postColorChange();
    EXPECT_FALSE(messenger.isRunning());
    ASSERT_TRUE(survivor.isRunning());
    // The survivor picks up the new file after the notification: fontPrefs 6 gives 21, and new
    // bars are coloured.
    EXPECT_EQ(d.fontSize(survivor), 21);
    EXPECT_TRUE(barLaidOutNowIsColoured(survivor));

    // Unreadable now: every key reads as missing (fontPrefs 0, the switches off), and the file
    // stays as it is.
    d.writeFile(kColorFile, "not a property list");
    d.postColorChange();
    ASSERT_TRUE(survivor.isRunning());
    // A missing fontPrefs reads as 0, which gives 11.
    EXPECT_EQ(d.fontSize(survivor), 11);
    EXPECT_FALSE(barLaidOutNowIsColoured(survivor));
    EXPECT_EQ(d.readFile(kColorFile), "not a property list");

    // Another domain's change does not reach the theme.
    d.writeColorFile({{"fontPrefs", plist::Value(3)}});
    // The file now says fontPrefs 3, which would give 15. Only a notification under another name
    // is posted, and running the device until idle lets any handler run before the size is checked
    // again.
    d.device().darwin().post("com.dorvanel.hushmark.preferences-changed");
    d.device().runUntilIdle();
    EXPECT_EQ(d.fontSize(survivor), 11);
}

} // namespace
} // namespace brimolt::theme::testing

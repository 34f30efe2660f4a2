// NSBundle: the information dictionary, resources and localised strings.
#include "foundation_test_support.h"

#include "foundation/unicode.h"

namespace foundation_test {
namespace {

using ns::str;

class BundleTest : public FoundationTest {
  protected:
    BundleTest() {
        folder.write("Prefs.bundle/Info.plist",
                     "<plist version=\"1.0\"><dict>"
                     "<key>CFBundleIdentifier</key><string>com.dorvanel.BrimoltPrefs</string>"
                     "<key>CFBundleVersion</key><string>2.11.8</string>"
                     "<key>CFBundleDevelopmentRegion</key><string>German</string>"
                     "</dict></plist>");
        // The old text form, in UTF-16 with a byte-order mark, with a comment.
        folder.write("Prefs.bundle/en.lproj/Localizable.strings",
                     ns::unicode::encodeUtf16Bytes(u"/* Title of the share item */\n"
                                                   u"\"OpenIN ...\" = \"Open in \u2026\";\n"
                                                   u"\"Cancel\" = \"Abbrechen?\\nNo\";\n"
                                                   u"\"Empty\" = \"\";",
                                                   false, true));
        // A table as an XML property list.
        folder.write("Prefs.bundle/English.lproj/Other.strings",
                     "<plist version=\"1.0\"><dict><key>Done</key><string>Finished</string>"
                     "<key>Count</key><integer>3</integer></dict></plist>");
        // The development region's folder has a table the English ones lack.
        folder.write("Prefs.bundle/German.lproj/Regional.strings", "\"Hello\" = \"Hallo\";");
        folder.write("Prefs.bundle/Broken.strings", "\"unterminated = ");
        folder.write("Prefs.bundle/icon.png", "png");
        folder.write("Prefs.bundle/en.lproj/icon.png", "localised png");
        folder.write("Prefs.bundle/en.lproj/only-here.png", "png");
        folder.write("Prefs.bundle/en.lproj/InfoPlist.strings", "CFBundleVersion = \"localised\";");
    }

    Ref<> bundle() {
        return send<Ref<>>(objc_getClass("NSBundle"),
                           "bundleWithPath:", str(folder.file("Prefs.bundle")).get());
    }

    TemporaryFolder folder;
};

TEST_F(BundleTest, LocalisedStringsFallBackToTheValueThenTheKey) {
    Ref<> b = bundle();
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* key;
        const char* value; // nullptr: nil
        const char* table; // nullptr: the default table
        const char* expected;
    } cases[] = {
        {"OpenIN ...", "", nullptr, "Open in \xE2\x80\xA6"},
        {"Cancel", "", nullptr, "Abbrechen?\nNo"},
        {"Empty", "fallback", nullptr, ""},       // a present key wins, even when empty
        {"Missing", "", nullptr, "Missing"},      // empty value: the key
        {"Missing", nullptr, nullptr, "Missing"}, // no value: the key
        {"Missing", "Fallback", nullptr, "Fallback"},
        {"Done", "", "Other", "Finished"},
        {"Count", "", "Other", "Count"}, // not a string
        {"Hello", "", "Regional", "Hallo"},
        {"Anything", "", "Broken", "Anything"},
        {"Anything", "", "NoSuchTable", "Anything"},
        {"OpenIN ...", "", "", "Open in \xE2\x80\xA6"}, // an empty table name is the default table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + (c.table ? c.table : "default"));
        Ref<> value = c.value ? str(c.value) : nullptr;
        Ref<> table = c.table ? str(c.table) : nullptr;
        EXPECT_EQ(ns::toStd(send<Ref<>>(b, "localizedStringForKey:value:table:", str(c.key).get(),
                                        value.get(), table.get())),
                  c.expected);
    }
    // Outside a process there is no main bundle: the helper answers the key.
    EXPECT_EQ(send<Ref<>>(objc_getClass("NSBundle"), "mainBundle"), nullptr);
    EXPECT_EQ(ns::toStd(ns::localizedString("Cancel")), "Cancel");
}

TEST_F(BundleTest, InformationAndResources) {
    Ref<> b = bundle();
    EXPECT_EQ(b.get(), bundle().get()); // one object per path
    EXPECT_EQ(ns::toStd(send<Ref<>>(b, "bundleIdentifier")), "com.dorvanel.BrimoltPrefs");
    EXPECT_EQ(ns::toStd(ns::get(send<Ref<>>(b, "infoDictionary"), "CFBundleVersion")), "2.11.8");
    EXPECT_EQ(ns::toStd(send<Ref<>>(b, "objectForInfoDictionaryKey:", str("CFBundleVersion").get())),
              "localised");
    EXPECT_EQ(ns::toStd(send<Ref<>>(b, "bundlePath")), folder.file("Prefs.bundle"));

    struct Case {
        const char* name;
        const char* type;
        const char* expected; // relative to the bundle; nullptr: not found
    } cases[] = {
        {"icon", "png", "icon.png"}, // the bundle's own folder first
        {"icon.png", nullptr, "icon.png"},
        {"only-here", "png", "en.lproj/only-here.png"},
        {"only-here", ".png", "en.lproj/only-here.png"},
        {"Regional", "strings", "German.lproj/Regional.strings"},
        {"absent", "png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<> type = c.type ? str(c.type) : nullptr;
        Ref<> found = send<Ref<>>(b, "pathForResource:ofType:", str(c.name).get(), type.get());
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            EXPECT_EQ(ns::toStd(found), folder.file("Prefs.bundle/") + c.expected);
        }
    }
    EXPECT_EQ(
        send<Ref<>>(objc_getClass("NSBundle"), "bundleWithPath:", str(folder.file("none.bundle")).get()),
        nullptr);
}

} // namespace
} // namespace foundation_test

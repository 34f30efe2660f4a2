// The Settings side's storage of values, the colour text it writes and the password form the
// pane stores.
#include "common/salted_secret.h"
#include "preferences/hex_color_string.h"
#include "preferences/preference_storage.h"

#include <gtest/gtest.h>

namespace {

using preferences::ColorComponents;

TEST(PreferenceFilePath, RefusesDomainsThatLeaveThePreferencesFolder) {
    EXPECT_EQ(preferences::preferenceFilePath("com.dorvanel.hushmark"),
              "/var/mobile/Library/Preferences/com.dorvanel.hushmark.plist");
    for (const char* bad : {"", ".", "..", "../../etc/x", "a/b", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(preferences::preferenceFilePath(bad));
    }
}

TEST(HexColorString, SixUpperCaseDigitsOfTruncatedComponents) {
    const std::pair<ColorComponents, const char*> cases[] = {
        {{0, 0, 0, 1}, "#000000"},
        {{1, 1, 1, 1}, "#FFFFFF"},
        {{1, 0.5, 0, 1}, "#FF7F00"},             // 127.5 truncates
        {{0.999, 0.0039, 0.0040, 1}, "#FE0001"}, // 254.7, 0.99 and 1.02 truncate
        {{1.5, -0.2, 0.2, 0.3}, "#FF0033"},      // out of range clamps; alpha is not written
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(preferences::hexColorString(color), text);
    EXPECT_EQ(preferences::hexColorString({1, 0, 0, 0.5}, true), "#FF0000:0.50");
}

TEST(HexColorString, ReadsBackWhatItWritesAndNothingElse) {
    auto read = preferences::parseHexColorString("#FF8000");
    ASSERT_TRUE(read);
    EXPECT_EQ(preferences::hexColorString(*read), "#FF8000");
    EXPECT_DOUBLE_EQ(read->green, 128 / 255.0);
    auto withAlpha = preferences::parseHexColorString("#336699:0.25");
    ASSERT_TRUE(withAlpha);
    EXPECT_DOUBLE_EQ(withAlpha->alpha, 0.25);
    for (const char* bad : {"", "#", "FF8000", "#FF80", "#GG8000", "#FF8000:", "#FF8000:2", "#FF8000x"})
        EXPECT_FALSE(preferences::parseHexColorString(bad)) << bad;
}

TEST(StoredPassword, SaltedFormAcceptsOnlyTheTypedText) {
    auto stored = brimolt::saltSecret("s3cret");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(brimolt::isSaltedSecret(*stored));
    EXPECT_EQ(stored->find("s3cret"), std::string::npos);
    EXPECT_TRUE(brimolt::saltedSecretMatches(*stored, "s3cret"));
    EXPECT_FALSE(brimolt::saltedSecretMatches(*stored, "S3cret"));
    EXPECT_FALSE(brimolt::saltedSecretMatches(*stored, ""));
    // A password stored as typed is not the salted form, and is never verified as one.
    EXPECT_FALSE(brimolt::isSaltedSecret("1234"));
    EXPECT_FALSE(brimolt::saltedSecretMatches("1234", "1234"));
    // The empty password has a salted form of its own.
    auto empty = brimolt::saltSecret("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(brimolt::saltedSecretMatches(*empty, ""));
}

} // namespace

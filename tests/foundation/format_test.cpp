// String formatting: the conversions the suite uses, checked against the C++ values given.
#include "foundation_test_support.h"

namespace foundation_test {
namespace {

using ns::formatStd;
using ns::str;

class FormatTest : public FoundationTest {};

// Each case is formatted while the array is built, so a Crash from any one conversion fails the
// whole test before any comparison runs. The cases show that %@ prints nil as (null) and a URL as
// its file: form, a boolean number prints as 1, and an array string with a space is quoted. The %d
// case shows that a 64-bit value read without a length modifier keeps only its low int: 4294967297
// is 2^32 + 1, which gives 1.
TEST_F(FormatTest, Conversions) {
    Ref<> url = ns::fileURL("/var/mobile/Library/Brimolt/BRTMusic/Song.mp3");
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {formatStd("%@/%@", str("/var/mobile/Documents"), str("lockedChatsBRT.plist")),
         "/var/mobile/Documents/lockedChatsBRT.plist"},
        {formatStd("\r\n%@\r\n", str("key")), "\r\nkey\r\n"},
        {formatStd("%@", nullptr), "(null)"},
        {formatStd("*****Brimolt***** :: %@", url),
         "*****Brimolt***** :: file:///var/mobile/Library/Brimolt/BRTMusic/Song.mp3"},
        {formatStd("%@", ns::num(true)), "1"},
        {formatStd("%@", ns::num(2.5)), "2.5"},
        {formatStd("%@", ns::array({"a", "b c"})), "(\n    a,\n    \"b c\"\n)"},
        {formatStd("%s", "-[WALPActivity activityViewController]"), "-[WALPActivity activityViewController]"},
        {formatStd("%s", static_cast<const char*>(nullptr)), "(null)"},
        {formatStd("%s", std::string("std")), "std"},
        {formatStd("%d %i", -42, 7), "-42 7"},
        {formatStd("%d", 4294967297LL), "1"}, // without a length modifier: an int
        {formatStd("%ld", 4294967297LL), "4294967297"},
        {formatStd("%lld", -9000000000LL), "-9000000000"},
        {formatStd("%u", -1), "4294967295"},
        {formatStd("%lu", NSUInteger{3}), "3"},
        {formatStd("Did start viewing photo at index %lu", NSUInteger{12}),
         "Did start viewing photo at index 12"},
        {formatStd("%x %X %02X %#x", 255, 255, 10, 16), "ff FF 0A 0x10"},
        {formatStd("#%02X%02X%02X", 255, 128, 0), "#FF8000"},
        {formatStd("%c%c", 'o', 'k'), "ok"},
        {formatStd("%C", char16_t{0x00E9}), "\xC3\xA9"},
        {formatStd("%f", 1.5), "1.500000"},
        {formatStd("%.2f", 3.14159), "3.14"},
        {formatStd("%.0f", 2.5), "2"},
        {formatStd("%5.1f|%-5d|%05d", 3.14159, 42, 42), "  3.1|42   |00042"},
        {formatStd("%e", 1234.5), "1.234500e+03"},
        {formatStd("%g", 0.0001), "0.0001"},
        {formatStd("%f", 3), "3.000000"}, // an integer given to a real conversion
        {formatStd("100%% sure"), "100% sure"},
        {formatStd("%2$@ %1$@", str("world"), str("hello")), "hello world"},
        {formatStd("%*d|%.*f", 4, 7, 1, 2.25), "   7|2.2"},
        {formatStd("%5@|%-3@|", str("ab"), str("c")), "   ab|c  |"},
        {formatStd("\xC3\xA9t\xC3\xA9 %@", str("\xF0\x9F\x98\x80")), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
        {formatStd(str("Your %@ doesn't seem to have any other Apps installed that can open this document."),
                   str("iPhone")),
         "Your iPhone doesn't seem to have any other Apps installed that can open this document."},
    };
    // EXPECT_EQ does not abort, so every mismatching case is reported, not just the first.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// Misuse is thrown as a Crash instead of producing undefined text, so tests can assert on it.
// Surplus arguments are never checked, as the last line shows.
TEST_F(FormatTest, MisuseCrashesTheCaller) {
    EXPECT_THROW(formatStd("%@ and %@", str("one")), Crash);   // too few arguments
    EXPECT_THROW(formatStd("%d", str("not a number")), Crash); // wrong kind
    // %@ and %s check what kind of argument they get: an integer given where an object or C string
    // is expected crashes, as a missing argument does.
    EXPECT_THROW(formatStd("%@", 42), Crash);
    EXPECT_THROW(formatStd("%s", 42), Crash);
    EXPECT_THROW(formatStd("%k", 1), Crash); // unknown conversion
    // A lone % at the end has no conversion letter after it, so it counts as misuse, unlike %%,
    // which prints one percent sign.
    EXPECT_THROW(formatStd("dangling %"), Crash);
    EXPECT_EQ(formatStd("extra arguments are ignored", 1, 2), "extra arguments are ignored");
}

// The method is added to a class built at runtime, so the text can come only from a message send
// of description and not from any built-in formatting.
TEST_F(FormatTest, DescriptionsGoThroughTheRuntime) {
    // %@ sends description, so a class's own description (or a hook of it) shows.
    Class cls = ClassBuilder(runtime(), "Described", "NSObject")
                    .method("description", [](id, SEL) { return str("custom text"); })
                    .build();
    // alloc then init through the runtime, so the object is an instance of the class built just
    // above.
    Ref<> obj = send<Ref<>>(send<Ref<>>(cls, "alloc"), "init");
    EXPECT_EQ(formatStd("<%@>", obj), "<custom text>");
    Ref<> plain = send<Ref<>>(send<Ref<>>(objc_getClass("NSObject"), "alloc"), "init");
    // An NSObject that has no description of its own prints its class name in angle brackets.
    EXPECT_EQ(formatStd("%@", plain), "<NSObject>");
    // In a dictionary's description, a prints before b although b is given first. Entries are
    // indented by four spaces, and an empty nested array prints as an open and a close parenthesis
    // on separate lines.
    EXPECT_EQ(formatStd("%@", ns::dict({{"b", ns::num(2)}, {"a", ns::array({})}})),
              "{\n    a =     (\n    );\n    b = 2;\n}");
}

} // namespace
} // namespace foundation_test

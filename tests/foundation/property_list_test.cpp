// Property lists through NSArray and NSDictionary: round trips, wrong roots, damaged files,
// and whole-file writes.
#include "foundation_test_support.h"

namespace foundation_test {
namespace {

using ns::str;

// Each test has its own temporary folder. path() turns a file name in it into an NSString for the
// file selectors.
class PropertyListTest : public FoundationTest {
  protected:
    TemporaryFolder folder;
    Ref<> path(const std::string& name) { return str(folder.file(name)); }
    Class cls(const char* name) { return objc_getClass(name); }
    // Answers what writeToFile:atomically: answers: YES when the file was written, NO when nothing
    // was written.
    BOOL write(id collection, const std::string& name, bool atomically) {
        return send<BOOL>(collection, "writeToFile:atomically:", path(name).get(), atomically);
    }
    // dictionaryWithContentsOfFile: answers nil for files that are missing, damaged or have the
    // wrong root, as the cases below check.
    Ref<> readDictionary(const std::string& name) {
        return send<Ref<>>(cls("NSDictionary"), "dictionaryWithContentsOfFile:", path(name).get());
    }
    Ref<> readArray(const std::string& name) {
        return send<Ref<>>(cls("NSArray"), "arrayWithContentsOfFile:", path(name).get());
    }
};

// One dictionary holds each kind a property list stores: booleans, signed and unsigned 64-bit
// integers, a real, a string with markup characters and non-ASCII text, a date, data containing a
// zero byte, and nested containers.
TEST_F(PropertyListTest, RoundTripsKeepEveryKind) {
    Ref<> date = send<Ref<>>(cls("NSDate"), "dateWithTimeIntervalSinceReferenceDate:", 410262060.0);
    Ref<> original = ns::dict({
        {"WHATSAPP", ns::num(true)},
        {"WHATSAPP1", ns::num(false)},
        {"fontPrefs", ns::num(4)},
        {"negative", ns::num(-12345678901LL)},
        {"huge", ns::num(18446744073709551615ULL)},
        {"real", ns::num(1.0)},
        {"NavigationBar", "#FF8000"},
        {"unicode", "\xC3\xA9\xF0\x9F\x98\x80 <&>"},
        {"date", date},
        {"data", ns::data(std::string("\0\x01\xFF", 3))},
        {"list", ns::array({"Alice", "Bob", ns::dict({{"nested", ns::array()}})})},
    });
    // Both write modes are checked. The second pass overwrites the file made by the first.
    for (bool atomically : {true, false}) {
        SCOPED_TRACE(atomically ? "atomic" : "direct");
        ASSERT_TRUE(write(original, "prefs.plist", atomically));
        Ref<> back = readDictionary("prefs.plist");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(ns::equal(original, back));
        // Booleans, integers and reals stay apart.
        EXPECT_STREQ(send<const char*>(ns::get(back, "WHATSAPP"), "objCType"), "c");
        EXPECT_STREQ(send<const char*>(ns::get(back, "fontPrefs"), "objCType"), "q");
        EXPECT_STREQ(send<const char*>(ns::get(back, "real"), "objCType"), "d");
        // The largest unsigned 64-bit value must come back whole, not as -1 through a signed read.
        EXPECT_EQ(send<unsigned long long>(ns::get(back, "huge"), "unsignedLongLongValue"),
                  18446744073709551615ULL);
    }
    // The file is written in the XML form: a tab indents the entry and the boolean is stored as
    // <true/>.
    EXPECT_NE(folder.read("prefs.plist").find("<key>WHATSAPP</key>\n\t<true/>"), std::string::npos);

    Ref<> list = ns::array({"Alice", ns::num(2)});
    ASSERT_TRUE(write(list, "lockedChatsBRT.plist", false));
    EXPECT_TRUE(ns::equal(readArray("lockedChatsBRT.plist"), list));
}

// Each file is read as a dictionary, as an array, and through initWithContentsOfFile:. Every read
// whose root is not the container asked for answers nil.
TEST_F(PropertyListTest, MissingDamagedAndWrongRootReadAsNil) {
    write(ns::array({"a"}), "array.plist", true);
    write(ns::dict({{"k", "v"}}), "dict.plist", true);
    // Keeps only the first 60 bytes of a valid file, so the document is cut off.
    folder.write("truncated.plist", folder.read("dict.plist").substr(0, 60));
    folder.write("garbage.plist", "\x01\x02 not a property list {{{");
    folder.write("empty.plist", "");
    folder.write("scalar.plist", "<plist version=\"1.0\"><string>x</string></plist>");
    // The older text form, with an unquoted key inside braces, is read as a dictionary too, as its
    // case and the last line show.
    folder.write("text.plist", "{ lockChatBRTPass = \"1234\"; }");
    struct Case {
        const char* file;
        bool asDictionary;
        bool asArray;
    } cases[] = {
        {"missing.plist", false, false},   {"array.plist", false, true},    {"dict.plist", true, false},
        {"truncated.plist", false, false}, {"garbage.plist", false, false}, {"empty.plist", false, false},
        {"scalar.plist", false, false},    {"text.plist", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readDictionary(c.file) != nullptr, c.asDictionary);
        EXPECT_EQ(readArray(c.file) != nullptr, c.asArray);
        // The init path on a mutable class must agree with the class method for every file.
        Ref<> viaInit = send<Ref<>>(send<Ref<>>(cls("NSMutableDictionary"), "alloc"),
                                    "initWithContentsOfFile:", path(c.file).get());
        EXPECT_EQ(viaInit != nullptr, c.asDictionary);
    }
    EXPECT_EQ(ns::toStd(ns::get(readDictionary("text.plist"), "lockChatBRTPass")), "1234");
}

// The top-level array takes the class the message was sent to, but nested containers stay
// immutable, as the check at index 1 shows.
TEST_F(PropertyListTest, MutabilityFollowsTheReceivingClass) {
    write(ns::array({"a", ns::array({"inner"})}), "list.plist", true);
    Ref<> mutableList =
        send<Ref<>>(cls("NSMutableArray"), "arrayWithContentsOfFile:", path("list.plist").get());
    ASSERT_NE(mutableList, nullptr);
    // This succeeds only because the result is mutable. The count goes from 2 to 3.
    send<void>(mutableList, "addObject:", str("b").get());
    EXPECT_EQ(ns::count(mutableList), 3u);
    EXPECT_FALSE(ns::isKind(ns::at(mutableList, 1), "NSMutableArray"));
    EXPECT_FALSE(ns::isKind(readArray("list.plist"), "NSMutableArray"));
}

// Every failed write below answers NO and leaves the earlier file byte for byte as it was.
TEST_F(PropertyListTest, WritesThatCannotHappenAnswerNoAndLeaveTheOldFile) {
    ASSERT_TRUE(write(ns::dict({{"readMark", ns::num(true)}}), "keep.plist", true));
    std::string before = folder.read("keep.plist");

    // Not a property list: nothing is written.
    EXPECT_FALSE(write(ns::dict({{"url", ns::fileURL("/tmp")}}), "keep.plist", true));
    EXPECT_FALSE(write(ns::dict({{"url", ns::fileURL("/tmp")}}), "keep.plist", false));
    // Keys of a property-list dictionary must be strings, so a dictionary with a number key is
    // refused just as the URL value is.
    Ref<> numberKeys = ns::mutableDict();
    send<void>(numberKeys, "setObject:forKey:", str("v").get(), ns::num(1).get());
    EXPECT_FALSE(write(numberKeys, "keep.plist", true));
    EXPECT_EQ(folder.read("keep.plist"), before);

    // The atomic rename cannot replace a folder: the write fails and what was there stays,
    // with no temporary file left behind.
    folder.write("occupied.plist/inside.txt", "old contents");
    EXPECT_FALSE(write(ns::dict({{"k", "v"}}), "occupied.plist", true));
    EXPECT_EQ(folder.read("occupied.plist/inside.txt"), "old contents");
    std::vector<std::string> names;
    // Only the two expected names may be listed, which shows that the failed atomic write left no
    // stray file in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.plist", "occupied.plist"}));

    // A folder that does not exist is not made.
    EXPECT_FALSE(write(ns::dict(), "no/such/folder.plist", true));
    EXPECT_FALSE(write(ns::dict(), "no/such/folder.plist", false));
}

} // namespace
} // namespace foundation_test

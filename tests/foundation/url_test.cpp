// NSURL: file URLs of device paths and the parts of other URLs.
#include "foundation_test_support.h"

namespace foundation_test {
namespace {

using ns::str;
using ns::toStd;

class URLTest : public FoundationTest {};

// Each case builds a URL either from a path with ns::fileURL or from text with ns::url, then reads
// every part back through Objective-C messages, so one table checks both ways of making a URL.
TEST_F(URLTest, PartsOfURLs) {
    struct Case {
        // Null when the text did not parse; the loop asserts on this before sending any message.
        Ref<> url;
        const char* absolute;
        const char* scheme;
        const char* host; // nullptr: nil
        const char* path;
        const char* lastComponent;
        const char* extension;
        bool isFile;
    } cases[] = {
        {ns::fileURL("/var/mobile/Library/Brimolt/BRTMusic/Song.m4a"),
         "file:///var/mobile/Library/Brimolt/BRTMusic/Song.m4a", "file", nullptr,
         "/var/mobile/Library/Brimolt/BRTMusic/Song.m4a", "Song.m4a", "m4a", true},
        {ns::fileURL("/tmp/two words/\xC3\xA9.png"), "file:///tmp/two%20words/%C3%A9.png", "file", nullptr,
         "/tmp/two words/\xC3\xA9.png", "\xC3\xA9.png", "png", true},
        {ns::url("ipod-library://item/item.mp3?id=1234"), "ipod-library://item/item.mp3?id=1234",
         "ipod-library", "item", "/item.mp3", "item.mp3", "mp3", false},
        {ns::url("whatsapp://send?text=hi"), "whatsapp://send?text=hi", "whatsapp", "send", "", "", "",
         false},
        {ns::url("https://user@example.com:8080/a/b.html#top"), "https://user@example.com:8080/a/b.html#top",
         "https", "example.com", "/a/b.html", "b.html", "html", false},
        {ns::url("FILE:///x/"), "FILE:///x/", "FILE", nullptr, "/x", "x", "", true},
    };
    // The second case shows that fileURL percent-escapes the space and each non-ASCII byte in
    // absoluteString, while path and lastPathComponent give the bytes back unescaped.
    for (const Case& c : cases) {
        // Names the failing case by its absolute string, since the same expectations run for every
        // row.
        SCOPED_TRACE(c.absolute);
        // An ASSERT here ends the whole test, so no later message is sent to a null URL.
        ASSERT_NE(c.url, nullptr);
        EXPECT_EQ(toStd(send<Ref<>>(c.url, "absoluteString")), c.absolute);
        // Converting the URL itself must give the same text as absoluteString.
        EXPECT_EQ(toStd(c.url), c.absolute);
        EXPECT_EQ(toStd(send<Ref<>>(c.url, "scheme")), c.scheme);
        // File URLs have no host and answer nil. A scheme with no path, as in the send?text=hi
        // case, answers with its authority as the host and with an empty path, component and
        // extension.
        Ref<> host = send<Ref<>>(c.url, "host");
        if (c.host) {
            EXPECT_EQ(toStd(host), c.host);
        } else {
            EXPECT_EQ(host, nullptr);
        }
        EXPECT_EQ(toStd(send<Ref<>>(c.url, "path")), c.path);
        EXPECT_EQ(toStd(send<Ref<>>(c.url, "lastPathComponent")), c.lastComponent);
        EXPECT_EQ(toStd(send<Ref<>>(c.url, "pathExtension")), c.extension);
        // The last case has the scheme in capitals and is still a file URL, while its path loses
        // the trailing slash ("/x/" gives "/x").
        EXPECT_EQ(send<BOOL>(c.url, "isFileURL"), c.isFile);
    }
    // Text that is not a URL gives nil.
    for (const char* text : {"", "two words", "bad%zzescape", "\xC3\xA9"})
        EXPECT_EQ(ns::url(text), nullptr) << text;
}

TEST_F(URLTest, BuildingFileURLs) {
    // The song file: the folder, the component "Song", the extension.
    Ref<> folder =
        send<Ref<>>(objc_getClass("NSURL"),
                    "fileURLWithPath:isDirectory:", str("/var/mobile/Library/Brimolt/BRTMusic/").get(), true);
    // The folder was made with isDirectory true, so its string ends in "/". Appending "Song" and
    // then "mp3" therefore gives ".../Song.mp3" with no doubled or missing slash.
    Ref<> song = send<Ref<>>(send<Ref<>>(folder, "URLByAppendingPathComponent:", str("Song").get()),
                             "URLByAppendingPathExtension:", str("mp3").get());
    EXPECT_EQ(toStd(song), "file:///var/mobile/Library/Brimolt/BRTMusic/Song.mp3");
    EXPECT_EQ(toStd(send<Ref<>>(song, "URLByDeletingPathExtension")),
              "file:///var/mobile/Library/Brimolt/BRTMusic/Song");
    // Deleting the last component keeps the folder's trailing "/".
    EXPECT_EQ(toStd(send<Ref<>>(song, "URLByDeletingLastPathComponent")),
              "file:///var/mobile/Library/Brimolt/BRTMusic/");
    // A URL built step by step must equal one made from the whole path at once.
    EXPECT_TRUE(ns::equal(song, ns::fileURL("/var/mobile/Library/Brimolt/BRTMusic/Song.mp3")));

    // An existing folder gets a trailing "/", as the platform checks the file system.
    TemporaryFolder scratch;
    std::filesystem::create_directories(scratch.path() / "dir");
    // fileURL looks at the file system here: the folder exists, so a "/" is added that the given
    // path did not have.
    EXPECT_EQ(toStd(ns::fileURL(scratch.file("dir"))), "file://" + scratch.file("dir") + "/");
    // The trailing "/" shows in the URL string but not in path.
    EXPECT_EQ(toStd(send<Ref<>>(ns::fileURL(scratch.file("dir")), "path")), scratch.file("dir"));
}

} // namespace
} // namespace foundation_test

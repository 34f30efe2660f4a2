// NSFileManager, NSFileHandle and whole-file text (outside a device, paths are host paths).
#include "foundation_test_support.h"

#include <unistd.h>

namespace foundation_test {
namespace {

using ns::str;

// Paths are host paths inside a fresh temporary folder made for each test.
class FileManagerTest : public FoundationTest {
  protected:
    TemporaryFolder folder;
    Ref<> manager() { return send<Ref<>>(objc_getClass("NSFileManager"), "defaultManager"); }
    Ref<> path(const std::string& name) { return str(folder.file(name)); }
    // Reads the code without a nil check, so call it only after a failure has set the error.
    NSInteger codeOf(const Ref<>& error) { return send<NSInteger>(error, "code"); }
};

TEST_F(FileManagerTest, ListingIsByteWiseSortedWithHiddenEntriesAndNoDescent) {
    // Writing "sub/deeper" makes the folder sub, which is listed but not entered.
    for (const char* name : {"b", "B", ".hidden", "a", "\xC3\xA4", "_x", "sub/deeper"})
        folder.write(name, "x");
    Ref<> error;
    Ref<> list = send<Ref<>>(manager(), "contentsOfDirectoryAtPath:error:", path("").get(), &error);
    std::vector<std::string> names;
    for (const Ref<>& n : ns::items(list))
        names.push_back(ns::toStd(n));
    // Order is by byte value: '.' 0x2E, 'B' 0x42, '_' 0x5F, 'a' 0x61, 'b' 0x62, and last the name
    // whose first byte is 0xC3, so upper case comes before '_' and lower case.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "B", "_x", "a", "b", "sub", "\xC3\xA4"}));
    // A successful listing leaves error at nullptr.
    EXPECT_EQ(error, nullptr);

    // error is reused, and this failure replaces it.
    Ref<> missing = send<Ref<>>(manager(), "contentsOfDirectoryAtPath:error:", path("nowhere").get(), &error);
    EXPECT_EQ(missing, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(ns::toStd(send<Ref<>>(error, "domain")), "NSCocoaErrorDomain");
    // A missing folder gives 260, with the path asked for under NSFilePath.
    EXPECT_EQ(codeOf(error), 260);
    EXPECT_EQ(ns::toStd(ns::get(send<Ref<>>(error, "userInfo"), "NSFilePath")), folder.file("nowhere"));
    // Asking without an error out-parameter is fine.
    EXPECT_EQ(send<Ref<>>(manager(), "contentsOfDirectoryAtPath:error:", path("nowhere").get(), ns::noError),
              nullptr);
}

TEST_F(FileManagerTest, ItemsAreMadeMovedCopiedAndRemoved) {
    Ref<> fm = manager();
    Ref<> error;
    // Without intermediate folders, the missing parent x makes the call fail with 4.
    EXPECT_FALSE(send<BOOL>(fm, "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                            path("x/y").get(), false, static_cast<id>(nullptr), &error));
    EXPECT_EQ(codeOf(error), 4);
    ASSERT_TRUE(send<BOOL>(fm, "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                           path("x/y").get(), true, static_cast<id>(nullptr), ns::noError));
    // Creating an existing folder with intermediate folders allowed is not an error.
    EXPECT_TRUE(send<BOOL>(fm, "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                           path("x/y").get(), true, static_cast<id>(nullptr), ns::noError));
    folder.write("x/y/file.txt", "contents");

    bool isDirectory = false;
    // The answer about being a folder comes back through the pointer and is overwritten on each
    // call.
    EXPECT_TRUE(send<BOOL>(fm, "fileExistsAtPath:isDirectory:", path("x/y").get(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(send<BOOL>(fm, "fileExistsAtPath:isDirectory:", path("x/y/file.txt").get(), &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(send<BOOL>(fm, "fileExistsAtPath:", path("x/none").get()));
    EXPECT_TRUE(send<BOOL>(fm, "isWritableFileAtPath:", path("x/y/file.txt").get()));
    // A missing path is not writable.
    EXPECT_FALSE(send<BOOL>(fm, "isWritableFileAtPath:", path("x/none").get()));

    ASSERT_TRUE(
        send<BOOL>(fm, "copyItemAtPath:toPath:error:", path("x").get(), path("copy").get(), ns::noError));
    EXPECT_EQ(folder.read("copy/y/file.txt"), "contents");
    // Copying onto an existing destination fails with 516 rather than merging, and moving onto it
    // fails the same way.
    EXPECT_FALSE(send<BOOL>(fm, "copyItemAtPath:toPath:error:", path("x").get(), path("copy").get(), &error));
    EXPECT_EQ(codeOf(error), 516);
    EXPECT_FALSE(send<BOOL>(fm, "moveItemAtPath:toPath:error:", path("x/y/file.txt").get(),
                            path("copy").get(), &error));
    EXPECT_EQ(codeOf(error), 516);
    ASSERT_TRUE(send<BOOL>(fm, "moveItemAtPath:toPath:error:", path("x/y/file.txt").get(),
                           path("moved.txt").get(), ns::noError));
    EXPECT_EQ(folder.read("moved.txt"), "contents");

    EXPECT_TRUE(send<BOOL>(fm, "removeItemAtPath:error:", path("copy").get(), ns::noError)); // a whole tree
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy")));
    // error is cleared so the check below proves the failing removal sets a new one.
    error = nullptr;
    EXPECT_FALSE(send<BOOL>(fm, "removeItemAtPath:error:", path("copy").get(), &error));
    EXPECT_EQ(codeOf(error), 4);
    EXPECT_EQ(ns::toStd(send<Ref<>>(error, "localizedDescription")),
              "The operation couldn\xE2\x80\x99t be completed. (Cocoa error 4.)");
    // The description nests the POSIX cause, code 2, as NSUnderlyingError beside the path.
    EXPECT_EQ(ns::toStd(error),
              "Error Domain=NSCocoaErrorDomain Code=4 \"The operation couldn\xE2\x80\x99t be "
              "completed. (Cocoa error 4.)\" UserInfo={NSFilePath=" +
                  folder.file("copy") +
                  ", NSUnderlyingError=Error Domain=NSPOSIXErrorDomain Code=2 \"The operation "
                  "couldn\xE2\x80\x99t be completed. No such file or directory\"}");
    EXPECT_TRUE(
        send<BOOL>(fm, "removeItemAtURL:error:", ns::fileURL(folder.file("moved.txt")).get(), ns::noError));
    EXPECT_FALSE(std::filesystem::exists(folder.file("moved.txt")));
}

TEST_F(FileManagerTest, FileHandlesAppendAtTheEnd) {
    Class cls = objc_getClass("NSFileHandle");
    // Opening a missing file for writing does not create it; nil comes back.
    EXPECT_EQ(send<Ref<>>(cls, "fileHandleForWritingAtPath:", path("BRTFile.txt").get()), nullptr);
    folder.write("BRTFile.txt", "first");
    Ref<> h = send<Ref<>>(cls, "fileHandleForWritingAtPath:", path("BRTFile.txt").get());
    ASSERT_NE(h, nullptr);
    // seekToEndOfFile answers the new offset, the length of "first", 5.
    EXPECT_EQ(send<unsigned long long>(h, "seekToEndOfFile"), 5u);
    send<void>(h, "writeData:",
               send<Ref<>>(str("\r\nsecond\r\n"), "dataUsingEncoding:", NSUTF8StringEncoding).get());
    send<void>(h, "closeFile");
    EXPECT_EQ(folder.read("BRTFile.txt"), "first\r\nsecond\r\n");
    // Writing after closeFile ends the simulated process, which shows up here as a Crash
    // exception.
    EXPECT_THROW(send<void>(h, "writeData:", ns::data("late").get()), Crash);

    Ref<> r = send<Ref<>>(cls, "fileHandleForReadingAtPath:", path("BRTFile.txt").get());
    // 5 bytes of "first" plus 10 of "\r\nsecond\r\n" make 15.
    EXPECT_EQ(ns::bytes(send<Ref<>>(r, "readDataToEndOfFile")).size(), 15u);
    // The descriptor is the handle's open file, read by the C library from the handle's offset.
    send<void>(r, "seekToFileOffset:", 7ULL);
    // Offset 7 skips "first\r\n", so the 8 bytes read are "second\r\n".
    char bytes[8] = {};
    EXPECT_EQ(::read(send<int>(r, "fileDescriptor"), bytes, sizeof bytes), 8);
    EXPECT_EQ(std::string(bytes, sizeof bytes), "second\r\n");
    send<void>(r, "closeFile");
    // Once closed, the handle answers -1.
    EXPECT_EQ(send<int>(r, "fileDescriptor"), -1);
    // path("") is the folder itself, which cannot be opened for writing.
    EXPECT_EQ(send<Ref<>>(cls, "fileHandleForWritingAtPath:", path("").get()), nullptr); // a folder
}

TEST_F(FileManagerTest, TextFilesWithEncodingsAndErrors) {
    Class nsString = objc_getClass("NSString");
    Ref<> error;
    EXPECT_TRUE(send<BOOL>(str("caf\xC3\xA9"), "writeToFile:atomically:encoding:error:", path("t.txt").get(),
                           false, NSUTF8StringEncoding, &error));
    EXPECT_EQ(folder.read("t.txt"), "caf\xC3\xA9");
    EXPECT_EQ(ns::toStd(send<Ref<>>(nsString, "stringWithContentsOfFile:encoding:error:", path("t.txt").get(),
                                    NSUTF8StringEncoding, &error)),
              "caf\xC3\xA9");
    // ASCII cannot encode the non-ASCII bytes, so the write fails with 517, and even though it is
    // atomic no a.txt is left.
    EXPECT_FALSE(send<BOOL>(str("caf\xC3\xA9"), "writeToFile:atomically:encoding:error:", path("a.txt").get(),
                            true, NSASCIIStringEncoding, &error));
    EXPECT_EQ(codeOf(error), 517);
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.txt")));

    // The byte 0xFF never occurs in UTF-8, so reading this file as UTF-8 fails with 261.
    folder.write("bad.txt", "ok\xFF");
    EXPECT_EQ(send<Ref<>>(nsString, "stringWithContentsOfFile:encoding:error:", path("bad.txt").get(),
                          NSUTF8StringEncoding, &error),
              nullptr);
    EXPECT_EQ(codeOf(error), 261);
    // A missing file gives 260 on a read, while the write into a missing folder below gives 4.
    EXPECT_EQ(send<Ref<>>(nsString, "stringWithContentsOfFile:encoding:error:", path("none.txt").get(),
                          NSUTF8StringEncoding, &error),
              nullptr);
    EXPECT_EQ(codeOf(error), 260);
    EXPECT_FALSE(send<BOOL>(str("x"), "writeToFile:atomically:encoding:error:", path("no/dir.txt").get(),
                            false, NSUTF8StringEncoding, &error));
    EXPECT_EQ(codeOf(error), 4);
}

} // namespace
} // namespace foundation_test

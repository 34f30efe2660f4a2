/*
 * Runs the shared search cases and the seam tests through file descriptors instead of memory. The
 * fixture writes each text into a scratch folder, and each helper opens a fresh OpenFile for a
 * single call, so every search starts at offset zero and the descriptor is closed once the call
 * returns. The tests cover reading from a descriptor's current offset, the no-answer results for
 * descriptors that are not readable regular files, the empty file, keys and characters that
 * straddle the refills of small and full-size buffers, and random texts checked against the
 * reference search.
 */
#include "caseless/file_search.h"

#include "../support/temporary_folder.h"
#include "file_key_scan.h"
#include "random_text.h"
#include "reference_search.h"
#include "search_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace caseless {
namespace {

using testing::RandomText;
using testing::referenceContains;
using testing::referenceIsValidUtf8;

// A file open for reading, closed when the object goes.
class OpenFile {
  public:
    // O_NONBLOCK lets a FIFO with no writer open at once instead of waiting. A failed open leaves
    // descriptor_ at -1, which the destructor skips and which the searches then receive.
    explicit OpenFile(const std::string& path, int flags = O_RDONLY)
        : descriptor_(::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    // Copying is deleted, so each descriptor is closed exactly once.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
};

class FileSearchTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& bytes) {
        return scratch.write(name, bytes).string();
    }
    std::optional<KeySearchResult> search(const std::string& path, std::string_view key) {
        // The temporary OpenFile lives until the end of the full expression, so the descriptor
        // stays open for the whole search and is closed before the result is compared.
        return searchFile(OpenFile(path).descriptor(), key);
    }
    std::optional<bool> contains(const std::string& path, std::string_view key) {
        return fileContainsKey(OpenFile(path).descriptor(), key);
    }
    std::optional<KeySearchResult> scan(const std::string& path, std::string_view key, bool checkUtf8,
                                        std::size_t bufferSize) {
        // Unlike the public calls, the scan lets a test turn UTF-8 checking off and choose a small
        // buffer size.
        return scanFileForKey(OpenFile(path).descriptor(), key, checkUtf8, bufferSize);
    }

    brimolt::test_support::TemporaryFolder scratch;
};

TEST_F(FileSearchTest, AnswersEachCaseFromAFile) {
    for (const testing::SearchCase& each : testing::searchCases()) {
        SCOPED_TRACE(each.name);
        const std::string path = write("BRTFile.txt", each.text);
        EXPECT_EQ(contains(path, each.key), std::optional<bool>(each.found));
        EXPECT_EQ(search(path, each.key),
                  std::optional<KeySearchResult>(KeySearchResult{each.found, each.textIsValidUtf8}));
    }
}

// The text is read from the descriptor's offset, and the descriptor stays open where reading
// stopped.
TEST_F(FileSearchTest, ReadsFromTheOffsetAndLeavesTheDescriptorOpen) {
    const std::string key = "3EB0C4A1F2D95B7E8C6AF";
    const std::string path = write("BRTFile.txt", key + "\r\n-");
    const OpenFile file(path);
    // Starting one byte in skips the key's first character, so the key cannot be found, and the
    // rest of the file is still valid ASCII.
    ASSERT_EQ(::lseek(file.descriptor(), 1, SEEK_SET), 1);
    EXPECT_EQ(searchFile(file.descriptor(), key),
              std::optional<KeySearchResult>(KeySearchResult{false, true}));
    ASSERT_EQ(::lseek(file.descriptor(), 0, SEEK_SET), 0);
    EXPECT_EQ(searchFile(file.descriptor(), key),
              std::optional<KeySearchResult>(KeySearchResult{true, true}));
    // Key plus "\r\n-" is 24 bytes, so the offset shows that the search read through to the end of
    // the file.
    EXPECT_EQ(::lseek(file.descriptor(), 0, SEEK_CUR), static_cast<off_t>(key.size() + 3));
}

TEST_F(FileSearchTest, GivesNoAnswerForWhatIsNotARegularFileOpenForReading) {
    const std::string key = "3EB0C4A1F2D95B7E8C6AF";
    // errno is cleared first, so the check that follows sees a value set by this call.
    errno = 0;
    EXPECT_EQ(fileContainsKey(-1, key), std::nullopt);
    EXPECT_EQ(errno, EBADF);

    const std::string folder = (scratch.path() / "folder").string();
    std::filesystem::create_directory(folder);
    EXPECT_EQ(search(folder, key), std::nullopt);
    // A directory opens for reading, so the refusal here comes from the search and not from the
    // open.
    EXPECT_EQ(errno, EISDIR);

    // A pipe with no writer would block an ordinary read for ever.
    const std::string pipe = (scratch.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(search(pipe, key), std::nullopt);
    EXPECT_EQ(errno, EINVAL);

    const std::string path = write("BRTFile.txt", key);
    // A descriptor that can be written but not read gets no answer, just as an invalid one does.
    EXPECT_EQ(searchFile(OpenFile(path, O_WRONLY).descriptor(), key), std::nullopt);
    EXPECT_EQ(errno, EBADF);
}

TEST_F(FileSearchTest, EmptyFileHoldsNoKeyAndIsValid) {
    const std::string path = write("BRTFile.txt", "");
    EXPECT_EQ(search(path, "3EB0C4A1F2D95B7E8C6AF"),
              std::optional<KeySearchResult>(KeySearchResult{false, true}));
}

// The file is read through a buffer whose refills keep the tail of the one before. With a small
// buffer, a key, a character or a bad byte is put at every offset around several seams.
TEST_F(FileSearchTest, FindsKeysAndChecksTextAcrossBufferSeams) {
    struct Case {
        const char* name;
        std::string placed; // what is put into the filler
        std::string key;
        bool found;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII key", "3eb0C4a1F2d95B7e8C6aF", "3EB0C4A1F2D95B7E8C6AF", true, true},
        {"non-ASCII key", "\u00C9COLE-\u03A3\u039F\u03A6\u038A\u0391-\U00010400",
         "\u00E9cole-\u03C3\u03BF\u03C6\u03AF\u03B1-\U00010428", true, true},
        {"Kelvin sign for k", "\u212A\u212Ak-ssss", "KKK-\u017Fsss", true, true},
        {"sharp s for ss", "STRA\u00DFE-\u1E9E", "strasse-ss", true, true},
        {"three-byte character", "\u20AC", "3EB0C4A1F2D95B7E8C6AF", false, true},
        {"four-byte character", "\U0001F600", "3EB0C4A1F2D95B7E8C6AF", false, true},
        {"cut-off character", "\xF0\x9F\x98", "3EB0C4A1F2D95B7E8C6AF", false, false},
    };
    // The buffer is far smaller than each text, so every text crosses more than one refill.
    const std::size_t bufferSize = 200;
    for (const Case& each : cases) {
        // Windows of 200 bytes, each carrying four bytes per key byte from the one before (84 for a
        // 21-byte key), meet at 200 and again near 316.
        for (std::size_t offset = 0; offset < 330; ++offset) {
            SCOPED_TRACE(::testing::Message() << each.name << " at " << offset);
            // Every text is 400 bytes of filler plus the placed piece, and the piece moves through
            // the first 330 offsets.
            const std::string text = std::string(offset, '-') + each.placed + std::string(400 - offset, '-');
            const std::string path = write("BRTFile.txt", text);
            ASSERT_EQ(scan(path, each.key, true, bufferSize),
                      std::optional<KeySearchResult>(KeySearchResult{each.found, each.valid}));
            // With checking off, validity is always reported as false, whatever the text holds.
            ASSERT_EQ(scan(path, each.key, false, bufferSize),
                      std::optional<KeySearchResult>(KeySearchResult{each.found, false}));
        }
    }
}

// The same at the seams of the buffer that the public calls use.
TEST_F(FileSearchTest, FindsKeysAcrossTheSeamsOfTheFullSizeBuffer) {
    const std::string key = "3EB0C4A1F2D95B7E8C6AF";
    // The second seam lies 84 bytes (four times the 21-byte key) short of twice the buffer size,
    // which is where the carried tail moves the next refill boundary.
    const std::size_t seams[] = {fileScanBufferSize, 2 * fileScanBufferSize - 4 * key.size()};
    for (std::size_t seam : seams) {
        // From seam minus 22 to seam plus 1, the key goes from ending just before the seam,
        // through every way of straddling it, to starting just past it.
        for (std::size_t offset = seam - key.size() - 1; offset <= seam + 1; ++offset) {
            SCOPED_TRACE(offset);
            const std::string text = std::string(offset, '-') + "3eb0c4a1f2d95b7e8c6af" +
                                     std::string(2 * fileScanBufferSize + 100 - offset, '-') + "\xFF";
            const std::string path = write("BRTFile.txt", text);
            ASSERT_EQ(search(path, key), std::optional<KeySearchResult>(KeySearchResult{true, false}));
        }
    }
}

TEST_F(FileSearchTest, AgreesWithReferenceOnRandomTextsThroughAnyBuffer) {
    // A fixed seed keeps every round the same from one run to the next.
    RandomText random(777);
    for (int round = 0; round < 1500; ++round) {
        const bool asciiOnly = random.chance(0.4);
        const std::vector<int> pieces = random.pieces(random.below(400), asciiOnly);
        const std::string text = random.render(pieces, asciiOnly);
        std::string key;
        if (!pieces.empty() && random.chance(0.7)) {
            const std::size_t start = random.below(pieces.size());
            const std::size_t length = 1 + random.below(std::min<std::size_t>(30, pieces.size() - start));
            key = random.render({pieces.begin() + static_cast<long>(start),
                                 pieces.begin() + static_cast<long>(start + length)},
                                asciiOnly && random.chance(0.8));
        } else {
            key = random.render(random.pieces(1 + random.below(25), random.chance(0.5)), random.chance(0.5));
        }
        // Buffer sizes from 1 to 300 bytes, so some are shorter than the key.
        const std::size_t bufferSize = 1 + random.below(300);
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ", buffer " << bufferSize << ", key \"" << key << "\"");
        const std::string path = write("BRTFile.txt", text);
        ASSERT_EQ(scan(path, key, true, bufferSize),
                  std::optional<KeySearchResult>(
                      KeySearchResult{referenceContains(text, key), referenceIsValidUtf8(text)}));
    }
}

} // namespace
} // namespace caseless

// Times the record file decision for a key that is not recorded (open the file, search it whole
// without regard to case, check its UTF-8, close) for record files of 10^4, 10^5 and 10^6 bulletin
// keys, against two baselines of the same run: the plain read of the file the decision makes
// (open, read through one 128 KiB buffer, close; its floor), and `grep -F -i -c` on the same file.
// `dd bs=128k` shows what the read costs as a process of its own, as grep is. Prints medians and
// the ratios.

#include "bulletin_record_file.h"
#include "caseless/file_search.h"
#include "file_read.h"
#include "spawned_tools.h"

#include "temporary_folder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using brimolt::bench::BulletinKeyGenerator;
using brimolt::bench::readWholeFile;
using brimolt::bench::runDdRead;
using brimolt::bench::runGrepCount;
using brimolt::bench::writeRecordFile;
using Clock = std::chrono::steady_clock;

double medianOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

template <typename Work> double microsecondsOf(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

std::string lowerCase(std::string text) {
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

using brimolt::test_support::TemporaryFolder;

// The decision as the filter makes it: open the file, search it from the start, close it.
template <typename Search> auto searchOpenedFile(const std::string& path, Search&& search) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    auto result = search(descriptor);
    if (descriptor >= 0)
        ::close(descriptor);
    return result;
}

std::optional<caseless::KeySearchResult> searchRecordFile(const std::string& path, const std::string& key) {
    return searchOpenedFile(path, [&](int descriptor) { return caseless::searchFile(descriptor, key); });
}

std::optional<bool> fileContainsKey(const std::string& path, const std::string& key) {
    return searchOpenedFile(path, [&](int descriptor) { return caseless::fileContainsKey(descriptor, key); });
}

struct SizeResult {
    std::size_t keys = 0;
    std::uintmax_t bytes = 0;
    double searchMicroseconds = 0;
    double containsMicroseconds = 0;
    double readMicroseconds = 0;
    double ddMicroseconds = 0;
    double grepMicroseconds = 0;
};

bool checkAgreement(const std::string& path, const std::string& presentKey, const std::string& absentKey) {
    const auto present = searchRecordFile(path, presentKey);
    const auto absent = searchRecordFile(path, absentKey);
    const bool oursRight = present && present->keyFound && present->textIsValidUtf8 && absent &&
                           !absent->keyFound && absent->textIsValidUtf8;
    const bool grepRight = runGrepCount(presentKey, path) == 0 && runGrepCount(absentKey, path) == 1;
    const bool readRight = readWholeFile(path) == std::filesystem::file_size(path) && runDdRead(path) == 0;
    if (!oursRight)
        std::fprintf(stderr, "the record search disagrees with the record file %s\n", path.c_str());
    if (!grepRight)
        std::fprintf(stderr, "grep could not be run, or disagrees, on %s\n", path.c_str());
    if (!readRight)
        std::fprintf(stderr, "the plain read or dd could not read %s whole\n", path.c_str());
    return oursRight && grepRight && readRight;
}

std::optional<SizeResult> measure(const std::string& folder, std::size_t keyCount, int rounds) {
    BulletinKeyGenerator generator(0x5eed0000 + keyCount);
    std::vector<std::string> keys;
    keys.reserve(keyCount);
    for (std::size_t i = 0; i < keyCount; ++i)
        keys.push_back(generator.next());
    // The generator writes upper case; the keys asked for are in lower case, so that the case-blind
    // comparison is exercised. A fresh key is absent unless it repeats a recorded one.
    const std::unordered_set<std::string> recorded(keys.begin(), keys.end());
    std::string absentKey;
    do {
        absentKey = generator.next();
    } while (recorded.count(absentKey) != 0);
    absentKey = lowerCase(absentKey);
    const std::string presentKey = lowerCase(keys[keyCount / 2]);

    const std::string path = folder + "/BRTFile-" + std::to_string(keyCount) + ".txt";
    writeRecordFile(path, keys);
    if (!checkAgreement(path, presentKey, absentKey))
        return std::nullopt;

    // Rounds alternate the contenders so that drift in the machine's speed hits all alike; the
    // first round warms the file cache and is not counted.
    std::vector<double> search, contains, read, dd, grep;
    bool sink = false;
    std::uint64_t bytesRead = 0;
    for (int round = 0; round <= rounds; ++round) {
        const double grepTime = microsecondsOf([&] { runGrepCount(absentKey, path); });
        const double ddTime = microsecondsOf([&] { runDdRead(path); });
        // Whichever in-process contender runs first after the tools' processes pays for the caches
        // they disturbed; they take turns at going first.
        double searchTime = 0, containsTime = 0, readTime = 0;
        auto timeSearch = [&] {
            searchTime = microsecondsOf([&] { sink ^= searchRecordFile(path, absentKey)->keyFound; });
        };
        auto timeContains = [&] {
            containsTime = microsecondsOf([&] { sink ^= *fileContainsKey(path, absentKey); });
        };
        auto timeRead = [&] { readTime = microsecondsOf([&] { bytesRead += *readWholeFile(path); }); };
        switch (round % 3) {
        case 0:
            timeSearch();
            timeContains();
            timeRead();
            break;
        case 1:
            timeContains();
            timeRead();
            timeSearch();
            break;
        default:
            timeRead();
            timeSearch();
            timeContains();
            break;
        }
        if (round == 0)
            continue;
        grep.push_back(grepTime);
        dd.push_back(ddTime);
        read.push_back(readTime);
        search.push_back(searchTime);
        contains.push_back(containsTime);
    }
    if (sink)
        std::fprintf(stderr, "an absent key was found\n");
    if (bytesRead != static_cast<std::uint64_t>(rounds + 1) * std::filesystem::file_size(path))
        std::fprintf(stderr, "the plain read did not read the file whole\n");
    return SizeResult{keyCount,         std::filesystem::file_size(path),
                      medianOf(search), medianOf(contains),
                      medianOf(read),   medianOf(dd),
                      medianOf(grep)};
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    TemporaryFolder folder;
    std::printf(
        "Record search for an absent key, the whole decision per call: open, read through one buffer,\n"
        "search (\"search+utf8\" also checks the text is UTF-8), close. Baselines of the same run:\n"
        "\"read\", the same open, reads through one 128 KiB buffer and close with no search (the\n"
        "decision's floor); `dd bs=128k` and `grep -F -i -c KEY FILE`, each a process spawned per run\n"
        "in the C locale (LC_ALL=C). Medians of %d rounds, microseconds.\n\n",
        rounds);
    std::printf("%9s %10s %12s %12s %10s %10s %10s %12s %10s %12s\n", "keys", "bytes", "search+utf8",
                "search only", "read", "dd", "grep", "search/read", "search/dd", "search/grep");
    constexpr double kGoal = 1.15; // the decision over the plain read, at the largest file
    double largestRatio = 0;
    for (std::size_t keyCount : {10'000u, 100'000u, 1'000'000u}) {
        const std::optional<SizeResult> measured = measure(folder.path().string(), keyCount, rounds);
        if (!measured)
            return 1;
        const SizeResult& r = *measured;
        std::printf("%9zu %10ju %12.1f %12.1f %10.1f %10.1f %10.1f %11.3fx %9.3fx %11.3fx\n", r.keys, r.bytes,
                    r.searchMicroseconds, r.containsMicroseconds, r.readMicroseconds, r.ddMicroseconds,
                    r.grepMicroseconds, r.searchMicroseconds / r.readMicroseconds,
                    r.searchMicroseconds / r.ddMicroseconds, r.searchMicroseconds / r.grepMicroseconds);
        largestRatio = r.searchMicroseconds / r.readMicroseconds;
    }
    std::printf("\nGoal: the decision (search+utf8) at most %.2fx the plain read at 10^6 keys: %.3fx, %s.\n",
                kGoal, largestRatio, largestRatio <= kGoal ? "met" : "not met");
    return 0;
}

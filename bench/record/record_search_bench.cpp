// Times the record file decision for a key that is not recorded (open the file, search it whole
// without regard to case, check its UTF-8, close) against `grep -F -i -c` on the same file in the
// same run, for record files of 10^4, 10^5 and 10^6 bulletin keys. Prints medians and the ratio.

#include "bulletin_record_file.h"
#include "grep_run.h"
#include "receipts/record/record_file_search.h"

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

#include <unistd.h>

namespace {

using brimolt::bench::BulletinKeyGenerator;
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

// A temporary folder that is removed with everything in it when the run ends.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/record-search-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct SizeResult {
    std::size_t keys = 0;
    std::uintmax_t bytes = 0;
    double searchMicroseconds = 0;
    double containsMicroseconds = 0;
    double grepMicroseconds = 0;
};

bool checkAgreement(const std::string& path, const std::string& presentKey, const std::string& absentKey) {
    const auto present = brimolt::record::searchRecordFile(path, presentKey);
    const auto absent = brimolt::record::searchRecordFile(path, absentKey);
    const bool oursRight = present && present->keyFound && present->textIsValidUtf8 && absent &&
                           !absent->keyFound && absent->textIsValidUtf8;
    const bool grepRight = runGrepCount(presentKey, path) == 0 && runGrepCount(absentKey, path) == 1;
    if (!oursRight)
        std::fprintf(stderr, "the record search disagrees with the record file %s\n", path.c_str());
    if (!grepRight)
        std::fprintf(stderr, "grep could not be run, or disagrees, on %s\n", path.c_str());
    return oursRight && grepRight;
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

    // Rounds alternate the contenders so that drift in the machine's speed hits both alike; the
    // first round warms the file cache and is not counted.
    std::vector<double> search, contains, grep;
    bool sink = false;
    for (int round = 0; round <= rounds; ++round) {
        const double grepTime = microsecondsOf([&] { runGrepCount(absentKey, path); });
        // Whichever of the two runs first after grep's process pays for the caches grep disturbed;
        // they take turns.
        double searchTime = 0, containsTime = 0;
        auto timeSearch = [&] {
            searchTime =
                microsecondsOf([&] { sink ^= brimolt::record::searchRecordFile(path, absentKey)->keyFound; });
        };
        auto timeContains = [&] {
            containsTime =
                microsecondsOf([&] { sink ^= *brimolt::record::fileContainsKey(path, absentKey); });
        };
        if (round % 2 == 0) {
            timeSearch();
            timeContains();
        } else {
            timeContains();
            timeSearch();
        }
        if (round == 0)
            continue;
        grep.push_back(grepTime);
        search.push_back(searchTime);
        contains.push_back(containsTime);
    }
    if (sink)
        std::fprintf(stderr, "an absent key was found\n");
    return SizeResult{keyCount, std::filesystem::file_size(path), medianOf(search), medianOf(contains),
                      medianOf(grep)};
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    TemporaryFolder folder;
    std::printf(
        "Record search for an absent key, the whole decision per call: open, read through one buffer,\n"
        "search (\"search+utf8\" also checks the text is UTF-8), close; against `grep -F -i -c KEY FILE`\n"
        "in the C locale (LC_ALL=C), spawned per run. Medians of %d rounds, microseconds.\n\n",
        rounds);
    std::printf("%9s %11s %12s %14s %12s %13s %10s\n", "keys", "bytes", "search+utf8", "search only", "grep",
                "search/grep", "MB/s");
    for (std::size_t keyCount : {10'000u, 100'000u, 1'000'000u}) {
        const std::optional<SizeResult> measured = measure(folder.path(), keyCount, rounds);
        if (!measured)
            return 1;
        const SizeResult& result = *measured;
        std::printf("%9zu %11ju %12.1f %14.1f %12.1f %12.3fx %10.0f\n", result.keys, result.bytes,
                    result.searchMicroseconds, result.containsMicroseconds, result.grepMicroseconds,
                    result.searchMicroseconds / result.grepMicroseconds,
                    static_cast<double>(result.bytes) / result.searchMicroseconds);
    }
    return 0;
}

// Times the appearance of the messenger's chat-wallpaper screen, with the wallpaper library on,
// over a system wallpaper folder of 50 camera-sized JPEG photos against the same screen over 50
// empty files, and compares the peak memory of the two: each case runs in a fresh process of its
// own (this program, started again), the cases alternate, and the ratios are those of one run.
//
// usage: bench_wallpaper_screen [rounds] [appearances]

#include "screen_appearances.h"
#include "wallpaper_folders.h"

#include "temporary_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child runs with this process's environment unchanged.
extern char** environ;

namespace {

using brimolt::bench::AppearanceRun;
using brimolt::bench::ExpectedPhotos;

// 50 photos of 4000 x 3000, which is 12 million pixels each.
constexpr std::size_t kPhotos = 50;
constexpr std::uint32_t kPhotoWidth = 4000, kPhotoHeight = 3000;
// The first argument that marks a process started by measureInFreshProcess; main sends such a
// process straight to runOneCase.
constexpr const char* kChildFlag = "--one-case";

// Takes the samples by value, so sorting leaves the caller's vector as it was. With an odd count
// the result is the middle sample; with an even count it is the mean of the two middle ones:
// {3,1,2,4} sorts to {1,2,3,4}, middle = 2, result (2+3)/2 = 2.5.
double medianOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

using brimolt::test_support::TemporaryFolder;

// One case in this process: prints "appearance-us V..." and "peak-kib N" on standard output.
int runOneCase(int argc, char** argv) {
    // argv[1] is the flag, so 5 arguments carry folder, appearances and photos; 7 add the width
    // and height that the photo case expects.
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "%s FOLDER APPEARANCES PHOTOS [WIDTH HEIGHT]\n", kChildFlag);
        return 2;
    }
    ExpectedPhotos expected;
    // Nothing checks where the number ends, so text that is not a number gives 0 expected photos.
    expected.photos = std::strtoul(argv[4], nullptr, 10);
    if (argc == 7) {
        expected.imageWidth = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
        expected.imageHeight = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
    }
    try {
        // Runs wholly in the child: a failed step ends only this process, with status 1 and a
        // message on standard error.
        const AppearanceRun run = brimolt::bench::runScreenAppearances(argv[2], std::atoi(argv[3]), expected);
        // One key per line, followed by space-separated values; measureInFreshProcess parses
        // exactly this form.
        std::printf("appearance-us");
        for (double microseconds : run.appearanceMicroseconds)
            std::printf(" %.1f", microseconds);
        std::printf("\npeak-kib %llu\n", static_cast<unsigned long long>(run.peakKibibytes));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wallpaper screen case failed: %s\n", error.what());
        return 1;
    }
}

// Starts this program again for one case and reads what it measured.
std::optional<AppearanceRun> measureInFreshProcess(const std::vector<std::string>& caseArguments) {
    // /proc/self/exe starts the very binary of this process again, however it was started and from
    // whatever directory.
    std::vector<std::string> words{"/proc/self/exe", kChildFlag};
    words.insert(words.end(), caseArguments.begin(), caseArguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    // The child's standard output goes into the pipe. Its standard error stays the parent's, so a
    // failing case's message still shows.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // After the dup2, the child closes both original pipe ends, so only its standard output holds
    // the write end.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawnError != 0) {
        ::close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start a case: error %d\n", spawnError);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    // Reads until end of file (0) and retries a read that a signal cut short; any other read error
    // stops reading, and the output so far is parsed.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // Retries while a signal interrupts the wait, so the child is reaped before its status is
    // looked at.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that was killed by a signal or returned nonzero counts as a failed case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    AppearanceRun run;
    std::istringstream lines(output);
    // Unknown keys are skipped; a second peak-kib line would replace the first.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "appearance-us")
            for (double value; words >> value;)
                run.appearanceMicroseconds.push_back(value);
        else if (key == "peak-kib")
            words >> run.peakKibibytes;
    }
    // Output with no timings, or with no or a zero peak, counts as a failure, so medianOf never
    // gets an empty vector from here.
    if (run.appearanceMicroseconds.empty() || run.peakKibibytes == 0)
        return std::nullopt;
    return run;
}

// One entry per fresh process; the medians across them are taken after all rounds.
struct CaseResults {
    std::vector<double> appearanceMedians; // one per process, microseconds
    std::vector<double> peaks;             // one per process, MB (10^6 bytes)
};

} // namespace

int main(int argc, char** argv) {
    // The child takes this branch and never reaches the folder writing and spawning below.
    if (argc > 1 && std::string(argv[1]) == kChildFlag)
        return runOneCase(argc, argv);
    // Text that is not a number gives 0, which max lifts to 1; the defaults are 5 rounds of 15
    // appearances.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int appearances = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    TemporaryFolder folder;
    const std::filesystem::path emptyFolder = folder.path() / "empty";
    const std::filesystem::path photoFolder = folder.path() / "photos";
    // Both folders get the same count of files with the same names, so the two cases differ only
    // in file content.
    brimolt::bench::writeEmptyWallpapers(emptyFolder, kPhotos);
    const std::uintmax_t photoBytes =
        brimolt::bench::writeJpegWallpapers(photoFolder, kPhotos, kPhotoWidth, kPhotoHeight);

    std::printf(
        "The chat-wallpaper screen with the wallpaper library on (iphone5-ios7, the system folder\n"
        "/Library/Wallpaper/iPhone/ of %zu files): time of one appearance (tap its row; the push\n"
        "and viewWillAppear: with the wallpaper lists) and the peak resident memory of the simulating\n"
        "process, each case in a fresh process. %d rounds of %d appearances; medians.\n\n",
        kPhotos, rounds, appearances);

    // No width and height are given here, so the child expects each photo to be listed without an
    // image.
    const std::vector<std::string> emptyCase{emptyFolder.string(), std::to_string(appearances),
                                             std::to_string(kPhotos)};
    const std::vector<std::string> photoCase{photoFolder.string(), std::to_string(appearances),
                                             std::to_string(kPhotos), std::to_string(kPhotoWidth),
                                             std::to_string(kPhotoHeight)};
    CaseResults empty, photos;
    for (int round = 0; round < rounds; ++round) {
        // The cases take turns at going first, so that drift in the machine's speed hits both alike.
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs the empty case first, round 1 the photo case first, and so on
            // alternately.
            const bool photoTurn = (round + turn) % 2 == 1;
            const std::optional<AppearanceRun> run = measureInFreshProcess(photoTurn ? photoCase : emptyCase);
            if (!run) {
                std::fprintf(stderr, "the %s case failed\n", photoTurn ? "photo" : "empty-file");
                return 1;
            }
            CaseResults& results = photoTurn ? photos : empty;
            results.appearanceMedians.push_back(medianOf(run->appearanceMicroseconds));
            // KiB to MB of 10^6 bytes: 102400 KiB gives 102400 * 1024 / 1e6 = 104.9 MB.
            results.peaks.push_back(static_cast<double>(run->peakKibibytes) * 1024.0 / 1e6);
        }
    }

    // A median of the per-process medians, so one slow process counts once rather than once per
    // appearance.
    const double emptyTime = medianOf(empty.appearanceMedians),
                 photoTime = medianOf(photos.appearanceMedians);
    const double emptyPeak = medianOf(empty.peaks), photoPeak = medianOf(photos.peaks);
    std::printf("%-34s %14s %12s\n", "system wallpapers", "appearance ms", "peak MB");
    std::printf("%-34s %14.2f %12.1f\n", (std::to_string(kPhotos) + " empty files").c_str(), emptyTime / 1000,
                emptyPeak);
    char photoLabel[64];
    // The folder's total size is one file's size times 50: files of 3,000,000 bytes print as "(150
    // MB)".
    std::snprintf(photoLabel, sizeof photoLabel, "%zu JPEGs %ux%u (%.0f MB)", kPhotos, kPhotoWidth,
                  kPhotoHeight, static_cast<double>(photoBytes) * kPhotos / 1e6);
    std::printf("%-34s %14.2f %12.1f\n\n", photoLabel, photoTime / 1000, photoPeak);
    // The ratios and the difference are printed next to the goals, but they do not change the exit
    // status.
    std::printf("appearance, photos / empty files: %6.2fx   (goal: at most 2x)\n", photoTime / emptyTime);
    std::printf("peak memory, photos / empty files: %5.2fx   (%+.1f MB; goal: at most +50 MB)\n",
                photoPeak / emptyPeak, photoPeak - emptyPeak);
    return 0;
}

// Times the export of a 5-minute song as a user meets it in the simulator: the song is picked in
// the music app, and the device's clock is moved over the export, which remuxes the library file
// into the song file with libavformat (for an MP3 into a QuickTime movie whose media data is then
// copied out in pieces) and brings the share sheet up. The baseline is `ffmpeg -v error -y -i
// <library file> -c copy <out>` of the same file, spawned as a process of its own, which is what
// doing the remux "by hand" costs. Rounds alternate the two; medians in milliseconds and their
// ratio (export / ffmpeg) per kind.
#include "command_table.h"
#include "runner.h"
#include "script.h"
#include "session.h"
#include "transcript.h"

#include "mediaplayer/music_library.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using brimoltsim::Runner;
using brimoltsim::Session;

constexpr const char* kSongFolder = "/var/mobile/Library/Brimolt/BRTMusic/";
constexpr int kSongSeconds = 300;

double medianOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

template <typename Work> double millisecondsOf(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One line of the scenario language, run as the simulator runs it.
void run(Runner& runner, const std::string& text) {
    for (const brimoltsim::ScriptLine& line : brimoltsim::parseScript("bench", text))
        runner.runLine(line);
}

// `ffmpeg -v error -y -i input -c copy output` as a process of its own; its exit status, -1 when
// it could not be started.
int runFFmpegCopy(const std::string& input, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {"ffmpeg", "-v", "error", "-y", "-i", input, "-c", "copy", output};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int spawnError = posix_spawnp(&child, "ffmpeg", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct KindResult {
    std::string kind;
    std::uintmax_t libraryBytes = 0;
    std::uintmax_t songBytes = 0;
    double exportMilliseconds = 0;
    double ffmpegMilliseconds = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::ostringstream transcriptText; // what the simulator would print, not shown
    brimoltsim::Transcript transcript(transcriptText);
    Session session(transcript);
    Runner runner(session, brimoltsim::scenarioCommands());
    const char* kinds[] = {"mp3", "m4a", "wav", "aif"};
    try {
        run(runner,
            "profile iphone5-ios7\nboot\ninstall messenger net.whatsapp.WhatsApp 2.11.14\ninstall suite\n");
        for (const char* kind : kinds)
            run(runner,
                std::string("add-song \"Long ") + kind + "\" " + kind + " " + std::to_string(kSongSeconds));
        run(runner, "launch com.dorvanel.BRTMusicApp\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setting the device up failed: %s\n%s", e.what(), transcriptText.str().c_str());
        return 1;
    }
    const std::filesystem::path scratch = session.root().path() / "bench-out";
    std::filesystem::create_directories(scratch);

    std::printf(
        "A %d-second song exported as the music app exports it (pick, then the device's clock moved\n"
        "over the export: libavformat remux, for MP3 the copy out of the movie, the share sheet coming\n"
        "up), against `ffmpeg -v error -y -i <library file> -c copy <out>` spawned per run.\n"
        "Medians of %d rounds, milliseconds.\n\n",
        kSongSeconds, rounds);
    std::printf("%5s %12s %12s %12s %12s %14s\n", "kind", "library file", "song file", "export", "ffmpeg",
                "export/ffmpeg");
    std::vector<mediaplayer::LibrarySong> songs = mediaplayer::librarySongs(session.device());
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const std::string kind = kinds[k];
        const std::string library = session.device().hostPath(songs.at(k).filePath).string();
        const std::string copy = (scratch / ("copy." + kind)).string();
        const std::string songPath = std::string(kSongFolder) + "Song." + kind;
        std::vector<double> exports, copies;
        KindResult result{kind, std::filesystem::file_size(library), 0, 0, 0};
        for (int round = 0; round <= rounds; ++round) {
            double ffmpegTime = 0, exportTime = 0;
            auto timeFFmpeg = [&] {
                ffmpegTime = millisecondsOf([&] {
                    if (runFFmpegCopy(library, copy) != 0) {
                        std::fprintf(stderr, "ffmpeg could not be run on %s (is it installed?)\n",
                                     library.c_str());
                        std::exit(1);
                    }
                });
            };
            auto timeExport = [&] {
                run(runner, "tap \"Long " + kind + "\"");
                exportTime = millisecondsOf([&] { run(runner, "advance 0.5"); });
                if (!session.device().exists(songPath) ||
                    session.device().readFile(songPath).size() < result.libraryBytes / 2) {
                    std::fprintf(stderr, "the export of the %s song wrote no song file\n", kind.c_str());
                    std::exit(1);
                }
                run(runner, "choose-activity Cancel\nadvance 1");
            };
            if (round % 2 == 0) {
                timeExport();
                timeFFmpeg();
            } else {
                timeFFmpeg();
                timeExport();
            }
            if (round == 0)
                continue; // warms the file cache
            exports.push_back(exportTime);
            copies.push_back(ffmpegTime);
        }
        result.songBytes = session.device().readFile(songPath).size();
        result.exportMilliseconds = medianOf(exports);
        result.ffmpegMilliseconds = medianOf(copies);
        std::printf("%5s %12ju %12ju %12.2f %12.2f %13.3fx\n", kind.c_str(), result.libraryBytes,
                    result.songBytes, result.exportMilliseconds, result.ffmpegMilliseconds,
                    result.exportMilliseconds / result.ffmpegMilliseconds);
    }
    return 0;
}

#pragma once
// Audio files read back with FFmpeg's libraries, independently of the platform's own reading:
// the container, the streams, the first audio stream's packets (their bytes) and whether every
// packet decodes without error.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimolt::musicapp::testing {

struct ReadAudio {
    std::string format;     // the demuxer's name: "mp3", "mov,mp4,m4a,3gp,3g2,mj2", "wav", "aiff"
    std::string majorBrand; // "M4A ", "qt  " for MPEG-4 and QuickTime files; "" otherwise
    int audioStreams = 0;
    int otherStreams = 0;
    std::string codec;
    double duration = 0;      // seconds of the audio stream (of the file when the stream has none)
    double packetSeconds = 0; // the longest packet's length in seconds
    std::vector<std::string> packets;
    int errors = 0; // what FFmpeg reports as errors while reading and decoding (as `ffmpeg -v error`)
};

// Nothing when libavformat cannot open the file.
std::optional<ReadAudio> readAudio(const std::filesystem::path& file);

// The packets one after another, as an MPEG audio stream or a movie's "mdat" holds them.
std::string joined(const std::vector<std::string>& packets);

} // namespace brimolt::musicapp::testing

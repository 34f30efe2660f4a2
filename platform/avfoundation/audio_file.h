#pragma once
// Audio files as FFmpeg's libavformat reads and writes them: what a file holds (its container
// and its audio stream), whether a container can carry a codec, and the passthrough remux that
// moves a file's encoded audio, packet for packet, into another container without decoding it.
//
// Containers are named by libavformat's muxer names: "ipod" (an Apple MPEG-4 audio file, brand
// "M4A "), "mov" (a QuickTime movie, brand "qt  "), "wav", "aiff", "mp3", "adts", "mp4".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace avfoundation {

struct AudioFileInfo {
    std::string formatName;    // the demuxer's name: "mp3", "mov,mp4,m4a,3gp,3g2,mj2", "wav", "aiff", "aac"
    std::string majorBrand;    // an MPEG-4 or QuickTime file's "ftyp" brand ("M4A ", "qt  "); "" otherwise
    int audioStreams = 0;      // streams of audio
    int otherStreams = 0;      // streams of anything else (pictures, video, data)
    std::string codecName;     // of the first audio stream: "mp3", "aac", "pcm_s16le", ...
    int codecID = 0;           // its AVCodecID
    int sampleRate = 0;        // of the first audio stream
    int samplesPerPacket = 0;  // of the first audio stream, 0 when it varies or is unknown
    double duration = 0;       // seconds of the first audio stream (the file's when the stream has none)
    std::int64_t packets = -1; // of the first audio stream when the container tells, -1 otherwise
};

// What libavformat makes of a file: nothing when it cannot be opened or read as media; `why`
// then tells the reason in libavformat's words.
std::optional<AudioFileInfo> readAudioFileInfo(const std::filesystem::path& file, std::string* why = nullptr);

// Whether a file of the named container can carry audio of the codec (an AVCodecID) as it is.
bool containerCarries(const std::string& muxer, int codecID);

// Copies the first audio stream of `source` into a new file `destination` of the named container,
// packet for packet, without decoding: every packet's bytes, timing and flags stay as they are.
// Nothing else of the source is copied (no other streams, no tags). Answers an empty string
// when the file is written, the reason otherwise; a failed remux leaves no file behind.
std::string remuxAudio(const std::filesystem::path& source, const std::filesystem::path& destination,
                       const std::string& muxer);

} // namespace avfoundation

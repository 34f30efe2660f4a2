#pragma once
// Song files for filling the music library: sample songs encoded with FFmpeg's libraries, and
// files a user brings, read with libavformat. A song's kind is its file's extension and names
// its container:
//
//   kind   container                     audio of a sample song
//   mp3    MPEG audio stream (ID3 tag)   MP3, 128 kbit/s, by LAME (or shine)
//   m4a    Apple MPEG-4 audio            AAC, 128 kbit/s
//   wav    WAVE                          16-bit PCM
//   aif    AIFF                          16-bit PCM
//   aac    ADTS stream                   AAC, 128 kbit/s
//
// Sample songs are a chord (A major, 44.1 kHz stereo) of the asked length, faded in and out,
// encoded with the bit-exact flags, so the same length gives the same bytes on every run.
#include "mediaplayer/music_library.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mediaplayer {

// The kinds a sample song can be made of, in the order above.
inline constexpr const char* kSongKinds[] = {"mp3", "m4a", "wav", "aif", "aac"};

// A sample song of a kind (one of kSongKinds); std::invalid_argument for another kind,
// std::runtime_error when FFmpeg cannot encode it.
std::string sampleSongBytes(std::string_view kind, double seconds = 2);

// The chord of `seconds` encoded by the named libavcodec encoder into the named libavformat
// container ("ipod", "mp4", "mov", "mp3", "wav", "aiff", "adts", "flac", ...). For files no
// sample song is made of; std::runtime_error when FFmpeg cannot.
std::string encodeChord(std::string_view muxer, std::string_view encoder, double seconds);

// The MP3 encoder this libavcodec has: "libmp3lame", else "libshine"; "" when it has neither.
std::string mp3EncoderName();

// A file a user has, as a new song of the library (untitled): its bytes, its kind by its
// container and its length by its audio stream. Nothing when the file is no song the library
// can hold; `refusal` then says why, naming the file.
std::optional<NewSong> songFromFile(const std::filesystem::path& file, std::string& refusal);

} // namespace mediaplayer

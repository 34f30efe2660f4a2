#pragma once
// The device's music library as the system keeps it: a catalogue of songs, each a file of
// encoded audio under the library's music folder, and the system music player's queue and
// now-playing item. Both live in files of the device, so every process (and the host side
// of tests and the simulator, which fill the library) sees the same library. The songs' files
// are real audio: song_file.h makes sample songs and reads the files a user brings.
//
// A song is reached from apps as a media item whose asset URL is
// "ipod-library://item/item.<extension>?id=<persistent id>". A protected song (bought with
// rights management, or kept in the cloud) has no asset URL: it can be played, not exported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {
class Device;
}

namespace mediaplayer {

inline constexpr const char* kLibraryCatalogue = "/var/mobile/Media/iTunes_Control/iTunes/MediaLibrary.plist";
inline constexpr const char* kLibraryMusicFolder = "/var/mobile/Media/iTunes_Control/Music/";
inline constexpr const char* kSystemPlayerFile = "/var/mobile/Media/iTunes_Control/iTunes/SystemPlayer.plist";
inline constexpr const char* kAssetURLScheme = "ipod-library";

struct LibrarySong {
    std::uint64_t persistentID = 0;
    std::string title;
    std::string artist;
    std::string albumTitle;
    std::string fileExtension; // of the encoded file: "mp3", "m4a", "wav", "aif", ...
    std::string filePath;      // device path of the encoded file
    double duration = 0;       // seconds
    bool isProtected = false;  // no asset URL
};

struct NewSong {
    std::string title;
    std::string artist;
    std::string albumTitle;
    std::string fileExtension = "mp3";
    std::string bytes; // the encoded audio (song_file.h makes and reads them)
    double duration = 180;
    bool isProtected = false;
};

// Adds a song to the device's library (writing its file) and answers it; persistent ids count
// up from 1000 in the order songs are added.
LibrarySong addSong(const sim::Device& device, const NewSong& song);
// The songs in the order they were added; empty when the library is empty or unreadable.
std::vector<LibrarySong> librarySongs(const sim::Device& device);
std::optional<LibrarySong> songWithID(const sim::Device& device, std::uint64_t persistentID);

// "ipod-library://item/item.mp3?id=1000"; "" for a protected song.
std::string assetURLText(const LibrarySong& song);
// The persistent id an asset URL names: its scheme is "ipod-library", its host "item" and its
// query holds id=<decimal>. Nothing otherwise.
std::optional<std::uint64_t> persistentIDOfAssetURL(std::string_view urlText);

// The system music player (shared by every app).
struct SystemPlayerState {
    std::vector<std::uint64_t> queue;
    std::optional<std::uint64_t> nowPlaying;
    int playbackState = 0; // MPMusicPlaybackState: 0 stopped, 1 playing, 2 paused
};
SystemPlayerState systemPlayerState(const sim::Device& device);
void setSystemPlayerState(const sim::Device& device, const SystemPlayerState& state);

} // namespace mediaplayer

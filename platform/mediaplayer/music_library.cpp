/*
 * Keeps the music library's catalogue and the system player's state as property lists in device
 * files. Every read parses the file again and every write replaces the whole file. songFrom and
 * entryOf convert between catalogue dictionaries and LibrarySong; librarySongs is the read that
 * addSong and songWithID build on. Making asset URLs and parsing them is plain string work that
 * needs no device.
 */
#include "mediaplayer/music_library.h"

#include "device/device.h"
#include "plist/reader.hpp"
#include "plist/writer.hpp"

#include <cstddef>
#include <span>

namespace mediaplayer {

namespace {

// Persistent id of the first song in an empty library. Ids count up from here.
constexpr std::uint64_t kFirstPersistentID = 1000;

// A missing or empty file gives nothing, which callers treat as an empty library or a default
// state.
std::optional<plist::Value> readPlist(const sim::Device& device, const char* path) {
    std::string bytes = device.readFile(path);
    if (bytes.empty())
        return std::nullopt;
    auto parsed = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return parsed.value;
}

// A missing key or a value that is not a string gives "".
std::string stringOf(const plist::Dictionary& d, std::string_view key) {
    const plist::Value* v = d.find(key);
    return v && v->string() ? *v->string() : std::string();
}

// A missing value, a value that is not an integer, or one that has no unsigned value gives 0.
// Callers read 0 as "absent".
std::uint64_t unsignedOf(const plist::Value* v) {
    if (!v || !v->integer())
        return 0;
    return v->integer()->unsignedValue().value_or(0);
}

// Returns nothing for an entry that is not a dictionary or that has no nonzero persistentID.
// duration and protected keep their defaults when they are missing or of the wrong type.
std::optional<LibrarySong> songFrom(const plist::Value& entry) {
    const plist::Dictionary* d = entry.dictionary();
    if (!d)
        return std::nullopt;
    LibrarySong song;
    song.persistentID = unsignedOf(d->find("persistentID"));
    if (song.persistentID == 0)
        return std::nullopt;
    song.title = stringOf(*d, "title");
    song.artist = stringOf(*d, "artist");
    song.albumTitle = stringOf(*d, "albumTitle");
    song.fileExtension = stringOf(*d, "fileExtension");
    song.filePath = stringOf(*d, "filePath");
    if (const plist::Value* v = d->find("duration"); v && v->real())
        song.duration = *v->real();
    if (const plist::Value* v = d->find("protected"); v && v->boolean())
        song.isProtected = *v->boolean();
    return song;
}

// Writes every field under the keys songFrom reads, so a song survives being written and read
// back.
plist::Value entryOf(const LibrarySong& song) {
    plist::Dictionary d;
    d.set("persistentID", plist::Value(plist::Integer::fromUnsigned(song.persistentID)));
    d.set("title", song.title);
    d.set("artist", song.artist);
    d.set("albumTitle", song.albumTitle);
    d.set("fileExtension", song.fileExtension);
    d.set("filePath", song.filePath);
    d.set("duration", song.duration);
    d.set("protected", song.isProtected);
    return plist::Value(std::move(d));
}

} // namespace

// The new id is the last song's id plus one, not the largest id. A library of 1000 and 1001 gets
// 1002, stored at ".../Music/F2/1002.mp3" (1002 % 50 = 2). The audio file is written before the
// catalogue. The catalogue is rebuilt from the parsed songs, so entries that songFrom skipped are
// not carried over.
LibrarySong addSong(const sim::Device& device, const NewSong& song) {
    std::vector<LibrarySong> songs = librarySongs(device);
    LibrarySong added;
    added.persistentID = songs.empty() ? kFirstPersistentID : songs.back().persistentID + 1;
    added.title = song.title;
    added.artist = song.artist;
    added.albumTitle = song.albumTitle;
    added.fileExtension = song.fileExtension;
    added.duration = song.duration;
    added.isProtected = song.isProtected;
    added.filePath = std::string(kLibraryMusicFolder) + "F" + std::to_string(added.persistentID % 50) + "/" +
                     std::to_string(added.persistentID) + "." + song.fileExtension;
    device.writeFile(added.filePath, song.bytes);

    plist::Array entries;
    for (const LibrarySong& s : songs)
        entries.push_back(entryOf(s));
    entries.push_back(entryOf(added));
    plist::Dictionary root;
    root.set("songs", plist::Value(std::move(entries)));
    device.writeFile(kLibraryCatalogue, plist::write(plist::Value(std::move(root))));
    return added;
}

// A catalogue without a root dictionary or a "songs" array reads as empty. Entries that are not
// valid are dropped one at a time.
std::vector<LibrarySong> librarySongs(const sim::Device& device) {
    std::vector<LibrarySong> songs;
    auto root = readPlist(device, kLibraryCatalogue);
    const plist::Dictionary* d = root ? root->dictionary() : nullptr;
    const plist::Value* list = d ? d->find("songs") : nullptr;
    if (!list || !list->array())
        return songs;
    for (const plist::Value& entry : *list->array())
        if (auto song = songFrom(entry))
            songs.push_back(*song);
    return songs;
}

// Reads and parses the whole catalogue on each call, then scans it in order.
std::optional<LibrarySong> songWithID(const sim::Device& device, std::uint64_t persistentID) {
    for (const LibrarySong& song : librarySongs(device))
        if (song.persistentID == persistentID)
            return song;
    return std::nullopt;
}

std::string assetURLText(const LibrarySong& song) {
    if (song.isProtected)
        return {};
    return std::string(kAssetURLScheme) + "://item/item." + song.fileExtension +
           "?id=" + std::to_string(song.persistentID);
}

std::optional<std::uint64_t> persistentIDOfAssetURL(std::string_view url) {
    std::string_view prefix = "ipod-library://item/";
    if (!url.starts_with(prefix))
        return std::nullopt;
    std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = url.substr(query + 1);
    while (!rest.empty()) {
        std::string_view pair = rest.substr(0, rest.find('&'));
        // When no '&' is left, pair is the whole remainder and rest becomes empty, which ends the
        // loop.
        rest = pair.size() < rest.size() ? rest.substr(pair.size() + 1) : std::string_view{};
        if (!pair.starts_with("id=") || pair.size() == 3)
            continue;
        std::uint64_t id = 0;
        for (char c : pair.substr(3)) {
            // Rejects a digit before id·10 + 9 could go past UINT64_MAX.
            if (c < '0' || c > '9' || id > (UINT64_MAX - 9) / 10)
                return std::nullopt;
            id = id * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return id;
    }
    return std::nullopt;
}

// Queue ids that are 0 or not integers are dropped. A nowPlaying of 0 means nothing is playing. A
// missing playbackState stays 0 (stopped).
SystemPlayerState systemPlayerState(const sim::Device& device) {
    SystemPlayerState state;
    auto root = readPlist(device, kSystemPlayerFile);
    const plist::Dictionary* d = root ? root->dictionary() : nullptr;
    if (!d)
        return state;
    if (const plist::Value* q = d->find("queue"); q && q->array())
        for (const plist::Value& id : *q->array())
            if (std::uint64_t value = unsignedOf(&id))
                state.queue.push_back(value);
    if (std::uint64_t now = unsignedOf(d->find("nowPlaying")))
        state.nowPlaying = now;
    if (const plist::Value* v = d->find("playbackState"); v && v->integer())
        state.playbackState = static_cast<int>(v->integer()->signedValue().value_or(0));
    return state;
}

void setSystemPlayerState(const sim::Device& device, const SystemPlayerState& state) {
    plist::Array queue;
    for (std::uint64_t id : state.queue)
        queue.emplace_back(plist::Integer::fromUnsigned(id));
    plist::Dictionary root;
    root.set("queue", plist::Value(std::move(queue)));
    // nowPlaying is written only when set, which matches the read above, where a missing key means
    // nothing is playing.
    if (state.nowPlaying)
        root.set("nowPlaying", plist::Value(plist::Integer::fromUnsigned(*state.nowPlaying)));
    root.set("playbackState", state.playbackState);
    device.writeFile(kSystemPlayerFile, plist::write(plist::Value(std::move(root))));
}

} // namespace mediaplayer

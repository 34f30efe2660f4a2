#pragma once
// MusicLibraryExporter: writes a song of the music library to a file without re-encoding.
//
//   + extensionForAssetURL:(NSURL)   the URL's path extension when the URL is a music-library
//                                    URL: scheme exactly "ipod-library" and path extension
//                                    exactly one of "mp3", "aif", "m4a" and "wav"; nil otherwise
//   - importAsset:(NSURL) toURL:(NSURL) completionBlock:(void (^)(MusicLibraryExporter*))
//                                    starts the export and answers YES, or refuses (NO, and the
//                                    block is never called): a URL missing, the asset URL not a
//                                    music-library URL as above, a file already at the
//                                    destination, the song unreadable or its export not set up.
//                                    A song whose audio its kind's container cannot carry (an
//                                    "m4a" holding MP3) is not refused: its export fails
//   - status, error                  how the export ended (AVAssetExportSession's status values:
//                                    3 completed, 4 failed, 5 cancelled) and why it failed
//   - cancel                         cancels an export that runs
//
// An "m4a" song is exported as an Apple MPEG-4 audio file, "wav" as WAVE and "aif" as AIFF,
// each by the passthrough export (AVAssetExportSession), which moves the song's packets as
// they are. An "mp3" song goes first into a QuickTime movie beside the destination (its path
// with the extension "mov"; an old one is removed first), whose "mdat" payload (the MP3 frames,
// one after another) is then copied into the destination in pieces of at most
// kMusicExportPieceBytes, after which the movie is removed. The block is called once, on a
// serial queue of the exporter's own, when the export has ended.
#include "common/suite.h"

#include <cstddef>

namespace brimolt::components {

inline constexpr std::size_t kMusicExportPieceBytes = 102400;

// Defines MusicLibraryExporter in the current runtime unless it exists.
void defineMusicLibraryExporter();

} // namespace brimolt::components

#pragma once
// Public constants of MediaPlayer: the properties a media item answers and the media types.
#include "runtime/types.h"

namespace mediaplayer {

inline constexpr const char* MPMediaItemPropertyPersistentID = "persistentID";
inline constexpr const char* MPMediaItemPropertyMediaType = "mediaType";
inline constexpr const char* MPMediaItemPropertyTitle = "title";
inline constexpr const char* MPMediaItemPropertyArtist = "artist";
inline constexpr const char* MPMediaItemPropertyAlbumTitle = "albumTitle";
inline constexpr const char* MPMediaItemPropertyPlaybackDuration = "playbackDuration";
inline constexpr const char* MPMediaItemPropertyAssetURL = "assetURL";

inline constexpr objc::NSUInteger MPMediaTypeMusic = 1;
inline constexpr objc::NSUInteger MPMediaTypeAnyAudio = 0xFF;

} // namespace mediaplayer

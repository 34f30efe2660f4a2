/*
 * Playback state numbers used by the player controller and kept in the system player file,
 * together with the function that installs its class.
 */
#pragma once
// MPMusicPlayerController (see music_player_controller.cpp).
#include "runtime/runtime.h"

namespace mediaplayer {

inline constexpr int MPMusicPlaybackStateStopped = 0;
inline constexpr int MPMusicPlaybackStatePlaying = 1;
inline constexpr int MPMusicPlaybackStatePaused = 2;

void installMusicPlayerControllerClass(objc::Runtime& rt);

} // namespace mediaplayer

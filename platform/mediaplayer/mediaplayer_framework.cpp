// Installs MediaPlayer's classes into each new runtime, superclasses first.
#include "mediaplayer/media_item.h"
#include "mediaplayer/media_picker_controller.h"
#include "mediaplayer/music_player_controller.h"
#include "runtime/class_builder.h"

namespace mediaplayer {

namespace {

void installMediaPlayer(objc::Runtime& rt) {
    installMediaItemClasses(rt);
    installMusicPlayerControllerClass(rt);
    installMediaPickerControllerClass(rt);
}

} // namespace

BRIMOLT_FRAMEWORK("MediaPlayer", 40, installMediaPlayer);

} // namespace mediaplayer

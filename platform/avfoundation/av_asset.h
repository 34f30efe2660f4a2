#pragma once
// AVURLAsset: media at a URL. A file URL names a file of the device; a music-library URL
// ("ipod-library://item/item.<ext>?id=<n>") names the encoded file of a library song (none for
// a protected song). The asset reads its file with libavformat when it is made: what the
// container holds and the codec of its audio.
#include "avfoundation/audio_file.h"
#include "runtime/runtime.h"

#include <optional>
#include <string>

namespace avfoundation {

struct AVURLAssetObject : objc::Object {
    objc::Ref<> url;
    std::optional<std::string> sourcePath; // device path of the encoded file; none for unknown media
    std::optional<AudioFileInfo> audio;    // what libavformat read; none when it could not read the file
};

inline AVURLAssetObject* asURLAsset(objc::id obj) {
    return objc::native_cast<AVURLAssetObject>(obj);
}

// Whether the asset's file is there and holds audio.
bool assetIsReadable(const AVURLAssetObject* asset);

void installAssetClasses(objc::Runtime& rt);

} // namespace avfoundation

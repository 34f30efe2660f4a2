#pragma once
// AVURLAsset: media at a URL. A file URL names a file of the device; a music-library URL
// ("ipod-library://item/item.<ext>?id=<n>") names the encoded file of a library song. The
// asset knows its audio's container by the file's extension (library songs: by the song's
// kind) and whether that file can be read.
#include "runtime/runtime.h"

#include <optional>
#include <string>

namespace avfoundation {

struct AVURLAssetObject : objc::Object {
    objc::Ref<> url;
    std::optional<std::string> sourcePath; // device path of the encoded file; none for unknown media
    std::string container;                 // "mp3", "m4a", "wav", "aif"; "" when unknown
};

inline AVURLAssetObject* asURLAsset(objc::id obj) {
    return objc::native_cast<AVURLAssetObject>(obj);
}

// Whether the asset's file is there and holds audio of a container the platform reads.
bool assetIsReadable(const AVURLAssetObject* asset);

void installAssetClasses(objc::Runtime& rt);

} // namespace avfoundation

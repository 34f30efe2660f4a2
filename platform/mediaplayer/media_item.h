#pragma once
// MPMediaItem, MPMediaItemCollection and MPMediaQuery over the device's music library
// (music_library.h). An item answers valueForProperty: with the properties of constants.h; a
// protected song answers no asset URL.
#include "mediaplayer/constants.h"
#include "mediaplayer/music_library.h"
#include "runtime/runtime.h"

#include <vector>

namespace mediaplayer {

struct MPMediaItemObject : objc::Object {
    LibrarySong song;
};

struct MPMediaItemCollectionObject : objc::Object {
    std::vector<objc::Ref<>> items;
};

inline MPMediaItemObject* asMediaItem(objc::id obj) {
    return objc::native_cast<MPMediaItemObject>(obj);
}
inline MPMediaItemCollectionObject* asMediaItemCollection(objc::id obj) {
    return objc::native_cast<MPMediaItemCollectionObject>(obj);
}

// A new MPMediaItem of the current runtime for a song.
objc::Ref<> makeMediaItem(const LibrarySong& song);
// The items of the library's songs, in the library's order.
std::vector<objc::Ref<>> libraryItems();

void installMediaItemClasses(objc::Runtime& rt);

} // namespace mediaplayer

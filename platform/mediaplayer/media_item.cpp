/*
 * Registers MediaPlayer's entity, item, collection and query classes with the runtime. Each
 * MPMediaItem holds its own copy of one LibrarySong of the current device, set by makeMediaItem,
 * and valueForProperty: answers from that copy. A collection keeps its own list of item
 * references. The songs query builds fresh items from the library each time its items are asked
 * for.
 */
#include "mediaplayer/media_item.h"

#include "device/device.h"
#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

namespace mediaplayer {

using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;

Ref<> makeMediaItem(const LibrarySong& song) {
    objc::Class cls = objc::objc_getClass("MPMediaItem");
    // The item is made by sending alloc and init to the registered class; the song is copied in
    // only when the result is a native media item.
    Ref<> item = objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
    if (auto* typed = asMediaItem(item.get()))
        typed->song = song;
    return item;
}

std::vector<Ref<>> libraryItems() {
    std::vector<Ref<>> items;
    // With no current device the list is empty.
    if (sim::Device* device = sim::currentDevice())
        for (const LibrarySong& song : librarySongs(*device))
            items.push_back(makeMediaItem(song));
    return items;
}

namespace {

// Unknown properties give nil, as do empty title, artist and album texts and an empty asset URL;
// the media type is always music.
Ref<> valueOf(MPMediaItemObject* item, const std::string& property) {
    const LibrarySong& s = item->song;
    if (property == MPMediaItemPropertyPersistentID)
        return ns::num(static_cast<unsigned long long>(s.persistentID));
    if (property == MPMediaItemPropertyMediaType)
        return ns::num(static_cast<unsigned long long>(MPMediaTypeMusic));
    if (property == MPMediaItemPropertyTitle)
        return s.title.empty() ? nullptr : ns::str(s.title);
    if (property == MPMediaItemPropertyArtist)
        return s.artist.empty() ? nullptr : ns::str(s.artist);
    if (property == MPMediaItemPropertyAlbumTitle)
        return s.albumTitle.empty() ? nullptr : ns::str(s.albumTitle);
    if (property == MPMediaItemPropertyPlaybackDuration)
        return ns::num(s.duration);
    if (property == MPMediaItemPropertyAssetURL) {
        std::string url = assetURLText(s);
        return url.empty() ? nullptr : ns::url(url);
    }
    return nullptr;
}

Ref<> fillCollection(id self, id items) {
    // Only a native collection can be filled; anything else gets nil back.
    auto* c = asMediaItemCollection(self);
    if (!c)
        return nullptr;
    // The items are replaced, not added to, and elements that are not media items are skipped, so
    // count can be lower than the given array's.
    c->items.clear();
    for (const Ref<>& item : ns::items(items))
        if (asMediaItem(item.get()))
            c->items.push_back(item);
    return Ref<>(self);
}

} // namespace

void installMediaItemClasses(objc::Runtime& rt) {
    // MPMediaEntity is built with no methods of its own and serves as the common superclass.
    objc::ClassBuilder(rt, "MPMediaEntity", "NSObject").build();

    objc::ClassBuilder item(rt, "MPMediaItem", "MPMediaEntity");
    item.native<MPMediaItemObject>();
    item.method("valueForProperty:",
                [](MPMediaItemObject* self, SEL, id property) { return valueOf(self, ns::toStd(property)); });
    item.method("persistentID",
                [](MPMediaItemObject* self, SEL) -> unsigned long long { return self->song.persistentID; });
    // Equality looks only at persistentID, so two items made from the same song are equal even as
    // different objects.
    item.method("isEqual:", [](MPMediaItemObject* self, SEL, id other) -> objc::BOOL {
        auto* o = asMediaItem(other);
        return o && o->song.persistentID == self->song.persistentID;
    });
    // Produces text such as <MPMediaItem 42 "Title">.
    item.method("description", [](MPMediaItemObject* self, SEL) {
        return ns::str("<MPMediaItem " + std::to_string(self->song.persistentID) + " \"" + self->song.title +
                       "\">");
    });
    item.build();

    objc::ClassBuilder collection(rt, "MPMediaItemCollection", "MPMediaEntity");
    collection.native<MPMediaItemCollectionObject>();
    collection.classMethod("collectionWithItems:", [](id cls, SEL, id items) {
        // alloc is sent to the receiving class, so calling this on a subclass makes an instance of
        // that subclass.
        Ref<> c = objc::send<Ref<>>(cls, OBJC_SEL("alloc"));
        return objc::send<Ref<>>(c, OBJC_SEL("initWithItems:"), items);
    });
    collection.method("initWithItems:", [](id self, SEL, id items) { return fillCollection(self, items); });
    collection.method(
        "items", [](MPMediaItemCollectionObject* self, SEL) { return Ref<>(ns::makeArray(self->items)); });
    collection.method(
        "count", [](MPMediaItemCollectionObject* self, SEL) -> NSUInteger { return self->items.size(); });
    collection.method("representativeItem", [](MPMediaItemCollectionObject* self, SEL) -> Ref<> {
        // The first item, or nil for an empty collection.
        return self->items.empty() ? nullptr : self->items.front();
    });
    collection.build();

    // Queries of the library: songsQuery answers every song, in the library's order.
    objc::ClassBuilder query(rt, "MPMediaQuery", "NSObject");
    // The query holds no state: alloc and init are all there is to it.
    query.classMethod("songsQuery", [](id cls, SEL) {
        return objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
    });
    // Each call re-reads the library and makes new item objects, so items from two calls are
    // different objects that compare equal only through isEqual:.
    query.method("items", [](id, SEL) { return Ref<>(ns::makeArray(libraryItems())); });
    query.build();
}

} // namespace mediaplayer

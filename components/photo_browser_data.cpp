// The photo browser's side of its data source: the count and the items, asked for when they
// are first needed and kept until the data is reloaded.
#include "components/instance_variables.h"
#include "components/photo_browser_parts.h"
#include "foundation/ns.h"

namespace brimolt::components::browser {

using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::send;

namespace {

Ref<> emptyCache(NSUInteger count) {
    Ref<> cache = ns::mutableArray();
    for (NSUInteger i = 0; i < count; ++i)
        ns::add(cache, ns::null());
    return cache;
}

// The item at `index` of a cache, asking the data source with `selector` when it has none yet.
// An answer of nil is not kept, so it is asked again the next time.
Ref<> cachedItem(id browser, const char* cacheName, objc::SEL selector, NSUInteger index) {
    if (index >= numberOfPhotos(browser))
        return nullptr;
    Ref<> cache = objectIvar(browser, cacheName);
    Ref<> item = ns::at(cache, index);
    if (item && !ns::isNull(item))
        return item;
    Ref<> delegate = objectIvar(browser, kDelegate);
    if (!objc::objc_responds(delegate, selector))
        return nullptr;
    item = send<Ref<>>(delegate, selector, browser, index);
    if (item)
        send<void>(cache, OBJC_SEL("replaceObjectAtIndex:withObject:"), index, item);
    return item;
}

} // namespace

NSUInteger numberOfPhotos(id browser) {
    if (boolIvar(browser, kPhotoCountKnown))
        return unsignedIvar(browser, kPhotoCount);
    Ref<> delegate = objectIvar(browser, kDelegate);
    NSUInteger count = 0;
    if (objc::objc_responds(delegate, OBJC_SEL("numberOfPhotosInPhotoBrowser:")))
        count = send<NSUInteger>(delegate, OBJC_SEL("numberOfPhotosInPhotoBrowser:"), browser);
    setUnsignedIvar(browser, kPhotoCount, count);
    setBoolIvar(browser, kPhotoCountKnown, true);
    setObjectIvar(browser, kPhotos, emptyCache(count));
    setObjectIvar(browser, kThumbPhotos, emptyCache(count));
    return count;
}

Ref<> photoAtIndex(id browser, NSUInteger index) {
    return cachedItem(browser, kPhotos, OBJC_SEL("photoBrowser:photoAtIndex:"), index);
}

Ref<> thumbPhotoAtIndex(id browser, NSUInteger index) {
    return cachedItem(browser, kThumbPhotos, OBJC_SEL("photoBrowser:thumbPhotoAtIndex:"), index);
}

void forgetPhotosAndRecount(id browser) {
    setBoolIvar(browser, kPhotoCountKnown, false);
    setObjectIvar(browser, kPhotos, nullptr);
    setObjectIvar(browser, kThumbPhotos, nullptr);
    numberOfPhotos(browser);
}

void tellDidDisplay(id browser, NSUInteger index) {
    Ref<> delegate = objectIvar(browser, kDelegate);
    if (objc::objc_responds(delegate, OBJC_SEL("photoBrowser:didDisplayPhotoAtIndex:")))
        send<void>(delegate, OBJC_SEL("photoBrowser:didDisplayPhotoAtIndex:"), browser, index);
}

} // namespace brimolt::components::browser

// The photo browser's side of its data source: the count and the items, asked for when they
// are first needed and kept until the data is reloaded.
#include "common/suite.h"
#include "components/photo_browser_parts.h"

namespace brimolt::components::browser {

namespace {

Ref<> emptyCache(NSUInteger count) {
    Ref<> cache = ns::mutableArray();
    for (NSUInteger i = 0; i < count; ++i)
        ns::add(cache, ns::null());
    return cache;
}

// The item at `index` of a cache, asking the data source with `selector` when it has none yet.
// An answer of nil is not kept, so it is asked again the next time.
Ref<> cachedItem(id browser, const char* cacheName, SEL selector, NSUInteger index) {
    if (index >= numberOfPhotos(browser))
        return nullptr;
    Ref<> cache = MSHookIvar<id>(browser, cacheName);
    Ref<> item = ns::at(cache, index);
    if (item && !ns::isNull(item))
        return item;
    Ref<> delegate = MSHookIvar<id>(browser, kDelegate);
    if (!objc_responds(delegate, selector))
        return nullptr;
    item = send<Ref<>>(delegate, selector, browser, index);
    if (item)
        send<void>(cache, OBJC_SEL("replaceObjectAtIndex:withObject:"), index, item);
    return item;
}

} // namespace

NSUInteger numberOfPhotos(id browser) {
    if (MSHookIvar<BOOL>(browser, kPhotoCountKnown))
        return MSHookIvar<NSUInteger>(browser, kPhotoCount);
    Ref<> delegate = MSHookIvar<id>(browser, kDelegate);
    NSUInteger count = 0;
    if (objc_responds(delegate, OBJC_SEL("numberOfPhotosInPhotoBrowser:")))
        count = send<NSUInteger>(delegate, OBJC_SEL("numberOfPhotosInPhotoBrowser:"), browser);
    MSHookIvar<NSUInteger>(browser, kPhotoCount) = count;
    MSHookIvar<BOOL>(browser, kPhotoCountKnown) = true;
    MSHookIvar<id>(browser, kPhotos) = emptyCache(count);
    MSHookIvar<id>(browser, kThumbPhotos) = emptyCache(count);
    return count;
}

Ref<> photoAtIndex(id browser, NSUInteger index) {
    return cachedItem(browser, kPhotos, OBJC_SEL("photoBrowser:photoAtIndex:"), index);
}

Ref<> thumbPhotoAtIndex(id browser, NSUInteger index) {
    return cachedItem(browser, kThumbPhotos, OBJC_SEL("photoBrowser:thumbPhotoAtIndex:"), index);
}

void forgetPhotosAndRecount(id browser) {
    MSHookIvar<BOOL>(browser, kPhotoCountKnown) = false;
    MSHookIvar<id>(browser, kPhotos) = nullptr;
    MSHookIvar<id>(browser, kThumbPhotos) = nullptr;
    numberOfPhotos(browser);
}

void tellDidDisplay(id browser, NSUInteger index) {
    Ref<> delegate = MSHookIvar<id>(browser, kDelegate);
    if (objc_responds(delegate, OBJC_SEL("photoBrowser:didDisplayPhotoAtIndex:")))
        send<void>(delegate, OBJC_SEL("photoBrowser:didDisplayPhotoAtIndex:"), browser, index);
}

} // namespace brimolt::components::browser

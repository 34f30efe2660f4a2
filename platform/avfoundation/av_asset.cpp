/*
 * Defines AVAsset and AVURLAsset for the runtime, and fills an asset's source path and audio info
 * once, when it is initialized. resolve does that work. The readable, exportable and playable
 * queries all reduce to assetIsReadable, which the export session also uses.
 */
#include "avfoundation/av_asset.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "mediaplayer/music_library.h"
#include "runtime/class_builder.h"

namespace avfoundation {

using objc::BOOL;
using objc::id;
using objc::Ref;
using objc::SEL;

namespace {

void resolve(AVURLAssetObject* asset) {
    sim::Device* device = sim::currentDevice();
    if (!asset->url || !device)
        return;
    // A file URL's path is taken as a device path directly. Any other URL must name a library
    // song; an unknown id or a protected song leaves the asset with no source.
    if (objc::send<bool>(asset->url, OBJC_SEL("isFileURL"))) {
        asset->sourcePath = ns::toStd(objc::send<Ref<>>(asset->url, OBJC_SEL("path")));
    } else {
        std::string text = ns::toStd(objc::send<Ref<>>(asset->url, OBJC_SEL("absoluteString")));
        auto id = mediaplayer::persistentIDOfAssetURL(text);
        auto song = id ? mediaplayer::songWithID(*device, *id) : std::nullopt;
        if (!song || song->isProtected)
            return;
        asset->sourcePath = song->filePath;
    }
    // The file is probed only when it exists. assetIsReadable checks existence again, since the
    // file can go away after the asset is made.
    if (device->exists(*asset->sourcePath))
        asset->audio = readAudioFileInfo(device->hostPath(*asset->sourcePath));
}

} // namespace

bool assetIsReadable(const AVURLAssetObject* asset) {
    sim::Device* device = sim::currentDevice();
    return asset && device && asset->sourcePath && asset->audio && asset->audio->audioStreams > 0 &&
           device->exists(*asset->sourcePath);
}

void installAssetClasses(objc::Runtime& rt) {
    objc::ClassBuilder(rt, "AVAsset", "NSObject").build();

    objc::ClassBuilder b(rt, "AVURLAsset", "AVAsset");
    b.native<AVURLAssetObject>();
    b.classMethod("URLAssetWithURL:options:", [](id cls, SEL, id url, id options) {
        return objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("initWithURL:options:"),
                                 url, options);
    });
    b.classMethod("assetWithURL:", [](id cls, SEL, id url) {
        return objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("initWithURL:options:"),
                                 url, nullptr);
    });
    // A nil URL answers nil; the options are not read.
    b.method("initWithURL:options:", [](AVURLAssetObject* self, SEL, id url, id) -> Ref<> {
        if (!url)
            return nullptr;
        self->url = url;
        resolve(self);
        return Ref<>(self);
    });
    b.method("URL", [](AVURLAssetObject* self, SEL) { return self->url; });
    b.method("isReadable", [](AVURLAssetObject* self, SEL) -> BOOL { return assetIsReadable(self); });
    b.method("isExportable", [](AVURLAssetObject* self, SEL) -> BOOL { return assetIsReadable(self); });
    b.method("isPlayable", [](AVURLAssetObject* self, SEL) -> BOOL { return assetIsReadable(self); });
    b.build();
}

} // namespace avfoundation

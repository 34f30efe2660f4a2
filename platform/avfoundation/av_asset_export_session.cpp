#include "avfoundation/av_asset_export_session.h"

#include "avfoundation/av_asset.h"
#include "avfoundation/quicktime_movie.h"
#include "device/device.h"
#include "dispatch/dispatch.h"
#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace avfoundation {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

namespace {

struct AVAssetExportSessionObject : objc::Object {
    Ref<> asset;
    Ref<> presetName;
    Ref<> outputURL;
    Ref<> outputFileType;
    Ref<> error;
    NSInteger status = AVAssetExportSessionStatusUnknown;
    bool shouldOptimizeForNetworkUse = false;
    double progress = 0;
    dispatch_queue_t queue = nullptr;
    Ref<> handler; // until it has been called
};

const std::map<std::string, std::vector<std::string>>& passthroughTypes() {
    static const std::map<std::string, std::vector<std::string>> types = {
        {"mp3", {AVFileTypeQuickTimeMovie}},
        {"m4a", {AVFileTypeAppleM4A, AVFileTypeQuickTimeMovie}},
        {"wav", {AVFileTypeWAVE}},
        {"aif", {AVFileTypeAIFF}},
    };
    return types;
}

std::vector<std::string> supportedTypes(AVAssetExportSessionObject* self) {
    auto* asset = asURLAsset(self->asset.get());
    if (!asset)
        return {};
    auto it = passthroughTypes().find(asset->container);
    return it == passthroughTypes().end() ? std::vector<std::string>{} : it->second;
}

Ref<> makeError(NSInteger code, const std::string& description, int posixError = 0) {
    Ref<> info = ns::mutableDict({{"NSLocalizedDescription", description}});
    if (posixError)
        ns::set(info, "NSUnderlyingError", ns::error("NSPOSIXErrorDomain", posixError));
    return ns::error(AVFoundationErrorDomain, code, info);
}

// The payload of a top-level "mdat" atom of an MPEG-4 file; the whole file when it has none.
std::string mediaData(const std::string& file) {
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i)
            size = (size << 8) | static_cast<unsigned char>(file[at + i]);
        if (size < 8 || at + size > file.size())
            break;
        if (file.compare(at + 4, 4, "mdat") == 0)
            return file.substr(at + 8, size - 8);
        at += size;
    }
    return file;
}

// What the export writes; an error when it cannot.
Ref<> writeOutput(AVAssetExportSessionObject* self) {
    sim::Device* device = sim::currentDevice();
    auto* asset = asURLAsset(self->asset.get());
    if (!device || !asset)
        return makeError(AVErrorUnknown, "The operation could not be completed");
    if (!self->outputURL || !objc::send<bool>(self->outputURL, OBJC_SEL("isFileURL")) ||
        !self->outputFileType)
        return makeError(AVErrorUnknown, "The operation could not be completed");
    std::string type = ns::toStd(self->outputFileType);
    std::vector<std::string> allowed = supportedTypes(self);
    if (std::find(allowed.begin(), allowed.end(), type) == allowed.end())
        return makeError(AVErrorOperationNotSupportedForAsset, "Operation Not Supported");
    if (!assetIsReadable(asset))
        return makeError(AVErrorFileFormatNotRecognized, "Cannot Open");
    std::string outputPath = ns::toStd(objc::send<Ref<>>(self->outputURL, OBJC_SEL("path")));
    if (device->exists(outputPath))
        return makeError(AVErrorFileAlreadyExists, "Cannot Save", EEXIST);
    std::filesystem::path host = device->hostPath(outputPath);
    std::error_code ec;
    if (!std::filesystem::is_directory(host.parent_path(), ec))
        return makeError(AVErrorUnknown, "The operation could not be completed", ENOENT);

    std::string source = device->readFile(*asset->sourcePath);
    std::string written =
        type == AVFileTypeQuickTimeMovie
            ? quickTimeMovieWithPayload(asset->container == "m4a" ? mediaData(source) : source, 0)
            : source;
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out)
        return makeError(AVErrorUnknown, "The operation could not be completed", EACCES);
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
    out.close();
    if (!out) {
        std::filesystem::remove(host, ec);
        return makeError(AVErrorUnknown, "The operation could not be completed", EIO);
    }
    return nullptr;
}

void finish(Ref<> session, NSInteger status, Ref<> error) {
    auto* self = objc::native_cast<AVAssetExportSessionObject>(session.get());
    self->status = status;
    self->error = error;
    self->progress = status == AVAssetExportSessionStatusCompleted ? 1.0 : self->progress;
    Ref<> handler = std::move(self->handler);
    if (handler)
        objc::block_call<void>(handler);
}

} // namespace

void installExportSessionClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "AVAssetExportSession", "NSObject");
    b.native<AVAssetExportSessionObject>();
    b.classMethod("allExportPresets", [](id, SEL) { return ns::array({AVAssetExportPresetPassthrough}); });
    b.classMethod("exportSessionWithAsset:presetName:", [](id cls, SEL, id asset, id preset) {
        return objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")),
                                 OBJC_SEL("initWithAsset:presetName:"), asset, preset);
    });
    // Answers nil for an asset this platform cannot read and for presets it does not offer.
    b.method(
        "initWithAsset:presetName:", [](AVAssetExportSessionObject* self, SEL, id asset, id preset) -> Ref<> {
            if (!asURLAsset(asset) || ns::toStd(preset) != AVAssetExportPresetPassthrough ||
                asURLAsset(asset)->container.empty())
                return nullptr;
            self->asset = asset;
            self->presetName = objc::send<Ref<>>(preset, OBJC_SEL("copy"));
            return Ref<>(self);
        });
    b.method("asset", [](AVAssetExportSessionObject* self, SEL) { return self->asset; });
    b.method("presetName", [](AVAssetExportSessionObject* self, SEL) { return self->presetName; });
    b.method("supportedFileTypes", [](AVAssetExportSessionObject* self, SEL) {
        Ref<> list = ns::mutableArray();
        for (const std::string& t : supportedTypes(self))
            ns::add(list, t);
        return list;
    });
    b.method("outputURL", [](AVAssetExportSessionObject* self, SEL) { return self->outputURL; });
    b.method("setOutputURL:", [](AVAssetExportSessionObject* self, SEL, id url) { self->outputURL = url; });
    b.method("outputFileType", [](AVAssetExportSessionObject* self, SEL) { return self->outputFileType; });
    b.method("setOutputFileType:",
             [](AVAssetExportSessionObject* self, SEL, id type) { self->outputFileType = type; });
    b.method("shouldOptimizeForNetworkUse",
             [](AVAssetExportSessionObject* self, SEL) -> BOOL { return self->shouldOptimizeForNetworkUse; });
    b.method("setShouldOptimizeForNetworkUse:",
             [](AVAssetExportSessionObject* self, SEL, BOOL v) { self->shouldOptimizeForNetworkUse = v; });
    b.method("status", [](AVAssetExportSessionObject* self, SEL) -> NSInteger { return self->status; });
    b.method("error", [](AVAssetExportSessionObject* self, SEL) { return self->error; });
    b.method("progress", [](AVAssetExportSessionObject* self, SEL) -> double { return self->progress; });
    b.method("exportAsynchronouslyWithCompletionHandler:", [](AVAssetExportSessionObject* self, SEL,
                                                              id handler) {
        if (self->status != AVAssetExportSessionStatusUnknown)
            throw objc::Crash(
                "*** -[AVAssetExportSession exportAsynchronouslyWithCompletionHandler:] Cannot call "
                "exportAsynchronouslyWithCompletionHandler: more than once.");
        self->handler = handler ? objc::send<Ref<>>(handler, OBJC_SEL("copy")) : nullptr;
        self->status = AVAssetExportSessionStatusExporting;
        self->queue = dispatch_queue_create("com.apple.avfoundation.exportsession", DISPATCH_QUEUE_SERIAL);
        Ref<> session(self);
        dispatch_after(
            dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kExportSeconds * NSEC_PER_SEC)),
            self->queue, [session] {
                auto* s = objc::native_cast<AVAssetExportSessionObject>(session.get());
                if (s->status != AVAssetExportSessionStatusExporting)
                    return; // cancelled meanwhile
                Ref<> error = writeOutput(s);
                finish(session,
                       error ? AVAssetExportSessionStatusFailed : AVAssetExportSessionStatusCompleted, error);
            });
    });
    // Ends an export that runs: nothing is written, and the handler hears of it on the
    // session's queue.
    b.method("cancelExport", [](AVAssetExportSessionObject* self, SEL) {
        if (self->status != AVAssetExportSessionStatusExporting &&
            self->status != AVAssetExportSessionStatusWaiting)
            return;
        self->status = AVAssetExportSessionStatusCancelled;
        Ref<> session(self);
        dispatch_async(self->queue,
                       [session] { finish(session, AVAssetExportSessionStatusCancelled, nullptr); });
    });
    b.build();
}

} // namespace avfoundation

/*
 * Implements AVAssetExportSession over an AVURLAsset, with the passthrough preset only. A session
 * starts with status unknown. exportAsynchronouslyWithCompletionHandler: moves it to exporting and
 * schedules writeOutput on the session's own serial queue after kExportSeconds; finish then
 * records the outcome and calls the handler. cancelExport may change the status first, and the
 * scheduled work checks it before writing. writeOutput checks the request in a fixed order,
 * remuxes with remuxAudio and registers the new file's owner on the device; any failure becomes an
 * NSError in AVFoundation's domain.
 */
#include "avfoundation/av_asset_export_session.h"

#include "avfoundation/audio_file.h"
#include "avfoundation/av_asset.h"
#include "device/device.h"
#include "dispatch/dispatch.h"
#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace avfoundation {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

namespace {

// status is shared between the scheduled export and cancelExport; queue exists only once an export
// has started.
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

// The output file types of the passthrough preset, with the container each is written in.
struct OutputType {
    const char* type;
    const char* muxer;
};
// The order here is the order supportedFileTypes reports.
constexpr OutputType kOutputTypes[] = {{AVFileTypeQuickTimeMovie, "mov"},
                                       {AVFileTypeAppleM4A, "ipod"},
                                       {AVFileTypeWAVE, "wav"},
                                       {AVFileTypeAIFF, "aiff"}};

// Null for a type not listed. writeOutput only calls it with a type already found in
// supportedTypes, so it never gets null there.
const char* muxerOf(const std::string& type) {
    for (const OutputType& t : kOutputTypes)
        if (type == t.type)
            return t.muxer;
    return nullptr;
}

// The types whose container carries the asset's audio as it is.
std::vector<std::string> supportedTypes(AVAssetExportSessionObject* self) {
    auto* asset = asURLAsset(self->asset.get());
    std::vector<std::string> types;
    // Empty when the asset is not a URL asset, was not read, or holds no audio.
    if (!asset || !asset->audio || asset->audio->audioStreams == 0)
        return types;
    for (const OutputType& t : kOutputTypes)
        if (containerCarries(t.muxer, asset->audio->codecID))
            types.emplace_back(t.type);
    return types;
}

Ref<> makeError(NSInteger code, const std::string& description, const std::string& reason,
                int posixError = 0) {
    Ref<> info =
        ns::mutableDict({{"NSLocalizedDescription", description}, {"NSLocalizedFailureReason", reason}});
    // A nonzero errno adds an underlying error in the POSIX domain.
    if (posixError)
        ns::set(info, "NSUnderlyingError", ns::error("NSPOSIXErrorDomain", posixError));
    return ns::error(AVFoundationErrorDomain, code, info);
}

// What the export writes; an error when it cannot.
Ref<> writeOutput(AVAssetExportSessionObject* self) {
    sim::Device* device = sim::currentDevice();
    auto* asset = asURLAsset(self->asset.get());
    if (!device || !asset)
        return makeError(AVErrorUnknown, "The operation could not be completed", "No media.");
    if (!self->outputURL || !objc::send<bool>(self->outputURL, OBJC_SEL("isFileURL")) ||
        !self->outputFileType)
        return makeError(AVErrorUnknown, "The operation could not be completed", "No output file or type.");
    std::string type = ns::toStd(self->outputFileType);
    std::vector<std::string> allowed = supportedTypes(self);
    // The type check comes before readability, so a type that cannot hold the asset's codec
    // reports not-supported even when the asset's file has since vanished.
    if (std::find(allowed.begin(), allowed.end(), type) == allowed.end())
        return makeError(AVErrorOperationNotSupportedForAsset, "Operation Stopped",
                         "The operation is not supported for this media.");
    if (!assetIsReadable(asset))
        return makeError(AVErrorFileFormatNotRecognized, "Cannot Open",
                         "This media format is not supported.");
    std::string outputPath = ns::toStd(objc::send<Ref<>>(self->outputURL, OBJC_SEL("path")));
    // An existing file is refused rather than overwritten, since opening the output for writing
    // would replace it.
    if (device->exists(outputPath))
        return makeError(AVErrorFileAlreadyExists, "Cannot Save", "The file already exists.", EEXIST);
    std::filesystem::path host = device->hostPath(outputPath);
    std::error_code ec;
    // The folder must already exist; none is created.
    if (!std::filesystem::is_directory(host.parent_path(), ec))
        return makeError(AVErrorUnknown, "The operation could not be completed", "No such folder.", ENOENT);
    // The export writes as the app that runs it: a folder the app may not write refuses the file.
    const sim::FileUser user = sim::actingUser();
    // mayCreate answers 0 when the user may create the file, and otherwise an errno that becomes
    // the underlying error.
    if (int err = device->ownership().mayCreate(user, outputPath))
        return makeError(AVErrorUnknown, "The operation could not be completed", "No permission to write.",
                         err);
    std::string failure = remuxAudio(device->hostPath(*asset->sourcePath), host, muxerOf(type));
    if (!failure.empty())
        return makeError(AVErrorExportFailed, "Cannot Complete Export", failure);
    // Ownership is recorded only after remuxAudio succeeds, since on failure it removes what it
    // wrote.
    device->ownership().created(user, outputPath, false);
    return nullptr;
}

void finish(Ref<> session, NSInteger status, Ref<> error) {
    auto* self = objc::native_cast<AVAssetExportSessionObject>(session.get());
    self->status = status;
    self->error = error;
    // Progress moves only on completion, to 1.0; failure and cancellation keep whatever value it
    // had.
    self->progress = status == AVAssetExportSessionStatusCompleted ? 1.0 : self->progress;
    // The handler is moved out before the call, so it is called at most once and released
    // afterwards. Status and error are set first, so the handler sees them.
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
                !assetIsReadable(asURLAsset(asset)))
                return nullptr;
            self->asset = asset;
            // The preset name is copied, so a mutable string the caller changes later does not
            // change the session's preset.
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
        // Any status but unknown means an export was already started, even one that has finished
        // or was cancelled.
        if (self->status != AVAssetExportSessionStatusUnknown)
            throw objc::Crash(
                "*** -[AVAssetExportSession exportAsynchronouslyWithCompletionHandler:] Cannot call "
                "exportAsynchronouslyWithCompletionHandler: more than once.");
        // The handler block is copied so it outlives this call; a nil handler leaves nothing to
        // call.
        self->handler = handler ? objc::send<Ref<>>(handler, OBJC_SEL("copy")) : nullptr;
        self->status = AVAssetExportSessionStatusExporting;
        self->queue = dispatch_queue_create("com.apple.avfoundation.exportsession", DISPATCH_QUEUE_SERIAL);
        // The captured reference keeps the session alive until the scheduled work has run.
        Ref<> session(self);
        // kExportSeconds of 0.5 gives a delay of 500000000 ns.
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
        // Only a running export can be cancelled. In any other status this does nothing, and the
        // handler is not called again.
        if (self->status != AVAssetExportSessionStatusExporting &&
            self->status != AVAssetExportSessionStatusWaiting)
            return;
        // Setting the status here, rather than in the queued work, is what stops the scheduled
        // export from writing, because that work checks the status first.
        self->status = AVAssetExportSessionStatusCancelled;
        Ref<> session(self);
        dispatch_async(self->queue,
                       [session] { finish(session, AVAssetExportSessionStatusCancelled, nullptr); });
    });
    b.build();
}

} // namespace avfoundation

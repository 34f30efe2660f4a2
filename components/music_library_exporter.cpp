/*
 * Defines the runtime class MusicLibraryExporter, which copies a media-library song (an
 * ipod-library URL) to a file URL through a passthrough AVAssetExportSession. The import checks
 * the URL, extension and destination, starts the exporter's one session, and on completion moves
 * to the exporter's serial queue. There it records status and error, runs the mp3 step and calls
 * the block with the exporter. An mp3 is exported as a movie beside the destination; its mdat
 * payload is then copied raw into the destination and the movie deleted. status, error and cancel
 * act on the state the import left.
 */
#include "components/music_library_exporter.h"

#include "avfoundation/av_asset_export_session.h"
#include "common/suite.h"
#include "dispatch/dispatch.h"

#include <array>
#include <optional>

namespace brimolt::components {

namespace {

constexpr const char* kClassName = "MusicLibraryExporter";

// Per-instance native state: the one session it may run, the last status and error, and the serial
// queue its completion work runs on.
struct MusicLibraryExporterObject : objc::Object {
    Ref<> session;
    Ref<> error;
    NSInteger status = 0;
    dispatch_queue_t queue = nullptr;
};

MusicLibraryExporterObject* asExporter(id obj) {
    return objc::native_cast<MusicLibraryExporterObject>(obj);
}

// Only scheme ipod-library with a path extension of exactly mp3, aif, m4a or wav qualifies; the
// comparison is case-sensitive, so MP3 answers nil.
Ref<> extensionFor(id url) {
    if (!url || !ns::isURL(url))
        return nullptr;
    if (ns::toStd(send<Ref<>>(url, OBJC_SEL("scheme"))) != "ipod-library")
        return nullptr;
    Ref<> ext = send<Ref<>>(url, OBJC_SEL("pathExtension"));
    std::string text = ns::toStd(ext);
    for (const char* known : {"mp3", "aif", "m4a", "wav"})
        if (text == known)
            return ext;
    return nullptr;
}

// The mp3 case goes through a movie container; aif, like any unmatched extension, falls to AIFF.
const char* outputTypeFor(const std::string& ext) {
    if (ext == "mp3")
        return "com.apple.quicktime-movie";
    if (ext == "m4a")
        return "com.apple.m4a-audio";
    if (ext == "wav")
        return "com.microsoft.waveform-audio";
    return "public.aiff-audio";
}

Ref<> fileManager() {
    return send<Ref<>>(objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
}

bool fileExists(const std::string& path) {
    return send<bool>(fileManager(), OBJC_SEL("fileExistsAtPath:"), ns::str(path).get());
}

Ref<> failure(const std::string& reason) {
    return ns::error("MusicLibraryExporterErrorDomain", 1,
                     ns::dict({{"NSLocalizedDescription", reason}}).get());
}

// Reads the next atom header at the handle's offset: its payload's offset and length.
struct Atom {
    std::string type;
    unsigned long long payloadOffset = 0;
    unsigned long long payloadLength = 0;
};

// Reads an atom header at offset at: a 4-byte big-endian size, then a 4-byte type. Size 1 means a
// 64-bit size follows (a 16-byte header), size 0 runs to the end of the file, and a size below its
// header's length is rejected. For example, size 0x20 at offset 0 gives payload offset 8 and
// length 24, and the next atom starts at 32.
std::optional<Atom> nextAtom(id handle, unsigned long long at, unsigned long long fileLength) {
    if (at + 8 > fileLength)
        return std::nullopt;
    send<void>(handle, OBJC_SEL("seekToFileOffset:"), at);
    auto header = send<Ref<>>(handle, OBJC_SEL("readDataOfLength:"), NSUInteger{8});
    auto bytes = ns::bytes(header);
    if (bytes.size() < 8)
        return std::nullopt;
    unsigned long long size = 0;
    for (int i = 0; i < 4; ++i)
        size = (size << 8) | bytes[static_cast<std::size_t>(i)];
    Atom atom{std::string(reinterpret_cast<const char*>(bytes.data()) + 4, 4), at + 8, 0};
    if (size == 1) { // a 64-bit size follows
        auto large = ns::bytes(send<Ref<>>(handle, OBJC_SEL("readDataOfLength:"), NSUInteger{8}));
        if (large.size() < 8)
            return std::nullopt;
        size = 0;
        for (std::uint8_t b : large)
            size = (size << 8) | b;
        if (size < 16)
            return std::nullopt;
        atom.payloadOffset = at + 16;
        atom.payloadLength = size - 16;
    } else if (size == 0) { // the atom runs to the end of the file
        atom.payloadLength = fileLength - atom.payloadOffset;
    } else if (size < 8) {
        return std::nullopt;
    } else {
        atom.payloadLength = size - 8;
    }
    // An atom claiming more bytes than the file holds ends the scan instead of pointing past the
    // end.
    if (atom.payloadOffset + atom.payloadLength > fileLength)
        return std::nullopt;
    return atom;
}

// Copies the movie's "mdat" payload into the destination, piece by piece; a reason on failure.
std::optional<std::string> copyMediaData(const std::string& moviePath, const std::string& destinationPath) {
    Ref<> reader = send<Ref<>>(objc_getClass("NSFileHandle"), OBJC_SEL("fileHandleForReadingAtPath:"),
                               ns::str(moviePath).get());
    if (!reader)
        return "the movie cannot be read";
    unsigned long long length = send<unsigned long long>(reader, OBJC_SEL("seekToEndOfFile"));
    std::optional<Atom> mdat;
    unsigned long long at = 0;
    // Walks the top-level atoms from offset 0, each starting right after the previous payload,
    // until mdat turns up or a header cannot be read.
    while (auto atom = nextAtom(reader, at, length)) {
        if (atom->type == "mdat") {
            mdat = atom;
            break;
        }
        at = atom->payloadOffset + atom->payloadLength;
    }
    if (!mdat) {
        send<void>(reader, OBJC_SEL("closeFile"));
        return "the movie holds no media data";
    }
    // A writing handle needs an existing file, so an empty destination is created first.
    bool created = send<bool>(fileManager(), OBJC_SEL("createFileAtPath:contents:attributes:"),
                              ns::str(destinationPath).get(), ns::data("").get(), nullptr);
    Ref<> writer = created
                       ? send<Ref<>>(objc_getClass("NSFileHandle"), OBJC_SEL("fileHandleForWritingAtPath:"),
                                     ns::str(destinationPath).get())
                       : nullptr;
    if (!writer) {
        send<void>(reader, OBJC_SEL("closeFile"));
        return "the destination cannot be written";
    }
    send<void>(reader, OBJC_SEL("seekToFileOffset:"), mdat->payloadOffset);
    unsigned long long left = mdat->payloadLength;
    // Copies in pieces of at most kMusicExportPieceBytes. An empty read stops early and leaves
    // left above zero.
    while (left > 0) {
        NSUInteger piece =
            static_cast<NSUInteger>(std::min<unsigned long long>(left, kMusicExportPieceBytes));
        Ref<> data = send<Ref<>>(reader, OBJC_SEL("readDataOfLength:"), piece);
        if (ns::bytes(data).empty())
            break;
        send<void>(writer, OBJC_SEL("writeData:"), data.get());
        left -= ns::bytes(data).size();
    }
    send<void>(writer, OBJC_SEL("closeFile"));
    send<void>(reader, OBJC_SEL("closeFile"));
    if (left > 0) {
        // Half a song is no song: the destination goes.
        send<bool>(fileManager(), OBJC_SEL("removeItemAtPath:error:"), ns::str(destinationPath).get(),
                   ns::noError);
        return "the movie ended early";
    }
    return std::nullopt;
}

BOOL import(MusicLibraryExporterObject* self, id assetURL, id destinationURL, id completion) {
    // Refuses a nil URL, and any import on an exporter that already has a session; nothing here
    // clears the session, so each exporter imports once.
    if (!assetURL || !destinationURL || self->session)
        return NO;
    Ref<> ext = extensionFor(assetURL);
    if (!ext)
        return NO;
    std::string extension = ns::toStd(ext);
    std::string destination = ns::toStd(send<Ref<>>(destinationURL, OBJC_SEL("path")));
    // A destination file that already exists is refused rather than overwritten.
    if (fileExists(destination))
        return NO;

    Ref<> asset =
        send<Ref<>>(objc_getClass("AVURLAsset"), OBJC_SEL("URLAssetWithURL:options:"), assetURL, nullptr);
    if (!asset || !send<bool>(asset, OBJC_SEL("isExportable")))
        return NO;
    Ref<> session = send<Ref<>>(alloc("AVAssetExportSession"), OBJC_SEL("initWithAsset:presetName:"),
                                asset.get(), ns::str("AVAssetExportPresetPassthrough").get());
    if (!session)
        return NO;
    // A song whose audio the container of its kind cannot carry is not refused here: its export
    // fails, and the block hears why.
    Ref<> outputType = ns::str(outputTypeFor(extension));

    // For mp3 the session writes name.mov beside the destination, for example /x/song.mp3 gives
    // /x/song.mov. Any leftover movie of that name is removed first.
    bool viaMovie = extension == "mp3";
    Ref<> outputURL = destinationURL;
    std::string moviePath;
    if (viaMovie) {
        outputURL = send<Ref<>>(send<Ref<>>(destinationURL, OBJC_SEL("URLByDeletingPathExtension")),
                                OBJC_SEL("URLByAppendingPathExtension:"), ns::str("mov").get());
        moviePath = ns::toStd(send<Ref<>>(outputURL, OBJC_SEL("path")));
        send<bool>(fileManager(), OBJC_SEL("removeItemAtPath:error:"), ns::str(moviePath).get(), ns::noError);
    }
    send<void>(session, OBJC_SEL("setOutputURL:"), outputURL.get());
    send<void>(session, OBJC_SEL("setOutputFileType:"), outputType.get());

    // Setting the session marks the exporter busy; the serial queue keeps its completion steps in
    // order.
    self->session = session;
    self->queue = dispatch_queue_create("com.dorvanel.brimolt.musicexport", DISPATCH_QUEUE_SERIAL);
    Ref<> exporter(self);
    // The completion block is sent copy, so the handler keeps a copy of its own.
    Ref<> block = completion ? send<Ref<>>(completion, OBJC_SEL("copy")) : nullptr;
    Ref<> handler = block_make([exporter, block, viaMovie, moviePath, destination] {
        auto* e = asExporter(exporter.get());
        // The session's handler runs on a queue the framework picks, so the work moves to the
        // exporter's serial queue.
        dispatch_async(e->queue, [exporter, block, viaMovie, moviePath, destination] {
            auto* me = asExporter(exporter.get());
            me->status = send<NSInteger>(me->session, OBJC_SEL("status"));
            me->error = send<Ref<>>(me->session, OBJC_SEL("error"));
            // Only a completed movie export is mined for its mdat. A copy failure turns the status
            // to failed, with the copy's reason as the error.
            if (viaMovie && me->status == avfoundation::AVAssetExportSessionStatusCompleted) {
                if (auto reason = copyMediaData(moviePath, destination)) {
                    me->status = avfoundation::AVAssetExportSessionStatusFailed;
                    me->error = failure(*reason);
                }
            }
            // The intermediate movie is deleted whatever the outcome.
            if (viaMovie)
                send<bool>(fileManager(), OBJC_SEL("removeItemAtPath:error:"), ns::str(moviePath).get(),
                           ns::noError);
            // The block receives the exporter and reads status and error from it.
            if (block)
                block_call<void>(block, exporter.get());
        });
    });
    // YES only means the export started; the outcome arrives through the block.
    send<void>(session, OBJC_SEL("exportAsynchronouslyWithCompletionHandler:"), handler.get());
    return YES;
}

} // namespace

void defineMusicLibraryExporter() {
    Runtime& rt = Runtime::require();
    // A class already registered under the name is left as it is.
    if (rt.getClass(kClassName))
        return;
    ClassBuilder b(rt, kClassName, "NSObject");
    b.native<MusicLibraryExporterObject>();
    b.classMethod("extensionForAssetURL:", [](id, SEL, id url) { return extensionFor(url); });
    b.method("importAsset:toURL:completionBlock:",
             [](MusicLibraryExporterObject* self, SEL, id asset, id destination, id completion) -> BOOL {
                 return import(self, asset, destination, completion);
             });
    b.method("status", [](MusicLibraryExporterObject* self, SEL) -> NSInteger { return self->status; });
    b.method("error", [](MusicLibraryExporterObject* self, SEL) { return self->error; });
    b.method("cancel", [](MusicLibraryExporterObject* self, SEL) {
        // Before any import has made a session, cancel does nothing.
        if (self->session)
            send<void>(self->session, OBJC_SEL("cancelExport"));
    });
    b.build();
}

} // namespace brimolt::components

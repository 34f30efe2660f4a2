#pragma once
// AVAssetExportSession: writes an asset to a file. This platform offers the passthrough
// preset, which moves the encoded audio packet for packet, without re-encoding, into the
// container of the output file type (audio_file.h does the remux with libavformat):
//
//   output file type        container                  audio it carries
//   QuickTime movie         QuickTime ("qt  ")         any the movie muxer takes (AAC, MP3, PCM, ...)
//   Apple MPEG-4 audio      MPEG-4 ("M4A ")            AAC, Apple Lossless
//   WAVE                    RIFF WAVE                  linear PCM
//   AIFF                    AIFF / AIFF-C              linear PCM
//
// supportedFileTypes lists the types whose container carries the asset's codec, in this order.
// A movie holds its one audio stream's packets one after another in its "mdat" atom.
//
// exportAsynchronouslyWithCompletionHandler: returns at once; the export takes
// kExportSeconds of the device clock and then writes the file and calls the handler once, on
// a serial queue of the session's own. The status is then completed, failed (error says why: no
// output URL or type, a type whose container cannot carry the asset's audio, a file already at
// the output URL, a missing or unwritable folder, a source that cannot be read or remuxed; a
// failed export leaves no file) or cancelled (cancelExport before it ended; nothing is written).
#include "runtime/runtime.h"

namespace avfoundation {

inline constexpr const char* AVAssetExportPresetPassthrough = "AVAssetExportPresetPassthrough";
inline constexpr const char* AVFileTypeQuickTimeMovie = "com.apple.quicktime-movie";
inline constexpr const char* AVFileTypeAppleM4A = "com.apple.m4a-audio";
inline constexpr const char* AVFileTypeWAVE = "com.microsoft.waveform-audio";
inline constexpr const char* AVFileTypeAIFF = "public.aiff-audio";
inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";

inline constexpr objc::NSInteger AVAssetExportSessionStatusUnknown = 0;
inline constexpr objc::NSInteger AVAssetExportSessionStatusWaiting = 1;
inline constexpr objc::NSInteger AVAssetExportSessionStatusExporting = 2;
inline constexpr objc::NSInteger AVAssetExportSessionStatusCompleted = 3;
inline constexpr objc::NSInteger AVAssetExportSessionStatusFailed = 4;
inline constexpr objc::NSInteger AVAssetExportSessionStatusCancelled = 5;

inline constexpr objc::NSInteger AVErrorUnknown = -11800;
inline constexpr objc::NSInteger AVErrorExportFailed = -11820;
inline constexpr objc::NSInteger AVErrorFileAlreadyExists = -11823;
inline constexpr objc::NSInteger AVErrorFileFormatNotRecognized = -11828;
inline constexpr objc::NSInteger AVErrorOperationNotSupportedForAsset = -11838;

inline constexpr double kExportSeconds = 0.5;

void installExportSessionClass(objc::Runtime& rt);

} // namespace avfoundation

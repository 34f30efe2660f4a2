#pragma once
// AVAssetExportSession: writes an asset to a file. This platform offers the passthrough
// preset, which copies the encoded audio without re-encoding into a container that can carry
// it:
//
//   source      output file types
//   mp3         QuickTime movie (the MP3 frames are the movie's "mdat" payload)
//   m4a         Apple MPEG-4 audio (the file as it is), QuickTime movie
//   wav         WAVE
//   aif         AIFF
//
// exportAsynchronouslyWithCompletionHandler: returns at once; the export takes
// kExportSeconds of the device clock and then writes the file and calls the handler once, on
// a serial queue of the session's own. The status is then completed, failed (error says why:
// no output URL or type, a type the source cannot go into, a file already at the output URL, a
// missing or unwritable folder, a source that cannot be read) or cancelled (cancelExport
// before it ended; nothing is written).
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
inline constexpr objc::NSInteger AVErrorFileAlreadyExists = -11823;
inline constexpr objc::NSInteger AVErrorFileFormatNotRecognized = -11828;
inline constexpr objc::NSInteger AVErrorOperationNotSupportedForAsset = -11838;

inline constexpr double kExportSeconds = 0.5;

void installExportSessionClass(objc::Runtime& rt);

} // namespace avfoundation

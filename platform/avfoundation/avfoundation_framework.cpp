// Installs AVFoundation's classes (assets and the export session) into each new runtime.
#include "avfoundation/av_asset.h"
#include "avfoundation/av_asset_export_session.h"
#include "runtime/class_builder.h"

namespace avfoundation {

namespace {

void installAVFoundation(objc::Runtime& rt) {
    installAssetClasses(rt);
    installExportSessionClass(rt);
}

} // namespace

BRIMOLT_FRAMEWORK("AVFoundation", 40, installAVFoundation);

} // namespace avfoundation

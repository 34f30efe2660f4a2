/*
 * Builds the suite's resource files as path and byte pairs. Each wallpaper is painted at the phone
 * size and then encoded as PNG or JPEG. The activity and padlock icons are painted at their pixel
 * sides and encoded as PNG.
 */
#include "suite_resources.h"

#include "activity_icon.h"
#include "padlock_icon.h"
#include "suite_wallpapers.h"

#include "image/jpeg_codec.h"
#include "image/png_codec.h"

namespace brimolt::resources {

namespace {

// Portrait phone size, 640 x 1136, shared by every wallpaper in the list below.
constexpr std::uint32_t kPhoneWidth = 640;
constexpr std::uint32_t kPhoneHeight = 1136;
// Used by both JPEG wallpapers; the PNG encoder is called with no quality argument.
constexpr int kJpegQuality = 88;

} // namespace

std::vector<PaintedFile> paintSuiteResources() {
    return {
        {"Wallpapers/Aurora.png", image::encodePng(paintAurora(kPhoneWidth, kPhoneHeight))},
        {"Wallpapers/Dunes.jpg", image::encodeJpeg(paintDunes(kPhoneWidth, kPhoneHeight), kJpegQuality)},
        {"Wallpapers/Lagoon.png", image::encodePng(paintLagoon(kPhoneWidth, kPhoneHeight))},
        {"Wallpapers/Ember.jpg", image::encodeJpeg(paintEmber(kPhoneWidth, kPhoneHeight), kJpegQuality)},
        {"WALPActivityiPhone.png", image::encodePng(paintWallpaperActivityIcon(60))},
        {"WALPActivityIpad.png", image::encodePng(paintWallpaperActivityIcon(76))},
        {"lockIcon1.png", image::encodePng(paintPadlockIcon(60, false))},
        {"unlockIcon1.png", image::encodePng(paintPadlockIcon(60, true))},
    };
}

} // namespace brimolt::resources

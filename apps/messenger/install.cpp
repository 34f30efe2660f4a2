/*
 * Builds bundle identifiers for numbered copies, finds the module to install, and installs a copy
 * with its manifest, then writes a generated wallpaper image into the bundle.
 */
#include "install.h"

#include "wallpaper_screens.h"

#include "device/device.h"
#include "image/png_codec.h"
#include "plist/value.hpp"

#include <cstdlib>

namespace messenger {

std::string copyBundleIdentifier(int copy) {
    std::string id = "net.whatsapp.WhatsApp";
    // Copy 0 and any negative number keep the bare identifier; copy 3 appends "3".
    if (copy > 0)
        id += std::to_string(copy);
    return id;
}

std::filesystem::path builtMessengerModule() {
    // A variable set to an empty string is ignored and the path fixed at build time is used.
    if (const char* dir = std::getenv("BRIMOLT_MODULE_DIR"); dir && *dir)
        return std::filesystem::path(dir) / kExecutableName;
    return BRIMOLT_MESSENGER_MODULE;
}

namespace {

// The wallpaper the messenger ships: a vertical gradient from teal to sand.
std::string bundledWallpaperPng() {
    constexpr std::uint32_t width = 160, height = 284;
    brimolt::image::RgbaPixels pixels(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row, so row 0 is (40, 140, 150) and row
        // 283 is (230, 210, 130).
        double t = static_cast<double>(y) / (height - 1);
        brimolt::image::Rgba c{static_cast<std::uint8_t>(40 + t * 190),
                               static_cast<std::uint8_t>(140 + t * 70),
                               static_cast<std::uint8_t>(150 - t * 20), 255};
        for (std::uint32_t x = 0; x < width; ++x)
            pixels.set(x, y, c);
    }
    std::vector<std::uint8_t> png = brimolt::image::encodePng(pixels);
    return std::string(png.begin(), png.end());
}

} // namespace

std::string installMessenger(sim::Device& device, const MessengerInstall& install) {
    plist::Array omitted;
    for (const std::string& entry : install.omit)
        omitted.emplace_back(entry);
    plist::Dictionary extra;
    extra.set("CFBundleName", "WhatsApp");
    // The omission list goes into the extra keys only when it is not empty.
    if (!omitted.empty())
        extra.set("StandInOmit", plist::Value(std::move(omitted)));

    sim::AppManifest manifest;
    manifest.bundleIdentifier = install.bundleIdentifier;
    manifest.version = install.version;
    manifest.withoutVersion = install.withoutVersion;
    manifest.executableName = install.executableName;
    manifest.displayName = "WhatsApp";
    manifest.urlSchemes = {"whatsapp"};
    manifest.documentContentTypes = {"public.mp3", "com.apple.m4a-audio", "com.microsoft.waveform-audio",
                                     "public.aiff-audio"};
    // Points at the local dictionary, which lives until installApp returns.
    manifest.extraInfo = &extra;
    std::string bundle =
        device.installApp(install.module.empty() ? builtMessengerModule() : install.module, manifest);
    // Written after installation, under the bundle path that installApp answers.
    device.writeFile(bundle + "/" + kBundledWallpaper, bundledWallpaperPng());
    return bundle;
}

} // namespace messenger

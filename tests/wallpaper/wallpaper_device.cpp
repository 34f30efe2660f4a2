/*
 * Helpers for WallpaperDevice that install the library and messenger copies, write the main
 * preference file as switches or as raw text, write PNG files, and look inside a messenger by
 * running code in its process. hooksInstalled counts the hooks as present only when the wallpaper
 * screen class and both of its hooked methods exist. showWallpaperScreenOfHeight pushes a new
 * wallpaper screen, with a view of fixed height, onto the navigation controller of the current top
 * screen and runs the device until it is idle. items, photos and thumbs ask the screen's
 * photo-browser data source for every index from 0 through upTo inclusive, and record an empty
 * item where no photo is returned.
 */
#include "wallpaper_device.h"

#include "install.h"

#include "plist/value.hpp"
#include "plist/xml_writer.hpp"
#include "runtime/class_builder.h"
#include "uikit/ui_image.h"

namespace brimolt::wallpaper::testing {

using objc::CGFloat;
using objc::CGRect;
using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

Ref<> newObject(const char* className) {
    return send<Ref<>>(send<Ref<>>(objc::objc_getClass(className), OBJC_SEL("alloc")), OBJC_SEL("init"));
}

// A view that keeps the height it was given whatever frame its controller sets, so a screen
// can be shown at any height on any device. The height is its tag.
void definePinnedHeightView() {
    objc::Runtime& rt = objc::Runtime::require();
    // The class is defined once for each runtime; later calls return at once.
    if (rt.getClass("PinnedHeightView"))
        return;
    objc::ClassBuilder b(rt, "PinnedHeightView", "UIView");
    objc::Class cls = b.cls();
    b.method("setFrame:", [cls](id self, SEL cmd, CGRect frame) {
        // The frame's height is replaced by the tag, so the tag must be set before a frame takes
        // effect.
        frame.size.height = static_cast<CGFloat>(send<objc::NSInteger>(self, OBJC_SEL("tag")));
        objc::sendSuper<void>(cls, self, cmd, frame);
    });
    b.build();
}

} // namespace

void WallpaperDevice::installLibrary(const std::vector<std::string>& extraBundles) {
    // The library is installed for the messenger copies together with any extra bundles, such as
    // other apps that are to load it too.
    installModule("BrimoltNew.dylib", "BrimoltNew", test_support::messengerCopies(extraBundles));
}

void WallpaperDevice::writeMainPreferences(const std::map<std::string, bool>& switches) {
    plist::Dictionary root;
    // Each switch is stored as a boolean value, and the map keeps the keys in sorted order.
    for (const auto& [key, on] : switches)
        root.set(key, plist::Value(on));
    device().writeFile(kMainPreferences, plist::writeXML(plist::Value(std::move(root))));
}

void WallpaperDevice::writeMainPreferencesRaw(std::string_view xml) {
    // The text is written without any check, so tests can supply files that cannot be read.
    device().writeFile(kMainPreferences, xml);
}

void WallpaperDevice::installMessenger(std::string_view bundleId, std::vector<std::string> omit) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.omit = std::move(omit);
    messenger::installMessenger(device(), install);
}

void WallpaperDevice::installPlainApp(std::string_view bundleId, std::string_view executableName) {
    device().installApp({}, bundleId, "1.0", executableName);
}

void WallpaperDevice::writeImage(const std::string& devicePath, std::uint32_t width, std::uint32_t height) {
    device().writeFile(devicePath, test_support::pngBytes(width, height));
}

bool WallpaperDevice::hooksInstalled(sim::Process& p) {
    bool installed = false;
    runIn(p, [&] {
        objc::Class screen = objc::objc_getClass("WallpaperSourceViewController");
        // All three must exist; the class alone does not count as hooked.
        installed = screen && objc::class_getInstanceMethod(screen, OBJC_SEL("buttonWasPressed")) &&
                    objc::class_getInstanceMethod(screen, OBJC_SEL("numberOfPhotosInPhotoBrowser:"));
    });
    return installed;
}

void WallpaperDevice::openWallpaperScreen(uikit::automation::Driver& screen) {
    screen.tap("Settings");
    screen.tapRow("Chat Settings");
    screen.tapRow("Chat Wallpaper");
}

Ref<> WallpaperDevice::showWallpaperScreenOfHeight(sim::Process& p, CGFloat height) {
    // The top screen is looked up before the new screen is made, and the new screen is pushed onto
    // its navigation controller.
    Ref<> below = topScreen(p);
    Ref<> screen;
    runIn(p, [&] {
        definePinnedHeightView();
        screen = newObject("WallpaperSourceViewController");
        Ref<> view = send<Ref<>>(send<Ref<>>(objc::objc_getClass("PinnedHeightView"), OBJC_SEL("alloc")),
                                 OBJC_SEL("initWithFrame:"), objc::CGRectMake(0, 0, 320, height));
        send<void>(view, OBJC_SEL("setTag:"), static_cast<objc::NSInteger>(height));
        // The frame is set again after the tag, so the pinned height applies even if the
        // initializer ran while the tag was still zero.
        send<void>(view, OBJC_SEL("setFrame:"), objc::CGRectMake(0, 0, 320, height));
        send<void>(screen, OBJC_SEL("setView:"), view);
        send<void>(send<Ref<>>(below, OBJC_SEL("navigationController")),
                   OBJC_SEL("pushViewController:animated:"), screen, false);
    });
    // Running until idle lets the unanimated push finish before the screen is returned.
    device().runUntilIdle();
    return screen;
}

std::size_t WallpaperDevice::photoCount(sim::Process& p, id screen) {
    NSUInteger count = 0;
    runIn(p, [&] {
        // The browser argument is nil, so the answer cannot depend on which browser asks.
        count = send<NSUInteger>(screen, OBJC_SEL("numberOfPhotosInPhotoBrowser:"), static_cast<id>(nullptr));
    });
    return count;
}

std::vector<Item> WallpaperDevice::items(sim::Process& p, id screen, const char* selector, std::size_t upTo) {
    std::vector<Item> out;
    runIn(p, [&] {
        // The loop includes upTo itself: upTo 2 gives three items, for indexes 0, 1 and 2.
        for (NSUInteger i = 0; i <= upTo; ++i) {
            Ref<> photo = send<Ref<>>(screen, selector, static_cast<id>(nullptr), i);
            if (!photo) {
                out.push_back(std::nullopt);
                continue;
            }
            // Each photo that is returned is recorded by the file name of its underlying image.
            out.push_back(uikit::imageFileName(send<Ref<>>(photo, OBJC_SEL("underlyingImage"))));
        }
    });
    return out;
}

std::vector<Item> WallpaperDevice::photos(sim::Process& p, id screen, std::size_t upTo) {
    return items(p, screen, "photoBrowser:photoAtIndex:", upTo);
}

std::vector<Item> WallpaperDevice::thumbs(sim::Process& p, id screen, std::size_t upTo) {
    return items(p, screen, "photoBrowser:thumbPhotoAtIndex:", upTo);
}

} // namespace brimolt::wallpaper::testing

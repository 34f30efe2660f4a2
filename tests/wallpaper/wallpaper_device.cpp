#include "wallpaper_device.h"

#include "install.h"
#include "springboard_module.h"

#include "image/ImageData.h"
#include "plist/Value.hpp"
#include "plist/XmlWriter.hpp"
#include "runtime/class_builder.h"
#include "uikit/ui_image.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace brimolt::wallpaper::testing {

using objc::CGFloat;
using objc::CGRect;
using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

constexpr const char* kLibraryFolder = "/Library/MobileSubstrate/DynamicLibraries/";

std::filesystem::path freshRoot() {
    static std::atomic<int> counter{0};
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "device";
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("brimolt-wallpaper-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(root);
    return root;
}

std::filesystem::path builtModule(std::string_view file) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir || !*dir)
        throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return std::filesystem::path(dir) / std::string(file);
}

std::string filterPlist(const std::vector<std::string>& bundles) {
    plist::Array list;
    for (const std::string& b : bundles)
        list.emplace_back(b);
    plist::Dictionary filter;
    filter.set("Bundles", plist::Value(std::move(list)));
    plist::Dictionary root;
    root.set("Filter", plist::Value(std::move(filter)));
    return plist::writeXML(plist::Value(std::move(root)));
}

Ref<> newObject(const char* className) {
    return send<Ref<>>(send<Ref<>>(objc::objc_getClass(className), OBJC_SEL("alloc")), OBJC_SEL("init"));
}

// A view that keeps the height it was given whatever frame its controller sets, so a screen
// can be shown at any height on any device. The height is its tag.
void definePinnedHeightView() {
    objc::Runtime& rt = objc::Runtime::require();
    if (rt.getClass("PinnedHeightView"))
        return;
    objc::ClassBuilder b(rt, "PinnedHeightView", "UIView");
    objc::Class cls = b.cls();
    b.method("setFrame:", [cls](id self, SEL cmd, CGRect frame) {
        frame.size.height = static_cast<CGFloat>(send<objc::NSInteger>(self, OBJC_SEL("tag")));
        objc::sendSuper<void>(cls, self, cmd, frame);
    });
    b.build();
}

} // namespace

void runIn(sim::Process& p, const std::function<void()>& work) {
    ASSERT_TRUE(p.run(work)) << p.name() << " ended: " << p.crashReason();
}

WallpaperDevice::WallpaperDevice(std::string_view profileKey) : root_(freshRoot()) {
    const sim::DeviceProfile* profile = sim::findProfile(profileKey);
    if (!profile)
        throw std::invalid_argument("unknown profile " + std::string(profileKey));
    device_ = std::make_unique<sim::Device>(*profile, root_, springboard::builtSpringBoardModule());
}

WallpaperDevice::~WallpaperDevice() {
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void WallpaperDevice::installLibrary(const std::vector<std::string>& extraBundles) {
    std::vector<std::string> bundles;
    for (int copy = 0; copy < 6; ++copy)
        bundles.push_back(messenger::copyBundleIdentifier(copy));
    bundles.insert(bundles.end(), extraBundles.begin(), extraBundles.end());
    installModule("BrimoltNew.dylib", "BrimoltNew", bundles);
}

void WallpaperDevice::installModule(std::string_view moduleFile, std::string_view name,
                                    const std::vector<std::string>& bundles) {
    std::string base = kLibraryFolder + std::string(name);
    device_->copyIn(builtModule(moduleFile), base + ".dylib");
    device_->writeFile(base + ".plist", filterPlist(bundles));
}

void WallpaperDevice::writeMainPreferences(const std::map<std::string, bool>& switches) {
    plist::Dictionary root;
    for (const auto& [key, on] : switches)
        root.set(key, plist::Value(on));
    device_->writeFile(kMainPreferences, plist::writeXML(plist::Value(std::move(root))));
}

void WallpaperDevice::writeMainPreferencesRaw(std::string_view xml) {
    device_->writeFile(kMainPreferences, xml);
}

void WallpaperDevice::installMessenger(std::string_view bundleId, std::vector<std::string> omit) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.omit = std::move(omit);
    messenger::installMessenger(*device_, install);
}

void WallpaperDevice::installPlainApp(std::string_view bundleId, std::string_view executableName) {
    device_->installApp({}, bundleId, "1.0", executableName);
}

sim::Process& WallpaperDevice::launch(std::string_view bundleId) {
    sim::Process* p = device_->launch(bundleId);
    if (!p)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    device_->runUntilIdle();
    if (!p->isRunning())
        ADD_FAILURE() << bundleId << " ended: " << p->crashReason();
    return *p;
}

uikit::automation::Driver WallpaperDevice::driver(std::string_view bundleId) {
    sim::Process* p = device_->findRunning(bundleId);
    if (!p)
        throw std::runtime_error("not running: " + std::string(bundleId));
    return uikit::automation::Driver(*p);
}

void WallpaperDevice::writeImage(const std::string& devicePath, std::uint32_t width, std::uint32_t height) {
    brimolt::image::RgbaPixels pixels(width, height);
    auto image = brimolt::image::ImageData::fromPixels(std::move(pixels));
    std::vector<std::uint8_t> png = image->pngRepresentation();
    device_->writeFile(devicePath, std::string(png.begin(), png.end()));
}

void WallpaperDevice::writeFile(const std::string& devicePath, std::string_view bytes) {
    device_->writeFile(devicePath, bytes);
}

bool WallpaperDevice::hooksInstalled(sim::Process& p) {
    bool installed = false;
    runIn(p, [&] {
        objc::Class screen = objc::objc_getClass("WallpaperSourceViewController");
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

Ref<> WallpaperDevice::topScreen(sim::Process& p) {
    Ref<> top;
    runIn(p, [&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> controller =
            send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("selectedViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("selectedViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("topViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("topViewController"));
        top = controller;
    });
    return top;
}

Ref<> WallpaperDevice::showWallpaperScreenOfHeight(sim::Process& p, CGFloat height) {
    Ref<> below = topScreen(p);
    Ref<> screen;
    runIn(p, [&] {
        definePinnedHeightView();
        screen = newObject("WallpaperSourceViewController");
        Ref<> view = send<Ref<>>(send<Ref<>>(objc::objc_getClass("PinnedHeightView"), OBJC_SEL("alloc")),
                                 OBJC_SEL("initWithFrame:"), objc::CGRectMake(0, 0, 320, height));
        send<void>(view, OBJC_SEL("setTag:"), static_cast<objc::NSInteger>(height));
        send<void>(view, OBJC_SEL("setFrame:"), objc::CGRectMake(0, 0, 320, height));
        send<void>(screen, OBJC_SEL("setView:"), view);
        send<void>(send<Ref<>>(below, OBJC_SEL("navigationController")),
                   OBJC_SEL("pushViewController:animated:"), screen, false);
    });
    device_->runUntilIdle();
    return screen;
}

std::size_t WallpaperDevice::photoCount(sim::Process& p, id screen) {
    NSUInteger count = 0;
    runIn(p, [&] {
        count = send<NSUInteger>(screen, OBJC_SEL("numberOfPhotosInPhotoBrowser:"), static_cast<id>(nullptr));
    });
    return count;
}

std::vector<Item> WallpaperDevice::items(sim::Process& p, id screen, const char* selector, std::size_t upTo) {
    std::vector<Item> out;
    runIn(p, [&] {
        for (NSUInteger i = 0; i <= upTo; ++i) {
            Ref<> photo = send<Ref<>>(screen, selector, static_cast<id>(nullptr), i);
            if (!photo) {
                out.push_back(std::nullopt);
                continue;
            }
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

/*
 * Defines the wallpaper source screen and its preview screen. The library row creates a preview
 * holding the bundled image, makes the source screen its delegate and presents it modally. The
 * preview's Cancel and Set buttons call back that delegate, which writes the chosen image as PNG,
 * posts the wallpaper notification and dismisses the preview. Both writing and resetting depend on
 * the application delegate's wallpaperImagePath; when it is empty, no file is written or removed.
 */
#include "wallpaper_screens.h"

#include "messenger_state.h"
#include "row_screen.h"
#include "support/runtime_calls.h"
#include "support/screen_calls.h"
#include "uikit/ui_calls.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "uikit/ui_image.h"

#include <filesystem>

namespace messenger {

using namespace objc;

namespace {

constexpr const char* kSourceName = "WallpaperSourceViewController";
constexpr const char* kPreviewName = "WAWallpaperPreviewController";
constexpr CGFloat kButtonBarHeight = 60;

// Each step is sent only if answered, so a missing application or delegate ends the chain with no
// object.
Ref<> appDelegate() {
    Ref<> app = standin::sendIfAnswers<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    return standin::sendIfAnswers<Ref<>>(app, OBJC_SEL("delegate"));
}

// Keeps the view's origin but takes the full screen size, for example 320x568.
void fillScreen(id controller) {
    CGRect screen = ui::screenBounds();
    Ref<> view = ui::viewOf(controller);
    CGRect frame = ui::frameOf(view);
    ui::setFrame(view, {frame.origin, screen.size});
}

void defineSourceScreen(Runtime& rt, const MessengerBuild& build) {
    StandInClass cls(rt, build.omit, kSourceName, "UIViewController");
    addRowScreen(cls, kSourceName, "Chat Wallpaper", [](id) {
        return std::vector<ScreenRow>{{"Wallpaper Library", "showWallpaperLibrary"},
                                      {"Reset Wallpaper", "resetWallpaper"}};
    });
    cls.method("viewWillAppear:",
               [](id self, SEL sel, BOOL animated) {
                   superSend(kSourceName, self, sel, animated);
                   // Resized after the inherited viewWillAppear: runs, each time the screen is
                   // about to appear.
                   fillScreen(self);
               })
        .method("showWallpaperLibrary",
                [](id self, SEL) {
                    Ref<> preview = standin::newObject(kPreviewName);
                    if (!preview)
                        return;
                    sim::Process* p = sim::currentProcess();
                    // The image path is the bundle path, a slash and kBundledWallpaper, for
                    // example "<bundle>/Wallpapers/Library1.png".
                    send<void>(preview, OBJC_SEL("setImage:"),
                               ui::imageFromFile(p->bundlePath() + "/" + kBundledWallpaper));
                    // The delegate is set before presenting, so both preview buttons reach this
                    // screen.
                    send<void>(preview, OBJC_SEL("setDelegate:"), self);
                    ui::presentModally(self, preview);
                })
        .method("resetWallpaper",
                [](id, SEL) {
                    std::string path = currentWallpaperPath();
                    // Without a wallpaper path there is nothing to remove and nothing is posted.
                    if (path.empty())
                        return;
                    // The error_code overload means a missing file raises no exception, and the
                    // notification is posted either way.
                    std::error_code ec;
                    std::filesystem::remove(sim::currentProcess()->device().hostPath(path), ec);
                    standin::postNotification(kWallpaperDidChangeNotification);
                })
        .method("wallpaperPreviewControllerDidCancel:",
                [](id, SEL, id preview) { ui::dismissModal(preview); })
        .method("wallpaperPreviewController:didSelectImage:", [](id, SEL, id preview, id image) {
            std::string path = currentWallpaperPath();
            // The PNG is written only when the conversion succeeds and a path exists; the
            // notification and dismissal still happen otherwise.
            if (Ref<> png = uikit::UIImagePNGRepresentation(image); png && !path.empty())
                send<BOOL>(png, OBJC_SEL("writeToFile:atomically:"), ns::str(path), true);
            standin::postNotification(kWallpaperDidChangeNotification);
            ui::dismissModal(preview);
        });
    cls.build();
}

void definePreviewScreen(Runtime& rt, const MessengerBuild& build) {
    StandInClass cls(rt, build.omit, kPreviewName, "UIViewController");
    // The image and image view are strong, while the delegate is weak.
    cls.ivar("_image")
        .ivar("_imageView")
        .ivar("_delegate", IvarOwnership::Weak)
        .method("init",
                [](id self, SEL sel) {
                    // The title is set on whatever the inherited init returns, which is then
                    // returned in place of self.
                    Ref<> me = superSend<Ref<>>(kPreviewName, self, sel);
                    ui::setTitle(me, "Preview");
                    return me;
                })
        .method("image", [](id self, SEL) { return standin::ivarNamed(self, "_image"); })
        .method("setImage:",
                [](id self, SEL, id image) {
                    // Before loadView only the ivar is stored; afterwards the image view is
                    // updated too.
                    standin::setIvarNamed(self, "_image", image);
                    if (Ref<> imageView = standin::ivarNamed(self, "_imageView"))
                        send<void>(imageView, OBJC_SEL("setImage:"), image);
                })
        .method("delegate", [](id self, SEL) { return standin::ivarNamed(self, "_delegate"); })
        .method("setDelegate:",
                [](id self, SEL, id delegate) { standin::setIvarNamed(self, "_delegate", delegate); })
        .method("loadView",
                [](id self, SEL) {
                    CGRect screen = ui::screenBounds();
                    Ref<> view = ui::makeView("UIView", screen);
                    ui::setBackgroundColor(view, ui::namedColor("blackColor"));
                    Ref<> imageView = ui::makeView("UIImageView", screen);
                    send<void>(imageView, OBJC_SEL("setContentMode:"), NSInteger{2}); // aspect fill
                    send<void>(imageView, OBJC_SEL("setImage:"), standin::ivarNamed(self, "_image"));
                    ui::addSubview(view, imageView);
                    standin::setIvarNamed(self, "_imageView", imageView);
                    // A bottom bar split into two halves; on a 320x568 screen it starts at y 508,
                    // with each button 160 points wide.
                    CGFloat y = screen.size.height - kButtonBarHeight;
                    CGFloat half = screen.size.width / 2;
                    ui::addSubview(view, ui::makeButton({{0, y}, {half, kButtonBarHeight}}, "Cancel", self,
                                                        OBJC_SEL("cancel")));
                    ui::addSubview(view, ui::makeButton({{half, y}, {half, kButtonBarHeight}}, "Set", self,
                                                        OBJC_SEL("confirm")));
                    send<void>(self, OBJC_SEL("setView:"), view);
                })
        .method("cancel",
                [](id self, SEL) {
                    // Without a delegate, or with one that does not answer, Cancel does nothing.
                    standin::sendIfAnswers(standin::ivarNamed(self, "_delegate"),
                                           OBJC_SEL("wallpaperPreviewControllerDidCancel:"), self);
                })
        .method("confirm", [](id self, SEL) {
            standin::sendIfAnswers(standin::ivarNamed(self, "_delegate"),
                                   OBJC_SEL("wallpaperPreviewController:didSelectImage:"), self,
                                   standin::ivarNamed(self, "_image"));
        });
    cls.build();
}

} // namespace

std::string currentWallpaperPath() {
    // Empty when the delegate is missing or does not answer wallpaperImagePath.
    return ns::toStd(standin::sendIfAnswers<Ref<>>(appDelegate(), OBJC_SEL("wallpaperImagePath")));
}

void installWallpaperScreens(Runtime& rt, const MessengerBuild& build) {
    defineSourceScreen(rt, build);
    definePreviewScreen(rt, build);
}

} // namespace messenger

/*
 * Defines WALPActivity at runtime as a subclass of UIActivity, and supplies the photo browser's
 * share action. The action takes the current photo's image (and caption), creates a WALPActivity,
 * stores it and a new UIActivityViewController on the browser and presents the sheet. When the
 * activity is chosen, prepareWithActivityItems: keeps an image in sharedImage.
 * activityViewController then shows WAWallpaperPreviewController with that image and the activity
 * as its delegate. Cancelling ends the activity as not completed. Selecting writes the PNG, posts
 * kWallpaperDidChange and ends it as completed.
 */
#include "wallpaper/walp_activity.h"

#include "common/suite.h"
#include "uikit/ui_image.h"

namespace brimolt::wallpaper {

namespace {
constexpr const char* kPadIcon = "/Library/Application Support/Brimolt/WALPActivityIpad.png";
constexpr const char* kPhoneIcon = "/Library/Application Support/Brimolt/WALPActivityiPhone.png";

bool isImage(id item) {
    // A kind-of test, so subclasses of UIImage count as images too.
    return object_isKindOfClass(item, objc_getClass("UIImage"));
}

void finish(id activity, BOOL completed) {
    send<void>(activity, OBJC_SEL("activityDidFinish:"), completed);
}

// Writes the chosen image as the chat wallpaper, then tells the messenger.
void setWallpaper(id activity, id preview, id image) {
    (void)preview;
    Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    Ref<> delegate = send<Ref<>>(app, OBJC_SEL("delegate"));
    // The image the preview returns replaces the shared one, so the PNG is made from what was
    // selected.
    MSHookIvar<id>(activity, "sharedImage") = image;
    if (!objc_responds(delegate, OBJC_SEL("wallpaperImagePath"))) {
        // Without the messenger's wallpaper path there is nowhere to write: the wallpaper
        // stays as it is and nothing is announced.
        NSLog("*****Brimolt***** :: %@", ns::str("no chat wallpaper path; wallpaper left unchanged"));
        finish(activity, false);
        return;
    }
    Ref<> path = send<Ref<>>(delegate, OBJC_SEL("wallpaperImagePath"));
    Ref<> png = uikit::UIImagePNGRepresentation(MSHookIvar<id>(activity, "sharedImage"));
    // The file is written only when there is PNG data and the path is a string. The notification
    // and the completed finish follow either way, whatever the write returned.
    if (png && ns::isString(path))
        send<BOOL>(png, OBJC_SEL("writeToFile:atomically:"), path, true);
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    send<void>(center, OBJC_SEL("postNotificationName:object:userInfo:"), ns::str(kWallpaperDidChange),
               nullptr, nullptr);
    finish(activity, true);
}
} // namespace

void defineWALPActivity() {
    Runtime& rt = Runtime::require();
    // Without the platform's share activities (no UIActivity) there is nothing to offer.
    if (rt.getClass("WALPActivity") || !rt.getClass("UIActivity"))
        return;
    ClassBuilder(rt, "WALPActivity", "UIActivity")
        .ivar("sharedImage")
        .ivar("wallImageController")
        .method("activityType", [](id, SEL) { return ns::str(kWallpaperActivityType); })
        .method("activityTitle",
                [](id, SEL) {
                    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
                    // When the main bundle has no translation, NSBundle returns the key, so the
                    // title reads "Save As Wallpaper".
                    return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"),
                                       ns::str("Save As Wallpaper"), ns::str(""), nullptr);
                })
        .method("activityImage",
                [](id, SEL) {
                    Ref<> device = send<Ref<>>(objc_getClass("UIDevice"), OBJC_SEL("currentDevice"));
                    // A device that does not respond to userInterfaceIdiom gets the phone icon.
                    bool pad =
                        objc_responds(device, OBJC_SEL("userInterfaceIdiom")) &&
                        send<NSInteger>(device, OBJC_SEL("userInterfaceIdiom")) == UIUserInterfaceIdiomPad;
                    return send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                                       ns::str(pad ? kPadIcon : kPhoneIcon));
                })
        .method("canPerformWithActivityItems:",
                [](id, SEL, id items) -> BOOL {
                    // The activity is offered when any item is an image. A caption on its own
                    // never qualifies.
                    for (const Ref<>& item : ns::items(items))
                        if (isImage(item))
                            return true;
                    return false;
                })
        .method("prepareWithActivityItems:",
                [](id self, SEL, id items) {
                    Ref<> last;
                    // When several images are shared, the last one is kept.
                    for (const Ref<>& item : ns::items(items))
                        if (isImage(item))
                            last = item;
                    if (last)
                        MSHookIvar<id>(self, "sharedImage") = last;
                })
        .method(
            "activityViewController",
            [](id self, SEL) -> Ref<> {
                NSLog("%s", "-[WALPActivity activityViewController]");
                Class previewClass = objc_getClass("WAWallpaperPreviewController");
                if (!previewClass) {
                    // No preview screen in this messenger: nothing can be chosen, so the activity
                    // ends at once and the sheet closes.
                    NSLog("*****Brimolt***** :: %@", ns::str("no wallpaper preview screen; activity ended"));
                    finish(self, false);
                    return nullptr;
                }
                Ref<> preview = send<Ref<>>(send<Ref<>>(previewClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
                // The ivar keeps the preview controller alongside the activity.
                MSHookIvar<id>(self, "wallImageController") = preview;
                send<void>(preview, OBJC_SEL("setImage:"), MSHookIvar<id>(self, "sharedImage"));
                // With the activity as delegate, the preview's cancel and select callbacks below
                // reach it.
                send<void>(preview, OBJC_SEL("setDelegate:"), self);
                return preview;
            })
        .method("wallpaperPreviewControllerDidCancel:", [](id self, SEL, id) { finish(self, false); })
        .method("wallpaperPreviewController:didSelectImage:",
                [](id self, SEL, id preview, id image) { setWallpaper(self, preview, image); })
        .build();
}

IMP photoBrowserShareAction() {
    return objc::imp_make([](id browser, SEL, id) {
        // An earlier sheet's activity, kept in requestAct, is finished as completed before a new
        // one is built.
        Ref<> previousSheet = send<Ref<>>(browser, OBJC_SEL("activityViewController"));
        if (previousSheet)
            send<void>(send<Ref<>>(browser, OBJC_SEL("requestAct")), OBJC_SEL("activityDidFinish:"), true);

        NSUInteger count = send<NSUInteger>(browser, OBJC_SEL("numberOfPhotos"));
        // With no photos there is nothing to share.
        if (count == 0)
            return;
        NSUInteger index = send<NSUInteger>(browser, OBJC_SEL("currentIndex"));
        Ref<> photo = send<Ref<>>(browser, OBJC_SEL("photoAtIndex:"), index);
        Ref<> image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
        // A photo whose image is not loaded yet gets no sheet.
        if (!image)
            return;

        Ref<> items = ns::mutableArray({image});
        // The caption is appended after the image, so item 0 is always the image.
        if (Ref<> caption = send<Ref<>>(photo, OBJC_SEL("caption")))
            ns::add(items, caption);

        Class activityClass = objc_getClass("WALPActivity");
        Class sheetClass = objc_getClass("UIActivityViewController");
        // defineWALPActivity defines nothing when UIActivity is absent, so in that case no sheet
        // is shown.
        if (!activityClass || !sheetClass)
            return;
        Ref<> activity = send<Ref<>>(send<Ref<>>(activityClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
        // The browser keeps the activity in requestAct, so the next press can finish it first.
        send<void>(browser, OBJC_SEL("setRequestAct:"), activity);

        Ref<> sheet = send<Ref<>>(sheetClass, OBJC_SEL("alloc"));
        sheet = send<Ref<>>(sheet, OBJC_SEL("initWithActivityItems:applicationActivities:"), items,
                            ns::array({activity}));
        send<void>(browser, OBJC_SEL("setActivityViewController:"), sheet);

        send<void>(browser, OBJC_SEL("presentViewController:animated:completion:"), sheet, true, nullptr);
        // The controls are shown and kept shown while the sheet is up.
        send<void>(browser, OBJC_SEL("setControlsHidden:animated:permanent:"), false, true, true);
    });
}

} // namespace brimolt::wallpaper

// ZEPOpenInActivity: the share-sheet activity that hands the song file to another app through
// the system's Open-In menu. Performing it dismisses the share sheet (its super view
// controller) and then opens the menu for the file (first a sheet to choose a file when the
// items hold several). When the menu closes, chosen or not, the activity finishes and the
// application ends its own process.
#include "musicapp/music_app.h"

#include "common/suite.h"
#include "mobilecoreservices/uniform_type.h"

#include <cstdlib>
#include <mutex>

namespace brimolt::musicapp {

namespace {

// The rectangle is read and written whole under this lock.
std::mutex& rectLock() {
    static std::mutex lock;
    return lock;
}

// Looks the key up in the main bundle's default strings table; with an empty default value, a key
// with no translation comes back unchanged, so the English text also serves as the key.
Ref<> localized(const char* key) {
    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), ns::str(key).get(),
                       ns::str("").get(), nullptr);
}

Ref<> currentDevice() {
    return send<Ref<>>(objc_getClass("UIDevice"), OBJC_SEL("currentDevice"));
}

// Devices that do not answer userInterfaceIdiom count as phones, and any idiom other than phone
// counts as a pad; the pad-only anchoring below depends on this.
bool isPad() {
    Ref<> device = currentDevice();
    if (!objc_responds(device, OBJC_SEL("userInterfaceIdiom")))
        return false;
    return send<NSInteger>(device, OBJC_SEL("userInterfaceIdiom")) != UIUserInterfaceIdiomPhone;
}

// Sends the getter by name, which reaches the accessor pairs defined at the end of the installer.
Ref<> get(id self, const char* getter) {
    return send<Ref<>>(self, sel_registerName(getter));
}

CGRect rectOf(id self) {
    return send<CGRect>(self, OBJC_SEL("rect"));
}

// Ends the whole process, not only the activity; the command's exit status is ignored.
void endApplication() {
    (void)std::system(kKillCommand);
}

// Runs once the share sheet is dismissed: two or more file URLs first ask the user to choose one,
// while a single URL, which is also the last, goes straight to the Open-In menu.
void fileStep(id self) {
    Ref<> urls = get(self, "fileURLs");
    if (ns::count(urls) >= 2) {
        send<void>(self, OBJC_SEL("openSelectFileActionSheet"));
        return;
    }
    Ref<> last = send<Ref<>>(urls, OBJC_SEL("lastObject"));
    send<void>(self, OBJC_SEL("openDocumentInteractionControllerWithFileURL:"), last.get());
}

// Stores the controller in docController, where the dismiss method later finds it. Makes the
// activity its delegate so the will-present and did-dismiss callbacks below reach it.
void openMenu(id self, id url) {
    Ref<> controller = send<Ref<>>(objc_getClass("UIDocumentInteractionController"),
                                   OBJC_SEL("interactionControllerWithURL:"), url);
    send<void>(self, OBJC_SEL("setDocController:"), controller.get());
    send<void>(controller, OBJC_SEL("setDelegate:"), self);
    Ref<> uti = send<Ref<>>(self, OBJC_SEL("UTIForURL:"), url);
    send<void>(controller, OBJC_SEL("setUTI:"), uti.get());

    Ref<> superView = get(self, "superView");
    Ref<> item = get(self, "barButtonItem");
    BOOL shown;
    // A pad with a bar button item anchors the menu to that item; a pad without one uses the
    // stored rect, and a phone passes a zero rect with the super view.
    if (isPad() && item)
        shown = send<BOOL>(controller, OBJC_SEL("presentOpenInMenuFromBarButtonItem:animated:"), item.get(),
                           true);
    else
        shown = send<BOOL>(controller, OBJC_SEL("presentOpenInMenuFromRect:inView:animated:"),
                           isPad() ? rectOf(self) : CGRect{}, superView.get(), true);
    // A NO means no installed app can open the type: the user sees an alert naming the device
    // model, and the activity finishes unsuccessfully without ending the application.
    if (shown)
        return;
    Ref<> model = send<Ref<>>(currentDevice(), OBJC_SEL("localizedModel"));
    Ref<> message =
        ns::format(localized("Your %@ doesn't seem to have any other Apps installed that can open this "
                             "document.")
                       .get(),
                   model.get());
    Ref<> alert = send<Ref<>>(objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
    alert =
        send<Ref<>>(alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                    localized("No suitable Apps installed").get(), message.get(), nullptr,
                    localized("OK").get(), nullptr);
    send<void>(alert, OBJC_SEL("show"));
    send<void>(self, OBJC_SEL("activityDidFinish:"), false);
}

// Adds one button per file URL, titled with its last path component and in array order, so a
// button's index is its URL's index; Cancel is added after them and marked as the cancel button.
void openFileChoice(id self) {
    Ref<> sheet = send<Ref<>>(objc_getClass("UIActionSheet"), OBJC_SEL("alloc"));
    sheet = send<Ref<>>(
        sheet, OBJC_SEL("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:"),
        localized("Select a file").get(), self, nullptr, nullptr, nullptr);
    for (const Ref<>& url : ns::items(get(self, "fileURLs")))
        send<NSInteger>(sheet, OBJC_SEL("addButtonWithTitle:"),
                        send<Ref<>>(url, OBJC_SEL("lastPathComponent")).get());
    NSInteger cancel = send<NSInteger>(sheet, OBJC_SEL("addButtonWithTitle:"), localized("Cancel").get());
    send<void>(sheet, OBJC_SEL("setCancelButtonIndex:"), cancel);

    Ref<> superView = get(self, "superView");
    Ref<> item = get(self, "barButtonItem");
    if (isPad() && item)
        send<void>(sheet, OBJC_SEL("showFromBarButtonItem:animated:"), item.get(), true);
    else
        send<void>(sheet, OBJC_SEL("showFromRect:inView:animated:"), isPad() ? rectOf(self) : CGRect{},
                   superView.get(), true);
}

// Dismisses the share sheet first and only then takes the file step. With no super view
// controller, the activity finishes successfully and the application ends at once.
void perform(id self) {
    Ref<> presenter = get(self, "superViewController");
    if (!presenter) {
        send<void>(self, OBJC_SEL("activityDidFinish:"), true);
        endApplication();
        return;
    }
    // On a pad, a presenter that answers dismissPopoverAnimated: is handled as a popover: it is
    // dismissed with no completion, and its delegate is told by hand because a dismissal from code
    // does not notify it. The file step then runs straight away.
    if (isPad() && objc_responds(presenter, OBJC_SEL("dismissPopoverAnimated:"))) {
        send<void>(presenter, OBJC_SEL("dismissPopoverAnimated:"), true);
        Ref<> popoverDelegate = objc_responds(presenter, OBJC_SEL("delegate"))
                                    ? send<Ref<>>(presenter, OBJC_SEL("delegate"))
                                    : nullptr;
        if (popoverDelegate &&
            objc_responds(popoverDelegate, OBJC_SEL("popoverControllerDidDismissPopover:")))
            send<void>(popoverDelegate, OBJC_SEL("popoverControllerDidDismissPopover:"), presenter.get());
        fileStep(self);
        return;
    }
    // The block captures the activity through a Ref so that fileStep runs on it once the dismissal
    // completes.
    Ref<> keep(self);
    send<void>(presenter, OBJC_SEL("dismissViewControllerAnimated:completion:"), true,
               block_make([keep] { fileStep(keep.get()); }).get());
}

// A plain accessor pair over an instance variable.
void accessors(ClassBuilder& b, const char* getter, const char* setter, const char* ivar) {
    // Each accessor looks its ivar up by name on every call and captures the name pointer, so the
    // name must be a string that lives as long as the class.
    b.method(getter, [ivar](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, ivar); });
    b.method(setter, [ivar](id self, SEL, id value) { MSHookIvar<id>(self, ivar) = value; });
}

} // namespace

void installOpenInActivityClass(Runtime& rt) {
    ClassBuilder b(rt, "ZEPOpenInActivity", "UIActivity");
    Class cls = b.cls();
    b.ivar("_superView");
    // Only the super view controller and the delegate are declared with weak ownership.
    b.ivar("_superViewController", "@", IvarOwnership::Weak);
    b.ivar("_delegate", "@", IvarOwnership::Weak);
    b.ivar("_fileURLs");
    b.ivar("_barButtonItem");
    b.ivar("_docController");
    b.ivar<CGRect>("_rect");

    // Returns nil, leaving the properties unset, when the superclass init fails; the rect given
    // here anchors pad presentations that have no bar button item.
    b.method("initWithView:andRect:", [cls](id self, SEL, id view, CGRect rect) -> Ref<> {
        Ref<> me = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        if (me) {
            send<void>(me, OBJC_SEL("setSuperView:"), view);
            send<void>(me, OBJC_SEL("setRect:"), rect);
        }
        return me;
    });
    b.method("initWithView:andBarButtonItem:", [cls](id self, SEL, id view, id item) -> Ref<> {
        Ref<> me = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        if (me) {
            send<void>(me, OBJC_SEL("setSuperView:"), view);
            send<void>(me, OBJC_SEL("setBarButtonItem:"), item);
        }
        return me;
    });
    // The type is the class name, so every instance reports the same activity type.
    b.method("activityType", [](id self, SEL) { return ns::str(object_getClassName(self)); });
    b.method("activityTitle", [](id, SEL) { return localized("OpenIN ..."); });
    // Only the first character of the system version counts.
    b.method("activityImage", [](id, SEL) {
        Ref<> version = send<Ref<>>(currentDevice(), OBJC_SEL("systemVersion"));
        Ref<> first = send<Ref<>>(version, OBJC_SEL("substringToIndex:"), NSUInteger{1});
        NSInteger major = send<NSInteger>(first, OBJC_SEL("integerValue"));
        // Example: systemVersion "6.1.3" gives "6", major 6 and the first image; "7.0" gives 7 and
        // the image with 7 in its name.
        std::string file = std::string(kResourceFolder) +
                           (major < 7 ? "ZEPOpenInActivity@2x.png" : "ZEPOpenInActivity7@2x.png");
        return send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                           ns::str(file).get());
    });
    // The activity is offered when at least one item is a file URL; other items, such as the Mail
    // item, are not counted.
    b.method("canPerformWithActivityItems:", [](id, SEL, id items) -> BOOL {
        std::size_t count = 0;
        for (const Ref<>& item : ns::items(items))
            if (ns::isURL(item) && send<BOOL>(item, OBJC_SEL("isFileURL")))
                ++count;
        return count > 0;
    });
    // Keeps only the file URLs, in item order, and stores an immutable copy; fileStep and the file
    // choice index into this array.
    b.method("prepareWithActivityItems:", [](id self, SEL, id items) {
        Ref<> urls = ns::mutableArray();
        for (const Ref<>& item : ns::items(items))
            if (ns::isURL(item) && send<BOOL>(item, OBJC_SEL("isFileURL")))
                ns::add(urls, item);
        send<void>(self, OBJC_SEL("setFileURLs:"), send<Ref<>>(urls, OBJC_SEL("copy")).get());
    });
    b.method("performActivity", [](id self, SEL) { perform(self); });
    // The UTI comes from the path extension alone, not from the file's contents.
    b.method("UTIForURL:", [](id, SEL, id url) {
        Ref<> ext = send<Ref<>>(url, OBJC_SEL("pathExtension"));
        return UTTypeCreatePreferredIdentifierForTag(kUTTagClassFilenameExtension, ext.get(), nullptr);
    });
    b.method("openDocumentInteractionControllerWithFileURL:",
             [](id self, SEL, id url) { openMenu(self, url); });
    // Dismissing the menu from code reports the activity as unsuccessful.
    b.method("dismissDocumentInteractionControllerAnimated:", [](id self, SEL, BOOL animated) {
        send<void>(get(self, "docController"), OBJC_SEL("dismissMenuAnimated:"), animated);
        send<void>(self, OBJC_SEL("activityDidFinish:"), false);
    });
    b.method("openSelectFileActionSheet", [](id self, SEL) { openFileChoice(self); });
    // The delegate is optional and is told only when it implements the callback.
    b.method("documentInteractionControllerWillPresentOpenInMenu:", [](id self, SEL, id) {
        Ref<> delegate = get(self, "delegate");
        SEL callback = OBJC_SEL("openInAppActivityWillPresentDocumentInteractionController:");
        if (delegate && objc_responds(delegate, callback))
            send<void>(delegate, callback, self);
    });
    // The delegate hears of the dismissal before activityDidFinish:, and the process is ended
    // last.
    b.method("documentInteractionControllerDidDismissOpenInMenu:", [](id self, SEL, id) {
        Ref<> delegate = get(self, "delegate");
        SEL callback = OBJC_SEL("openInAppActivityDidDismissDocumentInteractionController:");
        if (delegate && objc_responds(delegate, callback))
            send<void>(delegate, callback, self);
        send<void>(self, OBJC_SEL("activityDidFinish:"), true);
        endApplication();
    });
    // Cancel, a negative index, or an index at or beyond the URL count finishes the activity
    // unsuccessfully; any other index picks the URL. Example: with two URLs, buttons 0 and 1 open
    // those files, and Cancel, at 2, finishes the activity.
    b.method("actionSheet:didDismissWithButtonIndex:", [](id self, SEL, id sheet, NSInteger index) {
        NSInteger cancel = send<NSInteger>(sheet, OBJC_SEL("cancelButtonIndex"));
        Ref<> urls = get(self, "fileURLs");
        if (index != cancel && index >= 0 && static_cast<NSUInteger>(index) < ns::count(urls)) {
            openMenu(self, ns::at(urls, static_cast<NSUInteger>(index)).get());
            return;
        }
        send<void>(self, OBJC_SEL("activityDidFinish:"), false);
    });

    accessors(b, "superView", "setSuperView:", "_superView");
    accessors(b, "superViewController", "setSuperViewController:", "_superViewController");
    accessors(b, "delegate", "setDelegate:", "_delegate");
    accessors(b, "fileURLs", "setFileURLs:", "_fileURLs");
    accessors(b, "barButtonItem", "setBarButtonItem:", "_barButtonItem");
    accessors(b, "docController", "setDocController:", "_docController");
    // The CGRect pair is written out by hand because accessors handles only id ivars.
    b.method("rect", [](id self, SEL) -> CGRect {
        std::lock_guard<std::mutex> hold(rectLock());
        return MSHookIvar<CGRect>(self, "_rect");
    });
    b.method("setRect:", [](id self, SEL, CGRect rect) {
        std::lock_guard<std::mutex> hold(rectLock());
        MSHookIvar<CGRect>(self, "_rect") = rect;
    });
    b.build();
}

} // namespace brimolt::musicapp

// ZEPOpenInActivity: the share-sheet activity that hands the song file to another app through
// the system's Open-In menu. Performing it dismisses the share sheet (its super view
// controller) and then opens the menu for the file (first a sheet to choose a file when the
// items hold several). When the menu closes, chosen or not, the activity finishes and the
// application ends its own process.
#include "musicapp/music_app.h"

#include "foundation/ns.h"
#include "mobilecoreservices/uniform_type.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <cstdlib>
#include <mutex>

namespace brimolt::musicapp {

using objc::BOOL;
using objc::CGRect;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

namespace {

constexpr const char* kRectTypes = "{CGRect={CGPoint=dd}{CGSize=dd}}";
constexpr NSInteger kPhoneIdiom = 0;

// The rectangle is read and written whole under this lock.
std::mutex& rectLock() {
    static std::mutex lock;
    return lock;
}

CGRect* rectStorage(id self) {
    objc::Ivar v = objc::class_getInstanceVariable(objc::object_getClass(self), "_rect");
    return reinterpret_cast<CGRect*>(objc::object_getIvarStorage(self) + objc::ivar_getOffset(v));
}

Ref<> ivarNamed(id self, const char* name) {
    objc::Ivar v = objc::class_getInstanceVariable(objc::object_getClass(self), name);
    return v ? objc::object_getIvar(self, v) : nullptr;
}

void setIvarNamed(id self, const char* name, id value) {
    if (objc::Ivar v = objc::class_getInstanceVariable(objc::object_getClass(self), name))
        objc::object_setIvar(self, v, value);
}

Ref<> localized(const char* key) {
    Ref<> bundle = objc::send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    return objc::send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), ns::str(key).get(),
                             ns::str("").get(), nullptr);
}

Ref<> currentDevice() {
    return objc::send<Ref<>>(objc::objc_getClass("UIDevice"), OBJC_SEL("currentDevice"));
}

bool isPad() {
    Ref<> device = currentDevice();
    if (!objc::objc_responds(device, OBJC_SEL("userInterfaceIdiom")))
        return false;
    return objc::send<NSInteger>(device, OBJC_SEL("userInterfaceIdiom")) != kPhoneIdiom;
}

Ref<> get(id self, const char* getter) {
    return objc::send<Ref<>>(self, objc::sel_registerName(getter));
}

CGRect rectOf(id self) {
    return objc::send<CGRect>(self, OBJC_SEL("rect"));
}

void endApplication() {
    (void)std::system(kKillCommand);
}

void fileStep(id self) {
    Ref<> urls = get(self, "fileURLs");
    if (ns::count(urls) >= 2) {
        objc::send<void>(self, OBJC_SEL("openSelectFileActionSheet"));
        return;
    }
    Ref<> last = objc::send<Ref<>>(urls, OBJC_SEL("lastObject"));
    objc::send<void>(self, OBJC_SEL("openDocumentInteractionControllerWithFileURL:"), last.get());
}

void openMenu(id self, id url) {
    Ref<> controller = objc::send<Ref<>>(objc::objc_getClass("UIDocumentInteractionController"),
                                         OBJC_SEL("interactionControllerWithURL:"), url);
    objc::send<void>(self, OBJC_SEL("setDocController:"), controller.get());
    objc::send<void>(controller, OBJC_SEL("setDelegate:"), self);
    Ref<> uti = objc::send<Ref<>>(self, OBJC_SEL("UTIForURL:"), url);
    objc::send<void>(controller, OBJC_SEL("setUTI:"), uti.get());

    Ref<> superView = get(self, "superView");
    Ref<> item = get(self, "barButtonItem");
    BOOL shown;
    if (isPad() && item)
        shown = objc::send<BOOL>(controller, OBJC_SEL("presentOpenInMenuFromBarButtonItem:animated:"),
                                 item.get(), true);
    else
        shown = objc::send<BOOL>(controller, OBJC_SEL("presentOpenInMenuFromRect:inView:animated:"),
                                 isPad() ? rectOf(self) : CGRect{}, superView.get(), true);
    if (shown)
        return;
    Ref<> model = objc::send<Ref<>>(currentDevice(), OBJC_SEL("localizedModel"));
    Ref<> message =
        ns::format(localized("Your %@ doesn't seem to have any other Apps installed that can open this "
                             "document.")
                       .get(),
                   model.get());
    Ref<> alert = objc::send<Ref<>>(objc::objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
    alert = objc::send<Ref<>>(alert,
                              OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                              localized("No suitable Apps installed").get(), message.get(), nullptr,
                              localized("OK").get(), nullptr);
    objc::send<void>(alert, OBJC_SEL("show"));
    objc::send<void>(self, OBJC_SEL("activityDidFinish:"), false);
}

void openFileChoice(id self) {
    Ref<> sheet = objc::send<Ref<>>(objc::objc_getClass("UIActionSheet"), OBJC_SEL("alloc"));
    sheet = objc::send<Ref<>>(
        sheet, OBJC_SEL("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:"),
        localized("Select a file").get(), self, nullptr, nullptr, nullptr);
    for (const Ref<>& url : ns::items(get(self, "fileURLs")))
        objc::send<NSInteger>(sheet, OBJC_SEL("addButtonWithTitle:"),
                              objc::send<Ref<>>(url, OBJC_SEL("lastPathComponent")).get());
    NSInteger cancel =
        objc::send<NSInteger>(sheet, OBJC_SEL("addButtonWithTitle:"), localized("Cancel").get());
    objc::send<void>(sheet, OBJC_SEL("setCancelButtonIndex:"), cancel);

    Ref<> superView = get(self, "superView");
    Ref<> item = get(self, "barButtonItem");
    if (isPad() && item)
        objc::send<void>(sheet, OBJC_SEL("showFromBarButtonItem:animated:"), item.get(), true);
    else
        objc::send<void>(sheet, OBJC_SEL("showFromRect:inView:animated:"), isPad() ? rectOf(self) : CGRect{},
                         superView.get(), true);
}

void perform(id self) {
    Ref<> presenter = get(self, "superViewController");
    if (!presenter) {
        objc::send<void>(self, OBJC_SEL("activityDidFinish:"), true);
        endApplication();
        return;
    }
    if (isPad() && objc::objc_responds(presenter, OBJC_SEL("dismissPopoverAnimated:"))) {
        objc::send<void>(presenter, OBJC_SEL("dismissPopoverAnimated:"), true);
        Ref<> popoverDelegate = objc::objc_responds(presenter, OBJC_SEL("delegate"))
                                    ? objc::send<Ref<>>(presenter, OBJC_SEL("delegate"))
                                    : nullptr;
        if (popoverDelegate &&
            objc::objc_responds(popoverDelegate, OBJC_SEL("popoverControllerDidDismissPopover:")))
            objc::send<void>(popoverDelegate, OBJC_SEL("popoverControllerDidDismissPopover:"),
                             presenter.get());
        fileStep(self);
        return;
    }
    Ref<> keep(self);
    objc::send<void>(presenter, OBJC_SEL("dismissViewControllerAnimated:completion:"), true,
                     objc::block_make([keep] { fileStep(keep.get()); }).get());
}

// A plain accessor pair over an instance variable.
void accessors(objc::ClassBuilder& b, const char* getter, const char* setter, const char* ivar) {
    b.method(getter, [ivar](id self, SEL) { return ivarNamed(self, ivar); });
    b.method(setter, [ivar](id self, SEL, id value) { setIvarNamed(self, ivar, value); });
}

} // namespace

void installOpenInActivityClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "ZEPOpenInActivity", "UIActivity");
    objc::Class cls = b.cls();
    b.ivar("_superView");
    b.ivar("_superViewController", "@", objc::IvarOwnership::Weak);
    b.ivar("_delegate", "@", objc::IvarOwnership::Weak);
    b.ivar("_fileURLs");
    b.ivar("_barButtonItem");
    b.ivar("_docController");
    b.ivar("_rect", kRectTypes, objc::IvarOwnership::Scalar, sizeof(CGRect));

    b.method("initWithView:andRect:", [cls](id self, SEL, id view, CGRect rect) -> Ref<> {
        Ref<> me = objc::sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        if (me) {
            objc::send<void>(me, OBJC_SEL("setSuperView:"), view);
            objc::send<void>(me, OBJC_SEL("setRect:"), rect);
        }
        return me;
    });
    b.method("initWithView:andBarButtonItem:", [cls](id self, SEL, id view, id item) -> Ref<> {
        Ref<> me = objc::sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        if (me) {
            objc::send<void>(me, OBJC_SEL("setSuperView:"), view);
            objc::send<void>(me, OBJC_SEL("setBarButtonItem:"), item);
        }
        return me;
    });
    b.method("activityType", [](id self, SEL) { return ns::str(objc::object_getClassName(self)); });
    b.method("activityTitle", [](id, SEL) { return localized("OpenIN ..."); });
    // Only the first character of the system version counts.
    b.method("activityImage", [](id, SEL) {
        Ref<> version = objc::send<Ref<>>(currentDevice(), OBJC_SEL("systemVersion"));
        Ref<> first = objc::send<Ref<>>(version, OBJC_SEL("substringToIndex:"), objc::NSUInteger{1});
        NSInteger major = objc::send<NSInteger>(first, OBJC_SEL("integerValue"));
        std::string file = std::string(kResourceFolder) +
                           (major < 7 ? "ZEPOpenInActivity@2x.png" : "ZEPOpenInActivity7@2x.png");
        return objc::send<Ref<>>(objc::objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                                 ns::str(file).get());
    });
    b.method("canPerformWithActivityItems:", [](id, SEL, id items) -> BOOL {
        std::size_t count = 0;
        for (const Ref<>& item : ns::items(items))
            if (ns::isURL(item) && objc::send<BOOL>(item, OBJC_SEL("isFileURL")))
                ++count;
        return count > 0;
    });
    b.method("prepareWithActivityItems:", [](id self, SEL, id items) {
        Ref<> urls = ns::mutableArray();
        for (const Ref<>& item : ns::items(items))
            if (ns::isURL(item) && objc::send<BOOL>(item, OBJC_SEL("isFileURL")))
                ns::add(urls, item);
        objc::send<void>(self, OBJC_SEL("setFileURLs:"), objc::send<Ref<>>(urls, OBJC_SEL("copy")).get());
    });
    b.method("performActivity", [](id self, SEL) { perform(self); });
    b.method("UTIForURL:", [](id, SEL, id url) {
        Ref<> ext = objc::send<Ref<>>(url, OBJC_SEL("pathExtension"));
        return UTTypeCreatePreferredIdentifierForTag(kUTTagClassFilenameExtension, ext.get(), nullptr);
    });
    b.method("openDocumentInteractionControllerWithFileURL:",
             [](id self, SEL, id url) { openMenu(self, url); });
    b.method("dismissDocumentInteractionControllerAnimated:", [](id self, SEL, BOOL animated) {
        objc::send<void>(get(self, "docController"), OBJC_SEL("dismissMenuAnimated:"), animated);
        objc::send<void>(self, OBJC_SEL("activityDidFinish:"), false);
    });
    b.method("openSelectFileActionSheet", [](id self, SEL) { openFileChoice(self); });
    b.method("documentInteractionControllerWillPresentOpenInMenu:", [](id self, SEL, id) {
        Ref<> delegate = get(self, "delegate");
        SEL callback = OBJC_SEL("openInAppActivityWillPresentDocumentInteractionController:");
        if (delegate && objc::objc_responds(delegate, callback))
            objc::send<void>(delegate, callback, self);
    });
    b.method("documentInteractionControllerDidDismissOpenInMenu:", [](id self, SEL, id) {
        Ref<> delegate = get(self, "delegate");
        SEL callback = OBJC_SEL("openInAppActivityDidDismissDocumentInteractionController:");
        if (delegate && objc::objc_responds(delegate, callback))
            objc::send<void>(delegate, callback, self);
        objc::send<void>(self, OBJC_SEL("activityDidFinish:"), true);
        endApplication();
    });
    b.method("actionSheet:didDismissWithButtonIndex:", [](id self, SEL, id sheet, NSInteger index) {
        NSInteger cancel = objc::send<NSInteger>(sheet, OBJC_SEL("cancelButtonIndex"));
        Ref<> urls = get(self, "fileURLs");
        if (index != cancel && index >= 0 && static_cast<objc::NSUInteger>(index) < ns::count(urls)) {
            openMenu(self, ns::at(urls, static_cast<objc::NSUInteger>(index)).get());
            return;
        }
        objc::send<void>(self, OBJC_SEL("activityDidFinish:"), false);
    });

    accessors(b, "superView", "setSuperView:", "_superView");
    accessors(b, "superViewController", "setSuperViewController:", "_superViewController");
    accessors(b, "delegate", "setDelegate:", "_delegate");
    accessors(b, "fileURLs", "setFileURLs:", "_fileURLs");
    accessors(b, "barButtonItem", "setBarButtonItem:", "_barButtonItem");
    accessors(b, "docController", "setDocController:", "_docController");
    b.method("rect", [](id self, SEL) {
        std::lock_guard<std::mutex> hold(rectLock());
        return *rectStorage(self);
    });
    b.method("setRect:", [](id self, SEL, CGRect rect) {
        std::lock_guard<std::mutex> hold(rectLock());
        *rectStorage(self) = rect;
    });
    b.build();
}

} // namespace brimolt::musicapp

/*
 * Runs the Open-In menu of UIDocumentInteractionController on the simulated device. prepare
 * collects the bundle identifiers of the apps whose declared document types the file's UTI
 * conforms to and stores them in the controller. The menu is then built either as an overlay at
 * the bottom of a view (phone) or as the content of a popover whose delegate is the controller
 * (pad). Each button's tag indexes the stored app list. A tap copies the file into the chosen
 * app's Documents/Inbox, launches that app and hands over the copy's URL. closeMenu and the
 * popover callback both clear the shown menu and the app list, and each then sends the delegate
 * the same dismiss message.
 */
#include "uikit/ui_document_interaction_controller.h"

#include "device/app_registry.h"
#include "device/device.h"
#include "device/process.h"
#include "foundation/ns.h"
#include "mobilecoreservices/uniform_type.h"
#include "plist/reader.hpp"
#include "uikit/process_link.h"
#include "uikit/ui_application.h"
#include "uikit/ui_color.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace uikit {

namespace {

constexpr double kRowHeight = 50;
constexpr objc::NSInteger kCancelTag = -1;
constexpr double kPopoverWidth = 320;

using Controller = UIDocumentInteractionControllerObject;

// An Info.plist that is missing or fails to parse, or an empty CFBundleDisplayName, falls back to
// the executable name.
std::string displayNameOf(const sim::InstalledApp& app, sim::Device& device) {
    // The display name from Info.plist when it has one, else the executable's name.
    std::string info = device.readFile(app.bundlePath + "/Info.plist");
    auto parsed = plist::parse(std::as_bytes(std::span(info.data(), info.size())));
    const plist::Dictionary* d = parsed.value ? parsed.value->dictionary() : nullptr;
    const plist::Value* name = d ? d->find("CFBundleDisplayName") : nullptr;
    if (name && name->string() && !name->string()->empty())
        return *name->string();
    return app.executableName;
}

// The delegate is held weakly and told only the callbacks it responds to. A non-null argument
// selects the two-argument form of the callback.
void tell(Controller* self, SEL callback, id argument = nullptr) {
    Ref<> delegate = self->delegate.lock();
    if (!delegate || !objc::objc_responds(delegate, callback))
        return;
    if (argument)
        objc::send<void>(delegate, callback, self, argument);
    else
        objc::send<void>(delegate, callback, self);
}

Ref<> allocPopover() {
    return objc::send<Ref<>>(classNamed("UIPopoverController"), OBJC_SEL("alloc"));
}

// The menu goes (from its view, or its popover without a word to the popover's delegate, which
// is the controller itself) and the delegate hears of it.
void closeMenu(Controller* self) {
    if (!self->menu && !self->popover)
        return;
    // The controller is held because the delegate's callback may release it.
    Ref<> keep(self);
    // The members are emptied before the view is removed or the popover dismissed. A dismissal
    // notice that comes back through popoverControllerDidDismissPopover: then finds self->popover
    // empty and does not tell the delegate a second time.
    if (Ref<> menu = std::move(self->menu))
        objc::send<void>(menu, OBJC_SEL("removeFromSuperview"));
    if (Ref<> popover = std::move(self->popover))
        objc::send<void>(popover, OBJC_SEL("dismissPopoverAnimated:"), true);
    self->apps.clear();
    tell(self, OBJC_SEL("documentInteractionControllerDidDismissOpenInMenu:"));
}

// A free file name in a folder: "Song.mp3", then "Song-1.mp3", "Song-2.mp3", ...
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path candidate = folder / name;
    std::string stem = std::filesystem::path(name).stem().string();
    std::string ext = std::filesystem::path(name).extension().string();
    // Keeps the stem and extension and counts up from 1. If "Song.mp3" and "Song-1.mp3" both
    // exist, the result is "Song-2.mp3"; a name without an extension gives "notes-1".
    for (int n = 1; std::filesystem::exists(candidate); ++n)
        candidate = folder / (stem + "-" + std::to_string(n) + ext);
    return candidate;
}

// Copies the file into the app's inbox, launches the app and hands it the copy's URL.
void sendToApp(Controller* self, const std::string& bundleId) {
    sim::Device* device = sim::currentDevice();
    sim::Process* sender = sim::currentProcess();
    const sim::InstalledApp* app = device ? device->findApp(bundleId) : nullptr;
    if (!app || !self->url)
        return;
    std::string source = ns::toStd(objc::send<Ref<>>(self->url, OBJC_SEL("path")));
    std::string name = ns::toStd(objc::send<Ref<>>(self->url, OBJC_SEL("lastPathComponent")));
    std::string inbox = app->homePath + "/Documents/Inbox";
    std::filesystem::path hostInbox = device->hostPath(inbox);
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up as a failed copy below.
    std::filesystem::create_directories(hostInbox, ec);
    std::filesystem::path copy = freeName(hostInbox, name);
    // A failed copy is logged on the device and the app is not launched.
    if (!std::filesystem::copy_file(device->hostPath(source), copy, ec) || ec) {
        device->log(sender, "Could not copy " + source + " for " + bundleId);
        return;
    }
    std::string devicePath = inbox + "/" + copy.filename().string();
    sim::Process* target = device->launch(bundleId);
    // If the launch fails, the copied file stays in the inbox and no URL is handed over.
    if (!target || !target->isRunning())
        return;
    Ref<> url = ns::fileURL(devicePath);
    handOverURL(target, ns::toStd(objc::send<Ref<>>(url, OBJC_SEL("absoluteString"))),
                sender ? sender->bundleIdentifier() : std::string());
}

// The menu's panel, `width` wide: its title, a button per app and, where asked, Cancel.
Ref<> menuPanel(Controller* self, sim::Device& device, double width, bool withCancel) {
    // One row for the title, one per app and one for Cancel. For 3 apps with Cancel that gives 5
    // rows, so the panel is 50 * 5 + 16 = 266 points high.
    double rows = static_cast<double>(self->apps.size() + (withCancel ? 2 : 1));
    Ref<> panel = allocInitWithFrame("UIView", CGRect{{0, 0}, {width, kRowHeight * rows + 16}});
    asView(panel.get())->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    double y = 8;
    Ref<> label = allocInitWithFrame("UILabel", CGRect{{8, y}, {width - 16, kRowHeight - 6}});
    objc::send<void>(label, OBJC_SEL("setText:"), ns::str("Open in...").get());
    objc::send<void>(panel, OBJC_SEL("addSubview:"), label.get());
    y += kRowHeight;
    auto addButton = [&](const std::string& title, objc::NSInteger tag) {
        // Each control sits 8 points in from the sides and is 44 points tall inside its 50-point
        // row.
        Ref<> button = allocInitWithFrame("UIButton", CGRect{{8, y}, {width - 16, kRowHeight - 6}});
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title).get(), UIControlStateNormal);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), makeColor(0, 0.48, 1, 1).get(),
                         UIControlStateNormal);
        // The tag is the index into self->apps, which _openInButtonTapped: uses to find the app.
        // Cancel gets -1, which falls outside every index.
        asView(button.get())->tag = tag;
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_openInButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(panel, OBJC_SEL("addSubview:"), button.get());
        y += kRowHeight;
    };
    for (std::size_t i = 0; i < self->apps.size(); ++i)
        addButton(displayNameOf(*device.findApp(self->apps[i]), device), static_cast<objc::NSInteger>(i));
    if (withCancel)
        addButton("Cancel", kCancelTag);
    return panel;
}

// The apps for the file; false (the menu does not come up) when there are none.
bool prepare(Controller* self) {
    // A menu already on screen, a missing URL or no device means nothing comes up and the delegate
    // hears nothing.
    if (self->menu || self->popover || !self->url || !sim::currentDevice())
        return false;
    Ref<> uti = objc::send<Ref<>>(self, OBJC_SEL("UTI"));
    std::vector<std::string> apps = appsOpeningType(ns::toStd(uti));
    if (apps.empty())
        return false;
    // The delegate hears willPresent before the app list is stored and before any view is built.
    tell(self, OBJC_SEL("documentInteractionControllerWillPresentOpenInMenu:"));
    self->apps = apps;
    return true;
}

// On a phone the menu slides up at the bottom of a view, over a dimmed overlay of it.
bool present(Controller* self, id view) {
    if (!asView(view) || !prepare(self))
        return false;
    CGRect bounds = asView(view)->bounds();
    Ref<> menu = allocInitWithFrame("_UIDocumentInteractionOpenInMenu", bounds);
    asView(menu.get())->backgroundColor = makeColor(0, 0, 0, 0.4);
    Ref<> panel = menuPanel(self, *sim::currentDevice(), bounds.size.width, true);
    auto* p = asView(panel.get());
    // Pins the panel to the bottom of the view. With bounds 480 high and a 266-point panel, the
    // panel's top lands at y = 214.
    p->frame.origin.y = bounds.size.height - p->frame.size.height;
    objc::send<void>(menu, OBJC_SEL("addSubview:"), panel.get());
    objc::send<void>(view, OBJC_SEL("addSubview:"), menu.get());
    self->menu = menu;
    return true;
}

// On a pad the menu comes up in a popover anchored where it is shown from, without Cancel: a tap
// outside closes it.
bool presentInPopover(Controller* self, UIViewObject* anchorView, CGRect rect) {
    // The crash is raised before prepare, so the delegate is not told willPresent for a view that
    // has no window.
    if (!anchorView || !anchorView->window())
        throw objc::Crash("Popovers cannot be presented from a view which does not have a window.");
    if (!prepare(self))
        return false;
    Ref<> panel = menuPanel(self, *sim::currentDevice(), kPopoverWidth, false);
    Ref<> host = allocInit("_UIDocumentInteractionMenuController");
    objc::send<void>(host, OBJC_SEL("setView:"), panel.get());
    Ref<> popover = objc::send<Ref<>>(allocPopover(), OBJC_SEL("initWithContentViewController:"), host.get());
    // With the controller as the popover's delegate, a tap outside the popover arrives at
    // popoverControllerDidDismissPopover: below.
    objc::send<void>(popover, OBJC_SEL("setDelegate:"), self);
    // The popover is sized to the panel: 320 wide and 50 * (apps + 1) + 16 high.
    objc::send<void>(popover, OBJC_SEL("setPopoverContentSize:"), asView(panel.get())->frame.size);
    self->popover = popover;
    objc::send<void>(popover, OBJC_SEL("presentPopoverFromRect:inView:permittedArrowDirections:animated:"),
                     rect, anchorView, UIPopoverArrowDirectionAny, true);
    return true;
}

bool isPad() {
    return currentProfile().idiom == sim::Idiom::Pad;
}

Ref<> keyWindow() {
    UIKitState* state = processState();
    return state ? state->keyWindow.lock() : nullptr;
}

} // namespace

std::vector<std::string> appsOpeningType(const std::string& uti) {
    std::vector<std::string> ids;
    sim::Device* device = sim::currentDevice();
    if (uti.empty() || !device)
        return ids;
    sim::Process* me = sim::currentProcess();
    std::vector<std::pair<std::string, std::string>> named; // display name, bundle id
    for (const sim::InstalledApp& app : device->installedApps()) {
        // The presenting app is left out by bundle identifier. Without a current process, no app
        // is left out.
        if (me && app.bundleIdentifier == me->bundleIdentifier())
            continue;
        // An app qualifies when the file's UTI conforms to any one of its declared content types.
        bool opens =
            std::any_of(app.documentContentTypes.begin(), app.documentContentTypes.end(),
                        [&](const std::string& t) { return mobilecoreservices::conformsTo(uti, t); });
        if (opens)
            named.emplace_back(displayNameOf(app, *device), app.bundleIdentifier);
    }
    // The pairs sort by display name, and two apps with the same name fall back to bundle
    // identifier order.
    std::sort(named.begin(), named.end());
    for (auto& [name, id] : named)
        ids.push_back(id);
    return ids;
}

void installDocumentInteractionControllerClass(Runtime& rt) {
    ClassBuilder(rt, "_UIDocumentInteractionOpenInMenu", "UIView").build();

    ClassBuilder b(rt, "UIDocumentInteractionController", "NSObject");
    b.native<Controller>();
    b.classMethod("interactionControllerWithURL:", [](id cls, SEL, id url) {
        // Goes through alloc and init on the receiving class, so a subclass gets an instance of
        // itself, and setURL: then resets the derived fields.
        Ref<> c = objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
        objc::send<void>(c, OBJC_SEL("setURL:"), url);
        return c;
    });
    b.method("URL", [](Controller* self, SEL) { return self->url; });
    b.method("setURL:", [](Controller* self, SEL, id url) {
        // Replacing the URL drops any name or UTI set earlier, so both are derived from the new
        // URL again.
        self->url = copyOf(url);
        self->name = nullptr;
        self->uti = nullptr;
    });
    // Unless set, the type of the URL's file name extension.
    b.method("UTI", [](Controller* self, SEL) -> Ref<> {
        // The UTI derived from the extension is not stored, so it is computed again on each call
        // and follows later URL changes.
        if (self->uti || !self->url)
            return self->uti;
        Ref<> ext = objc::send<Ref<>>(self->url, OBJC_SEL("pathExtension"));
        return UTTypeCreatePreferredIdentifierForTag(kUTTagClassFilenameExtension, ext.get(), nullptr);
    });
    b.method("setUTI:", [](Controller* self, SEL, id uti) { self->uti = copyOf(uti); });
    b.method("name", [](Controller* self, SEL) -> Ref<> {
        if (self->name || !self->url)
            return self->name;
        return objc::send<Ref<>>(self->url, OBJC_SEL("lastPathComponent"));
    });
    b.method("setName:", [](Controller* self, SEL, id name) { self->name = copyOf(name); });
    b.method("annotation", [](Controller* self, SEL) { return self->annotation; });
    b.method("setAnnotation:", [](Controller* self, SEL, id a) { self->annotation = a; });
    b.method("delegate", [](Controller* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](Controller* self, SEL, id d) { self->delegate = d; });
    b.method("presentOpenInMenuFromRect:inView:animated:",
             [](Controller* self, SEL, CGRect rect, id view, BOOL) -> BOOL {
                 return isPad() ? presentInPopover(self, asView(view), rect) : present(self, view);
             });
    b.method(
        "presentOpenInMenuFromBarButtonItem:animated:", [](Controller* self, SEL, id item, BOOL) -> BOOL {
            // On a phone the bar item is ignored and the menu fills the key window. With no key
            // window, present answers NO.
            if (!isPad())
                return present(self, keyWindow().get());
            UIViewObject* anchor = viewOfBarButtonItem(item);
            // An item with no view gives a null anchor, and presentInPopover then raises the
            // no-window crash.
            return presentInPopover(self, anchor, anchor ? anchor->bounds() : CGRect{});
        });
    // The menu's popover closed by a tap outside it: the menu closed without a choice.
    b.method("popoverControllerDidDismissPopover:", [](Controller* self, SEL, id popover) {
        // Only the controller's own popover counts, and it is cleared first so that closeMenu
        // later finds nothing to close.
        if (popover && popover == self->popover.get()) {
            self->popover = nullptr;
            Ref<> keep(self);
            self->apps.clear();
            tell(self, OBJC_SEL("documentInteractionControllerDidDismissOpenInMenu:"));
        }
    });
    b.method("dismissMenuAnimated:", [](Controller* self, SEL, BOOL) { closeMenu(self); });
    b.method("_openInButtonTapped:", [](Controller* self, SEL, id button) {
        Ref<> keep(self);
        // A sender that is not a view is treated like Cancel.
        objc::NSInteger tag = asView(button) ? asView(button)->tag : kCancelTag;
        if (tag >= 0 && static_cast<std::size_t>(tag) < self->apps.size()) {
            // The bundle identifier is copied out because closeMenu clears self->apps, and the
            // delegate callbacks may change the controller.
            std::string bundleId = self->apps[static_cast<std::size_t>(tag)];
            Ref<> app = ns::str(bundleId);
            tell(self, OBJC_SEL("documentInteractionController:willBeginSendingToApplication:"), app.get());
            sendToApp(self, bundleId);
            tell(self, OBJC_SEL("documentInteractionController:didEndSendingToApplication:"), app.get());
        }
        // Runs for app buttons and Cancel alike, so every tap closes the menu and sends the
        // dismiss callback.
        closeMenu(self);
    });
    b.build();
}

} // namespace uikit

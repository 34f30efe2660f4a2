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
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace uikit {

namespace {

constexpr double kRowHeight = 50;
constexpr objc::NSInteger kCancelTag = -1;

using Controller = UIDocumentInteractionControllerObject;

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

void tell(Controller* self, SEL callback, id argument = nullptr) {
    Ref<> delegate = self->delegate.lock();
    if (!delegate || !objc::objc_responds(delegate, callback))
        return;
    if (argument)
        objc::send<void>(delegate, callback, self, argument);
    else
        objc::send<void>(delegate, callback, self);
}

void closeMenu(Controller* self) {
    if (!self->menu)
        return;
    Ref<> keep(self);
    Ref<> menu = std::move(self->menu);
    objc::send<void>(menu, OBJC_SEL("removeFromSuperview"));
    self->apps.clear();
    tell(self, OBJC_SEL("documentInteractionControllerDidDismissOpenInMenu:"));
}

// A free file name in a folder: "Song.mp3", then "Song-1.mp3", "Song-2.mp3", ...
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path candidate = folder / name;
    std::string stem = std::filesystem::path(name).stem().string();
    std::string ext = std::filesystem::path(name).extension().string();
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
    std::filesystem::create_directories(hostInbox, ec);
    std::filesystem::path copy = freeName(hostInbox, name);
    if (!std::filesystem::copy_file(device->hostPath(source), copy, ec) || ec) {
        device->log(sender, "Could not copy " + source + " for " + bundleId);
        return;
    }
    std::string devicePath = inbox + "/" + copy.filename().string();
    sim::Process* target = device->launch(bundleId);
    if (!target || !target->isRunning())
        return;
    Ref<> url = ns::fileURL(devicePath);
    handOverURL(target, ns::toStd(objc::send<Ref<>>(url, OBJC_SEL("absoluteString"))),
                sender ? sender->bundleIdentifier() : std::string());
}

bool present(Controller* self, id view) {
    if (self->menu || !asView(view) || !self->url)
        return false;
    Ref<> uti = objc::send<Ref<>>(self, OBJC_SEL("UTI"));
    std::vector<std::string> apps = appsOpeningType(ns::toStd(uti));
    sim::Device* device = sim::currentDevice();
    if (apps.empty() || !device)
        return false;
    tell(self, OBJC_SEL("documentInteractionControllerWillPresentOpenInMenu:"));
    self->apps = apps;

    CGRect bounds = asView(view)->bounds();
    Ref<> menu = allocInitWithFrame("_UIDocumentInteractionOpenInMenu", bounds);
    asView(menu.get())->backgroundColor = makeColor(0, 0, 0, 0.4);
    double height = kRowHeight * static_cast<double>(apps.size() + 2) + 16;
    Ref<> panel =
        allocInitWithFrame("UIView", CGRect{{0, bounds.size.height - height}, {bounds.size.width, height}});
    asView(panel.get())->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    objc::send<void>(menu, OBJC_SEL("addSubview:"), panel.get());
    double y = 8;
    Ref<> label = allocInitWithFrame("UILabel", CGRect{{8, y}, {bounds.size.width - 16, kRowHeight - 6}});
    objc::send<void>(label, OBJC_SEL("setText:"), ns::str("Open in...").get());
    objc::send<void>(panel, OBJC_SEL("addSubview:"), label.get());
    y += kRowHeight;
    auto addButton = [&](const std::string& title, objc::NSInteger tag) {
        Ref<> button =
            allocInitWithFrame("UIButton", CGRect{{8, y}, {bounds.size.width - 16, kRowHeight - 6}});
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title).get(), UIControlStateNormal);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), makeColor(0, 0.48, 1, 1).get(),
                         UIControlStateNormal);
        asView(button.get())->tag = tag;
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_openInButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(panel, OBJC_SEL("addSubview:"), button.get());
        y += kRowHeight;
    };
    for (std::size_t i = 0; i < apps.size(); ++i)
        addButton(displayNameOf(*device->findApp(apps[i]), *device), static_cast<objc::NSInteger>(i));
    addButton("Cancel", kCancelTag);
    objc::send<void>(view, OBJC_SEL("addSubview:"), menu.get());
    self->menu = menu;
    return true;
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
        if (me && app.bundleIdentifier == me->bundleIdentifier())
            continue;
        bool opens =
            std::any_of(app.documentContentTypes.begin(), app.documentContentTypes.end(),
                        [&](const std::string& t) { return mobilecoreservices::conformsTo(uti, t); });
        if (opens)
            named.emplace_back(displayNameOf(app, *device), app.bundleIdentifier);
    }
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
        Ref<> c = objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
        objc::send<void>(c, OBJC_SEL("setURL:"), url);
        return c;
    });
    b.method("URL", [](Controller* self, SEL) { return self->url; });
    b.method("setURL:", [](Controller* self, SEL, id url) {
        self->url = copyOf(url);
        self->name = nullptr;
        self->uti = nullptr;
    });
    // Unless set, the type of the URL's file name extension.
    b.method("UTI", [](Controller* self, SEL) -> Ref<> {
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
             [](Controller* self, SEL, CGRect, id view, BOOL) -> BOOL { return present(self, view); });
    b.method("presentOpenInMenuFromBarButtonItem:animated:", [](Controller* self, SEL, id, BOOL) -> BOOL {
        return present(self, keyWindow().get());
    });
    b.method("dismissMenuAnimated:", [](Controller* self, SEL, BOOL) { closeMenu(self); });
    b.method("_openInButtonTapped:", [](Controller* self, SEL, id button) {
        Ref<> keep(self);
        objc::NSInteger tag = asView(button) ? asView(button)->tag : kCancelTag;
        if (tag >= 0 && static_cast<std::size_t>(tag) < self->apps.size()) {
            std::string bundleId = self->apps[static_cast<std::size_t>(tag)];
            Ref<> app = ns::str(bundleId);
            tell(self, OBJC_SEL("documentInteractionController:willBeginSendingToApplication:"), app.get());
            sendToApp(self, bundleId);
            tell(self, OBJC_SEL("documentInteractionController:didEndSendingToApplication:"), app.get());
        }
        closeMenu(self);
    });
    b.build();
}

} // namespace uikit

/*
 * Provides a test device for the chat-lock module. Construction installs the module into the
 * messenger copies and writes two 60 by 60 padlock images into its resource folder. Its helpers
 * then install, launch and quit the messenger, and read or write the module's two plist files in
 * the messenger's Documents folder: the locked names as an array of strings, and the PIN under a
 * dictionary key. The UI helpers need a launched process. They type PIN digits, find the PIN entry
 * controller's title, close alerts and tap a named row's padlock. Two hooks replace NSArray file
 * writes and NSFileManager moves in the running process, so tests can watch them or make them
 * fail.
 */
#include "chatlock_device.h"

#include "install.h"

#include "foundation/ns.h"
#include "plist/value.hpp"
#include "plist/xml_writer.hpp"

#include <memory>

namespace brimolt::chatlock::testing {

using objc::id;
using objc::Ref;
using objc::send;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

namespace {

constexpr const char* kResourceFolder = "/Library/Application Support/Brimolt/";

// A missing file gives nullopt. Otherwise the bytes are handed to the parser unchanged.
std::optional<plist::Value> readPlist(const sim::Device& device, const std::string& path) {
    if (!device.exists(path))
        return std::nullopt;
    return test_support::parsePlist(device.readFile(path));
}

// The chat row (a _WAChatSessionCellModern) a view lies in, or nil.
Ref<> rowOf(id view) {
    Ref<> v(view);
    // If the row class is not registered, rowClass is nil and the loop climbs to the top,
    // returning nil.
    objc::Class rowClass = objc::objc_getClass("_WAChatSessionCellModern");
    while (v && !(rowClass && objc::object_isKindOfClass(v, rowClass)))
        v = send<Ref<>>(v, OBJC_SEL("superview"));
    return v;
}

// The PIN entry screen presented somewhere below a controller, or nil.
Ref<> presentedPinEntry(id controller) {
    if (!controller)
        return nullptr;
    // Only a PinEntryController that something presents counts. The search is depth-first: the
    // controller itself, then what it presents, then its children in order, and the first match
    // wins.
    if (std::string(objc::object_getClassName(controller)) == "PinEntryController" &&
        send<Ref<>>(controller, OBJC_SEL("presentingViewController")))
        return Ref<>(controller);
    if (Ref<> found = presentedPinEntry(send<Ref<>>(controller, OBJC_SEL("presentedViewController"))))
        return found;
    for (const Ref<>& child : ns::items(send<Ref<>>(controller, OBJC_SEL("childViewControllers"))))
        if (Ref<> found = presentedPinEntry(child))
            return found;
    return nullptr;
}

} // namespace

ChatLockDevice::ChatLockDevice(std::string_view profileKey) : TestDevice("chatlock", profileKey) {
    installModule("BRTChatProtection.dylib", "BRTChatProtection", test_support::messengerCopies());
    // Both padlock images are 60 by 60 PNG bytes, written under the names the tests search for.
    device().writeFile(std::string(kResourceFolder) + kOpenPadlock, test_support::pngBytes(60, 60));
    device().writeFile(std::string(kResourceFolder) + kClosedPadlock, test_support::pngBytes(60, 60));
}

void ChatLockDevice::installMessenger(std::string_view bundleId, std::vector<std::string> omit,
                                      std::string_view version) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.omit = std::move(omit);
    // An empty version keeps the install's default.
    if (!version.empty())
        install.version = std::string(version);
    messenger::installMessenger(device(), install);
}

sim::Process& ChatLockDevice::launch(std::string_view bundleId) {
    sim::Process& p = start(bundleId);
    // Settling lets launch-time screens, such as a set-PIN prompt, come up before the caller
    // looks.
    Driver(p).settle();
    expectRunning(p, bundleId);
    return p;
}

void ChatLockDevice::quit(std::string_view bundleId) {
    if (sim::Process* p = device().findRunning(bundleId))
        device().terminate(p);
}

std::string ChatLockDevice::documents(std::string_view bundleId) const {
    const sim::InstalledApp* app = device().findApp(bundleId);
    // Every path helper goes through here, so each one throws for an app that is not installed.
    if (!app)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    return app->homePath + "/Documents";
}

std::string ChatLockDevice::listFile(std::string_view bundleId) const {
    return documents(bundleId) + "/lockedChatsBRT.plist";
}

std::string ChatLockDevice::pinFile(std::string_view bundleId) const {
    return documents(bundleId) + "/lockedChatsPassBRT.plist";
}

std::optional<std::vector<std::string>> ChatLockDevice::lockedChats(std::string_view bundleId) const {
    std::optional<plist::Value> root = readPlist(device(), listFile(bundleId));
    // Returns nullopt when the file is missing, is not an array, or holds any non-string entry.
    // This lets tests tell a damaged file from an empty list.
    if (!root || !root->array())
        return std::nullopt;
    std::vector<std::string> names;
    for (const plist::Value& v : *root->array()) {
        if (!v.string())
            return std::nullopt;
        names.push_back(*v.string());
    }
    return names;
}

void ChatLockDevice::writeLockedChats(const std::vector<std::string>& names, std::string_view bundleId) {
    plist::Array list;
    for (const std::string& n : names)
        list.emplace_back(n);
    device().writeFile(listFile(bundleId), plist::writeXML(plist::Value(std::move(list))));
}

std::optional<std::string> ChatLockDevice::storedPin(std::string_view bundleId) const {
    std::optional<plist::Value> root = readPlist(device(), pinFile(bundleId));
    // An empty or unreadable file, a non-dictionary, or a missing or non-string lockChatBRTPass
    // all read as no PIN.
    if (!root || !root->dictionary())
        return std::nullopt;
    const plist::Value* value = root->dictionary()->find("lockChatBRTPass");
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

void ChatLockDevice::writeStoredPin(std::string_view value, std::string_view bundleId) {
    plist::Dictionary root;
    root.set("lockChatBRTPass", plist::Value(value));
    device().writeFile(pinFile(bundleId), plist::writeXML(plist::Value(std::move(root))));
}

void ChatLockDevice::typePin(Driver& screen, std::string_view digits) {
    for (char digit : digits)
        screen.tap(ViewQuery::withText(std::string(1, digit)).inClass("UIButton"));
}

std::optional<std::string> ChatLockDevice::pinPrompt(Driver& screen) {
    std::optional<std::string> title;
    screen.process().run([&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        // Searched from the key window's root controller, so a prompt presented anywhere below it
        // is found.
        if (Ref<> entry = presentedPinEntry(
                send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"))))
            title = ns::toStd(send<Ref<>>(entry, OBJC_SEL("promptTitle")));
    });
    return title;
}

std::string ChatLockDevice::closeAlert(Driver& screen) {
    std::optional<uikit::automation::AlertInfo> alert = screen.alert();
    if (!alert)
        throw std::runtime_error("no alert is up");
    // Presses the first button. The returned "title: message" string is the form the tests compare
    // against.
    screen.pressAlertButton(alert->buttons.at(0));
    return alert->title + ": " + alert->message;
}

void ChatLockDevice::tapPadlock(Driver& screen, std::string_view chat, const char* image) {
    // The swipe lays out this row's padlocks. Rows swiped earlier may still show theirs, so each
    // found padlock's row name is checked, and the i-th match is tapped.
    screen.swipeLeft(ViewQuery::withText(std::string(chat)));
    ViewQuery padlocks = ViewQuery::withImage(image);
    std::vector<Ref<>> found = screen.findAll(padlocks);
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::string rowName;
        screen.process().run([&] {
            rowName =
                ns::toStd(send<Ref<>>(send<Ref<>>(rowOf(found[i]), OBJC_SEL("nameLabel")), OBJC_SEL("text")));
        });
        if (rowName == chat) {
            screen.tap(padlocks.nth(i));
            return;
        }
    }
    throw std::runtime_error("no visible " + std::string(image) + " in the row of " + std::string(chat));
}

void ChatLockDevice::lockFromRow(Driver& screen, std::string_view chat) {
    tapPadlock(screen, chat, kOpenPadlock);
}

void ChatLockDevice::watchArrayWrites(sim::Process& p, std::function<bool(bool atomically)> watch) {
    runIn(p, [&] {
        objc::Method m = objc::class_getInstanceMethod(objc::objc_getClass("NSArray"),
                                                       OBJC_SEL("writeToFile:atomically:"));
        ASSERT_NE(m, nullptr);
        // The original implementation is only known after method_setImplementation returns. It is
        // stored through a shared pointer that the new block already holds.
        auto original = std::make_shared<objc::IMP>(nullptr);
        *original = objc::method_setImplementation(
            m, objc::imp_make([watch = std::move(watch), original](id self, objc::SEL sel, id path,
                                                                   objc::BOOL atomically) -> objc::BOOL {
                // When watch returns false, the real write is skipped and NO is reported. Calling
                // this again wraps the previous hook rather than replacing it.
                return watch(atomically) &&
                       objc::imp_call<objc::BOOL>(*original, self, sel, path, atomically);
            }));
    });
}

void ChatLockDevice::refuseMoves(sim::Process& p) {
    runIn(p, [] {
        objc::Method m = objc::class_getInstanceMethod(objc::objc_getClass("NSFileManager"),
                                                       OBJC_SEL("moveItemAtPath:toPath:error:"));
        ASSERT_NE(m, nullptr);
        // Every move reports NO without moving anything and leaves the error argument untouched.
        objc::method_setImplementation(
            m, objc::imp_make([](id, objc::SEL, id, id, Ref<>*) -> objc::BOOL { return false; }));
    });
}

} // namespace brimolt::chatlock::testing

/*
 * Defines the two preference list controllers at run time as subclasses of PSListController, each
 * from a PaneDescription naming its class, its specifier list and the version its row shows.
 * definePane adds a loadView that puts a Share button in the navigation bar, a specifiers getter
 * that loads the list once, the link, version and share actions, and, for the first pane only, the
 * colour picker and launch password methods. A class already present is left as it is, so
 * definePaneClasses may run more than once.
 */
#include "prefpane/pane_classes.h"

#include "common/salted_secret.h"
#include "prefpane/pane_settings.h"
#include "prefpane/runtime_helpers.h"
#include "prefpane/share_action.h"

#include "common/suite.h"

#include <string>

namespace brimolt::prefpane {

namespace {

// The methods capture these pointers, so they must outlive the classes; the two instances below
// use string literals.
struct PaneDescription {
    const char* className;
    const char* listName;
    const char* version;
};

constexpr PaneDescription kFirstPane{"BrimoltPrefsListController", "BrimoltPrefs", "1.2-2"};
constexpr PaneDescription kSecondPane{"BrimoltPrefsTwoListController", "BrimoltPrefsTwo", "1.1-3"};

// Non-string properties come back null, so the picker's setters receive nil rather than another
// kind of object.
Ref<> stringProperty(id specifier, const char* key) {
    Ref<> value = send<Ref<>>(specifier, OBJC_SEL("propertyForKey:"), ns::str(key));
    return ns::isString(value) ? value : nullptr;
}

// Opens the colour picker for a colour row: it stores under the row's saveKey in the colour
// domain and, when the row names one, posts its notification when it closes.
void openColorPicker(id pane, id specifier) {
    Ref<> saveKey = stringProperty(specifier, "saveKey");
    Ref<> title = stringProperty(specifier, "title");
    Ref<> notification = send<Ref<>>(specifier, OBJC_SEL("propertyForKey:"), ns::str("PostNotification"));
    Class pickerClass = objc_getClass("ColorPickerController");
    // Without the picker class loaded, tapping the row does nothing.
    if (!pickerClass)
        return;
    Ref<> picker = send<Ref<>>(send<Ref<>>(pickerClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
    send<void>(picker, OBJC_SEL("setPreferenceDomain:"), ns::str(kColorDomain));
    send<void>(picker, OBJC_SEL("setPreferenceKey:"), saveKey.get());
    send<void>(picker, OBJC_SEL("setTitle:"), title.get());
    send<void>(picker, OBJC_SEL("setShowsRGBSliders:"), false);
    send<void>(picker, OBJC_SEL("setShowsAlpha:"), false);
    if (notification)
        send<void>(picker, OBJC_SEL("setPostNotification:"), notification.get());
    // The picker is pushed onto the pane's own navigation stack, animated.
    send<void>(pane, OBJC_SEL("pushController:animate:"), picker.get(), true);
}

// The password row's setter: the typed text is stored in its salted form only.
void storeLaunchPassword(id pane, id value, id specifier) {
    // A non-string value is ignored and the stored value is left unchanged.
    if (!ns::isString(value))
        return;
    auto stored = saltSecret(ns::toStd(value));
    // When hashing fails, the previous stored value stays.
    if (!stored) {
        NSLog("*****Brimolt***** :: %@", ns::str("the launch password could not be hashed; nothing stored"));
        return;
    }
    // Going through the pane's own setter stores the salted string wherever the row's specifier
    // points.
    send<void>(pane, OBJC_SEL("setPreferenceValue:specifier:"), ns::str(*stored), specifier);
}

// The lambda keeps the raw pointer, so address must have static storage; every caller passes a
// constant.
void addLink(ClassBuilder& b, const char* selector, const char* address) {
    b.method(selector, [address](id, SEL, id) { openAddress(ns::str(address)); });
}

void definePane(const PaneDescription& pane, bool withColorRows) {
    Runtime& rt = Runtime::require();
    // An existing class is never redefined, whether it came from an earlier call or from
    // elsewhere.
    if (rt.getClass(pane.className))
        return;
    ClassBuilder b(rt, pane.className, "PSListController");
    const char* className = pane.className;
    // superSend uses the captured class name to find this class in the receiver's chain. The
    // button is set first, then the superclass's loadView runs.
    b.method("loadView", [className](id self, SEL sel) {
        Ref<> item = alloc("UIBarButtonItem");
        item = send<Ref<>>(item, OBJC_SEL("initWithTitle:style:target:action:"), mainBundleString("Share"),
                           UIBarButtonItemStylePlain, self, OBJC_SEL("shareTapped:"));
        send<void>(send<Ref<>>(self, OBJC_SEL("navigationItem")), OBJC_SEL("setRightBarButtonItem:"),
                   item.get());
        superSend<void>(className, self, sel);
    });
    const char* listName = pane.listName;
    b.method("specifiers", [listName](id self, SEL) -> Ref<> {
        // The _specifiers ivar serves as the cache; it is reloaded only when it is nil or empty.
        Ref<> loaded = MSHookIvar<id>(self, "_specifiers");
        if (!loaded || ns::count(loaded) == 0) {
            loaded =
                send<Ref<>>(self, OBJC_SEL("loadSpecifiersFromPlistName:target:"), ns::str(listName), self);
            // Writing the result back makes the next call return the cached list.
            MSHookIvar<id>(self, "_specifiers") = loaded;
        }
        return loaded;
    });
    addLink(b, "followOnTwitter:", kMakerTwitterPage);
    addLink(b, "followOnTwitterTeam:", kMakerTeamTwitterPage);
    addLink(b, "visitWebSite:", kMakerWebSite);
    addLink(b, "visitWebSiteTeam:", kMakerTeamWebSite);
    addLink(b, "makeDonation:", kDonationPage);
    const char* version = pane.version;
    b.method("versionValue:", [version](id, SEL, id) { return ns::str(version); });
    b.method("shareTapped:", [](id self, SEL, id) { sharePaneText(self); });
    if (withColorRows) {
        b.method("openColorPicker:", [](id self, SEL, id specifier) { openColorPicker(self, specifier); });
        b.method("setLaunchPassword:specifier:",
                 [](id self, SEL, id value, id specifier) { storeLaunchPassword(self, value, specifier); });
        // The stored form is never shown: the field starts empty.
        b.method("launchPasswordValue:", [](id, SEL, id) -> Ref<> { return nullptr; });
    }
    // Until build, none of the methods above exist in the runtime.
    b.build();
}

} // namespace

void definePaneClasses() {
    // Only the first pane gets the colour picker and password methods.
    definePane(kFirstPane, true);
    definePane(kSecondPane, false);
}

} // namespace brimolt::prefpane

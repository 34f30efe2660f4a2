/*
 * Defines the Settings application's two runtime classes and the code behind them. The app
 * controller builds a window whose navigation controller holds a PrefsListController. That list
 * builds its rows from readLoaderEntries on the first specifiers call and caches them in
 * _specifiers. Each row keeps its bundle path, optional detail class and icon path as specifier
 * properties. The cell hook reads iconPath to set the row image, and tapping a row calls
 * openPreferenceBundle:, which loads the bundle's code, resolves the controller class and pushes a
 * fresh instance.
 */
#include "settings_classes.h"

#include "preference_loader_entries.h"

#include "foundation/ns.h"
#include "preferences/loadable_bundle.h"
#include "preferences/ps_specifier.h"
#include "runtime/class_builder.h"
#include "uikit/ui_application.h"

namespace settings {

using objc::BOOL;
using objc::CGRect;
using objc::Class;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

// Plain alloc/init of a class looked up by name; used for the root list controller.
Ref<> makeObject(const char* className) {
    return send<Ref<>>(send<Ref<>>(objc::objc_getClass(className), OBJC_SEL("alloc")), OBJC_SEL("init"));
}

// Reads a property that mainListSpecifiers stored on a row under "bundlePath", "detail" or
// "iconPath".
Ref<> entryProperty(id specifier, const char* key) {
    return send<Ref<>>(specifier, OBJC_SEL("propertyForKey:"), ns::str(key));
}

// The rows of the main list: a group, then one link row per loader entry.
Ref<> mainListSpecifiers(id controller) {
    Class specifierClass = objc::objc_getClass("PSSpecifier");
    // The leading empty group gives the list its section; with no loader entries the list holds
    // only this group.
    Ref<> specifiers = ns::mutableArray({send<Ref<>>(specifierClass, OBJC_SEL("emptyGroupSpecifier"))});
    for (const LoaderEntry& entry : readLoaderEntries()) {
        // Rows are link cells with no setter, getter or detail class; a tap is routed through the
        // button action set next, to the controller passed as target.
        Ref<> row = send<Ref<>>(
            specifierClass, OBJC_SEL("preferenceSpecifierNamed:target:set:get:detail:cell:edit:"),
            ns::str(entry.label), controller, static_cast<SEL>(nullptr), static_cast<SEL>(nullptr),
            static_cast<Class>(nullptr), NSInteger{preferences::PSLinkCell}, static_cast<Class>(nullptr));
        // openPreferenceBundle: is the method that installListController adds to
        // PrefsListController.
        send<void>(row, OBJC_SEL("setButtonAction:"), OBJC_SEL("openPreferenceBundle:"));
        send<void>(row, OBJC_SEL("setProperty:forKey:"), ns::str(entry.bundlePath), ns::str("bundlePath"));
        // Optional properties are set only when non-empty, so controllerClassFor and the cell hook
        // find them absent rather than "".
        if (!entry.detail.empty())
            send<void>(row, OBJC_SEL("setProperty:forKey:"), ns::str(entry.detail), ns::str("detail"));
        if (!entry.icon.empty())
            send<void>(row, OBJC_SEL("setProperty:forKey:"), ns::str(entry.bundlePath + "/" + entry.icon),
                       ns::str("iconPath"));
        ns::add(specifiers, row);
    }
    return specifiers;
}

// The class a bundle's row opens: the entry's detail class, else the bundle's principal class.
Class controllerClassFor(id specifier, const std::string& bundlePath) {
    std::string name;
    // A detail that is not a string, or is empty, falls through to the principal class.
    if (Ref<> detail = entryProperty(specifier, "detail"); ns::isString(detail))
        name = ns::toStd(detail);
    if (name.empty()) {
        // Consulted only when the row names no detail class; NSPrincipalClass is read from the
        // bundle's Info dictionary.
        Ref<> bundle =
            send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("bundleWithPath:"), ns::str(bundlePath));
        Ref<> principal =
            send<Ref<>>(bundle, OBJC_SEL("objectForInfoDictionaryKey:"), ns::str("NSPrincipalClass"));
        if (ns::isString(principal))
            name = ns::toStd(principal);
    }
    // nullptr when neither source gives a name, or when the name resolves to no class.
    return name.empty() ? nullptr : objc::objc_getClass(name.c_str());
}

void openPreferenceBundle(id controller, id specifier) {
    std::string bundlePath = ns::toStd(entryProperty(specifier, "bundlePath"));
    // The bundle's code is loaded before the class lookup below; a failed load leaves the list
    // unchanged.
    if (!preferences::loadBundleCode(bundlePath))
        return;
    Class cls = controllerClassFor(specifier, bundlePath);
    if (!cls) {
        NSLog("Settings: %@ offers no controller to open", ns::str(bundlePath));
        return;
    }
    // A new controller is made on every open and never kept here.
    Ref<> pane = send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
    // An init that answers nil leaves the list where it is.
    if (!pane)
        return;
    // setSpecifier: is sent only to controllers that implement it, so those that do not still
    // open.
    if (objc::objc_responds(pane, OBJC_SEL("setSpecifier:")))
        send<void>(pane, OBJC_SEL("setSpecifier:"), specifier);
    send<void>(controller, OBJC_SEL("pushController:animate:"), pane.get(), true);
}

void installListController(objc::Runtime& rt) {
    objc::ClassBuilder(rt, "PrefsListController", "PSListController")
        .method("init",
                [](id self, SEL sel) {
                    // sendSuper with PrefsListController named explicitly runs the superclass's
                    // init before the title is set.
                    Ref<> me = objc::sendSuper<Ref<>>(objc::objc_getClass("PrefsListController"), self, sel);
                    send<void>(me, OBJC_SEL("setTitle:"), ns::str("Settings"));
                    return me;
                })
        .method("specifiers",
                [](id self, SEL) -> Ref<> {
                    // PrefsListController declares no _specifiers ivar, so this lookup finds the
                    // one its superclass provides.
                    objc::Ivar ivar =
                        objc::class_getInstanceVariable(objc::object_getClass(self), "_specifiers");
                    Ref<> loaded = objc::object_getIvar(self, ivar);
                    // The first call reads the loader folder and stores the rows; later calls
                    // answer the stored array without rereading.
                    if (!loaded) {
                        loaded = mainListSpecifiers(self);
                        objc::object_setIvar(self, ivar, loaded);
                    }
                    return loaded;
                })
        .method("tableView:cellForRowAtIndexPath:",
                [](id self, SEL sel, id tableView, id indexPath) -> Ref<> {
                    // The superclass builds the cell; this override only adds the row's icon.
                    Ref<> cell = objc::sendSuper<Ref<>>(objc::objc_getClass("PrefsListController"), self, sel,
                                                        tableView, indexPath);
                    // Cells that do not answer specifier get no icon.
                    Ref<> specifier = objc::objc_responds(cell, OBJC_SEL("specifier"))
                                          ? send<Ref<>>(cell, OBJC_SEL("specifier"))
                                          : nullptr;
                    Ref<> icon = specifier ? entryProperty(specifier, "iconPath") : nullptr;
                    if (ns::isString(icon)) {
                        Ref<> image = send<Ref<>>(objc::objc_getClass("UIImage"),
                                                  OBJC_SEL("imageWithContentsOfFile:"), icon.get());
                        send<void>(send<Ref<>>(cell, OBJC_SEL("imageView")), OBJC_SEL("setImage:"),
                                   image.get());
                    }
                    return cell;
                })
        .method("openPreferenceBundle:",
                [](id self, SEL, id specifier) { openPreferenceBundle(self, specifier); })
        .build();
}

void installAppController(objc::Runtime& rt) {
    objc::ClassBuilder(rt, "PreferencesAppController", "UIResponder")
        .ivar("_window")
        .method(
            "application:didFinishLaunchingWithOptions:",
            [](id self, SEL, id, id) -> BOOL {
                // The window spans the main screen's bounds.
                CGRect screen = send<CGRect>(
                    send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen")), OBJC_SEL("bounds"));
                Ref<> window = send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIWindow"), OBJC_SEL("alloc")),
                                           OBJC_SEL("initWithFrame:"), screen);
                // _window holds the window after this method returns.
                objc::object_setIvar(
                    self, objc::class_getInstanceVariable(objc::object_getClass(self), "_window"), window);
                // PrefsListController is created by name, so installListController must have run
                // before launch.
                Ref<> root = makeObject("PrefsListController");
                Ref<> navigation =
                    send<Ref<>>(send<Ref<>>(objc::objc_getClass("UINavigationController"), OBJC_SEL("alloc")),
                                OBJC_SEL("initWithRootViewController:"), root.get());
                send<void>(window, OBJC_SEL("setRootViewController:"), navigation.get());
                send<void>(window, OBJC_SEL("makeKeyAndVisible"));
                return true;
            })
        .build();
}

} // namespace

void installSettingsClasses(objc::Runtime& rt) {
    installListController(rt);
    installAppController(rt);
}

int runSettingsApplication(int argc, char** argv) {
    // The delegate is named by string, so installSettingsClasses must have registered
    // PreferencesAppController before this call.
    return uikit::UIApplicationMain(argc, argv, nullptr, "PreferencesAppController");
}

} // namespace settings

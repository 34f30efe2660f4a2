/*
 * Builds SpringBoard's home-screen icon classes at runtime. homescreenMap makes one SBIconViewMap
 * per simulated process, stored in that process's HomescreenState, with its own SBIconModel. The
 * model creates an SBApplicationIcon the first time an installed bundle identifier is asked for
 * and caches it in a dictionary, so later lookups answer the same icon. Each icon keeps its badge
 * as a string ivar, logs every set or clear to the device, and parses the badge back into a number
 * on request.
 */
#include "icon_classes.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <charconv>

namespace springboard {

using namespace objc;

namespace {

struct HomescreenState {
    // The process's icon view map; empty until homescreenMap first runs.
    Ref<> map;
};

Ref<> ivarValue(id self, const char* name) {
    return object_getIvar(self, class_getInstanceVariable(object_getClass(self), name));
}
void setIvarValue(id self, const char* name, id value) {
    object_setIvar(self, class_getInstanceVariable(object_getClass(self), name), value);
}

} // namespace

void installIconClasses(Runtime& rt) {
    ClassBuilder(rt, "SBApplicationIcon", "NSObject")
        .ivar("_displayIdentifier")
        .ivar("_badge")
        .method("displayIdentifier", [](id self, SEL) { return ivarValue(self, "_displayIdentifier"); })
        .method("applicationBundleID", [](id self, SEL) { return ivarValue(self, "_displayIdentifier"); })
        .method("badge", [](id self, SEL) { return ivarValue(self, "_badge"); })
        .method("setBadge:",
                [](id self, SEL, id badge) {
                    std::string text = ns::toStd(badge);
                    // Empty text clears the badge by storing nil instead of an empty string.
                    setIvarValue(self, "_badge", text.empty() ? nullptr : ns::str(text).get());
                    // The log line reads like "badge of a.b set to 3" or "badge of a.b cleared".
                    if (sim::Process* p = sim::currentProcess())
                        p->device().log(p, "badge of " + ns::toStd(ivarValue(self, "_displayIdentifier")) +
                                               (text.empty() ? " cleared" : " set to " + text));
                })
        .method("badgeValue",
                [](id self, SEL) -> NSInteger {
                    std::string text = ns::toStd(ivarValue(self, "_badge"));
                    long value = 0;
                    // from_chars reads a leading decimal integer and leaves value at 0 when there
                    // is none or it is out of range: "" gives 0, "7" gives 7, "12x" gives 12 and
                    // "x" gives 0.
                    std::from_chars(text.data(), text.data() + text.size(), value);
                    return value;
                })
        .build();

    ClassBuilder(rt, "SBIconModel", "NSObject")
        .ivar("_applicationIcons")
        .method("applicationIconForDisplayIdentifier:",
                [](id self, SEL, id identifier) -> Ref<> {
                    std::string bundleId = ns::toStd(identifier);
                    sim::Process* p = sim::currentProcess();
                    // Answers nil for an empty identifier, when there is no current process, or
                    // when no installed app has the identifier; nothing is cached in these cases.
                    if (bundleId.empty() || !p || !p->device().findApp(bundleId))
                        return nullptr;
                    Ref<> icons = ivarValue(self, "_applicationIcons");
                    if (!icons) {
                        // The dictionary is created on the first successful lookup.
                        icons = ns::mutableDict();
                        setIvarValue(self, "_applicationIcons", icons);
                    }
                    Ref<> icon = ns::get(icons, bundleId);
                    // Icons are cached by bundle identifier, so repeated lookups answer the same
                    // object and keep its badge.
                    if (!icon) {
                        icon = send<Ref<>>(send<Ref<>>(objc_getClass("SBApplicationIcon"), OBJC_SEL("alloc")),
                                           OBJC_SEL("init"));
                        setIvarValue(icon, "_displayIdentifier", ns::str(bundleId));
                        ns::set(icons, bundleId, icon);
                    }
                    return icon;
                })
        .build();

    ClassBuilder(rt, "SBIconViewMap", "NSObject")
        .ivar("_iconModel")
        .classMethod("homescreenMap",
                     [](id self, SEL) {
                         // Each simulated process keeps its own map; a current process must exist
                         // here.
                         auto& state = sim::currentProcess()->state<HomescreenState>();
                         if (!state.map) {
                             // alloc is sent to self, the class that received homescreenMap.
                             state.map = send<Ref<>>(send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("init"));
                             // The map's icon model is created together with it, so later
                             // iconModel calls on this map answer that model.
                             setIvarValue(
                                 state.map, "_iconModel",
                                 send<Ref<>>(send<Ref<>>(objc_getClass("SBIconModel"), OBJC_SEL("alloc")),
                                             OBJC_SEL("init")));
                         }
                         return state.map;
                     })
        .method("iconModel", [](id self, SEL) { return ivarValue(self, "_iconModel"); })
        .build();
}

} // namespace springboard

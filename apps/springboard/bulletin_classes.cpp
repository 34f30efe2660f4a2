/*
 * Defines SpringBoard's bulletin classes at runtime. BBBulletinRequest is a value class whose
 * setters copy strings into ivars, and BBObserver is an empty handle class. Each observer class
 * keeps one shared instance per simulated process, stored in that process's ObserverInstances map
 * under the class name. An observer makes its BBObserver on first request and appends each
 * bulletin it receives to an ivar list, logging a line to the device. Observer state lives in
 * ivars because the observers subclass UIKit classes.
 */
#include "bulletin_classes.h"

#include "springboard_client.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <map>
#include <string>
#include <vector>

namespace springboard {

using namespace objc;

namespace {

// The shared observers of this SpringBoard process, by class name.
struct ObserverInstances {
    // Keyed by class name, so each observer class has its own single instance within a process.
    std::map<std::string, Ref<>> byClass;
};

// Falls back to NSObject when the preferred superclass is not registered in this runtime, so the
// observer class can still be built.
const char* superclassFor(Runtime& rt, const char* preferred) {
    return rt.getClass(preferred) ? preferred : "NSObject";
}

// Declares ivarName with a getter and setter over it; the setter stores a copy of the value, or
// nil for nil, so later changes to a mutable string passed in do not reach the stored value.
void defineAccessor(ClassBuilder& b, const char* getter, const char* setter, const char* ivarName) {
    b.ivar(ivarName);
    std::string name = ivarName;
    // Each lambda captures its own std::string copy of the name, so it does not depend on
    // ivarName's storage after this call.
    b.method(getter, [name](id self, SEL) {
        return object_getIvar(self, class_getInstanceVariable(object_getClass(self), name.c_str()));
    });
    b.method(setter, [name](id self, SEL, id value) {
        Ref<> copy = value ? send<Ref<>>(value, OBJC_SEL("copy")) : nullptr;
        object_setIvar(self, class_getInstanceVariable(object_getClass(self), name.c_str()), copy);
    });
}

Ref<> ivarValue(id self, const char* name) {
    return object_getIvar(self, class_getInstanceVariable(object_getClass(self), name));
}

// The observers subclass UIKit classes, whose instances carry UIKit's own storage, so their
// state lives in instance variables.
void defineObserver(Runtime& rt, const char* name, const char* superclass, NSUInteger feed) {
    ClassBuilder b(rt, name, superclassFor(rt, superclass));
    b.ivar("_bulletinObserver")
        .ivar("_shownBulletins")
        .classMethod("sharedInstance",
                     [](id self, SEL) {
                         // In a class method self is the receiving class, so its name selects the
                         // map slot.
                         Class cls = static_cast<Class>(self);
                         // The map belongs to the current simulated process, so each process has
                         // its own instances; a current process must exist here.
                         auto& instances = sim::currentProcess()->state<ObserverInstances>();
                         // operator[] inserts an empty Ref on first use, which the check below
                         // fills with a new instance.
                         Ref<>& slot = instances.byClass[cls->name];
                         if (!slot)
                             slot = send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
                         return slot;
                     })
        .method("bulletinObserver",
                [](id self, SEL) {
                    Ivar iv = class_getInstanceVariable(object_getClass(self), "_bulletinObserver");
                    Ref<> observer = object_getIvar(self, iv);
                    // Made on first request and reused afterwards.
                    if (!observer) {
                        observer = send<Ref<>>(send<Ref<>>(objc_getClass("BBObserver"), OBJC_SEL("alloc")),
                                               OBJC_SEL("init"));
                        object_setIvar(self, iv, observer);
                    }
                    return observer;
                })
        .method("bulletinFeed", [feed](id, SEL) -> NSUInteger { return feed; })
        .method("observer:addBulletin:forFeed:",
                [](id self, SEL, id, id bulletin, NSUInteger) {
                    // A nil bulletin is ignored: nothing is recorded or logged.
                    if (!bulletin)
                        return;
                    Ivar iv = class_getInstanceVariable(object_getClass(self), "_shownBulletins");
                    Ref<> shown = object_getIvar(self, iv);
                    if (!shown) {
                        // The list is created with the first bulletin.
                        shown = ns::mutableArray();
                        object_setIvar(self, iv, shown);
                    }
                    // Appended at the end, so shownBulletins answers oldest first.
                    ns::add(shown, bulletin);
                    // Title "Hi", section "app.id" and ID "42" give, for example,
                    // `SBBulletinBannerController shows bulletin "Hi" (app.id 42)`.
                    std::string line = std::string(object_getClassName(self)) + " shows bulletin \"" +
                                       ns::toStd(send<Ref<>>(bulletin, OBJC_SEL("title"))) + "\" (" +
                                       ns::toStd(send<Ref<>>(bulletin, OBJC_SEL("section"))) + " " +
                                       ns::toStd(send<Ref<>>(bulletin, OBJC_SEL("publisherBulletinID"))) +
                                       ")";
                    // The line is logged only when there is a current process; the bulletin is
                    // recorded either way.
                    if (sim::Process* p = sim::currentProcess())
                        p->device().log(p, line);
                })
        .method("shownBulletins", [](id self, SEL) {
            // Answers a new array, so callers cannot change the recorded list through it.
            Ref<> list = ns::mutableArray();
            for (const Ref<>& b : ns::items(ivarValue(self, "_shownBulletins")))
                ns::add(list, b);
            return list;
        });
    b.build();
}

} // namespace

void installBulletinClasses(Runtime& rt, bool ios7) {
    ClassBuilder request(rt, "BBBulletinRequest", "NSObject");
    defineAccessor(request, "section", "setSection:", "_section");
    defineAccessor(request, "publisherBulletinID", "setPublisherBulletinID:", "_publisherBulletinID");
    defineAccessor(request, "title", "setTitle:", "_title");
    defineAccessor(request, "message", "setMessage:", "_message");
    request.build();

    // BBObserver adds no methods; it only gives each observer a distinct handle.
    ClassBuilder(rt, "BBObserver", "NSObject").build();

    defineObserver(rt, kObserverViewController, "UIViewController", 1);
    defineObserver(rt, kBannerController, "NSObject", 8);
    // Without ios7 the lock-screen class is not defined, so a lookup by its name finds no class.
    if (ios7)
        defineObserver(rt, kLockScreenListController, "UIViewController", 2);
}

} // namespace springboard

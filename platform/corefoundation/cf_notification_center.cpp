/*
 * Implements the CF Darwin-centre calls as thin forwarders. Every public overload turns its name
 * into a std::string: CFStringRef text, or "" for a null C string. It then hands that name to
 * addObserver, removeObserver or post, which reject any centre other than the single static one
 * and reach the device's DarwinCenter. Observers belong to the current process, while posting
 * needs only a current device.
 */
#include "corefoundation/cf_notification_center.h"

#include "device/device.h"

#include <string>

// An opaque centre object; only its address matters, as isDarwin compares it.
struct __CFNotificationCenter {
    const char* kind;
};

namespace {

__CFNotificationCenter darwinCenter{"Darwin"};

bool isDarwin(CFNotificationCenterRef center) {
    return center == &darwinCenter;
}

void addObserver(CFNotificationCenterRef center, const void* observer, CFNotificationCallback callBack,
                 const std::string& name, CFNotificationSuspensionBehavior) {
    sim::Process* p = sim::currentProcess();
    // Silently ignored without the Darwin centre, a current process, a callback or a name, so a
    // null or empty name never registers.
    if (!isDarwin(center) || !p || !callBack || name.empty())
        return;
    // Each delivery builds a fresh NSString of the delivered name in the observing process. It
    // calls back with the object and user-info both null.
    p->device().darwin().addObserver(*p, name, observer, [center, observer, callBack](const std::string& n) {
        objc::Ref<> nameString = sim::cfStringCreate(n);
        callBack(center, const_cast<void*>(observer), nameString.get(), nullptr, nullptr);
    });
}

void removeObserver(CFNotificationCenterRef center, const void* observer, const std::string& name) {
    sim::Process* p = sim::currentProcess();
    if (!isDarwin(center) || !p)
        return;
    // An empty name here removes the observer's registrations for every name.
    p->device().darwin().removeObserver(*p, observer, name);
}

void post(CFNotificationCenterRef center, const std::string& name) {
    // Uses the current device rather than a process, so a post made outside any process still
    // reaches observers.
    sim::Device* device = sim::currentDevice();
    if (!isDarwin(center) || !device || name.empty())
        return;
    device->darwin().post(name);
}

} // namespace

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter() {
    return &darwinCenter;
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, CFStringRef name, const void*,
                                     CFNotificationSuspensionBehavior suspensionBehavior) {
    addObserver(center, observer, callBack, sim::cfStringText(name), suspensionBehavior);
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, const char* name, const void*,
                                     CFNotificationSuspensionBehavior suspensionBehavior) {
    addObserver(center, observer, callBack, name ? name : "", suspensionBehavior);
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        CFStringRef name, const void*) {
    // A nil CFStringRef reads as "", so it also removes every name.
    removeObserver(center, observer, sim::cfStringText(name));
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const char* name, const void*) {
    removeObserver(center, observer, name ? name : "");
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer, std::nullptr_t,
                                        const void*) {
    removeObserver(center, observer, "");
}

void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer) {
    removeObserver(center, observer, "");
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name, const void*,
                                          CFDictionaryRef, bool) {
    post(center, sim::cfStringText(name));
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const char* name, const void*,
                                          CFDictionaryRef, bool) {
    post(center, name ? name : "");
}

#pragma once
// CoreFoundation's notification centres; the Darwin centre only. Its notifications are
// device-wide names (sim::DarwinCenter): a post reaches every process observing the name, on
// its main queue, and posts that arrive before delivery coalesce. Names may be given as
// CFStringRef (an NSString of the process) or as C strings. The object and user-info of a
// Darwin notification are always NULL, as on the platform; the suspension behaviour and
// deliverImmediately change nothing (delivery is always to the main queue, coalesced).
// Registrations belong to the current process and go when it ends; outside a process,
// adding and removing do nothing, and posting reaches the current device if there is one.
#include "corefoundation/cf_string.h"

#include <cstddef>

struct __CFNotificationCenter;
using CFNotificationCenterRef = __CFNotificationCenter*;
using CFDictionaryRef = objc::id;

enum CFNotificationSuspensionBehavior : long {
    CFNotificationSuspensionBehaviorDrop = 1,
    CFNotificationSuspensionBehaviorCoalesce = 2,
    CFNotificationSuspensionBehaviorHold = 3,
    CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

using CFNotificationCallback = void (*)(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                        const void* object, CFDictionaryRef userInfo);

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, CFStringRef name, const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, const char* name, const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);

// A null name removes the observer's registrations for every name.
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        CFStringRef name, const void* object);
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const char* name, const void* object);
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        std::nullptr_t name, const void* object);
void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer);

void CFNotificationCenterPostNotification(CFNotificationCenterRef center, CFStringRef name,
                                          const void* object, CFDictionaryRef userInfo,
                                          bool deliverImmediately);
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const char* name,
                                          const void* object, CFDictionaryRef userInfo,
                                          bool deliverImmediately);

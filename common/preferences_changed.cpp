/*
 * Adds a Darwin-centre observer for the domain's change notification, passing the NSString name as
 * a CFString.
 */
#include "common/preferences_changed.h"

#include "common/suite.h"

namespace brimolt {

void registerPreferencesChanged(const PreferenceDomain& domain, CFNotificationCallback callback) {
    Ref<> name = ns::str(domain.notificationName());
    // Coalescing delivers posts that pile up while the process is suspended as one call.
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, callback,
                                    static_cast<CFStringRef>(name.get()), nullptr,
                                    CFNotificationSuspensionBehaviorCoalesce);
}

} // namespace brimolt

#pragma once
// Observing a preference domain's change notification on the Darwin centre.
#include "common/preference_domain.h"
#include "corefoundation/cf_notification_center.h"

namespace brimolt {

// Registers `callback` for "<domain>.preferences-changed" on the Darwin centre: no observer,
// no object, coalescing delivery, never removed.
void registerPreferencesChanged(const PreferenceDomain& domain, CFNotificationCallback callback);

} // namespace brimolt

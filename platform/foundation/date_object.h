#pragma once
// Native storage of NSDate: seconds since the platform's reference date, 2001-01-01 00:00 UTC.
//
// "Now" is the device's virtual clock added to a fixed boot date, 2014-01-01 09:41:00 UTC (the
// date the syslog starts from), so dates are deterministic; outside a device it is that boot
// date itself.
#include "runtime/object.h"

namespace ns {

inline constexpr double kBootDateSinceReferenceDate = 410262060.0;
inline constexpr double kReferenceDateSince1970 = 978307200.0;

struct DateObject : objc::Object {
    double sinceReferenceDate = 0;
};

double currentTimeSinceReferenceDate();
objc::Ref<DateObject> makeDate(double sinceReferenceDate, objc::Class cls = nullptr);

} // namespace ns

// NSDate: a point in time.
#include "device/device.h"
#include "foundation/date_object.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace ns {

using namespace objc;

// Adds the current device's now() value to the boot date. With no current device the result is the
// boot date itself, so the clock does not advance.
double currentTimeSinceReferenceDate() {
    sim::Device* device = sim::currentDevice();
    return kBootDateSinceReferenceDate + (device ? device->now() : 0.0);
}

// A null cls falls back to NSDate; the stored interval is taken as given.
Ref<DateObject> makeDate(double sinceReferenceDate, Class cls) {
    Ref<DateObject> d = detail::instantiate<DateObject>(cls ? cls : detail::classNamed("NSDate"));
    d->sinceReferenceDate = sinceReferenceDate;
    return d;
}

namespace {

// "2001-01-01 00:00:00 +0000"
std::string describeDate(double sinceReferenceDate) {
    // Shifts to seconds since 1970 and rounds down, so fractions are dropped, moving toward the
    // earlier second for negative values too.
    double seconds = std::floor(sinceReferenceDate + kReferenceDateSince1970);
    long long total = static_cast<long long>(seconds);
    // Floor division keeps secondOfDay in 0..86399. A total of -1 gives days -1 and secondOfDay
    // 86399, printed as 23:59:59 on the previous day, where plain / would give day 0 and a
    // negative second.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long secondOfDay = total - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Trace for day 0: z 719468, era 4, doe 135080, yoe 369, y 1969, doy 306, mp 10, d 1, m 1;
    // since m <= 2 the year becomes 1970, giving 1970-01-01.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    // January and February fall in the next civil year, because the computed year begins in March.
    if (m <= 2)
        ++y;
    // Large enough for every field printed at full long long width.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld +0000", y, m, d,
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return buffer;
}

// Passes the receiver's class, so a class method sent to a subclass of NSDate builds that
// subclass.
Ref<> dateFor(id self, double sinceReferenceDate) {
    return makeDate(sinceReferenceDate, detail::receiverClass(self));
}

} // namespace

// NSDate stores one double: seconds since the reference date. Every constructor converts its input
// to that scale, and every accessor converts back from it.
void installDate(Runtime& rt) {
    ClassBuilder(rt, "NSDate", "NSObject")
        .native<DateObject>()
        .classMethod("date", [](id self, SEL) { return dateFor(self, currentTimeSinceReferenceDate()); })
        .classMethod("dateWithTimeIntervalSinceReferenceDate:",
                     [](id self, SEL, NSTimeInterval t) { return dateFor(self, t); })
        .classMethod(
            "dateWithTimeIntervalSince1970:",
            [](id self, SEL, NSTimeInterval t) { return dateFor(self, t - kReferenceDateSince1970); })
        .classMethod(
            "dateWithTimeIntervalSinceNow:",
            [](id self, SEL, NSTimeInterval t) { return dateFor(self, currentTimeSinceReferenceDate() + t); })
        .classMethod("timeIntervalSinceReferenceDate",
                     [](id, SEL) -> NSTimeInterval { return currentTimeSinceReferenceDate(); })
        .method("init",
                [](DateObject* self, SEL) {
                    // init stamps the current time. initWithTimeIntervalSinceReferenceDate: stores
                    // its argument unchanged.
                    self->sinceReferenceDate = currentTimeSinceReferenceDate();
                    return Ref<>(self);
                })
        .method("initWithTimeIntervalSinceReferenceDate:",
                [](DateObject* self, SEL, NSTimeInterval t) {
                    self->sinceReferenceDate = t;
                    return Ref<>(self);
                })
        .method("timeIntervalSinceReferenceDate",
                [](DateObject* self, SEL) -> NSTimeInterval { return self->sinceReferenceDate; })
        .method("timeIntervalSince1970",
                [](DateObject* self, SEL) -> NSTimeInterval {
                    // Adds the epoch offset; dateWithTimeIntervalSince1970: subtracts the same
                    // constant, so the two round-trip.
                    return self->sinceReferenceDate + kReferenceDateSince1970;
                })
        .method("timeIntervalSinceNow",
                [](DateObject* self, SEL) -> NSTimeInterval {
                    // Negative for dates in the past, positive for dates in the future.
                    return self->sinceReferenceDate - currentTimeSinceReferenceDate();
                })
        .method("timeIntervalSinceDate:",
                [](DateObject* self, SEL sel, DateObject* other) -> NSTimeInterval {
                    // A nil other raises before the null pointer is read.
                    if (!other)
                        detail::raise(self, sel, "nil argument");
                    return self->sinceReferenceDate - other->sinceReferenceDate;
                })
        .method("dateByAddingTimeInterval:",
                [](DateObject* self, SEL, NSTimeInterval t) -> Ref<> {
                    // No class is passed, so the result takes makeDate's default class rather than
                    // the receiver's.
                    return makeDate(self->sinceReferenceDate + t);
                })
        .method("compare:",
                [](DateObject* self, SEL sel, DateObject* other) -> NSComparisonResult {
                    if (!other)
                        detail::raise(self, sel, "nil argument");
                    double a = self->sinceReferenceDate, b = other->sinceReferenceDate;
                    // A NaN on either side makes both tests false and yields NSOrderedSame.
                    return a < b ? NSOrderedAscending : a > b ? NSOrderedDescending : NSOrderedSame;
                })
        .method("isEqualToDate:",
                [](DateObject* self, SEL, DateObject* other) -> BOOL {
                    // An exact double comparison, so dates differing by any fraction of a second
                    // are unequal.
                    return other && other->sinceReferenceDate == self->sinceReferenceDate;
                })
        .method("isEqual:",
                [](DateObject* self, SEL, id other) -> BOOL {
                    auto* o = native_cast<DateObject>(other);
                    return o && o->sinceReferenceDate == self->sinceReferenceDate;
                })
        .method(
            "hash",
            [](DateObject* self, SEL) -> NSUInteger { return std::hash<double>{}(self->sinceReferenceDate); })
        .method("copyWithZone:", [](DateObject* self, SEL, id) { return Ref<>(self); })
        .method("description",
                [](DateObject* self, SEL) -> Ref<> {
                    // The date text is ASCII digits and separators in UTC, so decoding cannot
                    // fail.
                    return makeString(unicode::decodeUtf8Lenient(describeDate(self->sinceReferenceDate)));
                })
        .build();
}

} // namespace ns

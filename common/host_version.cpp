/*
 * Compares the main bundle's CFBundleVersion, when it is a string, with the single old version the
 * suite singles out.
 */
#include "common/host_version.h"

#include "common/suite.h"

namespace brimolt {

bool isOldHostVersion() {
    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    Ref<> info = send<Ref<>>(bundle, OBJC_SEL("infoDictionary"));
    Ref<> version = send<Ref<>>(info, OBJC_SEL("objectForKey:"), ns::str("CFBundleVersion"));
    return ns::isString(version) && ns::toStd(version) == kOldHostVersion;
}

} // namespace brimolt

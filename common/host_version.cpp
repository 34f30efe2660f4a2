#include "common/host_version.h"

#include "foundation/ns.h"

namespace brimolt {

bool isOldHostVersion() {
    using objc::Ref;
    using objc::send;
    Ref<> bundle = send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    Ref<> info = send<Ref<>>(bundle, OBJC_SEL("infoDictionary"));
    Ref<> version = send<Ref<>>(info, OBJC_SEL("objectForKey:"), ns::str("CFBundleVersion"));
    return ns::isString(version) && ns::toStd(version) == kOldHostVersion;
}

} // namespace brimolt

/*
 * Reads the six host-copy switches from one reading of the main domain, then picks the running
 * copy by comparing the main bundle's identifier with each enabled copy's.
 */
#include "common/host_copy.h"

#include "common/suite.h"

namespace brimolt {

HostCopySwitches readHostCopySwitches(const PreferenceReading& mainDomain) {
    HostCopySwitches switches{};
    for (const HostCopy& copy : kHostCopies)
        switches[copy.number] = mainDomain.boolean(copy.switchKey);
    return switches;
}

int selectHostCopy(const HostCopySwitches& switches, const std::function<void(int copy)>& serve) {
    int served = -1;
    for (const HostCopy& copy : kHostCopies) {
        if (!switches[copy.number])
            continue;
        // The identifier is fetched only for copies whose switch is on, so with every switch off
        // no bundle is asked.
        Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
        Ref<> identifier = send<Ref<>>(bundle, OBJC_SEL("bundleIdentifier"));
        if (!identifier || ns::toStd(identifier) != copy.bundleIdentifier)
            continue;
        served = copy.number;
        serve(copy.number);
    }
    return served;
}

} // namespace brimolt

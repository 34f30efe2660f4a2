/*
 * Sends a lifecycle message from inside a running copy's process to that copy's application
 * delegate.
 */
#include "foreground.h"

#include "device/device.h"
#include "runtime/runtime.h"

namespace messenger {

namespace {

bool tellDelegate(sim::Device& device, std::string_view bundleId, objc::SEL selector) {
    sim::Process* copy = device.findRunning(bundleId);
    if (!copy)
        return false;
    // Answers what the process's run answers; when the UIApplication class is missing or the
    // delegate lacks the selector, nothing is sent.
    return copy->run([selector] {
        using namespace objc;
        Class appClass = objc_getClass("UIApplication");
        if (!appClass)
            return;
        Ref<> app = send<Ref<>>(appClass, OBJC_SEL("sharedApplication"));
        Ref<> delegate = send<Ref<>>(app, OBJC_SEL("delegate"));
        if (objc_responds(delegate, selector))
            send<void>(delegate, selector, app);
    });
}

} // namespace

bool moveToBackground(sim::Device& device, std::string_view bundleId) {
    return tellDelegate(device, bundleId, OBJC_SEL("applicationDidEnterBackground:"));
}

bool moveToForeground(sim::Device& device, std::string_view bundleId) {
    return tellDelegate(device, bundleId, OBJC_SEL("applicationWillEnterForeground:"));
}

} // namespace messenger

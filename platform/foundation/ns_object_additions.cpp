// Foundation's part of NSObject (description, delayed performing) and NSThread.
#include "device/device.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "foundation/work_queues.h"
#include "runtime/class_builder.h"

namespace ns {

using namespace objc;

void installObjectAdditions(Runtime& rt) {
    ClassBuilder(rt, rt.getClass("NSObject"))
        // "<ClassName>": without the address the platform adds, so that logs are deterministic.
        .method("description",
                [](id self, SEL) -> Ref<> {
                    return makeString(
                        unicode::decodeUtf8Lenient(std::string("<") + object_getClassName(self) + ">"));
                })
        .method("debugDescription", [](id self, SEL) { return send<Ref<>>(self, OBJC_SEL("description")); })
        .classMethod("description",
                     [](id self, SEL) -> Ref<> {
                         return makeString(unicode::decodeUtf8Lenient(object_getClassName(self)));
                     })
        // The main queue runs the selector after the delay (on the device's clock).
        .method("performSelector:withObject:afterDelay:",
                [](id self, SEL, SEL action, id argument, NSTimeInterval delay) {
                    Ref<> target(self), arg(argument);
                    runOnMainQueue([target, action, arg] { objc_perform(target, action, arg, nullptr); },
                                   delay > 0 ? delay : 0);
                })
        .method("performSelectorOnMainThread:withObject:waitUntilDone:",
                [](id self, SEL, SEL action, id argument, BOOL wait) {
                    if (wait && onMainThread()) {
                        objc_perform(self, action, argument, nullptr);
                        return;
                    }
                    Ref<> target(self), arg(argument);
                    runOnMainQueue([target, action, arg] { objc_perform(target, action, arg, nullptr); });
                })
        .build();

    ClassBuilder(rt, "NSThread", "NSObject")
        .classMethod("isMainThread", [](id, SEL) -> BOOL { return onMainThread(); })
        // Sleeping suspends a background task on the device's clock; elsewhere it returns at
        // once (nothing ever waits on real time).
        .classMethod("sleepForTimeInterval:",
                     [](id, SEL, NSTimeInterval seconds) {
                         if (sim::Device* device = sim::currentDevice())
                             device->scheduler().sleepFor(seconds);
                     })
        .build();
}

} // namespace ns

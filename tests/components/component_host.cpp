/*
 * Makes a fresh device root with one installed host app and launches it, then sends every later
 * step (making the window, taps, converting points, letting references go) through that process's
 * run, so objects are made and let go as the process. The key window is made on first use and kept
 * in window_. TearDown lets the window go through drop before the device is reset and its root
 * folder removed.
 */
#include "component_host.h"

#include "test_device.h"

#include "uikit/touch_delivery.h"
#include "uikit/ui_window.h"

#include <string>

namespace brimolt::components::testing {

namespace {
constexpr const char* kHostBundle = "com.dorvanel.tests.ComponentHost";
} // namespace

void ComponentHost::SetUp() {
    root_ = test_support::freshRoot("components");
    device_ = std::make_unique<sim::Device>(sim::defaultProfile(), root_);
    device_->installApp({}, kHostBundle, "1.0", "ComponentHost");
    process_ = device_->launch(kHostBundle);
    // The other helpers use process_ without checking it, so a failed launch has to stop the test
    // here.
    ASSERT_NE(process_, nullptr);
}

void ComponentHost::TearDown() {
    drop({&window_});
    device_.reset();
    std::filesystem::remove_all(root_);
}

void ComponentHost::drop(std::initializer_list<objc::Ref<>*> references) {
    // The references are cleared inside the process only while it is running and its run reports
    // success; in any other case each Ref's release() is called instead.
    if (process_ && process_->isRunning() && process_->run([&] {
            for (objc::Ref<>* r : references)
                *r = nullptr;
        }))
        return;
    for (objc::Ref<>* r : references)
        r->release();
}

void ComponentHost::run(const std::function<void()>& work) {
    ASSERT_TRUE(process_->run(work)) << "the host process ended: " << process_->crashReason();
    // This second check catches a process that is no longer running once the work is done, and
    // puts its crash reason in the failure message.
    ASSERT_TRUE(process_->isRunning()) << process_->crashReason();
}

objc::id ComponentHost::window() {
    // Later calls hand back the same window, so tap and the tests all work in one window.
    if (!window_) {
        run([&] {
            objc::Ref<> screen =
                objc::send<objc::Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen"));
            objc::CGRect bounds = objc::send<objc::CGRect>(screen, OBJC_SEL("bounds"));
            window_ = objc::send<objc::Ref<>>(
                objc::send<objc::Ref<>>(objc::objc_getClass("UIWindow"), OBJC_SEL("alloc")),
                OBJC_SEL("initWithFrame:"), bounds);
            objc::send<void>(window_, OBJC_SEL("makeKeyAndVisible"));
        });
    }
    return window_;
}

void ComponentHost::tap(objc::CGPoint point) {
    objc::id w = window();
    run([&] { uikit::tapInWindow(uikit::asWindow(w), point); });
}

objc::CGPoint ComponentHost::pointInWindow(objc::id view, objc::CGPoint point) {
    objc::CGPoint result{};
    run([&] { result = objc::send<objc::CGPoint>(view, OBJC_SEL("convertPoint:toView:"), point, nullptr); });
    return result;
}

} // namespace brimolt::components::testing

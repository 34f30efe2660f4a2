// A web browser for the tests: an app that opens http and https addresses and logs each one it
// is handed ("WebBrowser opens <address>"), so tests see where a link led.
#include "dyld/app_image.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/ui_application.h"

extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses() {
    objc::ClassBuilder(objc::Runtime::require(), "BrowserAppDelegate", "UIResponder")
        .method("application:openURL:sourceApplication:annotation:",
                [](objc::id, objc::SEL, objc::id, objc::id url, objc::id, objc::id) -> objc::BOOL {
                    NSLog("WebBrowser opens %@", objc::send<objc::Ref<>>(url, OBJC_SEL("absoluteString")));
                    return true;
                })
        .build();
}

extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv) {
    return uikit::UIApplicationMain(argc, argv, nullptr, "BrowserAppDelegate");
}

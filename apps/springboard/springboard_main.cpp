// The SpringBoard executable: the home screen's application, its bulletin observers and its
// icons.
#include "bulletin_classes.h"
#include "icon_classes.h"

#include "device/device.h"
#include "dyld/app_image.h"
#include "runtime/class_builder.h"
#include "uikit/ui_application.h"

// Registers SpringBoard's classes in the running runtime: the application subclass first, then the
// bulletin and icon classes, whose set depends on whether the device runs iOS 7 or later.
extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses() {
    objc::Runtime& rt = objc::Runtime::require();
    sim::Process* process = sim::currentProcess();
    // Without a current process the classes are installed as for iOS 7.
    bool ios7 = process ? process->device().profile().isIOS7OrLater() : true;
    if (rt.getClass("UIApplication"))
        objc::ClassBuilder(rt, "SpringBoard", "UIApplication").build();
    springboard::installBulletinClasses(rt, ios7);
    springboard::installIconClasses(rt);
}

extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv) {
    const char* principal = objc::objc_getClass("SpringBoard") ? "SpringBoard" : nullptr;
    return uikit::UIApplicationMain(argc, argv, principal, nullptr);
}

// A test application: defines its delegate class before the loader runs and logs its main.
#include "device/device.h"
#include "dyld/app_image.h"
#include "runtime/class_builder.h"

namespace {
void log(const std::string& text) {
    sim::currentDevice()->log(sim::currentProcess(), text);
}
} // namespace

extern "C" void BrimoltAppRegisterClasses() {
    objc::ClassBuilder(objc::Runtime::require(), "ProbeAppDelegate", "NSObject").build();
    log("app registered its classes");
}

extern "C" int BrimoltAppMain(int argc, char** argv) {
    log("app main " + std::to_string(argc) + " " + argv[0]);
    return 0;
}

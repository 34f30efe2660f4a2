// The messenger's executable module: defines the copy's classes (as its Info.plist's
// version and omissions say) and starts the application.
#include "messenger_classes.h"
#include "messenger_state.h"
#include "plist_file.h"

#include "device/device.h"
#include "dyld/app_image.h"

extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses() {
    sim::Process* process = sim::currentProcess();
    if (!process)
        return;
    messenger::MessengerState& state = messenger::messengerState();
    auto info = messenger::readPlistFile(process->device().hostPath(process->bundlePath() + "/Info.plist"));
    if (info && info->dictionary())
        state.build = messenger::messengerBuildFrom(*info->dictionary());
    messenger::installMessengerClasses(objc::Runtime::require(), state.build);
}

extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv) {
    return messenger::runMessengerApplication(argc, argv);
}

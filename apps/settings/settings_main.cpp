// The Settings application's executable module.
#include "settings_classes.h"

#include "dyld/app_image.h"

// Registers PrefsListController and PreferencesAppController in the process's runtime.
extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses() {
    settings::installSettingsClasses(objc::Runtime::require());
}

// Hands control to UIApplicationMain and returns its result.
extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv) {
    return settings::runSettingsApplication(argc, argv);
}

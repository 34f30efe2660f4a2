/*
 * Holds the app's shared helpers and entry points: installMusicAppClasses defines the components
 * and then the app's own classes, and runMusicApplication hands control to UIApplicationMain.
 */
#include "musicapp/music_app.h"

#include "common/suite.h"
#include "components/music_library_exporter.h"
#include "components/progress_hud.h"
#include "uikit/ui_application.h"

#include <cmath>

namespace brimolt::musicapp {

bool runsIOS7Variant() {
    return std::floor(static_cast<double>(NSFoundationVersionNumber)) > 993.0;
}

void logLine(id object) {
    NSLog("*****Brimolt***** :: %@", object);
}

void installMusicAppClasses(Runtime& rt) {
    components::defineProgressHUD();
    components::defineMusicLibraryExporter();
    installComposerActivityClasses(rt);
    installOpenInActivityClass(rt);
    installHomePageClasses(rt);
    // The delegate class has to exist before runMusicApplication names it to UIApplicationMain.
    installAppDelegateClass(rt);
}

int runMusicApplication(int argc, char** argv) {
    uikit::UIApplicationMain(argc, argv, nullptr, "BRTMusicAppDelegate");
    return 0;
}

} // namespace brimolt::musicapp

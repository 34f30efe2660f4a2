#include "musicapp/music_app.h"

#include "components/music_library_exporter.h"
#include "components/progress_hud.h"
#include "foundation/ns.h"
#include "uikit/ui_application.h"

#include <cmath>

namespace brimolt::musicapp {

bool runsIOS7Variant() {
    return std::floor(static_cast<double>(NSFoundationVersionNumber)) > 993.0;
}

void logLine(objc::id object) {
    NSLog("*****Brimolt***** :: %@", object);
}

void installMusicAppClasses(objc::Runtime& rt) {
    components::defineProgressHUD();
    components::defineMusicLibraryExporter();
    installComposerActivityClasses(rt);
    installOpenInActivityClass(rt);
    installHomePageClasses(rt);
    installAppDelegateClass(rt);
}

int runMusicApplication(int argc, char** argv) {
    uikit::UIApplicationMain(argc, argv, nullptr, "BRTMusicAppDelegate");
    return 0;
}

} // namespace brimolt::musicapp

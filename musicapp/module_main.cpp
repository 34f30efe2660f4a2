// The application's executable module: defines its classes in the new process's runtime, then
// starts it.
#include "common/suite.h"
#include "musicapp/music_app.h"

#include "dyld/app_image.h"

extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses() {
    brimolt::musicapp::installMusicAppClasses(objc::Runtime::require());
}

extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv) {
    return brimolt::musicapp::runMusicApplication(argc, argv);
}

// A library for the tests that gives the messenger's settings screen (either version's) a
// profileViewControllerDidFinish: of the host's own, which must stay in effect.
#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "runtime/runtime.h"

BRIMOLT_LIBRARY_INITIALIZER {
    for (const char* name : {"SettingsViewController", "WASettingsViewController"}) {
        objc::Class screen = objc::objc_getClass(name);
        if (!screen)
            continue;
        objc::IMP own = objc::imp_make([](objc::id, objc::SEL, objc::id) {
            NSLog("%s", "the host's own profileViewControllerDidFinish:");
        });
        objc::class_addMethod(screen, OBJC_SEL("profileViewControllerDidFinish:"), own, "v@:@");
    }
    return nullptr;
}

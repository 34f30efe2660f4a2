// A library for the tests that the loader maps before the wallpaper library: it gives the
// messenger's wallpaper screen a `buttonWasPressed` of the host's own, which must stay in
// effect.
#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "runtime/runtime.h"

BRIMOLT_LIBRARY_INITIALIZER {
    objc::Class screen = objc::objc_getClass("WallpaperSourceViewController");
    objc::IMP own =
        objc::imp_make([](objc::id, objc::SEL) { NSLog("%s", "the host's own buttonWasPressed"); });
    objc::class_addMethod(screen, OBJC_SEL("buttonWasPressed"), own, "v@:");
    return nullptr;
}

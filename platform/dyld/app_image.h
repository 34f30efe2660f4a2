#pragma once
// What an application's executable image offers the system.
//
// An installed application is a folder NAME.app holding Info.plist and its executable, a
// shared module. Launching it runs, inside the new process and in this order:
//   1. BrimoltAppRegisterClasses() if exported: the app defines its classes in the
//      process's runtime (so the loader's Classes filters can see them);
//   2. the loader, which maps the matching injected libraries and runs their initializers;
//   3. BrimoltAppMain(argc, argv): argv[0] is the device path of the executable. The
//      function sets the application up and returns; the process then lives on its main
//      queue until it ends. Its result is ignored.
#include "dyld/library_image.h"

extern "C" BRIMOLT_EXPORT void BrimoltAppRegisterClasses();
extern "C" BRIMOLT_EXPORT int BrimoltAppMain(int argc, char** argv);
using BrimoltAppRegisterClassesFunction = void (*)();
using BrimoltAppMainFunction = int (*)(int, char**);

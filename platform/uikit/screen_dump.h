#pragma once
// The current screen of a process as text: its visible windows back to front, each an indented
// view tree in subview order (class, frame, the texts and titles shown, colours as RGBA, hidden
// views, images by file name, switch and text field states), the controllers on screen with the
// presentation chain, and the alerts waiting behind the visible one. No addresses and no
// clock values, so the same screen always gives the same text.
#include "runtime/runtime.h"

#include <string>

namespace uikit {

// Must run as the process (inside Process::run).
std::string dumpScreen();
// One view's line of the dump, without indentation.
std::string describeView(objc::id view);

} // namespace uikit

#pragma once
// CoreFoundation strings, toll-free bridged: a CFStringRef is an NSString of the running
// process (an object of its runtime).
#include "runtime/runtime.h"

#include <string>

using CFStringRef = objc::id;
using CFTypeRef = const void*;

namespace sim {

// The constant string of CFSTR("..."): one NSString per text and process, kept for the
// process's life (as the platform's constant strings live for the image's). nullptr outside
// a process or where Foundation offers no NSString.
CFStringRef cfstr(const char* text);
// The UTF-8 text of a CFStringRef (an NSString); "" for nil.
std::string cfStringText(CFStringRef string);
// A new NSString of the current process holding `text`; nil where there is none.
objc::Ref<> cfStringCreate(const std::string& text);

} // namespace sim

#define CFSTR(text) (::sim::cfstr("" text ""))

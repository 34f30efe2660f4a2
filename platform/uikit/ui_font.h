#pragma once
// UIFont: a font name and a point size. Only the fonts the device ships are known;
// fontWithName:size: answers nil for any other name, as on the platform.
#include "runtime/runtime.h"

#include <string>

namespace uikit {

struct UIFontObject : objc::Object {
    std::string name;
    std::string familyName;
    double pointSize = 0;
    bool bold = false;
};

// The system font of the current device at a size (systemFontOfSize:).
objc::Ref<> systemFont(double pointSize, bool bold = false);
// The point size of a font; 0 for nil.
double fontPointSize(objc::id font);

void installFontClass(objc::Runtime& rt);

} // namespace uikit

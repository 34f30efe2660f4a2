#pragma once
// UIColor: red, green, blue and alpha components from 0 to 1 (device RGB), the named colours
// with the platform's values, and pattern colours made from an image.
#include "runtime/runtime.h"

#include <optional>

namespace uikit {

struct Rgba {
    double red = 0, green = 0, blue = 0, alpha = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct UIColorObject : objc::Object {
    Rgba rgba;
    objc::Ref<> patternImage; // colorWithPatternImage:; the components are then the image's mean look
};

// A new UIColor of the current runtime.
objc::Ref<> makeColor(double red, double green, double blue, double alpha);
inline objc::Ref<> makeColor(const Rgba& c) {
    return makeColor(c.red, c.green, c.blue, c.alpha);
}

// getRed:green:blue:alpha: — the components of a colour; nullopt for nil and non-colours.
std::optional<Rgba> colorComponents(objc::id color);

void installColorClass(objc::Runtime& rt);

} // namespace uikit

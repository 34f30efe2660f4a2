/*
 * Implements UIColor as a native object that holds RGBA components clamped to 0...1, plus an
 * optional pattern image. Class factories and the named-colour methods build instances through
 * colorOfClass, which keeps the receiver's class and clamps each component; the init methods write
 * the same clamped values into an existing instance. Named colours are registered once at install
 * time with the iOS 6 or iOS 7 value chosen by isIOS7. Equality compares components and pattern
 * image identity, and hash packs the components rounded to one byte each.
 */
#include "uikit/ui_color.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace uikit {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Each component is clamped, so red 1.5 is stored as 1 and alpha -0.2 as 0.
Ref<> colorOfClass(Class cls, const Rgba& c) {
    Ref<UIColorObject> color = instantiate<UIColorObject>(cls);
    color->rgba = {clamp01(c.red), clamp01(c.green), clamp01(c.blue), clamp01(c.alpha)};
    return color;
}

// Converts hue, saturation and brightness to RGB over six hue sectors, clamping those inputs
// first; zero saturation gives grey at v. For h 0.5, s 1, v 1: sector 3, f 0, p 0, q 1, so {p, q,
// v} is {0, 1, 1}. Hue 1 gives sector 6, which wraps to 0 (red). Alpha passes through unclamped,
// so callers clamp it.
Rgba fromHsb(double h, double s, double v, double a) {
    h = clamp01(h);
    s = clamp01(s);
    v = clamp01(v);
    if (s == 0)
        return {v, v, v, a};
    double sector = h * 6.0;
    if (sector >= 6.0)
        sector = 0;
    int i = static_cast<int>(std::floor(sector));
    double f = sector - i;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, a};
    case 1:
        return {q, v, p, a};
    case 2:
        return {p, v, t, a};
    case 3:
        return {p, q, v, a};
    case 4:
        return {t, p, v, a};
    default:
        return {v, p, q, a};
    }
}

// %g drops trailing zeros, so 0.5 prints as 0.5 and 1 as 1.
std::string componentText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The named colours: value on iOS 6, value on iOS 7 and later.
struct NamedColor {
    const char* selector;
    Rgba ios6;
    Rgba ios7;
};
constexpr double third = 1.0 / 3.0, twoThirds = 2.0 / 3.0;
// Each entry becomes a class method with its selector.
const NamedColor kNamedColors[] = {
    {"blackColor", {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"darkGrayColor", {third, third, third, 1}, {third, third, third, 1}},
    {"lightGrayColor", {twoThirds, twoThirds, twoThirds, 1}, {twoThirds, twoThirds, twoThirds, 1}},
    {"whiteColor", {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"grayColor", {0.5, 0.5, 0.5, 1}, {0.5, 0.5, 0.5, 1}},
    {"redColor", {1, 0, 0, 1}, {1, 0, 0, 1}},
    {"greenColor", {0, 1, 0, 1}, {0, 1, 0, 1}},
    {"blueColor", {0, 0, 1, 1}, {0, 0, 1, 1}},
    {"cyanColor", {0, 1, 1, 1}, {0, 1, 1, 1}},
    {"yellowColor", {1, 1, 0, 1}, {1, 1, 0, 1}},
    {"magentaColor", {1, 0, 1, 1}, {1, 0, 1, 1}},
    {"orangeColor", {1, 0.5, 0, 1}, {1, 0.5, 0, 1}},
    {"purpleColor", {0.5, 0, 0.5, 1}, {0.5, 0, 0.5, 1}},
    {"brownColor", {0.6, 0.4, 0.2, 1}, {0.6, 0.4, 0.2, 1}},
    {"clearColor", {0, 0, 0, 0}, {0, 0, 0, 0}},
    {"darkTextColor", {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"lightTextColor", {1, 1, 1, 0.6}, {1, 1, 1, 0.6}},
    // A striped pattern on iOS 6 (its mean tone here), a flat light grey from iOS 7 on.
    {"groupTableViewBackgroundColor",
     {197.0 / 255, 204.0 / 255, 212.0 / 255, 1},
     {239.0 / 255, 239.0 / 255, 244.0 / 255, 1}},
    {"viewFlipsideBackgroundColor",
     {31.0 / 255, 33.0 / 255, 36.0 / 255, 1},
     {31.0 / 255, 33.0 / 255, 36.0 / 255, 1}},
    {"scrollViewTexturedBackgroundColor",
     {111.0 / 255, 113.0 / 255, 121.0 / 255, 1},
     {111.0 / 255, 113.0 / 255, 121.0 / 255, 1}},
};

} // namespace

Ref<> makeColor(double red, double green, double blue, double alpha) {
    // Always the UIColor class itself, never a subclass.
    return colorOfClass(classNamed("UIColor"), {red, green, blue, alpha});
}

std::optional<Rgba> colorComponents(id color) {
    // nullopt for any object that is not a UIColorObject.
    if (auto* c = objc::native_cast<UIColorObject>(color))
        return c->rgba;
    return std::nullopt;
}

void installColorClass(Runtime& rt) {
    ClassBuilder b(rt, "UIColor", "NSObject");
    b.native<UIColorObject>();
    b.classMethod("colorWithRed:green:blue:alpha:",
                  [](id self, SEL, CGFloat r, CGFloat g, CGFloat bl, CGFloat a) {
                      // receiverClass(self) gives the new colour a subclass receiver's class.
                      return colorOfClass(receiverClass(self), {r, g, bl, a});
                  });
    b.classMethod("colorWithWhite:alpha:", [](id self, SEL, CGFloat w, CGFloat a) {
        return colorOfClass(receiverClass(self), {w, w, w, a});
    });
    b.classMethod("colorWithHue:saturation:brightness:alpha:",
                  [](id self, SEL, CGFloat h, CGFloat s, CGFloat v, CGFloat a) {
                      return colorOfClass(receiverClass(self), fromHsb(h, s, v, a));
                  });
    b.classMethod("colorWithPatternImage:", [](id self, SEL, id image) {
        // The colour gets mid-grey components and keeps the image, which isEqual: compares by
        // identity.
        Ref<> color = colorOfClass(receiverClass(self), {0.5, 0.5, 0.5, 1});
        objc::native_cast<UIColorObject>(color.get())->patternImage = image;
        return color;
    });
    // Read once at install; each lambda captures its chosen value and builds a new colour on every
    // call.
    bool ios7 = isIOS7();
    for (const NamedColor& named : kNamedColors) {
        Rgba value = ios7 ? named.ios7 : named.ios6;
        b.classMethod(named.selector,
                      [value](id self, SEL) { return colorOfClass(receiverClass(self), value); });
    }

    b.method("initWithRed:green:blue:alpha:",
             [](UIColorObject* self, SEL, CGFloat r, CGFloat g, CGFloat bl, CGFloat a) {
                 self->rgba = {clamp01(r), clamp01(g), clamp01(bl), clamp01(a)};
                 return Ref<>(self);
             });
    b.method("initWithWhite:alpha:", [](UIColorObject* self, SEL, CGFloat w, CGFloat a) {
        self->rgba = {clamp01(w), clamp01(w), clamp01(w), clamp01(a)};
        return Ref<>(self);
    });
    b.method("initWithHue:saturation:brightness:alpha:",
             [](UIColorObject* self, SEL, CGFloat h, CGFloat s, CGFloat v, CGFloat a) {
                 // Alpha is clamped here because fromHsb leaves it as given.
                 self->rgba = fromHsb(h, s, v, clamp01(a));
                 return Ref<>(self);
             });
    b.method("colorWithAlphaComponent:", [](UIColorObject* self, SEL, CGFloat a) {
        Rgba c = self->rgba;
        c.alpha = a;
        // Keeps the receiver's class and pattern image; colorOfClass clamps the new alpha, so 1.5
        // becomes 1.
        Ref<> copy = colorOfClass(objc::object_getClass(self), c);
        objc::native_cast<UIColorObject>(copy.get())->patternImage = self->patternImage;
        return copy;
    });
    // No Core Graphics here: a colour stands for its own CGColor.
    b.method("CGColor", [](UIColorObject* self, SEL) { return Ref<>(self); });
    b.method("isEqual:", [](UIColorObject* self, SEL, id other) -> BOOL {
        auto* o = objc::native_cast<UIColorObject>(other);
        // Exact floating-point comparison of the components, plus pointer identity of the pattern
        // images.
        return o && o->rgba == self->rgba && o->patternImage.get() == self->patternImage.get();
    });
    b.method("hash", [](UIColorObject* self, SEL) -> objc::NSUInteger {
        // Each component is rounded to 0...255 and put in its own byte, so opaque red {1, 0, 0, 1}
        // hashes to 0xFF0000FF. Colours that are equal under isEqual: have the same components and
        // so the same hash.
        auto q = [](double v) { return static_cast<objc::NSUInteger>(std::lround(v * 255)); };
        return (q(self->rgba.red) << 24) | (q(self->rgba.green) << 16) | (q(self->rgba.blue) << 8) |
               q(self->rgba.alpha);
    });
    // No new instance is made: the copy shares the receiver's components and pattern image.
    b.method("copyWithZone:", [](UIColorObject* self, SEL, id) { return Ref<>(self); });
    b.method("description", [](UIColorObject* self, SEL) {
        const Rgba& c = self->rgba;
        // Opaque red, for example, reads as UIDeviceRGBColorSpace 1 0 0 1.
        return ns::str("UIDeviceRGBColorSpace " + componentText(c.red) + " " + componentText(c.green) + " " +
                       componentText(c.blue) + " " + componentText(c.alpha));
    });
    b.build();
}

} // namespace uikit

/*
 * Paints the bundle's three pictures pixel by pixel and encodes each as PNG. Each painter makes a
 * fixed-size Canvas, fills the background with paint (a colour for each coordinate), then layers
 * glow and fillShape calls (a box, an inside test and a colour), and returns the canvas's pixels.
 * paintPaneImages runs the three painters and pairs each encoded result with its file name.
 */
#include "pane_images.h"

#include "canvas.h"
#include "colour.h"

#include "image/png_codec.h"

#include <algorithm>
#include <cmath>

namespace brimolt::prefpane {

using resources::Canvas;
using resources::Colour;
using resources::hexColour;
using resources::mix;
using resources::smoothstep;

namespace {

const Colour kPurple = hexColour(0x5E2B5C); // the header cell's background
const Colour kDeepPurple = hexColour(0x2A1030);
const Colour kLilac = hexColour(0xC9A3D6);
const Colour kMoon = hexColour(0xFFF3D6);

// True inside the ellipse or its tail triangle. For the icon (ry 6.5, cy 13) the tail spans y
// 17.55 to 20.8 and narrows from 0.6 ry wide to 0.1 ry.
bool insideBubble(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    if (dx * dx + dy * dy <= 1)
        return true;
    // The tail: a small triangle below the left of the bubble.
    const double tx = x - (cx - rx * 0.45), ty = y - (cy + ry * 0.7);
    // The right edge moves left as ty grows, so the triangle narrows downward.
    return ty >= 0 && ty <= ry * 0.5 && tx >= -ry * 0.1 && tx <= ry * 0.5 - ty;
}

image::RgbaPixels paintHeader() {
    Canvas canvas(320, 192);
    canvas.paint([](double x, double y) {
        const double t = y / 192.0;
        Colour sky = mix(kDeepPurple, kPurple, t);
        // Hills: two sine ridges.
        const double far = 130 + 12 * std::sin(x / 40.0);
        const double near = 155 + 10 * std::sin(x / 27.0 + 1.3);
        // Tested first because every pixel below the near ridge is also below the far one.
        if (y > near)
            return mix(hexColour(0x1B0A1F), kDeepPurple, smoothstep(near, 192, y) * 0.3);
        if (y > far)
            return mix(hexColour(0x3B1840), kDeepPurple, 0.4);
        return sky;
    });
    canvas.glow(240, 70, 60, Colour{kLilac.r, kLilac.g, kLilac.b, 0.35});
    // The box of 30 either side of (240, 70) contains the moon disc of radius 26, centred on the
    // glow.
    canvas.fillShape(
        210, 40, 270, 100, [](double x, double y) { return std::hypot(x - 240, y - 70) <= 26; }, kMoon);
    // A few stars.
    const double stars[][2] = {{30, 25}, {75, 50}, {120, 18}, {160, 60}, {300, 30}, {190, 35}, {55, 90}};
    // Each star is a disc of radius 1.2 inside a 4 by 4 box.
    for (const auto& s : stars)
        canvas.fillShape(
            s[0] - 2, s[1] - 2, s[0] + 2, s[1] + 2,
            [&](double x, double y) { return std::hypot(x - s[0], y - s[1]) <= 1.2; }, kMoon);
    return canvas.toPixels();
}

image::RgbaPixels paintBanner() {
    Canvas canvas(320, 64);
    canvas.paint([](double x, double) { return mix(kPurple, hexColour(0x8E3E8A), x / 320.0); });
    const Colour bubble{1, 1, 1, 0.9};
    for (int i = 0; i < 5; ++i) {
        // Centres run x 40, 100, 160, 220, 280, with y alternating 28 and 34. The box reaches 24
        // below the centre, which covers the tail's bottom at 14.4.
        const double cx = 40 + i * 60, cy = 28 + (i % 2) * 6;
        canvas.fillShape(
            cx - 24, cy - 16, cx + 24, cy + 24,
            [=](double x, double y) { return insideBubble(x, y, cx, cy, 20, 12); }, bubble);
    }
    return canvas.toPixels();
}

image::RgbaPixels paintIcon() {
    Canvas canvas(29, 29);
    canvas.fillShape(
        0, 0, 29, 29,
        [](double x, double y) {
            // Distance to the square 6..23 gives a rounded square with corner radius 6. For
            // example (1, 1) clamps to (6, 6), lies 7.07 away, and stays clear.
            const double cx = std::clamp(x, 6.0, 23.0), cy = std::clamp(y, 6.0, 23.0);
            return std::hypot(x - cx, y - cy) <= 6;
        },
        kPurple);
    canvas.fillShape(
        4, 5, 25, 25, [](double x, double y) { return insideBubble(x, y, 14.5, 13, 9, 6.5); },
        Colour{1, 1, 1, 1});
    return canvas.toPixels();
}

} // namespace

std::vector<resources::PaintedFile> paintPaneImages() {
    return {
        {"BrimoltHeader.png", image::encodePng(paintHeader())},
        {"banner.png", image::encodePng(paintBanner())},
        {"icon.png", image::encodePng(paintIcon())},
    };
}

} // namespace brimolt::prefpane

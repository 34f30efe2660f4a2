#include "activity_icon.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace brimolt::resources {

namespace {

// Inside a rectangle with rounded corners of the given radius.
bool insideRoundedRect(double x, double y, double left, double top, double right, double bottom,
                       double radius) {
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return x >= left && x <= right && y >= top && y <= bottom && std::hypot(x - cx, y - cy) <= radius;
}

// Inside the triangle (ax, ay), (bx, by), (cx, cy), in either winding.
bool insideTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    const auto side = [&](double px, double py, double qx, double qy) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    const double d1 = side(ax, ay, bx, by);
    const double d2 = side(bx, by, cx, cy);
    const double d3 = side(cx, cy, ax, ay);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

} // namespace

image::RgbaPixels paintWallpaperActivityIcon(std::uint32_t side) {
    const double s = side;
    const Colour ink{0, 0, 0, 1};
    // The frame: a landscape rectangle, its border a fifteenth of the icon thick.
    const double left = 0.1 * s, right = 0.9 * s, top = 0.2 * s, bottom = 0.8 * s;
    const double stroke = s / 15;
    const double outerRadius = 0.07 * s;
    const double innerLeft = left + stroke, innerRight = right - stroke;
    const double innerTop = top + stroke, innerBottom = bottom - stroke;

    Canvas canvas(side, side);
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const bool frame = insideRoundedRect(x, y, left, top, right, bottom, outerRadius) &&
                               !insideRoundedRect(x, y, innerLeft, innerTop, innerRight, innerBottom,
                                                  std::max(0.0, outerRadius - stroke));
            // Within the frame, with a gap of half a stroke to the border: two peaks and a sun.
            const double gap = stroke * 0.5;
            const bool withinPicture = x >= innerLeft + gap && x <= innerRight - gap && y >= innerTop + gap &&
                                       y <= innerBottom - gap;
            const double floor = innerBottom - gap;
            const bool bigPeak =
                insideTriangle(x, y, innerLeft + gap, floor, 0.43 * s, 0.36 * s, 0.7 * s, floor);
            const bool smallPeak =
                insideTriangle(x, y, 0.5 * s, floor, 0.64 * s, 0.47 * s, innerRight - gap, floor);
            const bool sun = std::hypot(x - 0.69 * s, y - 0.35 * s) <= 0.065 * s;
            return frame || (withinPicture && (bigPeak || smallPeak || sun));
        },
        ink);
    return canvas.toPixels();
}

} // namespace brimolt::resources

/*
 * Paints a padlock as one shape filled through Canvas::fillShape: a rounded body with a keyhole
 * cut out, plus a shackle whose position and left leg depend on open. Every size is a fraction of
 * side, so the drawing scales with the icon.
 */
#include "padlock_icon.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace brimolt::resources {

namespace {

bool insideRoundedRect(double x, double y, double left, double top, double right, double bottom,
                       double radius) {
    // Nearest point of the rectangle shrunk by radius; the distance to it exceeds zero only near a
    // corner, so only the corners are rounded.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return x >= left && x <= right && y >= top && y <= bottom && std::hypot(x - cx, y - cy) <= radius;
}

// The shackle: an arch (upper half ring) over two legs reaching down to `legBottom`.
bool insideShackle(double x, double y, double centreX, double archY, double radius, double stroke,
                   double legBottom, bool leftLeg) {
    const double d = std::hypot(x - centreX, y - archY);
    // Upper half of a ring centred at (centreX, archY), with outer radius radius and thickness
    // stroke.
    const bool arch = y <= archY && d <= radius && d >= radius - stroke;
    // Each leg lies under one end of the ring, from archY down to legBottom.
    const bool right =
        x >= centreX + radius - stroke && x <= centreX + radius && y >= archY && y <= legBottom;
    const bool left =
        leftLeg && x >= centreX - radius && x <= centreX - radius + stroke && y >= archY && y <= legBottom;
    return arch || right || left;
}

} // namespace

image::RgbaPixels paintPadlockIcon(std::uint32_t side, bool open) {
    const double s = side;
    const Colour ink{0.012, 0.071, 0.365, 1};
    const double bodyLeft = 0.2 * s, bodyRight = 0.8 * s, bodyTop = 0.45 * s, bodyBottom = 0.9 * s;
    const double stroke = 0.09 * s;
    const double radius = 0.21 * s;
    // Closed, the shackle's legs enter the body; open, it is lifted and moved to the right, with
    // only its right leg reaching the body.
    const double centreX = open ? 0.5 * s + 0.2 * s : 0.5 * s;
    const double archY = open ? 0.3 * s : 0.36 * s;
    const double keyholeX = 0.5 * s, keyholeY = 0.64 * s;

    Canvas canvas(side, side);
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const bool body = insideRoundedRect(x, y, bodyLeft, bodyTop, bodyRight, bodyBottom, 0.06 * s);
            // A circle of radius 0.06s with a slot 0.05s wide running 0.14s below its centre; it
            // is subtracted from the body only.
            const bool keyhole =
                std::hypot(x - keyholeX, y - keyholeY) <= 0.06 * s ||
                (std::abs(x - keyholeX) <= 0.025 * s && y >= keyholeY && y <= keyholeY + 0.14 * s);
            // legBottom is bodyTop + stroke, so the legs run into the body's top edge; the left
            // leg is drawn only when closed.
            const bool shackle = insideShackle(x, y, centreX, archY, radius, stroke, bodyTop + stroke, !open);
            return (body && !keyhole) || shackle;
        },
        ink);
    return canvas.toPixels();
}

} // namespace brimolt::resources

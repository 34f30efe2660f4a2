#include "music_images.h"

#include "canvas.h"
#include "image/png_codec.h"

#include <algorithm>
#include <cmath>

namespace brimolt::musicapp::images {

using resources::Canvas;
using resources::Colour;
using resources::PaintedFile;

namespace {

const Colour kInk{0, 0, 0, 1};

bool insideRoundedRect(double x, double y, double left, double top, double right, double bottom,
                       double radius) {
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return x >= left && x <= right && y >= top && y <= bottom && std::hypot(x - cx, y - cy) <= radius;
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double toSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

PaintedFile png(const char* name, const Canvas& canvas) {
    return {name, image::encodePng(canvas.toPixels())};
}

// A tray open at the top with an arrow rising out of it; `stroke` is the line width as a share
// of the side (thick for the filled look, thin for the line look).
Canvas openIn(std::uint32_t side, double stroke) {
    const double s = side, w = stroke * s;
    Canvas canvas(side, side);
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const bool tray = toSegment(x, y, 0.2 * s, 0.5 * s, 0.2 * s, 0.85 * s) <= w / 2 ||
                              toSegment(x, y, 0.2 * s, 0.85 * s, 0.8 * s, 0.85 * s) <= w / 2 ||
                              toSegment(x, y, 0.8 * s, 0.85 * s, 0.8 * s, 0.5 * s) <= w / 2;
            const bool shaft = toSegment(x, y, 0.5 * s, 0.15 * s, 0.5 * s, 0.65 * s) <= w / 2;
            const bool head = toSegment(x, y, 0.5 * s, 0.15 * s, 0.35 * s, 0.3 * s) <= w / 2 ||
                              toSegment(x, y, 0.5 * s, 0.15 * s, 0.65 * s, 0.3 * s) <= w / 2;
            return tray || shaft || head;
        },
        kInk);
    return canvas;
}

Canvas envelope(std::uint32_t side) {
    const double s = side, w = 0.06 * s;
    Canvas canvas(side, side);
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const bool outline =
                insideRoundedRect(x, y, 0.1 * s, 0.25 * s, 0.9 * s, 0.75 * s, 0.04 * s) &&
                !insideRoundedRect(x, y, 0.1 * s + w, 0.25 * s + w, 0.9 * s - w, 0.75 * s - w, 0.01 * s);
            const bool flap = toSegment(x, y, 0.12 * s, 0.28 * s, 0.5 * s, 0.55 * s) <= w / 2 ||
                              toSegment(x, y, 0.5 * s, 0.55 * s, 0.88 * s, 0.28 * s) <= w / 2;
            return outline || flap;
        },
        kInk);
    return canvas;
}

Canvas bubble(std::uint32_t side) {
    const double s = side;
    Canvas canvas(side, side);
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const double ex = (x - 0.5 * s) / (0.4 * s), ey = (y - 0.45 * s) / (0.3 * s);
            const bool body = ex * ex + ey * ey <= 1;
            const bool tail = toSegment(x, y, 0.3 * s, 0.68 * s, 0.18 * s, 0.85 * s) <= 0.06 * s;
            return body || tail;
        },
        kInk);
    return canvas;
}

Canvas appIcon(std::uint32_t side) {
    const double s = side;
    Canvas canvas(side, side, Colour{0, 0.384314, 0.658824, 1});
    const Colour white{1, 1, 1, 1};
    canvas.glow(0.3 * s, 0.25 * s, 0.7 * s, Colour{1, 1, 1, 0.25});
    canvas.fillShape(
        0, 0, s, s,
        [&](double x, double y) {
            const double hx = (x - 0.38 * s) / (0.13 * s), hy = (y - 0.7 * s) / (0.09 * s);
            const bool head = hx * hx + hy * hy <= 1;
            const bool stem = x >= 0.47 * s && x <= 0.53 * s && y >= 0.2 * s && y <= 0.7 * s;
            const bool flag = toSegment(x, y, 0.5 * s, 0.22 * s, 0.72 * s, 0.38 * s) <= 0.045 * s;
            return head || stem || flag;
        },
        white);
    return canvas;
}

} // namespace

std::vector<PaintedFile> paintActivityImages() {
    return {
        png("ZEPOpenInActivity@2x.png", openIn(120, 0.1)),
        png("ZEPOpenInActivity7@2x.png", openIn(120, 0.035)),
        png("mailActivity.png", envelope(60)),
        png("textActivity.png", bubble(60)),
    };
}

std::vector<PaintedFile> paintAppIcons() {
    return {
        png("Icon.png", appIcon(57)),
        png("Icon@2x.png", appIcon(114)),
        png("Icon-60@2x.png", appIcon(120)),
    };
}

} // namespace brimolt::musicapp::images

/*
 * Holds a row-major grid of floating-point colours, painted in two ways. paint and paintSmoothed
 * overwrite every pixel from a colour field, while fillShape and glow composite a colour over a
 * clipped rectangle of pixels through blend. toPixels converts the grid to 8-bit RGBA last, so all
 * intermediate blending stays in doubles.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace brimolt::resources {

namespace {

// The pixel range a span of coordinates touches, clipped to [0, limit).
std::pair<std::uint32_t, std::uint32_t> pixelRange(double from, double to, std::uint32_t limit) {
    // Floor of the start and ceiling of the end include partly touched pixels; from 2.3 to 5.1
    // with limit 4 gives [2, 4). When the end falls before the start, the range is empty and the
    // loops do not run.
    const double first = std::clamp(std::floor(from), 0.0, static_cast<double>(limit));
    const double end = std::clamp(std::ceil(to), 0.0, static_cast<double>(limit));
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end)};
}

std::uint8_t quantise(double value) {
    // Clamping first saturates values that scaled or lighten pushed past 1; 0.5 gives
    // lround(127.5) = 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

Canvas::Canvas(std::uint32_t width, std::uint32_t height, Colour background)
    : width_(width), height_(height), pixels_(std::size_t{width} * height, background) {}

void Canvas::paint(const std::function<Colour(double, double)>& field) {
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            at(x, y) = field(x + 0.5, y + 0.5);
        }
    }
}

void Canvas::paintSmoothed(const std::function<Colour(double, double)>& field, int samples) {
    // Sample points sit at offsets (i + 0.5) / samples within the pixel; with samples 2 they are
    // 0.25 and 0.75. samples must be at least 1.
    const double step = 1.0 / samples;
    const double weight = 1.0 / (samples * samples);
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    const Colour c = field(x + (i + 0.5) * step, y + (j + 0.5) * step);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            }
            at(x, y) = {sum.r * weight, sum.g * weight, sum.b * weight, sum.a * weight};
        }
    }
}

void Canvas::blend(std::uint32_t x, std::uint32_t y, Colour colour, double coverage) {
    if (x >= width_ || y >= height_) {
        return;
    }
    Colour& target = at(x, y);
    const double sourceAlpha = std::clamp(colour.a * coverage, 0.0, 1.0);
    // Source-over with straight alpha: the result alpha is sa + da(1 - sa), so 0.5 over 0.5 gives
    // 0.75.
    const double alpha = sourceAlpha + target.a * (1 - sourceAlpha);
    // With both transparent, the colour below would divide by zero, so the pixel becomes
    // transparent black.
    if (alpha <= 0) {
        target = {0, 0, 0, 0};
        return;
    }
    // kept is the target's share of the result; dividing the weighted sum by alpha turns it back
    // into straight colour.
    const double kept = target.a * (1 - sourceAlpha);
    target = {(colour.r * sourceAlpha + target.r * kept) / alpha,
              (colour.g * sourceAlpha + target.g * kept) / alpha,
              (colour.b * sourceAlpha + target.b * kept) / alpha, alpha};
}

void Canvas::fillShape(double left, double top, double right, double bottom,
                       const std::function<bool(double, double)>& inside, Colour colour) {
    constexpr int kSamples = 4;
    const auto [x0, x1] = pixelRange(left, right, width_);
    const auto [y0, y1] = pixelRange(top, bottom, height_);
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            // hits counts how many of the 16 sample points fall inside; 8 hits blend the colour at
            // coverage 0.5.
            int hits = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    hits += inside(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) ? 1 : 0;
                }
            }
            // Pixels with no hit are left untouched rather than blended at zero coverage.
            if (hits > 0) {
                blend(x, y, colour, static_cast<double>(hits) / (kSamples * kSamples));
            }
        }
    }
}

void Canvas::glow(double centreX, double centreY, double radius, Colour colour) {
    const auto [x0, x1] = pixelRange(centreX - radius, centreX + radius, width_);
    const auto [y0, y1] = pixelRange(centreY - radius, centreY + radius, height_);
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            // Strength is 1 at the centre and 0 at radius or beyond; at half the radius smoothstep
            // gives 0.5, so the coverage is 0.25 after squaring.
            const double strength = 1 - smoothstep(0, radius, distance);
            if (strength > 0) {
                blend(x, y, colour, strength * strength);
            }
        }
    }
}

image::RgbaPixels Canvas::toPixels() const {
    image::RgbaPixels pixels(width_, height_);
    for (std::uint32_t y = 0; y < height_; ++y) {
        for (std::uint32_t x = 0; x < width_; ++x) {
            // Reads pixels_ directly because at() is not const.
            const Colour& c = pixels_[std::size_t{y} * width_ + x];
            const std::uint8_t alpha = quantise(c.a);
            // A fully transparent pixel carries no colour, so equal pictures give equal bytes.
            pixels.set(x, y,
                       alpha == 0 ? image::Rgba{}
                                  : image::Rgba{quantise(c.r), quantise(c.g), quantise(c.b), alpha});
        }
    }
    return pixels;
}

} // namespace brimolt::resources

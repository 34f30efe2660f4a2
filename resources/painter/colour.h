#pragma once

#include <algorithm>
#include <cstdint>

namespace brimolt::resources {

// A colour with components from 0 to 1 and straight alpha, for painting before quantising.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

// 0xRRGGBB.
constexpr Colour hexColour(std::uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

constexpr Colour mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// The colour with its red, green and blue scaled (light above 1, shade below); alpha unchanged.
constexpr Colour scaled(Colour colour, double factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

// Adds light: red, green and blue of `light` times `amount` are added to `base`.
constexpr Colour lighten(Colour base, Colour light, double amount) {
    return {base.r + light.r * amount, base.g + light.g * amount, base.b + light.b * amount, base.a};
}

constexpr double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace brimolt::resources

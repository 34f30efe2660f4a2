/*
 * Paints four wallpapers. Each hands a Canvas a function that maps a pixel position to a colour,
 * then returns the canvas's pixels. The colour comes from a gradient of stops, and from sine and
 * exponential shapes in u, the x position as a fraction of the width, combined with mix, lighten
 * and scaled. Aurora and Ember then draw glows over the painted field, placed by a Random with a
 * fixed seed. Dunes and Lagoon use no Random at all.
 */
#include "suite_wallpapers.h"

#include "canvas.h"
#include "random.h"

#include <array>
#include <cmath>
#include <numbers>

namespace brimolt::resources {

namespace {

// A full turn in radians, so sin(kTau * k * u) runs k whole waves across the width.
constexpr double kTau = 2 * std::numbers::pi;

// A vertical gradient through colour stops at given heights (0 top, 1 bottom).
struct Stop {
    double at;
    Colour colour;
};

// Stops must be in ascending order of height. Above the first stop the first colour is returned,
// and past the last stop the last colour. Between stops i-1 and i, the local fraction is eased
// with smoothstep. Example: stops at 0.55 and 1.0 with t = 0.775 give local 0.5. Two stops at the
// same height never divide by zero: any t at or below the earlier height has already returned.
template <std::size_t N> Colour gradient(const Stop (&stops)[N], double t) {
    if (t <= stops[0].at) {
        return stops[0].colour;
    }
    for (std::size_t i = 1; i < N; ++i) {
        if (t <= stops[i].at) {
            const double local = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].colour, stops[i].colour, smoothstep(0, 1, local));
        }
    }
    return stops[N - 1].colour;
}

} // namespace

image::RgbaPixels paintAurora(std::uint32_t width, std::uint32_t height) {
    const double w = width;
    const double h = height;
    const Stop sky[] = {{0.0, hexColour(0x060A1F)}, {0.55, hexColour(0x0E1F45)}, {1.0, hexColour(0x123A52)}};
    const Colour curtainBase = hexColour(0x3CF2A0);
    const Colour curtainTop = hexColour(0x8A5CF6);
    const Colour ridge = hexColour(0x03050F);

    Canvas canvas(width, height);
    canvas.paintSmoothed(
        [&](double x, double y) {
            const double u = x / w;
            Colour colour = gradient(sky, y / h);
            // Two curtains: a bright lower edge that fades slowly upwards, streaked by vertical rays.
            for (const auto& [base, amplitude, phase, strength] :
                 {std::array{0.36, 0.05, 0.4, 0.9}, std::array{0.24, 0.035, 2.1, 0.55}}) {
                // Height of the curtain's lower edge. It is the base fraction plus two sines, the
                // second 0.4 times as strong. For the first curtain it swings between about 0.29 h
                // and 0.43 h.
                const double edge = h * (base + amplitude * std::sin(kTau * (1.2 * u + phase)) +
                                         0.4 * amplitude * std::sin(kTau * (3.3 * u + 2 * phase)));
                // A positive value means the pixel is above the edge, measured as a fraction of
                // the height.
                const double above = (edge - y) / h;
                // Above the edge the light decays over 0.12 h, falling to e^-1 there. Below the
                // edge a Gaussian of width 0.012 h, about 14 px at 1136, cuts the edge off
                // sharply.
                double light = above >= 0 ? std::exp(-above / 0.12) : std::exp(-std::pow(above / 0.012, 2));
                // Ranges from 0.65 to 1.0, with nine streaks across the width whose phase wobbles
                // twice per width.
                const double rays =
                    0.65 + 0.35 * std::pow(std::sin(kTau * (9 * u + 0.3 * std::sin(kTau * 2 * u))), 2);
                light *= rays * strength;
                // Shifts from the base colour at the edge to the top colour 0.18 h above it. The
                // clamp holds pixels below the edge at the base colour.
                const Colour tint = mix(curtainBase, curtainTop, std::clamp(above / 0.18, 0.0, 1.0));
                colour = lighten(colour, tint, 0.75 * light);
            }
            // The ridge along the bottom.
            const double ridgeTop = h * (0.84 + 0.03 * std::sin(kTau * (1.7 * u + 0.2)) +
                                         0.015 * std::sin(kTau * (5.1 * u + 0.7)));
            if (y > ridgeTop) {
                // Below the ridge line the sky and curtains are replaced. Only a 0.25 pull toward
                // the second colour remains, and it fades over about 30 px downwards.
                colour = mix(ridge, hexColour(0x0A1630), 0.25 * std::exp(-(y - ridgeTop) / 30));
            }
            return colour;
        },
        2);

    // 140 stars in the upper 70% of the height. Each glow has a size of 0.8 to 2.2 and a second
    // hexColour argument between 0.5 and 1.0.
    Random random(0xA0A0);
    for (int i = 0; i < 140; ++i) {
        const double x = random.between(0, w);
        const double y = random.between(0, h * 0.7);
        const double size = random.between(0.8, 2.2);
        canvas.glow(x, y, size, hexColour(0xF4F6FF, random.between(0.5, 1.0)));
    }
    return canvas.toPixels();
}

image::RgbaPixels paintDunes(std::uint32_t width, std::uint32_t height) {
    const double w = width;
    const double h = height;
    // The last stop is at 0.62. Below it, gradient returns the last colour, which the dunes,
    // starting from a base of 0.60, mostly cover.
    const Stop sky[] = {{0.0, hexColour(0x3D2C6B)},
                        {0.3, hexColour(0xA8577E)},
                        {0.52, hexColour(0xF79D65)},
                        {0.62, hexColour(0xFFD6A5)}};
    // With 640 px of width, the sun sits at x 435.2, y 568 and has a radius of 57.6.
    const double sunX = 0.68 * w;
    const double sunY = 0.5 * h;
    const double sunRadius = 0.09 * w;

    struct Dune {
        double base, amplitude, frequency, phase;
        Colour lit, shade;
    };
    const Dune dunes[] = {
        {0.60, 0.025, 1.1, 0.10, hexColour(0xE8A37A), hexColour(0xB9705A)},
        {0.68, 0.035, 0.8, 0.55, hexColour(0xEDB27C), hexColour(0xB46A48)},
        {0.78, 0.040, 0.6, 0.25, hexColour(0xF2C184), hexColour(0xA85B38)},
        {0.90, 0.045, 0.5, 0.80, hexColour(0xF6CD8E), hexColour(0x9A4E2C)},
    };

    Canvas canvas(width, height);
    canvas.paintSmoothed(
        [&](double x, double y) {
            const double u = x / w;
            Colour colour = gradient(sky, y / h);
            const double sunDistance = std::hypot(x - sunX, y - sunY);
            // The halo adds up to 0.35 lightening and falls to e^-1 of that at 2.5 sun radii.
            colour = lighten(colour, hexColour(0xFFE8B0), 0.35 * std::exp(-sunDistance / (2.5 * sunRadius)));
            // Inside the disc the colour is flat, overriding the halo.
            if (sunDistance < sunRadius) {
                colour = hexColour(0xFFF3CF);
            }
            // Nearer dunes are drawn over farther ones; the side facing the sun is lit.
            for (const Dune& dune : dunes) {
                const double angle = kTau * (dune.frequency * u + dune.phase);
                const double top = h * (dune.base + dune.amplitude * std::sin(angle) +
                                        0.3 * dune.amplitude * std::sin(2.7 * angle + 1));
                if (y >= top) {
                    // Combines the cosines of both profile waves.
                    const double slope = std::cos(angle) + 0.8 * std::cos(2.7 * angle + 1);
                    // Gives the shade colour at a slope of 1.2 or more and the lit colour at -1.2
                    // or less, half and half at zero slope.
                    const double light = smoothstep(-1.2, 1.2, -slope);
                    colour = mix(dune.shade, dune.lit, light);
                    // Darkens by up to 25% over the first 0.12 h below the dune's top, about 136
                    // px at 1136.
                    colour = scaled(colour, 1 - 0.25 * smoothstep(0, 0.12 * h, y - top));
                }
            }
            return colour;
        },
        2);
    return canvas.toPixels();
}

image::RgbaPixels paintLagoon(std::uint32_t width, std::uint32_t height) {
    const double w = width;
    const double h = height;
    const Colour shallow = hexColour(0x8DEBDD);
    const Colour deep = hexColour(0x0A6173);
    const Colour sand = hexColour(0xF3E3C3);
    // The two centres the ripples spread from, in pixels.
    const double sources[][2] = {{0.3 * w, 0.35 * h}, {0.72 * w, 0.7 * h}};

    Canvas canvas(width, height);
    canvas.paintSmoothed(
        [&](double x, double y) {
            const double u = x / w;
            // A beach along the top edge; the water deepens away from it.
            const double shore =
                0.07 + 0.025 * std::sin(kTau * (1.1 * u + 0.15)) + 0.01 * std::sin(kTau * (3.2 * u));
            const double fromShore = y / h - shore;
            // Adding 0.12 u makes the right side deepen sooner. The full change to deep water
            // takes 0.95 h below the shore.
            Colour colour = mix(shallow, deep, smoothstep(0.0, 0.95, fromShore + 0.12 * u));
            double ripple = 0;
            for (const auto& source : sources) {
                const double r = std::hypot(x - source[0], y - source[1]);
                // A sine of the distance with a period of 2π·14, about 88 px, damped over 0.35 w
                // (224 px at 640 wide). The two sources sum to between -2 and 2.
                ripple += std::sin(r / 14.0) * std::exp(-r / (0.35 * w));
            }
            colour = lighten(colour, hexColour(0xFFFFFF), 0.06 * ripple);
            // A Gaussian of width 0.006 h centred on the shoreline, about 7 px at 1136.
            const double foam = std::exp(-std::pow(fromShore / 0.006, 2));
            colour = mix(colour, hexColour(0xFFFFFF), 0.7 * foam);
            // Above the shoreline the water colour is discarded. The sand darkens toward the
            // second colour over the last 0.08 h before the water.
            return fromShore < 0 ? mix(sand, hexColour(0xE6CFA3), smoothstep(-0.08, 0, fromShore)) : colour;
        },
        2);
    return canvas.toPixels();
}

image::RgbaPixels paintEmber(std::uint32_t width, std::uint32_t height) {
    const double w = width;
    const double h = height;
    const Colour dark = hexColour(0x12060A);
    const Colour red = hexColour(0xA3001B);
    const Colour orange = hexColour(0xFF7A18);
    const Colour gold = hexColour(0xFFD166);

    Canvas canvas(width, height);
    canvas.paint([&](double x, double y) {
        // Distance from a point below the bottom centre, with x scaled by w and y by h times 1.1.
        // At the bottom centre d = 0.055, so heat ≈ 0.90, inside the gold band. At the top centre
        // d ≈ 1.16, so heat ≈ 0.10, which stays dark.
        const double d = std::hypot((x - 0.5 * w) / w, (y - 1.05 * h) / h * 1.1);
        const double heat = std::exp(-d / 0.5);
        // The three mixes apply in turn over rising heat bands: red from 0.2, orange from 0.55,
        // gold from 0.85.
        Colour colour = mix(dark, red, smoothstep(0.2, 0.6, heat));
        colour = mix(colour, orange, smoothstep(0.55, 0.85, heat));
        return mix(colour, gold, smoothstep(0.85, 1.0, heat));
    });

    Random random(0xE3BE7);
    for (int i = 0; i < 220; ++i) {
        // More sparks low down, where the fire is.
        const double rise = std::pow(random.between(0, 1), 1.6);
        const double y = h * (1 - rise);
        // The horizontal spread is ±0.25 w at the bottom and widens to ±0.5 w, the full width, at
        // the top.
        const double x = w * (0.5 + (random.between(-0.5, 0.5)) * (0.5 + rise));
        // Sparks shrink as they rise, from 1.2 to 0.6 times the drawn size.
        const double size = random.between(2.0, 5.0) * (1.2 - 0.6 * rise);
        const Colour spark = mix(gold, orange, random.between(0, 1));
        // Each spark is a faint halo three times its size, then a bright core, and both fade with
        // height.
        canvas.glow(x, y, size * 3, {spark.r, spark.g, spark.b, 0.35 * (1 - 0.7 * rise)});
        canvas.glow(x, y, size, {1.0, 0.95, 0.8, 0.9 * (1 - 0.6 * rise)});
    }
    return canvas.toPixels();
}

} // namespace brimolt::resources

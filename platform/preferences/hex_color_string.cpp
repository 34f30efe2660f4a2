/*
 * Converts colours to and from their stored text, and between RGB and HSB components, clamping
 * every input component to 0 to 1. Parsing accepts hex digits in either case, and an alpha given
 * as any text strtod reads fully within 0 to 1.
 */
#include "preferences/hex_color_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace preferences {

namespace {

int level(double component) {
    // For example 0.5 gives 127 (7F) and 1 gives 255. Values out of range are clamped first.
    return static_cast<int>(std::clamp(component, 0.0, 1.0) * 255.0); // truncated
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string hexColorString(const ColorComponents& color, bool withAlpha) {
    char text[24];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", level(color.red), level(color.green),
                  level(color.blue));
    std::string result = text;
    if (withAlpha) {
        // Alpha 0.5 appends ":0.50", so red at half alpha is written "#FF0000:0.50".
        std::snprintf(text, sizeof text, ":%.2f", std::clamp(color.alpha, 0.0, 1.0));
        result += text;
    }
    return result;
}

std::optional<ColorComponents> parseHexColorString(const std::string& text) {
    // Exactly seven characters means no alpha. Anything longer must continue with ":" and a number
    // strtod consumes entirely, so "#FF0000:0.5" parses but "#FF0000:" and "#FF0000:2" do not.
    if (text.size() < 7 || text[0] != '#')
        return std::nullopt;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = high * 16 + low;
    }
    ColorComponents color{bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, 1.0};
    if (text.size() == 7)
        return color;
    if (text[7] != ':')
        return std::nullopt;
    char* end = nullptr;
    double alpha = std::strtod(text.c_str() + 8, &end);
    if (end == text.c_str() + 8 || *end != '\0' || !(alpha >= 0 && alpha <= 1))
        return std::nullopt;
    color.alpha = alpha;
    return color;
}

ColorComponents colorFromHSB(double hue, double saturation, double brightness) {
    // Hue wraps into 0 to 1, so 1.0 is red again, and negative hues count as 0. For hue 0.5 at
    // full saturation and brightness, h is 3, the sector is 3 and f is 0, giving p 0, q 1 and the
    // colour {0, 1, 1}.
    double h = std::fmod(std::max(hue, 0.0), 1.0) * 6.0;
    double s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
    int sector = static_cast<int>(h);
    double f = h - sector;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

HSB hsbFromColor(const ColorComponents& color) {
    double r = std::clamp(color.red, 0.0, 1.0), g = std::clamp(color.green, 0.0, 1.0),
           b = std::clamp(color.blue, 0.0, 1.0);
    double max = std::max({r, g, b}), min = std::min({r, g, b}), range = max - min;
    HSB hsb{0, max > 0 ? range / max : 0, max};
    if (range <= 0)
        return hsb;
    // The sector offset (0, 2 or 4) follows which component is largest. For {1, 0, 0.5}, h is
    // -0.5, which wraps to 5.5 and divides to about 0.917.
    double h = max == r ? (g - b) / range : max == g ? 2 + (b - r) / range : 4 + (r - g) / range;
    hsb.hue = h < 0 ? (h + 6) / 6 : h / 6;
    return hsb;
}

} // namespace preferences

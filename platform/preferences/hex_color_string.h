#pragma once
// Colours stored as text in preference files: "#" and six upper-case hexadecimal digits, two
// each for red, green and blue, each component (0 to 1) multiplied by 255 and truncated;
// with alpha, ":" and the alpha with two decimals follow ("#FF8000:0.50").
#include <optional>
#include <string>

namespace preferences {

struct ColorComponents {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

std::string hexColorString(const ColorComponents& color, bool withAlpha = false);

// The components of a stored colour written as above; nullopt for other text.
std::optional<ColorComponents> parseHexColorString(const std::string& text);

// Hue, saturation and brightness (each 0 to 1) as red, green and blue.
ColorComponents colorFromHSB(double hue, double saturation, double brightness);

struct HSB {
    double hue = 0, saturation = 0, brightness = 0;
};
// A colour's hue (0 for greys), saturation and brightness; the inverse of colorFromHSB.
HSB hsbFromColor(const ColorComponents& color);

} // namespace preferences

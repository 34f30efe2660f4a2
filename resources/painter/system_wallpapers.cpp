/*
 * Paints the system wallpaper folder of each simulated device. Each of three fields is rendered
 * full size as PNG, together with an 80 x 80 thumbnail of its central square. A plain default is
 * rendered full size too, and a property list names the three. A Field maps a pixel and the full
 * picture size to a colour, so the thumbnail samples the same function at scaled positions instead
 * of resizing the full image. paintDevice appends into the caller's vector, and
 * paintSystemWallpapers calls it for the phone folder, then the pad folder.
 */
#include "system_wallpapers.h"

#include "canvas.h"

#include "image/png_codec.h"

#include <cmath>
#include <functional>
#include <string>

namespace brimolt::resources {

namespace {

constexpr std::uint32_t kThumbnailSide = 80;

// A wallpaper as a colour field over a picture of the given size.
using Field = std::function<Colour(double x, double y, double width, double height)>;

Colour blueHour(double x, double y, double w, double h) {
    // Weights y twice as much as x, giving 0 at the top left and 1 at the bottom right.
    const double t = (x / w + 2 * y / h) / 3;
    Colour colour = mix(hexColour(0x1E3C72), hexColour(0x6DD5FA), smoothstep(0, 1, t));
    // Large soft discs, as out-of-focus lights.
    const double discs[][3] = {{0.25, 0.3, 0.18}, {0.7, 0.55, 0.24}, {0.4, 0.8, 0.14}};
    for (const auto& disc : discs) {
        // The distance in units of the disc's radius, given as a fraction of the width. The lift
        // is 0.12 inside 0.85 radii and fades to nothing at 1.
        const double d = std::hypot(x - disc[0] * w, y - disc[1] * h) / (disc[2] * w);
        colour = lighten(colour, hexColour(0xFFFFFF), 0.12 * (1 - smoothstep(0.85, 1.0, d)));
    }
    return colour;
}

Colour meadow(double x, double y, double w, double h) {
    Colour colour = mix(hexColour(0xB8E07A), hexColour(0x2E7D4F), smoothstep(0, 1, y / h));
    // 1.5 waves across the width, slanted by the y term. The brightness factor stays between 0.9
    // and 1.02.
    const double wave = std::sin(x / w * 6.283 * 1.5 + y / h * 9) * 0.5 + 0.5;
    return scaled(colour, 0.9 + 0.12 * wave);
}

Colour coral(double x, double y, double w, double h) {
    // Distance from a point near the top right corner, in units of the height. The rings repeat
    // every 2π/40, about 0.16 h, and fade out between 0.3 h and 1.2 h.
    const double r = std::hypot(x - 0.9 * w, y - 0.1 * h) / h;
    Colour colour = mix(hexColour(0xFFB199), hexColour(0xD8435F), smoothstep(0, 1.1, r));
    const double rings = std::cos(r * 40) * 0.5 + 0.5;
    return lighten(colour, hexColour(0xFFFFFF), 0.07 * rings * (1 - smoothstep(0.3, 1.2, r)));
}

Colour plain(double, double y, double, double h) {
    return mix(hexColour(0x5C6B7A), hexColour(0x2B333D), smoothstep(0, 1, y / h));
}

std::vector<std::uint8_t> paintFull(const Field& field, std::uint32_t width, std::uint32_t height) {
    Canvas canvas(width, height);
    canvas.paint([&](double x, double y) { return field(x, y, width, height); });
    return image::encodePng(canvas.toPixels());
}

// The thumbnail shows the central square of the wallpaper, scaled down.
std::vector<std::uint8_t> paintThumbnail(const Field& field, std::uint32_t width, std::uint32_t height) {
    // For 320 x 568 the square side is 320, left 0, top 124 and factor 4. For 384 x 512 the side
    // is 384, top 64 and factor 4.8.
    const double side = std::min(width, height);
    const double left = (width - side) / 2;
    const double top = (height - side) / 2;
    const double factor = side / kThumbnailSide;
    Canvas canvas(kThumbnailSide, kThumbnailSide);
    canvas.paintSmoothed(
        [&](double x, double y) { return field(left + x * factor, top + y * factor, width, height); }, 3);
    return image::encodePng(canvas.toPixels());
}

// Each entry pairs Name with name + ".thumbnail.png", matching the files paintDevice writes. The
// default wallpaper is not listed.
std::vector<std::uint8_t> propertyList(const std::vector<std::string>& names) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "\t<key>Wallpapers</key>\n\t<array>\n";
    for (const std::string& name : names) {
        text += "\t\t<dict>\n\t\t\t<key>Name</key>\n\t\t\t<string>" + name + "</string>\n" +
                "\t\t\t<key>Thumbnail</key>\n\t\t\t<string>" + name +
                ".thumbnail.png</string>\n\t\t</dict>\n";
    }
    text += "\t</array>\n</dict>\n</plist>\n";
    // The bytes are the text's characters with no terminating zero.
    return {text.begin(), text.end()};
}

void paintDevice(const std::string& folder, std::uint32_t width, std::uint32_t height,
                 std::vector<PaintedFile>& files) {
    const std::vector<std::pair<std::string, Field>> wallpapers{
        {"Wallpaper1", blueHour}, {"Wallpaper2", meadow}, {"Wallpaper3", coral}};
    std::vector<std::string> names;
    for (const auto& [name, field] : wallpapers) {
        // Per wallpaper the order is full image, thumbnail, then name. Only the three named fields
        // get thumbnails.
        files.push_back({folder + "/" + name + ".png", paintFull(field, width, height)});
        files.push_back({folder + "/" + name + ".thumbnail.png", paintThumbnail(field, width, height)});
        names.push_back(name);
    }
    // The default and the property list come last, after all three wallpapers.
    files.push_back({folder + "/default.png", paintFull(plain, width, height)});
    files.push_back({folder + "/Wallpaper.plist", propertyList(names)});
}

} // namespace

std::vector<PaintedFile> paintSystemWallpapers() {
    std::vector<PaintedFile> files;
    paintDevice("iPhone", 320, 568, files);
    paintDevice("iPad", 384, 512, files);
    return files;
}

} // namespace brimolt::resources

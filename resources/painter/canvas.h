#pragma once

#include "colour.h"

#include "image/rgba_pixels.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace brimolt::resources {

// A bitmap painted in floating point and quantised to 8-bit RGBA at the end. Coordinates are in
// pixels with the origin at the top left; the centre of pixel (x, y) is (x + 0.5, y + 0.5).
class Canvas {
  public:
    // Every pixel starts as `background`.
    Canvas(std::uint32_t width, std::uint32_t height, Colour background = {0, 0, 0, 0});

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // Sets every pixel to the colour of the field at its centre.
    void paint(const std::function<Colour(double x, double y)>& field);

    // Sets every pixel to the mean colour of the field over a grid of samples² points within it,
    // for fields with edges sharper than a pixel.
    void paintSmoothed(const std::function<Colour(double x, double y)>& field, int samples);

    // Draws `colour` over one pixel, its alpha weighted by `coverage` (0 to 1).
    void blend(std::uint32_t x, std::uint32_t y, Colour colour, double coverage = 1.0);

    // Fills the points for which `inside` holds, with edges smoothed by testing 4 x 4 points a pixel.
    // Only pixels within [left, right) x [top, bottom) are visited.
    void fillShape(double left, double top, double right, double bottom,
                   const std::function<bool(double x, double y)>& inside, Colour colour);

    // A round glow: full colour at the centre fading to nothing at `radius`.
    void glow(double centreX, double centreY, double radius, Colour colour);

    // The 8-bit bitmap, each component rounded to the nearest level and clamped.
    image::RgbaPixels toPixels() const;

  private:
    Colour& at(std::uint32_t x, std::uint32_t y) { return pixels_[std::size_t{y} * width_ + x]; }

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<Colour> pixels_;
};

} // namespace brimolt::resources

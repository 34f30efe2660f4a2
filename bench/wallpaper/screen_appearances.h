#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace brimolt::bench {

// What the wallpaper screen must list after its first appearance: `photos` photos taken from the
// system wallpaper folder, each with an image of `imageWidth` x `imageHeight` points, or each
// without image when no size is given (files that are no image).
struct ExpectedPhotos {
    std::size_t photos = 0;
    std::optional<std::uint32_t> imageWidth;
    std::optional<std::uint32_t> imageHeight;
};

// What one process measured.
struct AppearanceRun {
    std::vector<double> appearanceMicroseconds; // each appearance of the wallpaper screen
    std::uint64_t peakKibibytes = 0;            // the process's peak resident memory (VmHWM)
};

// Boots a device as brimolt-sim does, with the system wallpapers of `wallpapers` (the simulator's
// BRIMOLT_SYSTEM_WALLPAPERS_DIR), installs the messenger and the suite, turns the wallpaper
// switch on, launches the messenger and opens its chat settings. Then the chat-wallpaper screen
// comes into view `appearances` times, as a person brings it: tap its row (timed: the push and the
// screen's appearance with everything the wallpaper library does in it), then go back. After the
// first appearance the screen's photo list is checked against `expected`. Throws
// std::runtime_error when a step fails or the list is not as expected.
AppearanceRun runScreenAppearances(const std::filesystem::path& wallpapers, int appearances,
                                   const ExpectedPhotos& expected);

} // namespace brimolt::bench

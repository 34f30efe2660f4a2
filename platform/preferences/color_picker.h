#pragma once
// ColorPickerController: a screen for choosing one colour of a preference domain.
//
// Configured with the domain (setPreferenceDomain:), the key to store under
// (setPreferenceKey:), its title, whether its three colour sliders set red, green and blue
// (setShowsRGBSliders:, on by default) or hue, saturation and brightness (off), whether a fourth
// slider sets alpha (setShowsAlpha:, on by default) and a Darwin notification to post when it
// closes (setPostNotification:, none by default). The sliders are continuous: every value a
// slider takes as it moves picks the colour the sliders give, shown in a preview with its
// stored text, and stores it at once under the key in
// /var/mobile/Library/Preferences/<domain>.plist as a hex colour string (hex_color_string.h),
// the file written anew, atomically, with its other keys as they were. Whenever the screen
// goes off screen (closes) it posts the configured notification. It opens showing the colour
// stored under the key, when there is one, its sliders standing there.
#include "preferences/hex_color_string.h"
#include "uikit/ui_view_controller.h"

#include <string>
#include <vector>

namespace preferences {

struct ColorPickerObject : uikit::UIViewControllerObject {
    std::string domain;
    std::string key;
    std::string postNotification;
    bool showsRGB = true;
    bool showsAlpha = true;
    ColorComponents color{1, 1, 1, 1};
    objc::Ref<> preview;              // the chosen colour
    objc::Ref<> colorText;            // its stored text
    std::vector<objc::Ref<>> sliders; // the three colour sliders, then alpha's
};

void installColorPickerClass(objc::Runtime& rt);

} // namespace preferences

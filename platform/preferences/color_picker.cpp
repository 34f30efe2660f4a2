#include "preferences/color_picker.h"

#include "preferences/preference_storage.h"

#include "foundation/ns.h"
#include "uikit/ui_color.h"
#include "uikit/uikit_support.h"

#include <vector>

namespace preferences {

using objc::BOOL;
using objc::ClassBuilder;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::CGRect;

namespace {

constexpr double kMargin = 10;
constexpr double kTop = 74; // below the status and navigation bars
constexpr double kPreviewHeight = 60;
constexpr double kSwatchHeight = 30;
constexpr double kAlphaLevels[] = {1.0, 0.75, 0.5, 0.25};
constexpr NSInteger kAlphaTagBase = 1000;

struct Swatch {
    ColorComponents color;
};

// Twelve hues in four tones (full, pale, dark, darker), then a row of greys.
std::vector<Swatch> hsbSwatches() {
    std::vector<Swatch> swatches;
    const double tones[][2] = {{1.0, 1.0}, {0.5, 1.0}, {1.0, 0.6}, {1.0, 0.3}};
    for (const auto& tone : tones)
        for (int hue = 0; hue < 12; ++hue)
            swatches.push_back({colorFromHSB(hue / 12.0, tone[0], tone[1])});
    for (int grey = 0; grey < 6; ++grey) {
        double v = grey / 5.0;
        swatches.push_back({{v, v, v, 1}});
    }
    return swatches;
}

// The corners and edges of the colour cube: each component off, half or full.
std::vector<Swatch> rgbSwatches() {
    std::vector<Swatch> swatches;
    const double levels[] = {0.0, 0.5, 1.0};
    for (double r : levels)
        for (double g : levels)
            for (double b : levels)
                swatches.push_back({{r, g, b, 1}});
    return swatches;
}

std::vector<Swatch> swatchesOf(ColorPickerObject* picker) {
    return picker->showsRGB ? rgbSwatches() : hsbSwatches();
}

Ref<> uiColor(const ColorComponents& c) {
    return uikit::makeColor(c.red, c.green, c.blue, c.alpha);
}

void showColor(ColorPickerObject* self) {
    if (self->preview)
        send<void>(self->preview, OBJC_SEL("setBackgroundColor:"), uiColor(self->color));
    if (self->colorText)
        send<void>(self->colorText, OBJC_SEL("setText:"),
                   ns::str(hexColorString(self->color, self->showsAlpha)));
}

// Stores the colour under the configured key.
void store(ColorPickerObject* self) {
    if (self->domain.empty() || self->key.empty())
        return;
    writePreference(self->domain, self->key, ns::str(hexColorString(self->color, self->showsAlpha)));
}

void pick(ColorPickerObject* self, const ColorComponents& color) {
    self->color = color;
    showColor(self);
    store(self);
}

Ref<> makeButton(CGRect frame, const std::string& title, id target, SEL action, NSInteger tag) {
    Ref<> button =
        send<Ref<>>(objc::objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), uikit::UIButtonTypeCustom);
    send<void>(button, OBJC_SEL("setFrame:"), frame);
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title), objc::NSUInteger{0});
    send<void>(button, OBJC_SEL("setTag:"), tag);
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target, action,
               uikit::UIControlEventTouchUpInside);
    return button;
}

void buildView(ColorPickerObject* self) {
    CGRect screen = objc::send<CGRect>(send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen")),
                                       OBJC_SEL("bounds"));
    Ref<> view = uikit::allocInitWithFrame("UIView", screen);
    send<void>(view, OBJC_SEL("setBackgroundColor:"), uikit::makeColor(1, 1, 1, 1));
    double width = screen.size.width - 2 * kMargin;

    self->preview = uikit::allocInitWithFrame("UIView", CGRect{{kMargin, kTop}, {width, kPreviewHeight}});
    send<void>(view, OBJC_SEL("addSubview:"), self->preview.get());
    self->colorText =
        uikit::allocInitWithFrame("UILabel", CGRect{{kMargin, kTop + kPreviewHeight}, {width, 24}});
    send<void>(view, OBJC_SEL("addSubview:"), self->colorText.get());

    std::vector<Swatch> swatches = swatchesOf(self);
    const int columns = self->showsRGB ? 9 : 12;
    double side = width / columns;
    double top = kTop + kPreviewHeight + 30;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        CGRect frame{{kMargin + side * static_cast<double>(i % columns),
                      top + kSwatchHeight * static_cast<double>(i / columns)},
                     {side, kSwatchHeight}};
        Ref<> button = makeButton(frame, hexColorString(swatches[i].color), self, OBJC_SEL("swatchTapped:"),
                                  static_cast<NSInteger>(i));
        send<void>(button, OBJC_SEL("setBackgroundColor:"), uiColor(swatches[i].color));
        send<void>(view, OBJC_SEL("addSubview:"), button.get());
    }
    if (self->showsAlpha) {
        double alphaTop =
            top + kSwatchHeight * static_cast<double>((swatches.size() + columns - 1) / columns) + 10;
        double alphaWidth = width / std::size(kAlphaLevels);
        for (std::size_t i = 0; i < std::size(kAlphaLevels); ++i) {
            std::string title = std::to_string(static_cast<int>(kAlphaLevels[i] * 100)) + "%";
            Ref<> button =
                makeButton(CGRect{{kMargin + alphaWidth * static_cast<double>(i), alphaTop},
                                  {alphaWidth, kSwatchHeight}},
                           title, self, OBJC_SEL("alphaTapped:"), kAlphaTagBase + static_cast<NSInteger>(i));
            send<void>(view, OBJC_SEL("addSubview:"), button.get());
        }
    }
    showColor(self);
    send<void>(self, OBJC_SEL("setView:"), view.get());
}

// The colour stored under the key, when it reads as one.
void loadStoredColor(ColorPickerObject* self) {
    if (self->domain.empty() || self->key.empty())
        return;
    Ref<> stored = readPreference(self->domain, self->key);
    if (!ns::isString(stored))
        return;
    if (auto color = parseHexColorString(ns::toStd(stored)))
        self->color = *color;
}

} // namespace

void installColorPickerClass(objc::Runtime& rt) {
    ClassBuilder b(rt, "ColorPickerController", "UIViewController");
    b.native<ColorPickerObject>();
    b.method("setPreferenceDomain:",
             [](ColorPickerObject* self, SEL, id domain) { self->domain = ns::toStd(domain); });
    b.method("preferenceDomain", [](ColorPickerObject* self, SEL) { return ns::str(self->domain); });
    b.method("setPreferenceKey:", [](ColorPickerObject* self, SEL, id key) { self->key = ns::toStd(key); });
    b.method("preferenceKey", [](ColorPickerObject* self, SEL) { return ns::str(self->key); });
    b.method("setShowsRGBSliders:", [](ColorPickerObject* self, SEL, BOOL shows) { self->showsRGB = shows; });
    b.method("showsRGBSliders", [](ColorPickerObject* self, SEL) -> BOOL { return self->showsRGB; });
    b.method("setShowsAlpha:", [](ColorPickerObject* self, SEL, BOOL shows) { self->showsAlpha = shows; });
    b.method("showsAlpha", [](ColorPickerObject* self, SEL) -> BOOL { return self->showsAlpha; });
    b.method("setPostNotification:", [](ColorPickerObject* self, SEL, id name) {
        self->postNotification = ns::isString(name) ? ns::toStd(name) : "";
    });
    b.method("postNotification", [](ColorPickerObject* self, SEL) -> Ref<> {
        return self->postNotification.empty() ? nullptr : ns::str(self->postNotification);
    });
    b.method("selectedColor", [](ColorPickerObject* self, SEL) { return uiColor(self->color); });
    b.method("setSelectedColor:", [](ColorPickerObject* self, SEL, id color) {
        auto c = uikit::colorComponents(color);
        if (c)
            pick(self, {c->red, c->green, c->blue, self->showsAlpha ? c->alpha : 1.0});
    });
    b.method("loadView", [](ColorPickerObject* self, SEL) {
        loadStoredColor(self);
        buildView(self);
    });
    b.method("swatchTapped:", [](ColorPickerObject* self, SEL, id button) {
        NSInteger index = send<NSInteger>(button, OBJC_SEL("tag"));
        std::vector<Swatch> swatches = swatchesOf(self);
        if (index < 0 || index >= static_cast<NSInteger>(swatches.size()))
            return;
        ColorComponents color = swatches[static_cast<std::size_t>(index)].color;
        color.alpha = self->showsAlpha ? self->color.alpha : 1.0;
        pick(self, color);
    });
    b.method("alphaTapped:", [](ColorPickerObject* self, SEL, id button) {
        NSInteger index = send<NSInteger>(button, OBJC_SEL("tag")) - kAlphaTagBase;
        if (!self->showsAlpha || index < 0 || index >= static_cast<NSInteger>(std::size(kAlphaLevels)))
            return;
        ColorComponents color = self->color;
        color.alpha = kAlphaLevels[index];
        pick(self, color);
    });
    b.method("viewDidDisappear:", [](ColorPickerObject* self, SEL sel, BOOL animated) {
        objc::sendSuper<void>(uikit::classNamed("ColorPickerController"), self, sel, animated);
        postDarwinNotification(self->postNotification);
    });
    b.build();
}

} // namespace preferences

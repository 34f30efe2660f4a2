/*
 * A view controller class, built at run time, that edits one colour stored as hex text in a
 * preference domain. loadView first reads the stored colour into the object's colour, then builds
 * the preview, its text label and three or four sliders, and sets the sliders from that colour. A
 * slider move and setSelectedColor: both go through pick, which replaces the colour, refreshes the
 * preview and text, and writes the preference. Only setSelectedColor: moves the sliders
 * afterwards, because a slider move already shows where they stand. The configured notification is
 * posted after the superclass's viewDidDisappear: runs.
 */
#include "preferences/color_picker.h"

#include "preferences/preference_storage.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/uikit_support.h"

#include <array>
#include <vector>

namespace preferences {

using objc::BOOL;
using objc::CGFloat;
using objc::ClassBuilder;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::CGRect;

namespace {

// Layout in points: the outer margin, the preview's height, the height of each slider row and the
// width of a row's name label.
constexpr double kMargin = 10;
constexpr double kPreviewHeight = 60;
constexpr double kRowHeight = 44;
constexpr double kLabelWidth = 90;
// Slider tags: the three colour sliders (hue, saturation, brightness or red, green, blue),
// then alpha.
constexpr NSInteger kFirstSliderTag = 1;
constexpr NSInteger kAlphaSliderTag = 4;

// Below the status and navigation bars: from iOS 7 on the screen's view lies under them, up to
// iOS 6 below them.
double contentTop() {
    // For example, from iOS 7 on the preview starts at 74 points: 64 for the bars plus the margin.
    return uikit::isIOS7() ? 64 + kMargin : kMargin;
}

Ref<> uiColor(const ColorComponents& c) {
    return uikit::makeColor(c.red, c.green, c.blue, c.alpha);
}

// The three values the colour sliders show for a colour.
std::array<double, 3> sliderValuesOf(ColorPickerObject* picker, const ColorComponents& c) {
    // In RGB mode the sliders carry the components directly. Otherwise the colour is converted, so
    // a pure cyan {0, 1, 1} shows as hue 0.5, saturation 1 and brightness 1.
    if (picker->showsRGB)
        return {c.red, c.green, c.blue};
    HSB hsb = hsbFromColor(c);
    return {hsb.hue, hsb.saturation, hsb.brightness};
}

ColorComponents colorOfSliders(ColorPickerObject* picker) {
    // Zero-filled, so a picker with fewer than three sliders, such as one whose view is not built
    // yet, reads as black.
    std::array<double, 3> v{};
    for (std::size_t i = 0; i < 3 && i < picker->sliders.size(); ++i)
        v[i] = send<CGFloat>(picker->sliders[i], OBJC_SEL("value"));
    // The slider values become the colour with alpha 1. Alpha then comes from the fourth slider
    // only when alpha is shown and that slider exists; otherwise it stays 1.
    ColorComponents c =
        picker->showsRGB ? ColorComponents{v[0], v[1], v[2], 1} : colorFromHSB(v[0], v[1], v[2]);
    c.alpha = picker->showsAlpha && picker->sliders.size() > 3
                  ? static_cast<double>(send<CGFloat>(picker->sliders[3], OBJC_SEL("value")))
                  : 1.0;
    return c;
}

void showColor(ColorPickerObject* self) {
    // Each view is skipped while it is nil, so this may run before the view is built.
    if (self->preview)
        send<void>(self->preview, OBJC_SEL("setBackgroundColor:"), uiColor(self->color));
    if (self->colorText)
        send<void>(self->colorText, OBJC_SEL("setText:"),
                   ns::str(hexColorString(self->color, self->showsAlpha)));
}

// The sliders stand where the chosen colour puts them.
void showSliders(ColorPickerObject* self) {
    // Sets every slider: the first three from the colour in the current mode, and any further one
    // (alpha) from the colour's alpha.
    std::array<double, 3> v = sliderValuesOf(self, self->color);
    for (std::size_t i = 0; i < self->sliders.size(); ++i)
        send<void>(self->sliders[i], OBJC_SEL("setValue:"), i < 3 ? v[i] : self->color.alpha);
}

// Stores the colour under the configured key.
void store(ColorPickerObject* self) {
    // Nothing is written until both the domain and the key are set. The stored text includes alpha
    // only while the alpha slider is shown.
    if (self->domain.empty() || self->key.empty())
        return;
    writePreference(self->domain, self->key, ns::str(hexColorString(self->color, self->showsAlpha)));
}

void pick(ColorPickerObject* self, const ColorComponents& color) {
    // The sliders are not touched here, so a slider move does not feed back into its own slider.
    // Callers that change the colour from outside call showSliders afterwards.
    self->color = color;
    showColor(self);
    store(self);
}

Ref<> makeLabel(CGRect frame, const std::string& text) {
    Ref<> label = uikit::allocInitWithFrame("UILabel", frame);
    send<void>(label, OBJC_SEL("setText:"), ns::str(text));
    return label;
}

// A row: the slider's name, then the slider, continuous, telling `sliderChanged:`.
Ref<> addSliderRow(ColorPickerObject* self, id view, double y, double width, const char* name,
                   NSInteger tag) {
    // The label takes the left kLabelWidth points and the slider fills the rest of the row. The
    // tag is set, but sliderChanged: reads every slider rather than its sender.
    send<void>(view, OBJC_SEL("addSubview:"),
               makeLabel(CGRect{{kMargin, y}, {kLabelWidth, kRowHeight}}, name));
    Ref<> slider = uikit::allocInitWithFrame(
        "UISlider", CGRect{{kMargin + kLabelWidth, y}, {width - kLabelWidth, kRowHeight}});
    send<void>(slider, OBJC_SEL("setTag:"), tag);
    send<void>(slider, OBJC_SEL("addTarget:action:forControlEvents:"), self, OBJC_SEL("sliderChanged:"),
               uikit::UIControlEventValueChanged);
    send<void>(view, OBJC_SEL("addSubview:"), slider.get());
    return slider;
}

void buildView(ColorPickerObject* self) {
    // The view covers the whole screen. The width is the screen width less a margin on each side,
    // and the preview, the text and every row share it.
    CGRect screen = objc::send<CGRect>(send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen")),
                                       OBJC_SEL("bounds"));
    Ref<> view = uikit::allocInitWithFrame("UIView", screen);
    send<void>(view, OBJC_SEL("setBackgroundColor:"), uikit::makeColor(1, 1, 1, 1));
    double width = screen.size.width - 2 * kMargin;
    double top = contentTop();

    self->preview = uikit::allocInitWithFrame("UIView", CGRect{{kMargin, top}, {width, kPreviewHeight}});
    send<void>(view, OBJC_SEL("addSubview:"), self->preview.get());
    self->colorText =
        uikit::allocInitWithFrame("UILabel", CGRect{{kMargin, top + kPreviewHeight}, {width, 24}});
    send<void>(view, OBJC_SEL("addSubview:"), self->colorText.get());

    static const char* const kHSBNames[] = {"Hue", "Saturation", "Brightness"};
    static const char* const kRGBNames[] = {"Red", "Green", "Blue"};
    // Rows start 34 points below the preview, leaving room for the 24-point colour text and 10
    // points more.
    double y = top + kPreviewHeight + 34;
    // Cleared so that a second loadView does not keep the sliders of the old view.
    self->sliders.clear();
    // Tags run from 1 to 3 for the colour sliders. The row names follow the mode as it stands when
    // the view is built.
    for (NSInteger i = 0; i < 3; ++i, y += kRowHeight)
        self->sliders.push_back(addSliderRow(
            self, view, y, width, (self->showsRGB ? kRGBNames : kHSBNames)[i], kFirstSliderTag + i));
    if (self->showsAlpha)
        self->sliders.push_back(addSliderRow(self, view, y, width, "Alpha", kAlphaSliderTag));
    // The sliders are set before the view is installed, from the colour loadStoredColor may have
    // just read.
    showSliders(self);
    showColor(self);
    send<void>(self, OBJC_SEL("setView:"), view.get());
}

// The colour stored under the key, when it reads as one.
void loadStoredColor(ColorPickerObject* self) {
    // Without a domain and a key the colour stays as it was: white by default, or one set by
    // setSelectedColor:.
    if (self->domain.empty() || self->key.empty())
        return;
    Ref<> stored = readPreference(self->domain, self->key);
    if (!ns::isString(stored))
        return;
    // Text that does not parse leaves the colour unchanged. A parsed alpha is kept as stored.
    if (auto color = parseHexColorString(ns::toStd(stored)))
        self->color = *color;
}

} // namespace

// The setters only record configuration. showsRGB and showsAlpha shape the sliders that the next
// loadView builds.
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
        // Anything that is not a string clears the name. The getter then answers nil, and
        // postDarwinNotification posts nothing for the empty name.
        self->postNotification = ns::isString(name) ? ns::toStd(name) : "";
    });
    b.method("postNotification", [](ColorPickerObject* self, SEL) -> Ref<> {
        return self->postNotification.empty() ? nullptr : ns::str(self->postNotification);
    });
    b.method("selectedColor", [](ColorPickerObject* self, SEL) { return uiColor(self->color); });
    b.method("setSelectedColor:", [](ColorPickerObject* self, SEL, id color) {
        // A colour whose components cannot be read is ignored. Without the alpha slider, alpha is
        // forced to 1, matching what the stored text, which then carries no alpha, reads back as.
        auto c = uikit::colorComponents(color);
        if (!c)
            return;
        pick(self, {c->red, c->green, c->blue, self->showsAlpha ? c->alpha : 1.0});
        // Unlike a slider move, a colour set from outside must also move the sliders to it.
        showSliders(self);
    });
    b.method("loadView", [](ColorPickerObject* self, SEL) {
        // The stored colour is read before buildView, so the sliders and the preview open on it.
        loadStoredColor(self);
        buildView(self);
    });
    // A slider moved: the colour its sliders now give is chosen, and stored at once.
    b.method("sliderChanged:", [](ColorPickerObject* self, SEL, id) { pick(self, colorOfSliders(self)); });
    b.method("viewDidDisappear:", [](ColorPickerObject* self, SEL sel, BOOL animated) {
        // The superclass runs first. The notification goes out on every disappearance, not only
        // the first.
        objc::sendSuper<void>(uikit::classNamed("ColorPickerController"), self, sel, animated);
        postDarwinNotification(self->postNotification);
    });
    b.build();
}

} // namespace preferences

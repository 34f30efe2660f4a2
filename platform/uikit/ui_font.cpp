/*
 * Provides UIFont as plain value objects holding a name, family, point size and a bold flag.
 * fontWithName:size: accepts only names from a fixed table and returns nil for any other name. The
 * system-font class methods choose the Helvetica family or the interface cut of Helvetica Neue
 * depending on isIOS7(). Metrics are derived from the point size alone.
 */
#include "uikit/ui_font.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/uikit_support.h"

#include <array>
#include <string_view>

namespace uikit {

namespace {

// The bold flag comes from the table entry, so oblique, light and other cuts count as not bold.
struct KnownFont {
    std::string_view name;
    std::string_view family;
    bool bold;
};

// The fonts of the device's font folder that apps name.
constexpr std::array kKnownFonts{
    KnownFont{"Helvetica", "Helvetica", false},
    KnownFont{"Helvetica-Bold", "Helvetica", true},
    KnownFont{"Helvetica-Oblique", "Helvetica", false},
    KnownFont{"Helvetica-BoldOblique", "Helvetica", true},
    KnownFont{"Helvetica-Light", "Helvetica", false},
    KnownFont{"HelveticaNeue", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-Bold", "Helvetica Neue", true},
    KnownFont{"HelveticaNeue-Light", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-Medium", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-Italic", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-UltraLight", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-Thin", "Helvetica Neue", false},
    KnownFont{"HelveticaNeue-CondensedBold", "Helvetica Neue", true},
    KnownFont{"ArialMT", "Arial", false},
    KnownFont{"Arial-BoldMT", "Arial", true},
    KnownFont{"Courier", "Courier", false},
    KnownFont{"Courier-Bold", "Courier", true},
    KnownFont{"CourierNewPSMT", "Courier New", false},
    KnownFont{"Georgia", "Georgia", false},
    KnownFont{"Georgia-Bold", "Georgia", true},
    KnownFont{"TimesNewRomanPSMT", "Times New Roman", false},
    KnownFont{"TimesNewRomanPS-BoldMT", "Times New Roman", true},
    KnownFont{"Verdana", "Verdana", false},
    KnownFont{"Verdana-Bold", "Verdana", true},
    KnownFont{"TrebuchetMS", "Trebuchet MS", false},
    KnownFont{"Futura-Medium", "Futura", false},
    KnownFont{"GillSans", "Gill Sans", false},
    KnownFont{"AmericanTypewriter", "American Typewriter", false},
    KnownFont{"MarkerFelt-Thin", "Marker Felt", false},
    KnownFont{"Noteworthy-Light", "Noteworthy", false},
    KnownFont{"Zapfino", "Zapfino", false},
    KnownFont{"AvenirNext-Regular", "Avenir Next", false},
    KnownFont{"AvenirNext-Bold", "Avenir Next", true},
};

Ref<> makeFont(Class cls, std::string_view name, std::string_view family, double size, bool bold) {
    Ref<UIFontObject> font = instantiate<UIFontObject>(cls);
    font->name = name;
    font->familyName = family;
    font->pointSize = size;
    font->bold = bold;
    return font;
}

// The system font is Helvetica up to iOS 6 and the interface cut of Helvetica Neue from iOS 7.
Ref<> makeSystemFont(Class cls, double size, bool bold) {
    // Bold picks a different face name, so a bold and a regular system font of the same size are
    // unequal under isEqual:.
    if (isIOS7())
        return makeFont(cls, bold ? ".HelveticaNeueInterface-MediumP4" : ".HelveticaNeueInterface-M3",
                        ".Helvetica Neue Interface", size, bold);
    return makeFont(cls, bold ? "Helvetica-Bold" : "Helvetica", "Helvetica", size, bold);
}

} // namespace

Ref<> systemFont(double pointSize, bool bold) {
    return makeSystemFont(classNamed("UIFont"), pointSize, bold);
}

double fontPointSize(id font) {
    auto* f = objc::native_cast<UIFontObject>(font);
    // Anything that is not a native font, nil included, reads as size 0.
    return f ? f->pointSize : 0;
}

void installFontClass(Runtime& rt) {
    ClassBuilder b(rt, "UIFont", "NSObject");
    b.native<UIFontObject>();
    b.classMethod("systemFontOfSize:", [](id self, SEL, CGFloat size) {
        // receiverClass keeps a subclass receiver's class in the new font.
        return makeSystemFont(receiverClass(self), size, false);
    });
    b.classMethod("boldSystemFontOfSize:",
                  [](id self, SEL, CGFloat size) { return makeSystemFont(receiverClass(self), size, true); });
    b.classMethod("italicSystemFontOfSize:", [](id self, SEL, CGFloat size) {
        // Built exactly like the regular system font, so the result carries no italic face name.
        return makeSystemFont(receiverClass(self), size, false);
    });
    b.classMethod("systemFontSize", [](id, SEL) -> CGFloat { return 14; });
    b.classMethod("labelFontSize", [](id, SEL) -> CGFloat { return 17; });
    b.classMethod("buttonFontSize", [](id, SEL) -> CGFloat { return 18; });
    b.classMethod("fontWithName:size:", [](id self, SEL, id nameObj, CGFloat size) -> Ref<> {
        std::string name = textOf(nameObj);
        // Matching is exact and case-sensitive against the table. An unknown name gives nil rather
        // than a fallback font.
        for (const KnownFont& f : kKnownFonts)
            if (f.name == name)
                return makeFont(receiverClass(self), f.name, f.family, size, f.bold);
        return nullptr;
    });
    b.method("pointSize", [](UIFontObject* self, SEL) -> CGFloat { return self->pointSize; });
    b.method("fontName", [](UIFontObject* self, SEL) { return ns::str(self->name); });
    b.method("familyName", [](UIFontObject* self, SEL) { return ns::str(self->familyName); });
    // Always 1.2 times the point size: a 17-point font gives 20.4.
    b.method("lineHeight", [](UIFontObject* self, SEL) -> CGFloat { return self->pointSize * 1.2; });
    b.method("fontWithSize:", [](UIFontObject* self, SEL, CGFloat size) {
        return makeFont(objc::object_getClass(self), self->name, self->familyName, size, self->bold);
    });
    b.method("isEqual:", [](UIFontObject* self, SEL, id other) -> BOOL {
        auto* o = objc::native_cast<UIFontObject>(other);
        // Bold is not compared. Every constructor here sets it together with the name, either from
        // the table, from the system-font choice or copied by fontWithSize:.
        return o && o->name == self->name && o->pointSize == self->pointSize;
    });
    // Answers the receiver itself rather than a new font.
    b.method("copyWithZone:", [](UIFontObject* self, SEL, id) { return Ref<>(self); });
    b.build();
}

} // namespace uikit

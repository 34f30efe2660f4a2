/*
 * Registers UILabel as a UIView subclass and supplies measuredLabelText, the measurement that
 * labels and the views holding them use. initWithFrame: sets label defaults after UIView's
 * initializer, and the colour and font setters replace nil with those defaults, so font and
 * textColor are not nil after them. Measuring and drawing are both delegated to the text object's
 * string-drawing messages, passing the font and line break mode, plus the alignment when drawing.
 * drawRect: forwards to drawTextInRect: with the bounds, so a subclass that overrides
 * drawTextInRect: changes what is drawn.
 */
#include "uikit/ui_label.h"

#include "uikit/process_link.h"
#include "uikit/string_drawing.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/uikit_support.h"

#include <cmath>

namespace uikit {

CGSize measuredLabelText(UILabelObject* label, double maxWidth) {
    // A nil label or a label without text measures zero.
    if (!label || !label->text)
        return {0, 0};
    // The font size times 1.2, rounded up: a 17-point font gives 20.4, so the line height is 21.
    double lineHeight = std::ceil(fontPointSize(label->font) * 1.2);
    // The width is constrained only when a positive width is given and the label may use more than
    // one line; the height is capped at lines times line height when numberOfLines is positive
    // (three 17-point lines give 63) and left open for 0.
    CGSize box{maxWidth > 0 && label->numberOfLines != 1 ? maxWidth : kUnconstrainedTextExtent,
               label->numberOfLines > 0 ? lineHeight * static_cast<double>(label->numberOfLines)
                                        : kUnconstrainedTextExtent};
    return objc::send<CGSize>(label->text, OBJC_SEL("sizeWithFont:constrainedToSize:lineBreakMode:"),
                              label->font.get(), box, label->lineBreakMode);
}

void installLabelClass(Runtime& rt) {
    ClassBuilder b(rt, "UILabel", "UIView");
    b.native<UILabelObject>();
    b.method("initWithFrame:", [](UILabelObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UILabel"), self, sel, frame);
        self->userInteractionEnabled = false;
        self->textColor = makeColor(0, 0, 0, 1);
        self->font = systemFont(17);
        // Labels are opaque white up to iOS 6 and clear from iOS 7 on.
        if (!isIOS7())
            self->backgroundColor = makeColor(1, 1, 1, 1);
        else
            self->opaque = false;
        return me;
    });
    b.method("text", [](UILabelObject* self, SEL) { return self->text; });
    b.method("setText:", [](UILabelObject* self, SEL, id text) {
        // Only the text setter marks the label for layout; font, line count and break mode changes
        // do not.
        self->text = copyOf(text);
        markNeedsLayout(self);
    });
    b.method("textColor", [](UILabelObject* self, SEL) { return self->textColor; });
    b.method("setTextColor:",
             [](UILabelObject* self, SEL, id c) { self->textColor = c ? Ref<>(c) : makeColor(0, 0, 0, 1); });
    b.method("highlightedTextColor", [](UILabelObject* self, SEL) { return self->highlightedTextColor; });
    b.method("setHighlightedTextColor:",
             [](UILabelObject* self, SEL, id c) { self->highlightedTextColor = c; });
    b.method("font", [](UILabelObject* self, SEL) { return self->font; });
    // Nil restores the 17-point system font, so measuring always has a font to pass.
    b.method("setFont:", [](UILabelObject* self, SEL, id f) { self->font = f ? Ref<>(f) : systemFont(17); });
    b.method("textAlignment", [](UILabelObject* self, SEL) { return self->textAlignment; });
    b.method("setTextAlignment:", [](UILabelObject* self, SEL, NSInteger a) { self->textAlignment = a; });
    b.method("numberOfLines", [](UILabelObject* self, SEL) { return self->numberOfLines; });
    b.method("setNumberOfLines:", [](UILabelObject* self, SEL, NSInteger n) { self->numberOfLines = n; });
    b.method("lineBreakMode", [](UILabelObject* self, SEL) { return self->lineBreakMode; });
    b.method("setLineBreakMode:", [](UILabelObject* self, SEL, NSInteger m) { self->lineBreakMode = m; });
    b.method("adjustsFontSizeToFitWidth",
             [](UILabelObject* self, SEL) -> BOOL { return self->adjustsFontSizeToFitWidth; });
    b.method("setAdjustsFontSizeToFitWidth:",
             [](UILabelObject* self, SEL, BOOL v) { self->adjustsFontSizeToFitWidth = v; });
    b.method("minimumScaleFactor",
             [](UILabelObject* self, SEL) -> CGFloat { return self->minimumScaleFactor; });
    b.method("setMinimumScaleFactor:",
             [](UILabelObject* self, SEL, CGFloat v) { self->minimumScaleFactor = v; });
    b.method("isHighlighted", [](UILabelObject* self, SEL) -> BOOL { return self->highlighted; });
    b.method("setHighlighted:", [](UILabelObject* self, SEL, BOOL v) { self->highlighted = v; });
    b.method("isEnabled", [](UILabelObject* self, SEL) -> BOOL { return self->enabled; });
    b.method("setEnabled:", [](UILabelObject* self, SEL, BOOL v) { self->enabled = v; });
    b.method("shadowColor", [](UILabelObject* self, SEL) { return self->shadowColor; });
    b.method("setShadowColor:", [](UILabelObject* self, SEL, id c) { self->shadowColor = c; });
    b.method("shadowOffset", [](UILabelObject* self, SEL) { return self->shadowOffset; });
    b.method("setShadowOffset:", [](UILabelObject* self, SEL, CGSize s) { self->shadowOffset = s; });
    b.method("sizeThatFits:",
             [](UILabelObject* self, SEL, CGSize size) { return measuredLabelText(self, size.width); });
    b.method("drawTextInRect:", [](UILabelObject* self, SEL, CGRect rect) {
        // Without text nothing is drawn. The size the drawing answers is discarded, and the text
        // colour is not passed in this message.
        if (self->text)
            objc::send<CGSize>(self->text, OBJC_SEL("drawInRect:withFont:lineBreakMode:alignment:"), rect,
                               self->font.get(), self->lineBreakMode, self->textAlignment);
    });
    b.method("drawRect:", [](UILabelObject* self, SEL, CGRect) {
        // Draws into the full bounds, not the dirty rectangle passed to drawRect:.
        objc::send<void>(self, OBJC_SEL("drawTextInRect:"), self->bounds());
    });
    b.build();
}

} // namespace uikit

#pragma once
// UILabel: text, text colour, font, alignment, number of lines. Labels take no touches.
//
// A label measures its text (sizeThatFits:, and the buttons and bars that size themselves to
// their labels) and draws it (drawRect: -> drawTextInRect:, when the layout pass displays the
// visible labels) through the text's own drawing methods (string_drawing.h): a text that is
// not a string ends the app there, as on the device, while a label that is never measured or
// shown keeps it unnoticed.
#include "uikit/ui_view.h"

namespace uikit {

struct UILabelObject : UIViewObject {
    objc::Ref<> text;
    objc::Ref<> textColor;
    objc::Ref<> highlightedTextColor;
    objc::Ref<> font;
    objc::Ref<> shadowColor;
    CGSize shadowOffset{0, -1};
    objc::NSInteger textAlignment = 0; // NSTextAlignmentLeft
    objc::NSInteger numberOfLines = 1;
    objc::NSInteger lineBreakMode = 4; // NSLineBreakByTruncatingTail
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;
    bool highlighted = false;
    bool enabled = true;
};

inline UILabelObject* asLabel(objc::id obj) {
    return objc::native_cast<UILabelObject>(obj);
}

// The size the label's text takes: wrapped at `maxWidth` (0: not wrapped) when the label has
// more than one line, at most its number of lines.
objc::CGSize measuredLabelText(UILabelObject* label, double maxWidth);

void installLabelClass(objc::Runtime& rt);

} // namespace uikit

#pragma once
// UILabel: text, text colour, font, alignment, number of lines. Labels take no touches.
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

void installLabelClass(objc::Runtime& rt);

} // namespace uikit

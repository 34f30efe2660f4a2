#pragma once
// UIButton: a title, title colour, image and background image per control state (a state
// without its own value shows the normal state's), shown through its titleLabel and imageView.
#include "uikit/ui_control.h"

#include <map>

namespace uikit {

struct UIButtonObject : UIControlObject {
    objc::NSInteger buttonType = 0; // UIButtonTypeCustom
    std::map<objc::NSUInteger, objc::Ref<>> titles, titleColors, titleShadowColors, images, backgroundImages;
    objc::Ref<> titleLabel; // a UILabel subview
    objc::Ref<> imageView;  // a UIImageView subview
    bool adjustsImageWhenHighlighted = true;
    bool showsTouchWhenHighlighted = false;

    // The value for the current state, or the normal state's.
    objc::Ref<> forCurrentState(const std::map<objc::NSUInteger, objc::Ref<>>& values) const;
};

inline UIButtonObject* asButton(objc::id obj) {
    return objc::native_cast<UIButtonObject>(obj);
}

// The title a button shows now (currentTitle), as UTF-8.
std::string buttonTitle(objc::id button);

void installButtonClass(objc::Runtime& rt);

} // namespace uikit

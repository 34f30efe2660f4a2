#pragma once
// UIImageView: shows an image (and a highlighted one). Image views take no touches unless
// user interaction is turned on.
#include "uikit/ui_view.h"

namespace uikit {

struct UIImageViewObject : UIViewObject {
    objc::Ref<> image;
    objc::Ref<> highlightedImage;
    bool highlighted = false;
};

void installImageViewClass(objc::Runtime& rt);

} // namespace uikit

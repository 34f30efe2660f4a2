#pragma once
// CALayer, as far as views use it: corner radius, masking (the view's clipsToBounds), border,
// shadow, opacity (the view's alpha) and plain sublayers. Colours are UIColors (a UIColor
// stands for its own CGColor). Nothing is drawn.
#include "runtime/runtime.h"
#include "uikit/geometry.h"

#include <vector>

namespace uikit {

struct UIViewObject;

struct CALayerObject : objc::Object {
    UIViewObject* view = nullptr; // the view it backs; not owned
    CALayerObject* superlayer = nullptr;
    std::vector<objc::Ref<>> sublayers;
    CGRect ownFrame{}; // frame of a layer that backs no view
    double ownOpacity = 1;
    bool ownMasksToBounds = false;
    double cornerRadius = 0;
    double borderWidth = 0;
    objc::Ref<> borderColor;
    objc::Ref<> ownBackgroundColor;
    double shadowOpacity = 0;
    double shadowRadius = 3;
    CGSize shadowOffset{0, -3};
    objc::Ref<> shadowColor;
    bool shouldRasterize = false;
    double rasterizationScale = 1;

    ~CALayerObject() override;
};

void installLayerClass(objc::Runtime& rt);

} // namespace uikit

/*
 * Registers the runtime's CALayer class on top of CALayerObject. Each accessor first checks
 * whether the layer backs a view: if so, frame, bounds, masking, opacity, hidden state and
 * background colour read and write the view's fields, and otherwise the layer's own fields. The
 * sublayer tree keeps owning Refs in `sublayers` and a raw `superlayer` back-pointer. detach and
 * insertSublayer change both sides together, and the destructor clears the children's
 * back-pointers. setNeedsDisplay and removeAllAnimations do nothing.
 */
#include "uikit/ca_layer.h"

#include "foundation/array_object.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// A child kept alive by another Ref outlives this vector, so its raw back-pointer is cleared here
// rather than left pointing at a destroyed parent.
CALayerObject::~CALayerObject() {
    for (Ref<>& s : sublayers)
        if (auto* l = objc::native_cast<CALayerObject>(s.get()))
            l->superlayer = nullptr;
}

namespace {

// Removes the layer from its superlayer's list and clears the back-pointer; a layer without a
// superlayer is left as it is.
void detach(CALayerObject* layer) {
    CALayerObject* sup = layer->superlayer;
    if (!sup)
        return;
    // The erase below may drop the last Ref to the layer; this one keeps it alive until its
    // `superlayer` field has been reset.
    Ref<> keep(layer);
    auto& list = sup->sublayers;
    // Every entry that points at the layer goes, so a layer listed twice is removed completely.
    list.erase(std::remove_if(list.begin(), list.end(), [layer](const Ref<>& r) { return r.get() == layer; }),
               list.end());
    layer->superlayer = nullptr;
}

// A null layer, or a layer added to itself, is ignored.
void insertSublayer(CALayerObject* self, CALayerObject* layer, std::size_t index) {
    if (!layer || layer == self)
        return;
    // Taken before detach so that the layer survives leaving its old parent; the same Ref is then
    // stored in the new list.
    Ref<> keep(layer);
    // Detaching first makes re-adding to the same parent a move: with sublayers A,B,C, inserting A
    // at index 2 leaves B,C and then appends A.
    detach(layer);
    layer->superlayer = self;
    auto& list = self->sublayers;
    // Indexes past the end append: index 10 with two sublayers inserts at position 2.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), keep);
}

} // namespace

void installLayerClass(Runtime& rt) {
    ClassBuilder b(rt, "CALayer", "NSObject");
    b.native<CALayerObject>();
    // Sends alloc and init to the receiving class, so calling `layer` on a subclass yields an
    // instance of that subclass.
    b.classMethod("layer", [](id self, SEL) {
        return objc::send<Ref<>>(objc::send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("init"));
    });
    // Geometry and the properties a view owns are the view's when the layer backs one.
    b.method("frame",
             [](CALayerObject* self, SEL) { return self->view ? self->view->frame : self->ownFrame; });
    // With a view, the frame is set by message rather than by field, so the view's own setFrame:
    // runs.
    b.method("setFrame:", [](CALayerObject* self, SEL, CGRect f) {
        if (self->view)
            objc::send<void>(self->view, OBJC_SEL("setFrame:"), f);
        else
            self->ownFrame = f;
    });
    // A layer without a view has its bounds at the origin with its frame's size: frame
    // {10,20,50,40} gives bounds {0,0,50,40}.
    b.method("bounds", [](CALayerObject* self, SEL) {
        return self->view ? self->view->bounds() : CGRect{{}, self->ownFrame.size};
    });
    b.method("masksToBounds", [](CALayerObject* self, SEL) -> BOOL {
        return self->view ? self->view->clipsToBounds : self->ownMasksToBounds;
    });
    b.method("setMasksToBounds:", [](CALayerObject* self, SEL, BOOL v) {
        if (self->view)
            self->view->clipsToBounds = v;
        else
            self->ownMasksToBounds = v;
    });
    b.method("opacity", [](CALayerObject* self, SEL) -> CGFloat {
        return self->view ? self->view->alpha : self->ownOpacity;
    });
    b.method("setOpacity:", [](CALayerObject* self, SEL, CGFloat v) {
        // Only the view's alpha is clamped: 1.5 on a view-backed layer stores 1, while a free
        // layer keeps 1.5.
        if (self->view)
            self->view->alpha = std::clamp(v, 0.0, 1.0);
        else
            self->ownOpacity = v;
    });
    // Hidden state lives only on a view: a free layer always reports NO, and setHidden: on it is
    // dropped.
    b.method("isHidden", [](CALayerObject* self, SEL) -> BOOL { return self->view && self->view->hidden; });
    b.method("setHidden:", [](CALayerObject* self, SEL, BOOL v) {
        if (self->view)
            self->view->hidden = v;
    });
    b.method("backgroundColor", [](CALayerObject* self, SEL) {
        return self->view ? self->view->backgroundColor : self->ownBackgroundColor;
    });
    b.method("setBackgroundColor:", [](CALayerObject* self, SEL, id c) {
        if (self->view)
            self->view->backgroundColor = c;
        else
            self->ownBackgroundColor = c;
    });
    // The backed view, or nil for a free layer.
    b.method("delegate", [](CALayerObject* self, SEL) { return Ref<>(self->view); });
    b.method("cornerRadius", [](CALayerObject* self, SEL) -> CGFloat { return self->cornerRadius; });
    b.method("setCornerRadius:", [](CALayerObject* self, SEL, CGFloat v) { self->cornerRadius = v; });
    b.method("borderWidth", [](CALayerObject* self, SEL) -> CGFloat { return self->borderWidth; });
    b.method("setBorderWidth:", [](CALayerObject* self, SEL, CGFloat v) { self->borderWidth = v; });
    b.method("borderColor", [](CALayerObject* self, SEL) { return self->borderColor; });
    b.method("setBorderColor:", [](CALayerObject* self, SEL, id c) { self->borderColor = c; });
    b.method("shadowOpacity", [](CALayerObject* self, SEL) -> CGFloat { return self->shadowOpacity; });
    b.method("setShadowOpacity:", [](CALayerObject* self, SEL, CGFloat v) { self->shadowOpacity = v; });
    b.method("shadowRadius", [](CALayerObject* self, SEL) -> CGFloat { return self->shadowRadius; });
    b.method("setShadowRadius:", [](CALayerObject* self, SEL, CGFloat v) { self->shadowRadius = v; });
    b.method("shadowOffset", [](CALayerObject* self, SEL) { return self->shadowOffset; });
    b.method("setShadowOffset:", [](CALayerObject* self, SEL, CGSize v) { self->shadowOffset = v; });
    b.method("shadowColor", [](CALayerObject* self, SEL) { return self->shadowColor; });
    b.method("setShadowColor:", [](CALayerObject* self, SEL, id c) { self->shadowColor = c; });
    b.method("shouldRasterize", [](CALayerObject* self, SEL) -> BOOL { return self->shouldRasterize; });
    b.method("setShouldRasterize:", [](CALayerObject* self, SEL, BOOL v) { self->shouldRasterize = v; });
    b.method("rasterizationScale",
             [](CALayerObject* self, SEL) -> CGFloat { return self->rasterizationScale; });
    b.method("setRasterizationScale:",
             [](CALayerObject* self, SEL, CGFloat v) { self->rasterizationScale = v; });
    b.method("superlayer", [](CALayerObject* self, SEL) { return Ref<>(self->superlayer); });
    // An empty list reads as nil; otherwise a new array is built from the current sublayers.
    b.method("sublayers", [](CALayerObject* self, SEL) -> Ref<> {
        if (self->sublayers.empty())
            return nullptr;
        return ns::makeArray(self->sublayers);
    });
    b.method("addSublayer:", [](CALayerObject* self, SEL, CALayerObject* layer) {
        insertSublayer(self, layer, self->sublayers.size());
    });
    b.method("insertSublayer:atIndex:", [](CALayerObject* self, SEL, CALayerObject* layer, unsigned index) {
        insertSublayer(self, layer, index);
    });
    b.method("removeFromSuperlayer", [](CALayerObject* self, SEL) { detach(self); });
    b.method("setNeedsDisplay", [](CALayerObject*, SEL) {});
    // Forwards to the backed view's layout; a free layer ignores it.
    b.method("setNeedsLayout", [](CALayerObject* self, SEL) {
        if (self->view)
            markNeedsLayout(self->view);
    });
    b.method("removeAllAnimations", [](CALayerObject*, SEL) {});
    b.build();
}

} // namespace uikit

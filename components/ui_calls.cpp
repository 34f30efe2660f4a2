#include "components/ui_calls.h"

#include "foundation/ns.h"
#include "runtime/block.h"

#include <string>

namespace brimolt::components::ui {

using objc::send;

Ref<> makeView(const char* className, CGRect frame) {
    objc::Class cls = objc::objc_getClass(className);
    if (!cls)
        throw objc::Crash(std::string("class ") + className + " is not defined");
    return send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("initWithFrame:"), frame);
}

Ref<> makeLabel(CGRect frame, std::string_view text) {
    Ref<> label = makeView("UILabel", frame);
    send<void>(label, OBJC_SEL("setText:"), ns::str(text));
    return label;
}

void addSubview(id parent, id child) {
    send<void>(parent, OBJC_SEL("addSubview:"), child);
}
void insertSubview(id parent, id child, NSInteger index) {
    send<void>(parent, OBJC_SEL("insertSubview:atIndex:"), child, index);
}
void removeFromSuperview(id view) {
    send<void>(view, OBJC_SEL("removeFromSuperview"));
}
Ref<> superview(id view) {
    return send<Ref<>>(view, OBJC_SEL("superview"));
}
Ref<> subviews(id view) {
    return send<Ref<>>(view, OBJC_SEL("subviews"));
}
CGRect frameOf(id view) {
    return send<CGRect>(view, OBJC_SEL("frame"));
}
void setFrame(id view, CGRect frame) {
    send<void>(view, OBJC_SEL("setFrame:"), frame);
}
CGRect boundsOf(id view) {
    return send<CGRect>(view, OBJC_SEL("bounds"));
}
void setBackgroundColor(id view, id color) {
    send<void>(view, OBJC_SEL("setBackgroundColor:"), color);
}
void setHidden(id view, BOOL hidden) {
    send<void>(view, OBJC_SEL("setHidden:"), hidden);
}
BOOL isHidden(id view) {
    return send<BOOL>(view, OBJC_SEL("isHidden"));
}
void setAlpha(id view, CGFloat alpha) {
    send<void>(view, OBJC_SEL("setAlpha:"), alpha);
}
CGFloat alphaOf(id view) {
    return send<CGFloat>(view, OBJC_SEL("alpha"));
}
void setClipsToBounds(id view, BOOL clips) {
    send<void>(view, OBJC_SEL("setClipsToBounds:"), clips);
}
void setUserInteractionEnabled(id view, BOOL enabled) {
    send<void>(view, OBJC_SEL("setUserInteractionEnabled:"), enabled);
}
void setAutoresizingMask(id view, NSUInteger mask) {
    send<void>(view, OBJC_SEL("setAutoresizingMask:"), mask);
}
void setTag(id view, NSInteger tag) {
    send<void>(view, OBJC_SEL("setTag:"), tag);
}
Ref<> layerOf(id view) {
    return send<Ref<>>(view, OBJC_SEL("layer"));
}

Ref<> color(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return send<Ref<>>(objc::objc_getClass("UIColor"), OBJC_SEL("colorWithRed:green:blue:alpha:"), red, green,
                       blue, alpha);
}

Ref<> namedColor(const char* selector) {
    return send<Ref<>>(objc::objc_getClass("UIColor"), selector);
}

void animate(double seconds, std::function<void()> changes, std::function<void()> completion) {
    Ref<> animations = objc::block_make([changes = std::move(changes)]() { changes(); });
    Ref<> done;
    if (completion)
        done = objc::block_make([completion = std::move(completion)](BOOL) { completion(); });
    send<void>(objc::objc_getClass("UIView"), OBJC_SEL("animateWithDuration:animations:completion:"), seconds,
               animations, done);
}

CGSize imageSize(id image) {
    return image ? send<CGSize>(image, OBJC_SEL("size")) : CGSize{};
}

} // namespace brimolt::components::ui

#pragma once
// Typed wrappers over the UIKit sends the components make. Every call goes through the
// runtime, so hooks on UIKit see the components' calls as on the device.
#include "runtime/runtime.h"

#include <functional>
#include <string_view>

namespace brimolt::components::ui {

using objc::BOOL;
using objc::CGFloat;
using objc::CGPoint;
using objc::CGRect;
using objc::CGSize;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;

// [[Class alloc] initWithFrame:frame] by class name; a missing class is the platform's crash.
Ref<> makeView(const char* className, CGRect frame);
Ref<> makeLabel(CGRect frame, std::string_view text);

void addSubview(id parent, id child);
void insertSubview(id parent, id child, NSInteger index);
void removeFromSuperview(id view);
Ref<> superview(id view);
Ref<> subviews(id view);
CGRect frameOf(id view);
void setFrame(id view, CGRect frame);
CGRect boundsOf(id view);
void setBackgroundColor(id view, id color);
void setHidden(id view, BOOL hidden);
BOOL isHidden(id view);
void setAlpha(id view, CGFloat alpha);
CGFloat alphaOf(id view);
void setClipsToBounds(id view, BOOL clips);
void setUserInteractionEnabled(id view, BOOL enabled);
void setAutoresizingMask(id view, NSUInteger mask);
void setTag(id view, NSInteger tag);
Ref<> layerOf(id view);

Ref<> color(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
Ref<> namedColor(const char* selector); // +[UIColor blackColor] and friends

// Runs `changes` as an animation of `seconds` (UIView's animateWithDuration:); `completion`
// follows when it has run its course.
void animate(double seconds, std::function<void()> changes, std::function<void()> completion = {});

CGSize imageSize(id image);

inline CGPoint centerOf(CGRect r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace brimolt::components::ui

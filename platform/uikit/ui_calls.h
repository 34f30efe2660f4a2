#pragma once
// UIKit from C++: typed wrappers over the sends that the stand-in apps, the suite's components
// and its libraries make again and again.
//
// Every wrapper is one message (or a few) through the runtime, so whatever hooks UIKit's classes
// or the apps' sees the call as on the device; a nil receiver does nothing and answers zero or
// nil. They work in the runtime current on the calling thread (the running simulated process's).
//
// Views       makeView("UIView", frame), makeLabel, addSubview, insertSubview, removeFromSuperview,
//             superview, subviews, frameOf / setFrame, boundsOf, setBackgroundColor, setHidden /
//             isHidden, setAlpha / alphaOf, setClipsToBounds, setUserInteractionEnabled,
//             setAutoresizingMask, setTag, layerOf, animate (UIView's animateWithDuration:)
// Colours     color(r, g, b, a), namedColor("whiteColor")
// Images      imageFromFile(devicePath), imageSize(image); screenBounds()
// Text        setText / textOf (labels and text fields)
// Buttons     makeButton(frame, title, target, action), setButtonTitle
// Controllers viewOf, setTitle, navigationItemOf, navigationControllerOf, push, presentModally,
//             dismissModal, barButton, showAlert
#include "runtime/runtime.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ui {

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

// ---- views ---------------------------------------------------------------------------------
// [[ClassName alloc] initWithFrame:frame] by class name; a missing class is the platform's crash.
Ref<> makeView(const char* className, CGRect frame);
// A UILabel showing `text`.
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

// Runs `changes` as an animation of `seconds` (UIView's animateWithDuration:animations:
// completion:); `completion` follows when it has run its course.
void animate(double seconds, std::function<void()> changes, std::function<void()> completion = {});

inline CGPoint centerOf(CGRect r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// ---- colours, images, the screen ------------------------------------------------------------
Ref<> color(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha = 1);
Ref<> namedColor(const char* selector); // +[UIColor whiteColor] and friends

Ref<> imageFromFile(std::string_view devicePath); // nil when unreadable
CGSize imageSize(id image);
CGRect screenBounds(); // [[UIScreen mainScreen] bounds]

// ---- text ----------------------------------------------------------------------------------
void setText(id labelOrField, std::string_view text);
std::string textOf(id labelOrField);

// ---- buttons -------------------------------------------------------------------------------
// A system button with a title for the normal state, sending `action` to `target` on touch up.
Ref<> makeButton(CGRect frame, std::string_view title, id target, SEL action);
void setButtonTitle(id button, std::string_view title);

// ---- view controllers ------------------------------------------------------------------------
Ref<> viewOf(id controller);
void setTitle(id controller, std::string_view title);
Ref<> navigationItemOf(id controller);
Ref<> navigationControllerOf(id controller);
// Pushes onto the controller's navigation controller, animated.
void push(id controller, id next);
void presentModally(id presenter, id presented);
void dismissModal(id presented);
// A plain bar button item with a title.
Ref<> barButton(std::string_view title, id target, SEL action);

// An alert with a cancel button and further buttons (added in order after it: index 1, ...),
// shown at once.
Ref<> showAlert(std::string_view title, std::string_view message, id delegate, std::string_view cancel,
                std::initializer_list<std::string_view> others = {});

} // namespace ui

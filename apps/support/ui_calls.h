#pragma once
// Typed wrappers over the UIKit sends the stand-in apps make. Every call goes through the
// runtime, so libraries that hook UIKit or the apps see them as on the device.
#include "runtime/runtime.h"

#include <string_view>

namespace standin {

using objc::BOOL;
using objc::CGFloat;
using objc::CGRect;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;

// ---- views ---------------------------------------------------------------------------------
Ref<> makeView(const char* className, CGRect frame);
// A table screen's loadView: a screen-sized view holding a table of the given style that fills
// it, with the controller as data source and delegate and in its `_tableView`; the view becomes
// the controller's. Answers the table.
Ref<> loadTableScreenView(id controller, NSInteger tableStyle);
void addSubview(id parent, id child);
CGRect frameOf(id view);
void setFrame(id view, CGRect frame);
CGRect boundsOf(id view);
void setBackgroundColor(id view, id color);
void setHidden(id view, BOOL hidden);
Ref<> color(double red, double green, double blue, double alpha = 1);
Ref<> namedColor(const char* selector); // +[UIColor whiteColor] and friends
CGRect screenBounds();

Ref<> makeLabel(CGRect frame, std::string_view text);
void setText(id labelOrField, std::string_view text);
std::string textOf(id labelOrField);

// A system button with a title for the normal state, sending `action` to `target` on touch up.
Ref<> makeButton(CGRect frame, std::string_view title, id target, SEL action);
void setButtonTitle(id button, std::string_view title);

Ref<> imageFromFile(std::string_view devicePath); // nil when unreadable

// ---- view controllers ------------------------------------------------------------------------
Ref<> viewOf(id controller);
void setTitle(id controller, std::string_view title);
Ref<> navigationItemOf(id controller);
Ref<> navigationControllerOf(id controller);
// Pushes onto the controller's navigation controller, animated.
void push(id controller, id next);
void presentModally(id presenter, id presented);
void dismissModal(id presented);
Ref<> barButton(std::string_view title, id target, SEL action);

// An alert with a cancel button and further buttons (added in order after it: index 1, ...).
Ref<> showAlert(std::string_view title, std::string_view message, id delegate, std::string_view cancel,
                std::initializer_list<std::string_view> others = {});

// ---- notifications -------------------------------------------------------------------------
void observeNotification(id observer, SEL selector, std::string_view name);
void stopObserving(id observer);
void postNotification(std::string_view name);

} // namespace standin

#pragma once
// Calls the stand-in apps' screens make again and again that are their own rather than UIKit's
// (UIKit's typed wrappers are the platform's, uikit/ui_calls.h): a table screen's view, and
// notifications by name on the default centre.
#include "runtime/runtime.h"

#include <string_view>

namespace standin {

using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

// A table screen's loadView: a screen-sized view holding a table of the given style that fills
// it, with the controller as data source and delegate and in its `_tableView`; the view becomes
// the controller's. Answers the table.
Ref<> loadTableScreenView(id controller, NSInteger tableStyle);

// ---- notifications -------------------------------------------------------------------------
void observeNotification(id observer, SEL selector, std::string_view name);
void stopObserving(id observer);
void postNotification(std::string_view name);

} // namespace standin

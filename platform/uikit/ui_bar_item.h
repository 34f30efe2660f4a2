#pragma once
// The items bars show: UIBarItem, UIBarButtonItem (title, image, system item or custom view,
// with target-action) and UINavigationItem (a navigation bar's title, title view and
// left, right and back items).
#include "runtime/runtime.h"

#include <vector>

namespace uikit {

struct UIBarItemObject : objc::Object {
    objc::Ref<> title;
    objc::Ref<> image;
    objc::Ref<> landscapeImagePhone;
    objc::NSInteger tag = 0;
    bool enabled = true;
    objc::Ref<> titleTextAttributes; // for the normal state
    objc::Weak<> bar;                // the bar that shows it, told when it changes
};

struct UIBarButtonItemObject : UIBarItemObject {
    objc::NSInteger style = 0;       // UIBarButtonItemStylePlain
    objc::NSInteger systemItem = -1; // a UIBarButtonSystemItem, or -1
    objc::Weak<> target;             // not owned
    objc::SEL action = nullptr;
    objc::Ref<> customView;
    objc::Ref<> tintColor;
    double width = 0;
};

struct UINavigationItemObject : objc::Object {
    objc::Ref<> title;
    objc::Ref<> titleView;
    objc::Ref<> prompt;
    objc::Ref<> backBarButtonItem;
    std::vector<objc::Ref<>> leftItems;
    std::vector<objc::Ref<>> rightItems;
    bool hidesBackButton = false;
    bool leftItemsSupplementBackButton = false;
    objc::Weak<> bar; // the navigation bar it is on
};

inline UIBarButtonItemObject* asBarButtonItem(objc::id obj) {
    return objc::native_cast<UIBarButtonItemObject>(obj);
}
inline UINavigationItemObject* asNavigationItem(objc::id obj) {
    return objc::native_cast<UINavigationItemObject>(obj);
}

// The name of a bar button system item ("Compose", "Done", ...); "" for -1.
const char* systemItemName(objc::NSInteger systemItem);
// What a bar button item reads as: its title, else the text of a text system item (Done,
// Cancel, Edit, Save, Undo, Redo), else "".
std::string barButtonItemText(objc::id item);

void installBarItemClasses(objc::Runtime& rt);

} // namespace uikit

#pragma once
// PSSpecifier: one row of a preference list (or a group, which starts a section). It names the
// row's label, identifier, kind of cell, the object its getter, setter and action are sent to,
// the controller a link row opens, and a dictionary of further properties (the keys of the
// row's entry in a specifier list: "key", "defaults", "default", "PostNotification",
// "cellClass", "headerCellClass", ...).
#include "runtime/runtime.h"

#include <string>

namespace preferences {

// The kinds of cell, as specifier lists name them in "cell".
enum PSCellType : objc::NSInteger {
    PSGroupCell = 0,
    PSLinkCell = 1,
    PSLinkListCell = 2,
    PSListItemCell = 3,
    PSTitleValueCell = 4,
    PSSliderCell = 5,
    PSSwitchCell = 6,
    PSStaticTextCell = 7,
    PSEditTextCell = 8,
    PSSegmentCell = 9,
    PSGiantIconCell = 10,
    PSGiantCell = 11,
    PSSecureEditTextCell = 12,
    PSButtonCell = 13,
    PSEditTextViewCell = 14,
};

// The kind named by a list's "cell" string; -1 for a name the framework does not know.
objc::NSInteger cellTypeNamed(const std::string& name);

struct PSSpecifierObject : objc::Object {
    objc::Ref<> name;
    objc::Ref<> identifier;
    objc::NSInteger cellType = PSGroupCell;
    objc::Weak<> target; // not owned
    objc::SEL setter = nullptr;
    objc::SEL getter = nullptr;
    objc::SEL action = nullptr;
    objc::Class detailControllerClass = nullptr;
    objc::Class editPaneClass = nullptr;
    objc::Ref<> properties; // NSMutableDictionary
    objc::Ref<> values;     // a choice's values (NSArray)
    objc::Ref<> titleDictionary;
    objc::Ref<> shortTitleDictionary;
};

inline PSSpecifierObject* asSpecifier(objc::id obj) {
    return objc::native_cast<PSSpecifierObject>(obj);
}

// [specifier propertyForKey:key]; nil for a nil specifier.
objc::Ref<> specifierProperty(objc::id specifier, const char* key);
// The row's value as its getter reads it (nil when it has no getter or target).
objc::Ref<> specifierValue(objc::id specifier);
// Hands a new value to the row's setter on its target; false when it has none.
bool setSpecifierValue(objc::id specifier, objc::id value);

void installSpecifierClass(objc::Runtime& rt);

} // namespace preferences

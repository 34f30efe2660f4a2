#pragma once
// Specifier lists: the property lists ("items", "title") from which preference panes build
// their rows. Each item is a dictionary; every entry of it is kept among the specifier's
// properties, and these entries also set the specifier itself:
//   cell        the kind of row ("PSSwitchCell", ...; an unknown name shows static text)
//   label       the row's name          id      its identifier
//   get / set   its getter and setter on the target (readPreferenceValue: and
//               setPreferenceValue:specifier: when not named)
//   action      the selector a button or link row sends the target, with the specifier
//   detail      the class of the controller a link row opens
//   validValues / validTitles   a choice's values and their titles
#include "runtime/runtime.h"

namespace preferences {

// The specifiers of a list's items, in order, each with `target`; an empty array when the list
// is no dictionary or has no items.
objc::Ref<> specifiersFromList(objc::id list, objc::id target);

// One specifier from one item.
objc::Ref<> specifierFromItem(objc::id item, objc::id target);

} // namespace preferences

#pragma once
// The platform's descriptions of collections, in the old property-list text style:
//
//   (                          {
//       first,                     key = value;
//       "two words"                "other key" =     (
//   )                                      1
//                                  );
//                              }
//
// Four spaces per level; a nested collection's opening bracket is indented once more, after
// its key or its parent's indentation. Strings inside collections are quoted unless they consist only of
// letters, digits and _ $ . / : - ; quoted text escapes " \ and control characters and writes
// non-ASCII characters as \Uxxxx. Dictionaries whose keys are all strings list them sorted;
// others list entries in insertion order. Other objects appear as their `description`.
#include "runtime/object.h"

#include <string>

namespace ns {

std::u16string describeCollection(objc::Object* collection, unsigned level);

} // namespace ns

#pragma once
// Native storage of NSArray and NSMutableArray: strong references to the elements, in order.
#include "runtime/object.h"

#include <vector>

namespace ns {

struct ArrayObject : objc::Object {
    std::vector<objc::Ref<>> items;
};

// A new NSArray (or an instance of `cls`) holding the items.
objc::Ref<ArrayObject> makeArray(std::vector<objc::Ref<>> items, objc::Class cls = nullptr);
// The elements of an array object; nullptr for nil and other objects.
const std::vector<objc::Ref<>>* arrayItems(objc::Object* obj);

} // namespace ns

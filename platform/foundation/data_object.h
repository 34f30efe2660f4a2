#pragma once
// Native storage of NSData and NSMutableData: the bytes.
#include "runtime/object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ns {

struct DataObject : objc::Object {
    std::vector<std::uint8_t> bytes;
};

// A new NSData (or an instance of `cls`) holding the bytes.
objc::Ref<DataObject> makeData(std::string_view bytes, objc::Class cls = nullptr);

} // namespace ns

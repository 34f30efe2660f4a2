#pragma once
// Native storage of NSString and NSMutableString: UTF-16 code units. Lengths, indices and
// ranges of the platform's strings count these units.
#include "runtime/object.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ns {

struct StringObject : objc::Object {
    std::u16string text;

    // UTF-8 handed out by UTF8String. A buffer stays valid as long as the string object, even
    // after a mutable string changes (the platform keeps it until its autorelease pool drains).
    const char* utf8();
    // Keeps other C strings handed out (cStringUsingEncoding:) the same way.
    const char* keepBuffer(std::string bytes);
    // Called after changing `text`.
    void textChanged();

  private:
    std::mutex buffersMutex_;
    std::vector<std::unique_ptr<std::string>> buffers_;
    const char* currentUtf8_ = nullptr;
};

// A new string object of class `cls` (NSString when null) holding `text`.
objc::Ref<StringObject> makeString(std::u16string text, objc::Class cls = nullptr);

// The text of a string object; nullptr for nil and for objects that are not strings.
const std::u16string* stringText(objc::Object* obj);

} // namespace ns

#pragma once
// NSError: native storage and the errors Foundation's file operations report.
//
// File errors carry the Cocoa code the platform uses for the failure (260 for a file to read
// that does not exist, 4 for an item to remove that does not exist, 513 for no permission,
// 516 for a destination that exists, ...) and a user-info dictionary with NSFilePath and, as
// NSUnderlyingError, the POSIX error behind it.
#include "runtime/runtime.h"

#include <string_view>

namespace ns {

struct ErrorObject : objc::Object {
    objc::Ref<> domain;
    objc::NSInteger code = 0;
    objc::Ref<> userInfo;
};

objc::Ref<> makeError(std::string_view domain, objc::NSInteger code, objc::id userInfo);

enum class FileOperation { Read, Write, Other };
// The Cocoa code of a failed operation from its errno.
objc::NSInteger fileErrorCode(FileOperation operation, int posixError);
objc::Ref<> fileError(FileOperation operation, std::string_view path, int posixError);

// Stores an error into an `error:` out-parameter when the caller gave one.
inline void storeError(objc::Ref<>* out, objc::Ref<> error) {
    if (out)
        *out = std::move(error);
}

} // namespace ns

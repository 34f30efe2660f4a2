#pragma once
// Foundation's scalar types and constants, and the type-string letters of the argument kinds
// Foundation's methods use beyond the runtime's own (characters, byte pointers, out-parameters).
#include "runtime/encoding.h"
#include "runtime/types.h"

#include <cstdint>

namespace objc {

// A UTF-16 code unit.
using unichar = char16_t;

namespace enc {
inline constexpr char S[] = "S", ptrVoid[] = "^v", ptrObject[] = "^@", ptrBool32[] = "^c", ptrBool64[] = "^B";
}
template <> struct Encoding<char16_t> : EncodingPair<enc::S, enc::S> {};
template <> struct Encoding<const void*> : EncodingPair<enc::ptrVoid, enc::ptrVoid> {};
// An object out-parameter (`NSError **`): the callee stores a strong reference into it.
template <> struct Encoding<Ref<Object>*> : EncodingPair<enc::ptrObject, enc::ptrObject> {};
// A BOOL out-parameter (`BOOL *isDirectory`).
template <> struct Encoding<bool*> : EncodingPair<enc::ptrBool32, enc::ptrBool64> {};

} // namespace objc

// The platform's constants, spelled as the platform spells them.
using NSStringEncoding = objc::NSUInteger;
inline constexpr NSStringEncoding NSASCIIStringEncoding = 1;
inline constexpr NSStringEncoding NSUTF8StringEncoding = 4;
inline constexpr NSStringEncoding NSISOLatin1StringEncoding = 5;
inline constexpr NSStringEncoding NSUnicodeStringEncoding = 10; // UTF-16 with a byte-order mark
inline constexpr NSStringEncoding NSUTF16StringEncoding = NSUnicodeStringEncoding;
inline constexpr NSStringEncoding NSUTF16BigEndianStringEncoding = 0x90000100;
inline constexpr NSStringEncoding NSUTF16LittleEndianStringEncoding = 0x94000100;

using NSStringCompareOptions = objc::NSUInteger;
inline constexpr NSStringCompareOptions NSCaseInsensitiveSearch = 1;
inline constexpr NSStringCompareOptions NSLiteralSearch = 2;
inline constexpr NSStringCompareOptions NSBackwardsSearch = 4;
inline constexpr NSStringCompareOptions NSAnchoredSearch = 8;

using NSComparisonResult = objc::NSInteger;
inline constexpr NSComparisonResult NSOrderedAscending = -1;
inline constexpr NSComparisonResult NSOrderedSame = 0;
inline constexpr NSComparisonResult NSOrderedDescending = 1;

using NSSearchPathDirectory = objc::NSUInteger;
inline constexpr NSSearchPathDirectory NSLibraryDirectory = 5;
inline constexpr NSSearchPathDirectory NSDocumentDirectory = 9;
inline constexpr NSSearchPathDirectory NSCachesDirectory = 13;
inline constexpr NSSearchPathDirectory NSApplicationSupportDirectory = 14;

using NSSearchPathDomainMask = objc::NSUInteger;
inline constexpr NSSearchPathDomainMask NSUserDomainMask = 1;

using NSTimeInterval = double;

// Error domains and the Cocoa error codes the stand-in reports.
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSFilePathErrorKey = "NSFilePath";
inline constexpr const char* NSUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr objc::NSInteger NSFileNoSuchFileError = 4;
inline constexpr objc::NSInteger NSFileReadUnknownError = 256;
inline constexpr objc::NSInteger NSFileReadNoPermissionError = 257;
inline constexpr objc::NSInteger NSFileReadNoSuchFileError = 260;
inline constexpr objc::NSInteger NSFileReadInapplicableStringEncodingError = 261;
inline constexpr objc::NSInteger NSFileWriteUnknownError = 512;
inline constexpr objc::NSInteger NSFileWriteNoPermissionError = 513;
inline constexpr objc::NSInteger NSFileWriteFileExistsError = 516;
inline constexpr objc::NSInteger NSFileWriteInapplicableStringEncodingError = 517;
inline constexpr objc::NSInteger NSFileWriteOutOfSpaceError = 640;

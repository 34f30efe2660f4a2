#pragma once
// Foundation's C functions and global values, at global scope as the platform has them.
//
//   NSLog("fmt", args...)          one line in the device's system log (stderr outside a device),
//                                  formatted as ns::format does
//   NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, YES)
//                                  an NSArray with the running process's folder (device path)
//   NSHomeDirectory()              the running process's home (device path)
//   NSFoundationVersionNumber      reads as a double: the running device's Foundation version
//                                  (993.0 on iOS 6.1, 1047.20 on 7.0, 1047.25 on 7.1); outside a
//                                  device, the default device profile's
//   NSLocalizedString(key, comment)   ns::localizedString(key)
//   NSStringFromClass, NSClassFromString, NSStringFromSelector, NSSelectorFromString
#include "foundation/foundation_types.h"
#include "foundation/string_format.h"
#include "runtime/runtime.h"

#include <array>
#include <span>
#include <string_view>

namespace ns::detail {
void logFormatted(std::string_view format, std::span<const ns::FormatArgument> args);
void logFormatted(objc::id format, std::span<const ns::FormatArgument> args);
double foundationVersionNumber();
} // namespace ns::detail

template <class... A> void NSLog(std::string_view format, const A&... args) {
    const std::array<ns::FormatArgument, sizeof...(A)> list{ns::FormatArgument(args)...};
    ns::detail::logFormatted(format, list);
}
template <class... A> void NSLog(objc::id format, const A&... args) {
    const std::array<ns::FormatArgument, sizeof...(A)> list{ns::FormatArgument(args)...};
    ns::detail::logFormatted(format, list);
}

objc::Ref<> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                NSSearchPathDomainMask domains, objc::BOOL expandTilde);
objc::Ref<> NSHomeDirectory();

// Reads as the running device's version number wherever a double is expected
// (`floor(NSFoundationVersionNumber) > 993`, `NSFoundationVersionNumber > 993.0`).
struct NSFoundationVersionNumberValue {
    operator double() const { return ns::detail::foundationVersionNumber(); }
};
inline constexpr NSFoundationVersionNumberValue NSFoundationVersionNumber{};
inline constexpr double NSFoundationVersionNumber_iOS_6_1 = 993.00;

objc::Ref<> NSLocalizedString(std::string_view key, std::string_view comment);
objc::Ref<> NSStringFromClass(objc::Class cls);
objc::Class NSClassFromString(objc::id name);
objc::Ref<> NSStringFromSelector(objc::SEL sel);
objc::SEL NSSelectorFromString(objc::id name);

#pragma once
// The platform's string formatting (stringWithFormat:, NSLog) for C++ callers.
//
// Arguments are typed C++ values, so a conversion is checked against what it is given:
//   %@            an object (Ref<>, a native object pointer, id, nullptr); its `description`,
//                 sent through the runtime; nil prints "(null)"
//   %s            a C string, std::string or std::string_view, read as UTF-8; a null pointer prints "(null)"
//   %d %i         any integer or bool; without a length modifier the value is taken as a 32-bit
//                 int, with hh / h as char / short, with l ll q z t j as 64 bits
//   %u %o %x %X   the same, unsigned
//   %c %C         an integer: a byte (Latin-1) / a UTF-16 unit
//   %f %F %e %E %g %G %a %A   a floating-point value (integers are converted)
//   %p            an object or pointer: its address in hexadecimal
//   %%            a "%"
// Flags (- + space # 0), widths and precisions (also "*", taken from the arguments) and
// positional arguments ("%2$@") work as in C. Too few arguments, a conversion given the wrong
// kind of value, or an unknown conversion is a crash of the calling process (objc::Crash), the
// fault that on the device reads garbage from the stack.
#include "runtime/object.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace ns {

class FormatArgument {
  public:
    enum class Kind { Object, CString, Signed, Unsigned, Real, Pointer };

    FormatArgument(std::nullptr_t) : kind_(Kind::Object) {}
    FormatArgument(objc::Object* o) : kind_(Kind::Object), object_(o) {}
    template <class T> FormatArgument(const objc::Ref<T>& o) : kind_(Kind::Object), object_(o.get()) {}
    FormatArgument(const char* s)
        : kind_(Kind::CString), text_(s ? std::string_view(s) : std::string_view()), isNull_(!s) {}
    FormatArgument(std::string_view s) : kind_(Kind::CString), text_(s) {}
    FormatArgument(const std::string& s) : kind_(Kind::CString), text_(s) {}
    FormatArgument(const void* p) : kind_(Kind::Pointer), pointer_(p) {}
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0> FormatArgument(T v) {
        if constexpr (std::is_signed_v<T>)
            kind_ = Kind::Signed, signed_ = v;
        else
            kind_ = Kind::Unsigned, unsigned_ = v;
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArgument(T v) : FormatArgument(static_cast<std::underlying_type_t<T>>(v)) {}
    FormatArgument(double v) : kind_(Kind::Real), real_(v) {}
    FormatArgument(float v) : kind_(Kind::Real), real_(v) {}

    Kind kind() const { return kind_; }
    objc::Object* object() const { return object_; }
    // The C string's text; nothing when it is a null pointer.
    std::optional<std::string_view> text() const { return isNull_ ? std::nullopt : std::optional(text_); }
    const void* pointer() const { return pointer_; }
    std::int64_t asSigned() const {
        return kind_ == Kind::Unsigned ? static_cast<std::int64_t>(unsigned_) : signed_;
    }
    std::uint64_t asUnsigned() const {
        return kind_ == Kind::Signed ? static_cast<std::uint64_t>(signed_) : unsigned_;
    }
    double real() const { return real_; }

  private:
    Kind kind_ = Kind::Object;
    objc::Object* object_ = nullptr;
    std::string_view text_;
    bool isNull_ = false;
    const void* pointer_ = nullptr;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double real_ = 0;
};

// Formats UTF-16 format text with the arguments (see above).
std::u16string formatText(std::u16string_view format, std::span<const FormatArgument> args);

} // namespace ns

#pragma once
// Foundation from C++: short helpers over the runtime classes of the Foundation stand-in.
//
// Everything here works on the runtime that is current on the calling thread (the running
// simulated process's), goes through the runtime where the platform would send a message (so
// hooks apply), and hands objects back as owning references (Ref<>).
//
// Strings
//   ns::str("text")                 NSString from UTF-8 (malformed bytes become U+FFFD)
//   ns::str(u"text")                NSString from UTF-16
//   ns::mutableStr("text")          NSMutableString
//   ns::toStd(obj)                  UTF-8 of a string; "" for nil; another object's description
//   ns::toU16(obj)                  the same as UTF-16
//   ns::format("%@ has %lu", a, n)  stringWithFormat: with typed C++ arguments (string_format.h);
//                                   the format may also be an NSString (id)
//   ns::formatStd(...)              the same, as a std::string
// Numbers and other values
//   ns::num(true) / num(3) / num(NSUInteger{3}) / num(2.5)   NSNumber keeping the kind
//   ns::null()                      the NSNull singleton
//   ns::data("bytes") / ns::bytes(data)        NSData and a view of its bytes
//   ns::fileURL("/path"), ns::url("scheme://...")
//   ns::error(domain, code, userInfo)
// Collections (elements are Items: objects, or C strings that become NSStrings)
//   ns::array({"a", ns::num(1)}), ns::mutableArray({...})
//   ns::dict({{"key", value}, ...}), ns::mutableDict({...})
//   ns::count(collection), ns::at(array, i), ns::items(array) (a snapshot for range-for),
//   ns::keys(dict), ns::get(dict, "key"), ns::set(mutableDict, "key", value), ns::add(mutableArray, obj)
// Tests of class (isKindOfClass: by class name in the current runtime)
//   ns::isKind(obj, "NSURL"), ns::isString, isNumber, isArray, isDictionary, isData, isDate,
//   isURL, isNull, isError; ns::equal(a, b) (isEqual:, nil equals nil)
// Localisation
//   ns::localizedString("key", "Table")  the main bundle's localizedStringForKey:value:@"" table:;
//                                        the key itself when there is no main bundle or no entry
// Out-parameters
//   Methods with an `error:` argument take `Ref<>*`; pass `&error` or ns::noError.
//
// The platform's C functions and constants (NSLog, NSSearchPathForDirectoriesInDomains,
// NSHomeDirectory, NSFoundationVersionNumber, NSLocalizedString, NSUTF8StringEncoding, ...) are
// declared at global scope, spelled as on the platform (foundation_functions.h, foundation_types.h).
#include "foundation/foundation_functions.h"
#include "foundation/foundation_types.h"
#include "foundation/string_format.h"
#include "runtime/runtime.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ns {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::Ref;

inline Ref<>* const noError = nullptr;

// ---- strings --------------------------------------------------------------------------------
Ref<> str(std::string_view utf8);
Ref<> str(std::u16string_view text);
inline Ref<> str(const char* utf8) {
    return str(std::string_view(utf8 ? utf8 : ""));
}
Ref<> mutableStr(std::string_view utf8 = {});
std::string toStd(id obj);
std::u16string toU16(id obj);

// Non-template cores of the formatting helpers below.
Ref<> formatWith(std::string_view format, std::span<const FormatArgument> args);
Ref<> formatWith(id format, std::span<const FormatArgument> args);

template <class... A> Ref<> format(std::string_view format, const A&... args) {
    const std::array<FormatArgument, sizeof...(A)> list{FormatArgument(args)...};
    return formatWith(format, list);
}
template <class... A> Ref<> format(id format, const A&... args) {
    const std::array<FormatArgument, sizeof...(A)> list{FormatArgument(args)...};
    return formatWith(format, list);
}
template <class F, class... A> std::string formatStd(const F& format, const A&... args) {
    return toStd(ns::format(format, args...));
}

// ---- numbers and single values ----------------------------------------------------------------
Ref<> num(bool value);
Ref<> num(int value);
Ref<> num(long value);
Ref<> num(long long value);
Ref<> num(unsigned value);
Ref<> num(unsigned long value);
Ref<> num(unsigned long long value);
Ref<> num(double value);
Ref<> num(float value);
Ref<> null();
Ref<> data(std::string_view bytes);
Ref<> data(std::span<const std::uint8_t> bytes);
// The bytes of an NSData; empty for nil and for other objects. Valid while the object lives and
// (for NSMutableData) is not changed.
std::span<const std::uint8_t> bytes(id data);
Ref<> fileURL(std::string_view path);
Ref<> url(std::string_view text); // nil when the text is not a URL
Ref<> error(std::string_view domain, NSInteger code, id userInfo = nullptr);

// ---- class tests ----------------------------------------------------------------------------
bool isKind(id obj, const char* className);
inline bool isString(id obj) {
    return isKind(obj, "NSString");
}
inline bool isNumber(id obj) {
    return isKind(obj, "NSNumber");
}
inline bool isArray(id obj) {
    return isKind(obj, "NSArray");
}
inline bool isDictionary(id obj) {
    return isKind(obj, "NSDictionary");
}
inline bool isData(id obj) {
    return isKind(obj, "NSData");
}
inline bool isDate(id obj) {
    return isKind(obj, "NSDate");
}
inline bool isURL(id obj) {
    return isKind(obj, "NSURL");
}
inline bool isNull(id obj) {
    return isKind(obj, "NSNull");
}
inline bool isError(id obj) {
    return isKind(obj, "NSError");
}
bool equal(id a, id b);

// ---- collections ----------------------------------------------------------------------------
// An element, key or value given to the collection helpers: an object, or text for an NSString.
class Item {
  public:
    Item(std::nullptr_t) {}
    Item(objc::Object* obj) : object_(obj) {}
    template <class T> Item(const Ref<T>& obj) : object_(obj) {}
    Item(const char* text) : object_(str(text)) {}
    Item(std::string_view text) : object_(str(text)) {}
    Item(const std::string& text) : object_(str(std::string_view(text))) {}
    Item(std::u16string_view text) : object_(str(text)) {}
    id get() const { return object_.get(); }

  private:
    Ref<> object_;
};

Ref<> array(std::initializer_list<Item> items = {});
Ref<> mutableArray(std::initializer_list<Item> items = {});
Ref<> dict(std::initializer_list<std::pair<Item, Item>> entries = {});
Ref<> mutableDict(std::initializer_list<std::pair<Item, Item>> entries = {});
NSUInteger count(id collection);
Ref<> at(id array, NSUInteger index);
std::vector<Ref<>> items(id array);
std::vector<Ref<>> keys(id dictionary);
Ref<> get(id dictionary, const Item& key);
void set(id mutableDictionary, const Item& key, const Item& value);
void add(id mutableArray, const Item& object);

// ---- localisation ---------------------------------------------------------------------------
Ref<> localizedString(std::string_view key, std::string_view table = {});

} // namespace ns

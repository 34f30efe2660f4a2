// The C++ helpers of ns.h.
#include "foundation/ns.h"

#include "foundation/array_object.h"
#include "foundation/data_object.h"
#include "foundation/dictionary_object.h"
#include "foundation/foundation_support.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"

namespace ns {

using namespace objc;

// Malformed UTF-8 is decoded leniently, so this never fails on bad input. The result is always a
// new string object built by makeString.
Ref<> str(std::string_view utf8) {
    return makeString(unicode::decodeUtf8Lenient(utf8));
}
Ref<> str(std::u16string_view text) {
    return makeString(std::u16string(text));
}
// The NSMutableString class is passed to makeString, so the instance belongs to that class rather
// than to the default string class.
Ref<> mutableStr(std::string_view utf8) {
    return makeString(unicode::decodeUtf8Lenient(utf8), detail::classNamed("NSMutableString"));
}

// A native string object gives its text directly, with no message sent. Any other object is sent
// description through the runtime, so overrides and hooks apply. If that description is not a
// string object, the result is empty.
std::u16string toU16(id obj) {
    if (!obj)
        return {};
    if (const std::u16string* s = stringText(obj))
        return *s;
    Ref<> d = send<Ref<>>(obj, OBJC_SEL("description"));
    const std::u16string* s = stringText(d);
    return s ? *s : std::u16string();
}

// This is the same as toU16 with the result encoded to UTF-8, so nil and non-string descriptions
// also give "".
std::string toStd(id obj) {
    return unicode::encodeUtf8(toU16(obj));
}

Ref<> formatWith(std::string_view format, std::span<const FormatArgument> args) {
    return makeString(formatText(unicode::decodeUtf8Lenient(format), args));
}

// Unlike the UTF-8 overload, a nil or non-string format throws Crash instead of producing a
// string.
Ref<> formatWith(id format, std::span<const FormatArgument> args) {
    const std::u16string* f = stringText(format);
    if (!f)
        throw Crash("format string is nil or not a string");
    return makeString(formatText(*f, args));
}

namespace {
// The class is looked up by name on every call, so it always resolves in the runtime current on
// the calling thread.
Class numberClass() {
    return detail::classNamed("NSNumber");
}
} // namespace

// Each overload sends the factory whose C++ parameter type matches its own, so the NSNumber
// records the kind it was made from. For example, num(2.5f) goes through numberWithFloat: and
// num(2.5) goes through numberWithDouble:.
Ref<> num(bool value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithBool:"), value);
}
Ref<> num(int value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithInt:"), value);
}
Ref<> num(long value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithInteger:"), value);
}
Ref<> num(long long value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithLongLong:"), value);
}
Ref<> num(unsigned value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithUnsignedInt:"), value);
}
Ref<> num(unsigned long value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithUnsignedInteger:"), value);
}
Ref<> num(unsigned long long value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithUnsignedLongLong:"), value);
}
Ref<> num(double value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithDouble:"), value);
}
Ref<> num(float value) {
    return send<Ref<>>(numberClass(), OBJC_SEL("numberWithFloat:"), value);
}

Ref<> null() {
    return send<Ref<>>(detail::classNamed("NSNull"), OBJC_SEL("null"));
}

Ref<> data(std::string_view bytes) {
    return makeData(bytes);
}
// The unsigned bytes are viewed as chars so that both overloads share makeData.
Ref<> data(std::span<const std::uint8_t> bytes) {
    return makeData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Only objects whose native storage is a DataObject yield bytes. The span points into that
// object's own buffer rather than into a copy.
std::span<const std::uint8_t> bytes(id data) {
    auto* d = native_cast<DataObject>(data);
    return d ? std::span<const std::uint8_t>(d->bytes) : std::span<const std::uint8_t>();
}

Ref<> fileURL(std::string_view path) {
    return send<Ref<>>(detail::classNamed("NSURL"), OBJC_SEL("fileURLWithPath:"), str(path));
}
Ref<> url(std::string_view text) {
    return send<Ref<>>(detail::classNamed("NSURL"), OBJC_SEL("URLWithString:"), str(text));
}
Ref<> error(std::string_view domain, NSInteger code, id userInfo) {
    return send<Ref<>>(detail::classNamed("NSError"), OBJC_SEL("errorWithDomain:code:userInfo:"), str(domain),
                       code, userInfo);
}

// The class is resolved in the current runtime. An unknown class name answers false without
// sending isKindOfClass:.
bool isKind(id obj, const char* className) {
    if (!obj)
        return false;
    Class cls = objc_getClass(className);
    return cls && send<BOOL>(obj, OBJC_SEL("isKindOfClass:"), cls);
}

// Identity is checked first, so nil equals nil. isEqual: is sent only when both sides are non-nil,
// so equal(x, nil) is false without any message.
bool equal(id a, id b) {
    return a == b || (a && b && send<BOOL>(a, OBJC_SEL("isEqual:"), b));
}

namespace {
// The empty instance comes from the named class's +array, so class hooks apply. The elements are
// then appended straight into the native item vector, bypassing addObject:, which lets the
// immutable class be filled as well. A nil item is reported through detail::raise, naming
// addObject: on the new array.
Ref<> arrayOf(std::initializer_list<Item> items, const char* className) {
    Ref<> a = send<Ref<>>(detail::classNamed(className), OBJC_SEL("array"));
    for (const Item& item : items) {
        if (!item.get())
            detail::raise(a, OBJC_SEL("addObject:"), "object cannot be nil");
        static_cast<ArrayObject*>(a.get())->items.emplace_back(item.get());
    }
    return a;
}
// Each key is sent copy before it is stored, so a mutable key changed later does not change the
// dictionary. Values are stored as given.
Ref<> dictOf(std::initializer_list<std::pair<Item, Item>> entries, const char* className) {
    Ref<> d = send<Ref<>>(detail::classNamed(className), OBJC_SEL("dictionary"));
    for (const auto& [key, value] : entries) {
        if (!key.get() || !value.get())
            detail::raise(d, OBJC_SEL("setObject:forKey:"), "key or object cannot be nil");
        static_cast<DictionaryObject*>(d.get())->set(send<Ref<>>(key.get(), OBJC_SEL("copy")),
                                                     Ref<>(value.get()));
    }
    return d;
}
} // namespace

Ref<> array(std::initializer_list<Item> items) {
    return arrayOf(items, "NSArray");
}
Ref<> mutableArray(std::initializer_list<Item> items) {
    return arrayOf(items, "NSMutableArray");
}
Ref<> dict(std::initializer_list<std::pair<Item, Item>> entries) {
    return dictOf(entries, "NSDictionary");
}
Ref<> mutableDict(std::initializer_list<std::pair<Item, Item>> entries) {
    return dictOf(entries, "NSMutableDictionary");
}

NSUInteger count(id collection) {
    return send<NSUInteger>(collection, OBJC_SEL("count"));
}

Ref<> at(id array, NSUInteger index) {
    return send<Ref<>>(array, OBJC_SEL("objectAtIndex:"), index);
}

// A native array yields a copy of its vector. Any other object is read through count and
// objectAtIndex:. In both cases the result is a snapshot, so changing the array during a loop over
// it does not affect the loop.
std::vector<Ref<>> items(id array) {
    if (const std::vector<Ref<>>* items = arrayItems(array))
        return *items;
    std::vector<Ref<>> out;
    NSUInteger n = count(array);
    for (NSUInteger i = 0; i < n; ++i)
        out.push_back(at(array, i));
    return out;
}

std::vector<Ref<>> keys(id dictionary) {
    return items(send<Ref<>>(dictionary, OBJC_SEL("allKeys")));
}

Ref<> get(id dictionary, const Item& key) {
    return send<Ref<>>(dictionary, OBJC_SEL("objectForKey:"), key.get());
}

void set(id mutableDictionary, const Item& key, const Item& value) {
    // setObject:forKey: takes the value first, so the arguments are reversed from this helper's
    // (key, value) order.
    send<void>(mutableDictionary, OBJC_SEL("setObject:forKey:"), value.get(), key.get());
}

void add(id mutableArray, const Item& object) {
    send<void>(mutableArray, OBJC_SEL("addObject:"), object.get());
}

// When there is no main bundle, the key itself comes back as a string. An empty table is sent as
// nil, so the bundle picks its default table. The value @"" makes a missing key answer the key.
Ref<> localizedString(std::string_view key, std::string_view table) {
    Ref<> bundle = send<Ref<>>(detail::classNamed("NSBundle"), OBJC_SEL("mainBundle"));
    Ref<> k = str(key);
    if (!bundle)
        return k;
    Ref<> t = table.empty() ? nullptr : str(table);
    return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), k, str(""), t);
}

} // namespace ns

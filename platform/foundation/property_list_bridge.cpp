/*
 * Converts between runtime objects and plist::Value trees, and reads and writes property-list
 * files through those conversions. convert recognises strings, numbers, dates, data, arrays and
 * string-keyed dictionaries while counting depth, and the first object it cannot convert fails the
 * whole tree. fromPropertyList builds runtime objects back, fills every numeric view of each
 * number it makes, and uses rootClass only for the outermost container. The file functions join
 * files::readWhole and files::writeWhole to plist::parse and plist::write.
 */
#include "foundation/property_list_bridge.h"

#include "foundation/array_object.h"
#include "foundation/data_object.h"
#include "foundation/date_object.h"
#include "foundation/dictionary_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_support.h"
#include "foundation/number_object.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "plist/reader.hpp"
#include "plist/writer.hpp"

namespace ns {

using namespace objc;

namespace {

// The root is depth 0, so 513 nested levels still convert and a value at depth 513 fails.
constexpr std::size_t kMaxDepth = 512;

// Gives nothing for null, too-deep or unrecognised objects, and a failed child fails its parent in
// turn, so a partial tree is never returned. The string test runs first, so string objects never
// reach the casts below it.
std::optional<plist::Value> convert(Object* obj, std::size_t depth) {
    if (!obj || depth > kMaxDepth)
        return std::nullopt;
    if (const std::u16string* s = stringText(obj))
        return plist::Value(unicode::encodeUtf8(*s));
    // Booleans, signed and unsigned integers stay distinct kinds; fromUnsigned keeps the full
    // 64-bit unsigned range, and float and double both become a plist real.
    if (auto* n = native_cast<NumberObject>(obj)) {
        switch (n->kind) {
        case NumberKind::Boolean:
            return plist::Value(n->boolean);
        case NumberKind::Signed:
            return plist::Value(plist::Integer(n->integer));
        case NumberKind::Unsigned:
            return plist::Value(plist::Integer::fromUnsigned(n->unsignedInteger));
        case NumberKind::Float:
        case NumberKind::Double:
            return plist::Value(n->real);
        }
    }
    if (auto* d = native_cast<DateObject>(obj))
        return plist::Value(plist::Date{d->sinceReferenceDate});
    if (auto* d = native_cast<DataObject>(obj))
        return plist::Value(plist::Data(d->bytes));
    if (auto* a = native_cast<ArrayObject>(obj)) {
        plist::Array out;
        out.reserve(a->items.size());
        // Loops over a copy of the item list whose Refs are held for the whole loop.
        for (const Ref<>& item : std::vector<Ref<>>(a->items)) {
            auto v = convert(item, depth + 1);
            if (!v)
                return std::nullopt;
            out.push_back(std::move(*v));
        }
        return plist::Value(std::move(out));
    }
    if (auto* d = native_cast<DictionaryObject>(obj)) {
        plist::Dictionary out;
        for (const DictionaryObject::Entry& e : std::vector<DictionaryObject::Entry>(d->entries())) {
            const std::u16string* key = stringText(e.key);
            // A key that is not a string fails the dictionary, and so the whole conversion.
            if (!key)
                return std::nullopt;
            auto v = convert(e.value, depth + 1);
            if (!v)
                return std::nullopt;
            out.set(unicode::encodeUtf8(*key), std::move(*v));
        }
        return plist::Value(std::move(out));
    }
    return std::nullopt;
}

// type is the Objective-C type encoding the number reports: 'c' (char) for booleans, 'q' long
// long, 'Q' unsigned long long and 'd' double.
Ref<> makeNumber(NumberKind kind, char type) {
    Ref<NumberObject> n = detail::instantiate<NumberObject>("NSNumber");
    n->kind = kind;
    n->type = type;
    return n;
}

} // namespace

std::optional<plist::Value> toPropertyList(id obj) {
    return convert(obj, 0);
}

Ref<> fromPropertyList(const plist::Value& value, Class rootClass) {
    switch (value.kind()) {
    case plist::Kind::String:
        return makeString(unicode::decodeUtf8Lenient(*value.string()));
    case plist::Kind::Boolean: {
        // A boolean also fills the integer, unsigned and real views with 0 or 1, so reading it as
        // another type gives the same value.
        Ref<> n = makeNumber(NumberKind::Boolean, 'c');
        auto* num = static_cast<NumberObject*>(n.get());
        num->boolean = *value.boolean();
        num->integer = num->boolean;
        num->unsignedInteger = num->boolean;
        num->real = num->boolean;
        return n;
    }
    case plist::Kind::Integer: {
        const plist::Integer& i = *value.integer();
        if (auto s = i.signedValue()) {
            Ref<> n = makeNumber(NumberKind::Signed, 'q');
            auto* num = static_cast<NumberObject*>(n.get());
            num->integer = *s;
            num->unsignedInteger = static_cast<std::uint64_t>(*s);
            num->real = static_cast<double>(*s);
            return n;
        }
        // Integers that signedValue cannot give land here. The integer view wraps, so 2^64 - 1
        // reads as -1 there, while unsignedInteger and real keep its size.
        Ref<> n = makeNumber(NumberKind::Unsigned, 'Q');
        auto* num = static_cast<NumberObject*>(n.get());
        num->unsignedInteger = *i.unsignedValue();
        num->integer = static_cast<std::int64_t>(num->unsignedInteger);
        num->real = static_cast<double>(num->unsignedInteger);
        return n;
    }
    case plist::Kind::Real: {
        // Only the real view is filled for a real.
        Ref<> n = makeNumber(NumberKind::Double, 'd');
        static_cast<NumberObject*>(n.get())->real = *value.real();
        return n;
    }
    case plist::Kind::Date:
        return makeDate(value.date()->secondsSinceReferenceDate);
    case plist::Kind::Data: {
        const plist::Data& bytes = *value.data();
        return makeData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case plist::Kind::Array: {
        std::vector<Ref<>> items;
        items.reserve(value.array()->size());
        // Children are converted without rootClass, so only the outermost container uses it and
        // nested ones get the default classes.
        for (const plist::Value& v : *value.array())
            items.push_back(fromPropertyList(v));
        return makeArray(std::move(items), rootClass);
    }
    case plist::Kind::Dictionary: {
        Ref<DictionaryObject> d =
            detail::instantiate<DictionaryObject>(rootClass ? rootClass : detail::classNamed("NSDictionary"));
        for (const auto& [key, v] : *value.dictionary())
            d->set(makeString(unicode::decodeUtf8Lenient(key)), fromPropertyList(v));
        return d;
    }
    }
    // Reached only for a kind the switch does not list.
    return nullptr;
}

// A missing or unreadable file and bytes that plist::parse rejects both give nothing; the format
// is whatever parse detects.
std::optional<plist::Value> readPropertyListFile(std::string_view devicePath) {
    files::ReadResult read = files::readWhole(devicePath);
    if (!read.bytes)
        return std::nullopt;
    plist::ParseResult parsed =
        plist::parse(std::as_bytes(std::span(read.bytes->data(), read.bytes->size())));
    if (!parsed)
        return std::nullopt;
    return std::move(parsed.value);
}

bool writePropertyListFile(std::string_view devicePath, id root, bool atomically) {
    auto value = toPropertyList(root);
    if (!value)
        return false;
    // writeWhole reports success as 0; a failed conversion or any other result returns false.
    return files::writeWhole(devicePath, plist::write(*value), atomically) == 0;
}

} // namespace ns

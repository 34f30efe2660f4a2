/*
 * Renders arrays and dictionaries as property-list-style text. describeCollection writes one item
 * per line, indented four spaces per level, and passes each element or key to describeItem.
 * describeItem quotes strings, sends nested arrays and dictionaries back into describeCollection,
 * and otherwise uses the object's description. Items and entries are first copied into local
 * vectors, so sorting dictionary entries works on that copy.
 */
#include "foundation/object_description.h"

#include "foundation/array_object.h"
#include "foundation/dictionary_object.h"
#include "foundation/string_object.h"
#include "runtime/runtime.h"

#include <algorithm>

namespace ns {

namespace {

bool needsQuotes(const std::u16string& s) {
    // An empty string needs quotes, otherwise it would vanish from the output.
    if (s.empty())
        return true;
    for (char16_t c : s) {
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                     c == u'_' || c == u'$' || c == u'.' || c == u'/' || c == u':' || c == u'-';
        if (!plain)
            return true;
    }
    return false;
}

std::u16string quoted(const std::u16string& s) {
    if (!needsQuotes(s))
        return s;
    static const char* hex = "0123456789abcdef";
    std::u16string out = u"\"";
    for (char16_t c : s) {
        switch (c) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\r':
            out += u"\\r";
            break;
        default:
            // Control characters and anything from U+007F up become \U plus four lowercase hex
            // digits, taken from the top nibble down. For example, U+00E9 is written as \U00e9,
            // and each half of a surrogate pair gets its own escape.
            if (c < 0x20 || c >= 0x7F) {
                out += u"\\U";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += static_cast<char16_t>(hex[(c >> shift) & 15]);
            } else {
                out += c;
            }
        }
    }
    return out + u"\"";
}

std::u16string indent(unsigned level) {
    // Level 2 gives eight spaces.
    return std::u16string(level * 4, u' ');
}

std::u16string describeItem(objc::Object* obj, unsigned level) {
    if (const std::u16string* s = stringText(obj))
        return quoted(*s);
    // A nested collection starts with its own indentation, after the key or the parent's
    // indentation, as the platform writes it.
    if (objc::native_cast<ArrayObject>(obj) || objc::native_cast<DictionaryObject>(obj))
        return indent(level) + describeCollection(obj, level);
    // If description yields no string, "(null)" is printed instead.
    objc::Ref<> d = objc::send<objc::Ref<>>(obj, OBJC_SEL("description"));
    const std::u16string* text = stringText(d.get());
    return text ? *text : std::u16string(u"(null)");
}

} // namespace

std::u16string describeCollection(objc::Object* collection, unsigned level) {
    std::u16string out;
    if (auto* array = objc::native_cast<ArrayObject>(collection)) {
        // A copy of the item references, iterated while items are described.
        std::vector<objc::Ref<>> items = array->items;
        out += u"(\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += indent(level + 1) + describeItem(items[i], level + 1);
            // Every item but the last is followed by a comma.
            out += i + 1 < items.size() ? u",\n" : u"\n";
        }
        return out + indent(level) + u")";
    }
    if (auto* dict = objc::native_cast<DictionaryObject>(collection)) {
        std::vector<DictionaryObject::Entry> entries = dict->entries();
        bool allStrings =
            std::all_of(entries.begin(), entries.end(), [](auto& e) { return stringText(e.key) != nullptr; });
        // Entries are sorted by comparing UTF-16 code units, and only when every key is a string.
        // If any key is not a string, the entries keep the order that entries() returned.
        if (allStrings)
            std::stable_sort(entries.begin(), entries.end(),
                             [](auto& a, auto& b) { return *stringText(a.key) < *stringText(b.key); });
        out += u"{\n";
        for (auto& e : entries)
            out += indent(level + 1) + describeItem(e.key, level + 1) + u" = " +
                   describeItem(e.value, level + 1) + u";\n";
        return out + indent(level) + u"}";
    }
    // Anything that is neither an array nor a dictionary is described as a single item.
    return describeItem(collection, level);
}

} // namespace ns

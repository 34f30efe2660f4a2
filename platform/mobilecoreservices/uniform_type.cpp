/*
 * Answers uniform type questions from a fixed built-in table in which each declared identifier
 * lists its parents, filename extensions and MIME types. A tag maps to the first declared type
 * listing it, or else to a dyn.a identifier built from the tag. Conformance walks the parent lists
 * recursively, and a type's preferred tag is the first one it lists. Identifiers and tags are
 * matched ignoring ASCII case, and the CF-style functions at the end unwrap their CFString
 * arguments, call these functions and wrap the answer.
 */
#include "mobilecoreservices/uniform_type.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace mobilecoreservices {

namespace {

// conformsTo lists direct parents only; ancestors further up are reached by recursion.
struct DeclaredType {
    const char* identifier;
    std::vector<const char*> conformsTo;
    std::vector<const char*> extensions; // the first is the preferred one
    std::vector<const char*> mimeTypes;
};

const std::vector<DeclaredType>& declaredTypes() {
    // Built once on first use; table order decides which type a tag maps to if more than one type
    // lists it.
    static const std::vector<DeclaredType> types = {
        {"public.item", {}, {}, {}},
        {"public.content", {}, {}, {}},
        {"public.data", {"public.item"}, {}, {"application/octet-stream"}},
        {"public.audiovisual-content", {"public.data", "public.content"}, {}, {}},
        {"public.audio", {"public.audiovisual-content"}, {}, {}},
        {"public.movie", {"public.audiovisual-content"}, {}, {}},
        {"public.image", {"public.data", "public.content"}, {}, {}},
        {"public.text", {"public.data", "public.content"}, {}, {}},
        {"public.mp3", {"public.audio"}, {"mp3"}, {"audio/mpeg", "audio/mp3"}},
        {"public.mpeg-4-audio", {"public.audio"}, {"mp4"}, {"audio/mp4"}},
        {"com.apple.m4a-audio", {"public.mpeg-4-audio"}, {"m4a"}, {"audio/x-m4a", "audio/m4a"}},
        {"com.microsoft.waveform-audio", {"public.audio"}, {"wav", "wave"}, {"audio/wav", "audio/x-wav"}},
        {"public.aiff-audio", {"public.audio"}, {"aiff", "aif"}, {"audio/aiff", "audio/x-aiff"}},
        {"com.apple.quicktime-movie", {"public.movie"}, {"mov", "qt"}, {"video/quicktime"}},
        {"public.png", {"public.image"}, {"png"}, {"image/png"}},
        {"public.jpeg", {"public.image"}, {"jpeg", "jpg"}, {"image/jpeg"}},
        {"public.plain-text", {"public.text"}, {"txt", "text"}, {"text/plain"}},
        {"public.html", {"public.text"}, {"html", "htm"}, {"text/html"}},
        {"com.adobe.pdf", {"public.data", "public.content"}, {"pdf"}, {"application/pdf"}},
    };
    return types;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const DeclaredType* find(std::string_view identifier) {
    // Case-insensitive, so "Public.PNG" finds public.png; gives null for any identifier outside
    // the table, including every dyn.a identifier.
    std::string key = lower(identifier);
    for (const DeclaredType& t : declaredTypes())
        if (key == t.identifier)
            return &t;
    return nullptr;
}

// The dynamic identifier of an undeclared tag: "dyn.a" and the text "?0=<class>:<tag>" in a
// base-32 alphabet without look-alike letters.
std::string dynamicIdentifier(char classDigit, std::string_view tag) {
    static constexpr const char* alphabet = "abcdefghkmnpqrstuvwxyz0123456789";
    // For the extension "mp3" the text "?0=7:mp3" is eight bytes, or 64 bits, giving twelve full
    // 5-bit digits plus one from the last four bits padded with a zero: thirteen digits after
    // "dyn.a".
    std::string text = std::string("?0=") + classDigit + ":" + std::string(tag);
    std::string out = "dyn.a";
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : text) {
        // Each byte adds 8 bits, and every complete 5-bit group is emitted, most significant
        // first: after one byte one digit is out and 3 bits wait, and after two bytes 11 bits give
        // two digits with 1 left. At most 12 bits are ever pending, so bits shifted off the top of
        // buffer are never read.
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 5) {
            out += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0)
        out += alphabet[(buffer << (5 - bits)) & 31];
    return out;
}

} // namespace

std::string preferredIdentifierForTag(std::string_view tagClass, std::string_view tag) {
    // An empty tag or an unknown tag class gives "", which UTTypeCreatePreferredIdentifierForTag
    // turns into null.
    if (tag.empty())
        return {};
    bool extension = tagClass == kFilenameExtensionTagClass;
    if (!extension && tagClass != kMIMETypeTagClass)
        return {};
    // Matching lowercases the tag, so "JPG" gives public.jpeg, but the dyn identifier below is
    // built from the tag as given, with class digit '7' for extensions and '9' for MIME types.
    std::string key = lower(tag);
    for (const DeclaredType& t : declaredTypes())
        for (const char* candidate : extension ? t.extensions : t.mimeTypes)
            if (key == candidate)
                return t.identifier;
    return dynamicIdentifier(extension ? '7' : '9', tag);
}

bool conformsTo(std::string_view type, std::string_view ancestor) {
    if (lower(type) == lower(ancestor))
        return true;
    // Undeclared types conform only to themselves, public.data and public.item; this prefix check
    // looks at the type as given.
    if (type.starts_with("dyn.a")) // an undeclared tag is plain data
        return lower(ancestor) == "public.data" || lower(ancestor) == "public.item";
    const DeclaredType* t = find(type);
    if (!t)
        return false;
    // Walks the parents depth-first: com.apple.m4a-audio reaches public.audio through
    // public.mpeg-4-audio, so it conforms to public.audio and to public.audiovisual-content.
    for (const char* parent : t->conformsTo)
        if (conformsTo(parent, ancestor))
            return true;
    return false;
}

std::optional<std::string> preferredTag(std::string_view type, std::string_view tagClass) {
    const DeclaredType* t = find(type);
    if (!t)
        return std::nullopt;
    // Only the extension and MIME tag classes have tags. Any other class, an unknown type, or a
    // type listing no tag of that class, such as public.audio, gives nothing; for public.jpeg the
    // extension answer is "jpeg", its first listed.
    const auto& tags = tagClass == kFilenameExtensionTagClass ? t->extensions
                       : tagClass == kMIMETypeTagClass        ? t->mimeTypes
                                                              : std::vector<const char*>{};
    if (tags.empty())
        return std::nullopt;
    return std::string(tags.front());
}

} // namespace mobilecoreservices

CFStringRef kUTTagClassFilenameExtensionValue() {
    return CFSTR("public.filename-extension");
}

CFStringRef kUTTagClassMIMETypeValue() {
    return CFSTR("public.mime-type");
}

objc::Ref<> UTTypeCreatePreferredIdentifierForTag(CFStringRef tagClass, CFStringRef tag,
                                                  CFStringRef conformingTo) {
    // A null conformingTo applies no filter; an unknown extension still yields its dyn.a
    // identifier, which then passes only a filter of public.data or public.item.
    std::string identifier =
        mobilecoreservices::preferredIdentifierForTag(sim::cfStringText(tagClass), sim::cfStringText(tag));
    if (identifier.empty())
        return nullptr;
    // A type that does not conform to the one asked for is no answer.
    if (conformingTo && !mobilecoreservices::conformsTo(identifier, sim::cfStringText(conformingTo)))
        return nullptr;
    return sim::cfStringCreate(identifier);
}

objc::Ref<> UTTypeCopyPreferredTagWithClass(CFStringRef type, CFStringRef tagClass) {
    auto tag = mobilecoreservices::preferredTag(sim::cfStringText(type), sim::cfStringText(tagClass));
    // Null when the type is unknown or lists no tag of the class.
    return tag ? sim::cfStringCreate(*tag) : nullptr;
}

bool UTTypeConformsTo(CFStringRef type, CFStringRef conformsTo) {
    // A null argument gives false without a lookup.
    return type && conformsTo &&
           mobilecoreservices::conformsTo(sim::cfStringText(type), sim::cfStringText(conformsTo));
}

bool UTTypeEqual(CFStringRef a, CFStringRef b) {
    // Compares the text exactly and with case, unlike conformsTo, which ignores case; null on
    // either side gives false.
    return a && b && sim::cfStringText(a) == sim::cfStringText(b);
}

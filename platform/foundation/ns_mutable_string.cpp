// NSMutableString: NSString whose text can change.
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_format.h"
#include "foundation/string_object.h"
#include "foundation/string_search.h"
#include "runtime/class_builder.h"

namespace ns {

using namespace objc;

namespace {

// Raises for a nil argument; otherwise returns a reference to the argument's own text.
const std::u16string& requireText(id self, SEL sel, StringObject* arg) {
    if (!arg)
        detail::raise(self, sel, "nil argument");
    return arg->text;
}

// The check is written as length - location so that location + length cannot overflow. With length
// 5, {5,0} passes and {4,2} raises.
void checkRange(StringObject* self, SEL sel, NSRange r) {
    std::size_t length = self->text.size();
    if (r.location > length || r.length > length - r.location)
        detail::raise(self, sel,
                      "Range {" + std::to_string(r.location) + ", " + std::to_string(r.length) +
                          "} out of bounds; string length " + std::to_string(length));
}

} // namespace

void installMutableString(Runtime& rt) {
    ClassBuilder(rt, "NSMutableString", "NSString")
        .classMethod(
            "stringWithCapacity:",
            [](id self, SEL, NSUInteger) -> Ref<> { return makeString(u"", detail::receiverClass(self)); })
        .method("initWithCapacity:", [](StringObject* self, SEL, NSUInteger) -> Ref<> { return Ref<>(self); })
        .method("copyWithZone:", [](StringObject* self, SEL, id) -> Ref<> { return makeString(self->text); })
        .method("appendString:",
                [](StringObject* self, SEL sel, StringObject* other) {
                    self->text += requireText(self, sel, other);
                    // Each mutator calls textChanged after it edits text.
                    self->textChanged();
                })
        .method("appendFormat:",
                [](StringObject* self, SEL sel, StringObject* format) {
                    // The format is expanded with an empty argument list.
                    self->text += formatText(requireText(self, sel, format), {});
                    self->textChanged();
                })
        .method("setString:",
                [](StringObject* self, SEL sel, StringObject* other) {
                    self->text = requireText(self, sel, other);
                    self->textChanged();
                })
        .method("insertString:atIndex:",
                [](StringObject* self, SEL sel, StringObject* other, NSUInteger index) {
                    const std::u16string& t = requireText(self, sel, other);
                    // A range of {index, 0} lets index equal the length, which appends.
                    checkRange(self, sel, {index, 0});
                    self->text.insert(index, t);
                    self->textChanged();
                })
        .method("deleteCharactersInRange:",
                [](StringObject* self, SEL sel, NSRange range) {
                    checkRange(self, sel, range);
                    self->text.erase(range.location, range.length);
                    self->textChanged();
                })
        .method("replaceCharactersInRange:withString:",
                [](StringObject* self, SEL sel, NSRange range, StringObject* other) {
                    const std::u16string& t = requireText(self, sel, other);
                    checkRange(self, sel, range);
                    self->text.replace(range.location, range.length, t);
                    self->textChanged();
                })
        .method("replaceOccurrencesOfString:withString:options:range:",
                [](StringObject* self, SEL sel, StringObject* target, StringObject* replacement,
                   NSStringCompareOptions options, NSRange range) -> NSUInteger {
                    const std::u16string& t = requireText(self, sel, target);
                    // r is a copy. If the replacement is this string itself, replacing in
                    // self->text would otherwise read the very text being changed.
                    const std::u16string r = requireText(self, sel, replacement);
                    checkRange(self, sel, range);
                    // Collect the matches first (left to right, not overlapping), then replace them
                    // from the end so earlier ranges stay valid.
                    std::vector<NSRange> hits;
                    NSRange scope = range;
                    while (scope.length) {
                        // The backwards flag is cleared, so matching always runs left to right.
                        NSRange hit = findText(self->text, t, options & ~NSBackwardsSearch, scope);
                        if (hit.location == NSNotFound)
                            break;
                        hits.push_back(hit);
                        // Moves forward by at least one unit so that an empty match cannot repeat
                        // forever. The scope runs to the end of the original range: for range
                        // {0,10} and a hit at {2,3}, next is 5 and scope becomes {5,5}.
                        std::size_t next = hit.location + std::max<std::size_t>(hit.length, 1);
                        scope = {next, range.location + range.length - next};
                        // An anchored search replaces only the one match found at the anchor.
                        if (options & NSAnchoredSearch)
                            break;
                    }
                    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
                        self->text.replace(it->location, it->length, r);
                    if (!hits.empty())
                        self->textChanged();
                    return hits.size();
                })
        .build();
}

} // namespace ns

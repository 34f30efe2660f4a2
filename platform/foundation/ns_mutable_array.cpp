// NSMutableArray: NSArray whose elements can change.
#include "foundation/array_object.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "runtime/class_builder.h"

#include <algorithm>

namespace ns {

using namespace objc;

namespace {

// Identical pointers are equal, two nils included. Otherwise a must be non-nil and answer isEqual:
// with b, so a nil a against a non-nil b is unequal.
bool equalObjects(Object* a, Object* b) {
    return a == b || (a && send<BOOL>(a, OBJC_SEL("isEqual:"), b));
}

// Raises unless index < limit. Callers pass count when reading and count + 1 where appending at
// the end is allowed. The message shows the range of existing elements: index 5 in a 3-element
// array reports [0 .. 2].
void checkIndex(ArrayObject* self, SEL sel, NSUInteger index, std::size_t limit) {
    if (index < limit)
        return;
    std::size_t count = self->items.size();
    if (count == 0)
        detail::raise(self, sel, "index " + std::to_string(index) + " beyond bounds for empty array");
    detail::raise(self, sel,
                  "index " + std::to_string(index) + " beyond bounds [0 .. " + std::to_string(count - 1) +
                      "]");
}

// Removes the elements equal to `obj`; the removed ones are released after the array is
// consistent again.
void removeEqual(ArrayObject* self, id obj) {
    // Partitions by equality into new vectors, then swaps kept in. isEqual: is sent while the
    // array is still unchanged.
    std::vector<Ref<>> kept, removed;
    for (Ref<>& item : self->items)
        (equalObjects(obj, item) ? removed : kept).push_back(item);
    self->items.swap(kept);
}

} // namespace

void installMutableArray(Runtime& rt) {
    ClassBuilder(rt, "NSMutableArray", "NSArray")
        .classMethod(
            "arrayWithCapacity:",
            [](id self, SEL, NSUInteger) -> Ref<> { return makeArray({}, detail::receiverClass(self)); })
        .method("initWithCapacity:", [](ArrayObject* self, SEL, NSUInteger) -> Ref<> { return Ref<>(self); })
        .method("copyWithZone:", [](ArrayObject* self, SEL, id) -> Ref<> { return makeArray(self->items); })
        .method("addObject:",
                [](ArrayObject* self, SEL sel, id obj) {
                    if (!obj)
                        detail::raise(self, sel, "object cannot be nil");
                    // emplace_back builds a Ref from obj, which the array then holds.
                    self->items.emplace_back(obj);
                })
        .method("addObjectsFromArray:",
                [](ArrayObject* self, SEL, ArrayObject* other) {
                    if (!other)
                        return;
                    std::vector<Ref<>> add = other->items; // other may be self
                    self->items.insert(self->items.end(), add.begin(), add.end());
                })
        .method("insertObject:atIndex:",
                [](ArrayObject* self, SEL sel, id obj, NSUInteger index) {
                    if (!obj)
                        detail::raise(self, sel, "object cannot be nil");
                    // A limit of count + 1 accepts index == count, which appends.
                    checkIndex(self, sel, index, self->items.size() + 1);
                    self->items.insert(self->items.begin() + static_cast<std::ptrdiff_t>(index), Ref<>(obj));
                })
        .method("removeObject:", [](ArrayObject* self, SEL, id obj) { removeEqual(self, obj); })
        .method("removeObjectIdenticalTo:",
                [](ArrayObject* self, SEL, id obj) {
                    std::vector<Ref<>> kept, removed;
                    for (Ref<>& item : self->items)
                        (item.get() == obj ? removed : kept).push_back(item);
                    self->items.swap(kept);
                })
        .method("removeObjectsInArray:",
                [](ArrayObject* self, SEL, ArrayObject* other) {
                    if (!other)
                        return;
                    // Iterates over a copy of other's elements because other may be self, and
                    // removeEqual replaces self->items while the loop runs.
                    for (const Ref<>& obj : std::vector<Ref<>>(other->items))
                        removeEqual(self, obj);
                })
        .method("removeObjectAtIndex:",
                [](ArrayObject* self, SEL sel, NSUInteger index) {
                    checkIndex(self, sel, index, self->items.size());
                    // removed holds the element until the method returns, so it is released only
                    // after erase has left the array consistent.
                    Ref<> removed = self->items[index];
                    self->items.erase(self->items.begin() + static_cast<std::ptrdiff_t>(index));
                })
        .method("removeLastObject",
                [](ArrayObject* self, SEL) {
                    if (self->items.empty())
                        return;
                    // Kept past pop_back for the same reason: its release happens once the vector
                    // is updated.
                    Ref<> removed = self->items.back();
                    self->items.pop_back();
                })
        .method("removeAllObjects",
                [](ArrayObject* self, SEL) {
                    std::vector<Ref<>> removed;
                    // Swapping into a local empties the array first; the old elements are released
                    // when removed goes out of scope.
                    removed.swap(self->items);
                })
        .method("replaceObjectAtIndex:withObject:",
                [](ArrayObject* self, SEL sel, NSUInteger index, id obj) {
                    if (!obj)
                        detail::raise(self, sel, "object cannot be nil");
                    checkIndex(self, sel, index, self->items.size());
                    // The previous element stays in old until the new one is stored.
                    Ref<> old = std::exchange(self->items[index], Ref<>(obj));
                })
        .method("setObject:atIndexedSubscript:",
                [](ArrayObject* self, SEL sel, id obj, NSUInteger index) {
                    if (!obj)
                        detail::raise(self, sel, "object cannot be nil");
                    // index == count appends, as insertion does; any lower index replaces the
                    // element there.
                    checkIndex(self, sel, index, self->items.size() + 1);
                    if (index == self->items.size())
                        self->items.emplace_back(obj);
                    else
                        Ref<> old = std::exchange(self->items[index], Ref<>(obj));
                })
        .method("exchangeObjectAtIndex:withObjectAtIndex:",
                [](ArrayObject* self, SEL sel, NSUInteger a, NSUInteger b) {
                    // Both indexes are checked before the swap, so a bad index leaves the array
                    // unchanged.
                    checkIndex(self, sel, a, self->items.size());
                    checkIndex(self, sel, b, self->items.size());
                    std::swap(self->items[a], self->items[b]);
                })
        .method("sortUsingSelector:",
                [](ArrayObject* self, SEL, SEL comparator) {
                    // Sorts a copy and swaps it in, so comparator messages see the array
                    // unchanged. Only NSOrderedAscending counts as less, and the stable sort keeps
                    // equal elements in their original order.
                    std::vector<Ref<>> items = self->items;
                    std::stable_sort(items.begin(), items.end(), [&](const Ref<>& a, const Ref<>& b) {
                        return send<NSComparisonResult>(a, comparator, b.get()) == NSOrderedAscending;
                    });
                    self->items.swap(items);
                })
        .build();
}

} // namespace ns

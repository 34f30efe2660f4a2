// NSSet: an unordered collection of distinct objects (distinct by isEqual:). UIKit hands sets
// out for touches and a control's targets.
#include "foundation/array_object.h"
#include "foundation/foundation_support.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <algorithm>

namespace ns {

using namespace objc;

namespace {

// The vector backs every operation, so membership tests and isEqual: are linear scans that send
// isEqual:.
struct SetObject : Object {
    std::vector<Ref<>> objects; // distinct by isEqual:, in the order first added
};

// The identity check skips a message send and lets nil match nil. Otherwise a's isEqual: decides,
// so the relation is only as symmetric as the elements' own isEqual:.
bool equalObjects(id a, id b) {
    return a == b || (a && send<BOOL>(a, OBJC_SEL("isEqual:"), b));
}

// Each input is checked against what is already kept. Only the first of a group of equal objects
// stays, and nil entries are dropped, so [a, nil, b] where b isEqual: a yields just a. Building
// the set is quadratic in the input size.
Ref<> setOf(Class cls, const std::vector<Ref<>>& objects) {
    Ref<SetObject> set = detail::instantiate<SetObject>(cls);
    for (const Ref<>& o : objects)
        if (o && std::none_of(set->objects.begin(), set->objects.end(),
                              [&](const Ref<>& e) { return equalObjects(e, o); }))
            set->objects.push_back(o);
    return set;
}

} // namespace

void installSet(Runtime& rt) {
    ClassBuilder b(rt, "NSSet", "NSObject");
    b.native<SetObject>();
    b.classMethod("set", [](id self, SEL) { return setOf(detail::receiverClass(self), {}); });
    b.classMethod("setWithObject:",
                  [](id self, SEL, id o) { return setOf(detail::receiverClass(self), {Ref<>(o)}); });
    b.classMethod("setWithArray:", [](id self, SEL, id array) {
        // A nil array yields an empty set.
        return setOf(detail::receiverClass(self), array ? items(array) : std::vector<Ref<>>{});
    });
    b.method("count", [](SetObject* self, SEL) -> NSUInteger { return self->objects.size(); });
    b.method("anyObject",
             [](SetObject* self, SEL) { return self->objects.empty() ? Ref<>() : self->objects.front(); });
    b.method("allObjects", [](SetObject* self, SEL) { return Ref<>(makeArray(self->objects)); });
    b.method("containsObject:", [](SetObject* self, SEL, id o) -> BOOL {
        return std::any_of(self->objects.begin(), self->objects.end(),
                           [&](const Ref<>& e) { return equalObjects(e, o); });
    });
    b.method("member:", [](SetObject* self, SEL, id o) -> Ref<> {
        // Returns the stored element that matches, not the argument, so the caller gets the set's
        // own instance.
        for (const Ref<>& e : self->objects)
            if (equalObjects(e, o))
                return e;
        return nullptr;
    });
    b.method("isEqual:", [](SetObject* self, SEL, id other) -> BOOL {
        auto* o = native_cast<SetObject>(other);
        if (!o || o->objects.size() != self->objects.size())
            return NO;
        // The counts match and each side's elements are distinct. So if every element of self has
        // an equal partner in other, the two sets hold the same members.
        return std::all_of(self->objects.begin(), self->objects.end(), [&](const Ref<>& e) {
            return std::any_of(o->objects.begin(), o->objects.end(),
                               [&](const Ref<>& f) { return equalObjects(e, f); });
        });
    });
    // The set is immutable, so a copy is the same object.
    b.method("copyWithZone:", [](SetObject* self, SEL, id) { return Ref<>(self); });
    b.build();
}

} // namespace ns

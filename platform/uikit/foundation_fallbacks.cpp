/*
 * Defines NSSet and NSIndexPath as native runtime classes, but only when the runtime has no class
 * of that name, and then adds UIKit's table-row methods to whichever NSIndexPath is registered.
 * Both classes are immutable once made, so copying hands back the same object. Sets keep their
 * members in a vector and find them by linear isEqual: scans, so membership tests cost time
 * proportional to the count. Index paths keep a vector of indexes that compares, hashes and prints
 * element by element. The C++ wrappers at the end reach both classes only through messages.
 */
#include "uikit/foundation_fallbacks.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

struct SetObject : objc::Object {
    // Holds no null entries; setOf drops them.
    std::vector<Ref<>> objects; // distinct by isEqual:, in the order first added
};

struct IndexPathObject : objc::Object {
    std::vector<NSUInteger> indexes;
};

// Identical pointers, nil and nil included, are equal without a message; otherwise a nil a is
// unequal to anything, and a non-nil a decides through its own isEqual:.
bool equalObjects(id a, id b) {
    return a == b || (a && objc::send<bool>(a, OBJC_SEL("isEqual:"), b));
}

// Keeps the first of each group of equal objects, in input order; [a, b, a'] with a isEqual: a'
// gives [a, b]. Each addition scans every kept member, so n objects cost up to n squared
// comparisons.
Ref<> setOf(Class cls, const std::vector<Ref<>>& objects) {
    Ref<SetObject> set = instantiate<SetObject>(cls);
    for (const Ref<>& o : objects)
        if (o && std::none_of(set->objects.begin(), set->objects.end(),
                              [&](const Ref<>& e) { return equalObjects(e, o); }))
            set->objects.push_back(o);
    return set;
}

void installSet(Runtime& rt) {
    ClassBuilder b(rt, "NSSet", "NSObject");
    b.native<SetObject>();
    b.classMethod("set", [](id self, SEL) { return setOf(receiverClass(self), {}); });
    b.classMethod("setWithObject:",
                  [](id self, SEL, id o) { return setOf(receiverClass(self), {Ref<>(o)}); });
    b.classMethod("setWithArray:", [](id self, SEL, id array) {
        // A nil array gives an empty set.
        return setOf(receiverClass(self), array ? ns::items(array) : std::vector<Ref<>>{});
    });
    b.method("count", [](SetObject* self, SEL) -> NSUInteger { return self->objects.size(); });
    b.method("anyObject",
             [](SetObject* self, SEL) { return self->objects.empty() ? Ref<>() : self->objects.front(); });
    b.method("allObjects", [](SetObject* self, SEL) { return Ref<>(ns::makeArray(self->objects)); });
    b.method("containsObject:", [](SetObject* self, SEL, id o) -> BOOL {
        return std::any_of(self->objects.begin(), self->objects.end(),
                           [&](const Ref<>& e) { return equalObjects(e, o); });
    });
    b.method("member:", [](SetObject* self, SEL, id o) -> Ref<> {
        for (const Ref<>& e : self->objects)
            if (equalObjects(e, o))
                return e;
        return nullptr;
    });
    // Equal sizes plus every member having an equal in the other set is enough, because neither
    // set holds two equal members. An other that native_cast cannot view as a SetObject gives NO.
    b.method("isEqual:", [](SetObject* self, SEL, id other) -> BOOL {
        auto* o = objc::native_cast<SetObject>(other);
        if (!o || o->objects.size() != self->objects.size())
            return NO;
        return std::all_of(self->objects.begin(), self->objects.end(), [&](const Ref<>& e) {
            return std::any_of(o->objects.begin(), o->objects.end(),
                               [&](const Ref<>& f) { return equalObjects(e, f); });
        });
    });
    // The set never changes after it is made, so the copy is the same object.
    b.method("copyWithZone:", [](SetObject* self, SEL, id) { return Ref<>(self); });
    b.build();
}

Ref<> indexPathOf(Class cls, std::vector<NSUInteger> indexes) {
    Ref<IndexPathObject> path = instantiate<IndexPathObject>(cls);
    path->indexes = std::move(indexes);
    return path;
}

void installIndexPath(Runtime& rt) {
    ClassBuilder b(rt, "NSIndexPath", "NSObject");
    b.native<IndexPathObject>();
    b.classMethod("indexPathWithIndex:",
                  [](id self, SEL, NSUInteger i) { return indexPathOf(receiverClass(self), {i}); });
    // The receiver's indexes are copied and extended, leaving the receiver unchanged; the result
    // keeps the receiver's own class.
    b.method("indexPathByAddingIndex:", [](IndexPathObject* self, SEL, NSUInteger i) {
        std::vector<NSUInteger> more = self->indexes;
        more.push_back(i);
        return indexPathOf(objc::object_getClass(self), std::move(more));
    });
    b.method("length", [](IndexPathObject* self, SEL) -> NSUInteger { return self->indexes.size(); });
    // A position past the end gives NSNotFound, which is what row and item read on a one-index
    // path.
    b.method("indexAtPosition:", [](IndexPathObject* self, SEL, NSUInteger p) -> NSUInteger {
        return p < self->indexes.size() ? self->indexes[p] : objc::NSNotFound;
    });
    // std::vector's < is lexicographic: 0 - 1 sorts before 0 - 2, and a path that is a prefix of
    // another sorts first, so 0 sorts before 0 - 1. Anything that is not an IndexPathObject counts
    // as smaller than the receiver.
    b.method("compare:", [](IndexPathObject* self, SEL, id other) -> NSInteger {
        auto* o = objc::native_cast<IndexPathObject>(other);
        if (!o)
            return 1;
        if (self->indexes < o->indexes)
            return -1;
        return self->indexes == o->indexes ? 0 : 1;
    });
    b.method("isEqual:", [](IndexPathObject* self, SEL, id other) -> BOOL {
        auto* o = objc::native_cast<IndexPathObject>(other);
        return o && o->indexes == self->indexes;
    });
    b.method("hash", [](IndexPathObject* self, SEL) -> NSUInteger {
        NSUInteger h = 0;
        for (NSUInteger i : self->indexes)
            h = h * 31 + i + 1;
        return h;
    });
    b.method("copyWithZone:", [](IndexPathObject* self, SEL, id) { return Ref<>(self); });
    // A path 0 - 2 prints as "<NSIndexPath> {length = 2, path = 0 - 2}".
    b.method("description", [](IndexPathObject* self, SEL) {
        std::string text = "<NSIndexPath> {length = " + std::to_string(self->indexes.size()) + ", path = ";
        for (std::size_t i = 0; i < self->indexes.size(); ++i)
            text += (i ? " - " : "") + std::to_string(self->indexes[i]);
        return ns::str(text + "}");
    });
    b.build();
}

// UIKit's additions: an index path of a table row is (section, row).
void installIndexPathAdditions(Runtime& rt) {
    // Reopens whichever NSIndexPath is registered at this point, so it must run after
    // installIndexPath has had its chance to define one.
    Class cls = rt.getClass("NSIndexPath");
    ClassBuilder b(rt, cls);
    b.classMethod("indexPathForRow:inSection:", [](id self, SEL, NSInteger row, NSInteger section) {
        Ref<> path =
            objc::send<Ref<>>(self, OBJC_SEL("indexPathWithIndex:"), static_cast<NSUInteger>(section));
        return objc::send<Ref<>>(path, OBJC_SEL("indexPathByAddingIndex:"), static_cast<NSUInteger>(row));
    });
    b.classMethod("indexPathForItem:inSection:", [](id self, SEL, NSInteger item, NSInteger section) {
        return objc::send<Ref<>>(self, OBJC_SEL("indexPathForRow:inSection:"), item, section);
    });
    b.method("section", [](id self, SEL) -> NSInteger {
        return static_cast<NSInteger>(
            objc::send<NSUInteger>(self, OBJC_SEL("indexAtPosition:"), NSUInteger{0}));
    });
    b.method("row", [](id self, SEL) -> NSInteger {
        return static_cast<NSInteger>(
            objc::send<NSUInteger>(self, OBJC_SEL("indexAtPosition:"), NSUInteger{1}));
    });
    b.method("item", [](id self, SEL) -> NSInteger {
        return static_cast<NSInteger>(
            objc::send<NSUInteger>(self, OBJC_SEL("indexAtPosition:"), NSUInteger{1}));
    });
}

} // namespace

Ref<> makeSet(const std::vector<Ref<>>& objects) {
    return objc::send<Ref<>>(classNamed("NSSet"), OBJC_SEL("setWithArray:"), ns::makeArray(objects));
}

std::vector<Ref<>> setObjects(id set) {
    if (!set)
        return {};
    return ns::items(objc::send<Ref<>>(set, OBJC_SEL("allObjects")));
}

Ref<> makeIndexPath(NSInteger row, NSInteger section) {
    return objc::send<Ref<>>(classNamed("NSIndexPath"), OBJC_SEL("indexPathForRow:inSection:"), row, section);
}

NSInteger indexPathRow(id indexPath) {
    return objc::send<NSInteger>(indexPath, OBJC_SEL("row"));
}
NSInteger indexPathSection(id indexPath) {
    return objc::send<NSInteger>(indexPath, OBJC_SEL("section"));
}

void installFoundationFallbacks(Runtime& rt) {
    // A class the process already defines is left as it is, and only the missing one is supplied.
    if (!rt.getClass("NSSet"))
        installSet(rt);
    if (!rt.getClass("NSIndexPath"))
        installIndexPath(rt);
    // Runs in both cases, so Foundation's own NSIndexPath also gets the row and section methods.
    installIndexPathAdditions(rt);
}

} // namespace uikit

// NSIndexPath: a path of indexes into nested collections (UIKit adds rows and sections to it).
#include "foundation/foundation_support.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <string>

namespace ns {

using namespace objc;

namespace {

// Native state of NSIndexPath. indexes is set only in indexPathOf, so a path never changes after
// it is made, which is why copyWithZone: can return self.
struct IndexPathObject : Object {
    std::vector<NSUInteger> indexes;
};

// Creates an instance of cls and moves the given indexes into it.
Ref<> indexPathOf(Class cls, std::vector<NSUInteger> indexes) {
    Ref<IndexPathObject> path = detail::instantiate<IndexPathObject>(cls);
    path->indexes = std::move(indexes);
    return path;
}

} // namespace

void installIndexPath(Runtime& rt) {
    ClassBuilder b(rt, "NSIndexPath", "NSObject");
    b.native<IndexPathObject>();
    b.classMethod("indexPathWithIndex:",
                  [](id self, SEL, NSUInteger i) { return indexPathOf(detail::receiverClass(self), {i}); });
    b.method("indexPathByAddingIndex:", [](IndexPathObject* self, SEL, NSUInteger i) {
        std::vector<NSUInteger> more = self->indexes;
        more.push_back(i);
        // The receiver's class is reused, so a subclass's path stays in that subclass.
        return indexPathOf(object_getClass(self), std::move(more));
    });
    b.method("length", [](IndexPathObject* self, SEL) -> NSUInteger { return self->indexes.size(); });
    b.method("indexAtPosition:", [](IndexPathObject* self, SEL, NSUInteger p) -> NSUInteger {
        // A position past the end yields NSNotFound instead of raising.
        return p < self->indexes.size() ? self->indexes[p] : NSNotFound;
    });
    // Compares lexicographically: {1,2} < {1,2,0} < {1,3}. Anything that is not an index path, nil
    // included, orders as if self were greater.
    b.method("compare:", [](IndexPathObject* self, SEL, id other) -> NSInteger {
        auto* o = native_cast<IndexPathObject>(other);
        if (!o)
            return 1;
        if (self->indexes < o->indexes)
            return -1;
        return self->indexes == o->indexes ? 0 : 1;
    });
    b.method("isEqual:", [](IndexPathObject* self, SEL, id other) -> BOOL {
        auto* o = native_cast<IndexPathObject>(other);
        return o && o->indexes == self->indexes;
    });
    b.method("hash", [](IndexPathObject* self, SEL) -> NSUInteger {
        // Adding 1 per index makes zeros count: {0} hashes to 1 and {0,0} to 32, so paths of
        // different lengths differ.
        NSUInteger h = 0;
        for (NSUInteger i : self->indexes)
            h = h * 31 + i + 1;
        return h;
    });
    b.method("copyWithZone:", [](IndexPathObject* self, SEL, id) { return Ref<>(self); });
    b.method("description", [](IndexPathObject* self, SEL) {
        std::string text = "<NSIndexPath> {length = " + std::to_string(self->indexes.size()) + ", path = ";
        for (std::size_t i = 0; i < self->indexes.size(); ++i)
            text += (i ? " - " : "") + std::to_string(self->indexes[i]);
        return str(text + "}");
    });
    b.build();
}

} // namespace ns

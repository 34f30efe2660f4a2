/*
 * Adds UIKit's table-row methods to the runtime's NSIndexPath class and wraps NSSet and
 * NSIndexPath messages in plain C++ calls for UIKit's code. A path stores its section at position
 * 0 and its row or item at position 1. The added methods are built only on indexPathWithIndex:,
 * indexPathByAddingIndex: and indexPathAtPosition:-style lookups, so they work on whichever class
 * answers those messages. installFoundationAdditions must run before makeIndexPath, indexPathRow
 * or indexPathSection, which send the selectors it adds.
 */
#include "uikit/foundation_additions.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

// UIKit's additions: an index path of a table row is (section, row).
void installIndexPathAdditions(Runtime& rt) {
    Class cls = rt.getClass("NSIndexPath");
    // The builder is given the class already registered under this name, so the methods below join
    // that class instead of defining a new one.
    ClassBuilder b(rt, cls);
    // Section goes in first so that it lands at position 0; row 3 in section 1 gives the two
    // indexes 1 and 3. Negative arguments wrap when cast to NSUInteger.
    b.classMethod("indexPathForRow:inSection:", [](id self, SEL, NSInteger row, NSInteger section) {
        Ref<> path =
            objc::send<Ref<>>(self, OBJC_SEL("indexPathWithIndex:"), static_cast<NSUInteger>(section));
        return objc::send<Ref<>>(path, OBJC_SEL("indexPathByAddingIndex:"), static_cast<NSUInteger>(row));
    });
    // Items are stored exactly as rows, so item and row read the same position.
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
    // A nil set gives an empty vector without sending any message.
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

void installFoundationAdditions(Runtime& rt) {
    installIndexPathAdditions(rt);
}

} // namespace uikit

// NSObject's part that belongs to the runtime: allocation, identity, introspection and
// performing selectors. Foundation adds `description` and friends.
#include "runtime_internals.h"

namespace objc {

void object_dispose(Object* obj);

namespace {
// Wraps the C++ callable as an implementation tied to this runtime and adds it under the selector,
// with a type string made from the callable's signature for the runtime's word size.
// class_addMethod refuses a selector the class already has, so a second def of the same name on
// one class changes nothing.
template <class F> void def(Runtime& rt, Class cls, const char* sel, F f) {
    IMP imp = imp_make(std::move(f), &rt);
    class_addMethod(cls, sel_registerName(sel), imp, imp_typesFor<F>(rt.is64()).c_str());
}
} // namespace

void installRootClass(Runtime& rt) {
    // With no superclass this makes the root pair, whose metaclass inherits from the root class,
    // so the instance methods defined on cls below also answer messages sent to class objects.
    Class cls = rt.state().createClassPair(nullptr, "NSObject");
    Class meta = cls->isa;

    // Class methods go on the metaclass, where self is the class object itself.
    def(rt, meta, "alloc", [](id self, SEL) { return class_createInstance(static_cast<Class>(self)); });
    def(rt, meta,
        "allocWithZone:", [](id self, SEL, id) { return class_createInstance(static_cast<Class>(self)); });
    // Both steps go through normal dispatch, so a subclass that overrides alloc or init is
    // honoured by new.
    def(rt, meta, "new", [](id self, SEL) {
        Ref<Object> obj = send<Ref<>>(self, OBJC_SEL("alloc"));
        return send<Ref<>>(obj, OBJC_SEL("init"));
    });
    def(rt, meta, "class", [](id self, SEL) { return static_cast<Class>(self); });
    def(rt, meta, "instancesRespondToSelector:", [](id self, SEL, SEL sel) -> BOOL {
        return class_respondsToSelector(static_cast<Class>(self), sel);
    });

    def(rt, cls, "init", [](id self, SEL) { return Ref<Object>(self); });
    // objc_release sends dealloc when the count falls from one; object_dispose then frees the
    // instance variables and leaves a tombstone in the storage.
    def(rt, cls, "dealloc", [](id self, SEL) { object_dispose(self); });
    def(rt, cls, "self", [](id self, SEL) { return Ref<Object>(self); });
    // Through the root metaclass this also runs for class objects, whose isa is a metaclass; they
    // answer themselves, so [NSObject class] is NSObject, not its metaclass.
    def(rt, cls, "class", [](id self, SEL) {
        Class c = object_getClass(self);
        return c->isMeta ? static_cast<Class>(self) : c;
    });
    // For a class object the answer is the class's superclass, not the metaclass's.
    def(rt, cls, "superclass", [](id self, SEL) {
        Class c = object_getClass(self);
        return c->isMeta ? static_cast<Class>(self)->superclass : c->superclass;
    });
    def(rt, cls,
        "respondsToSelector:", [](id self, SEL, SEL sel) -> BOOL { return objc_responds(self, sel); });
    def(rt, cls,
        "isKindOfClass:", [](id self, SEL, Class c) -> BOOL { return object_isKindOfClass(self, c); });
    def(rt, cls,
        "isMemberOfClass:", [](id self, SEL, Class c) -> BOOL { return object_getClass(self) == c; });
    def(rt, cls, "isEqual:", [](id self, SEL, id other) -> BOOL { return self == other; });
    def(rt, cls, "hash", [](id self, SEL) -> NSUInteger {
        return static_cast<NSUInteger>(reinterpret_cast<std::uintptr_t>(self));
    });
    def(rt, cls, "retain", [](id self, SEL) { return Ref<Object>(self); });
    def(rt, cls, "autorelease", [](id self, SEL) { return Ref<Object>(self); });
    def(rt, cls, "copy", [](id self, SEL) { return send<Ref<>>(self, OBJC_SEL("copyWithZone:"), nullptr); });
    def(rt, cls, "mutableCopy",
        [](id self, SEL) { return send<Ref<>>(self, OBJC_SEL("mutableCopyWithZone:"), nullptr); });
    // The argument count is passed explicitly, so it does not depend on how many colons sel has.
    def(rt, cls, "performSelector:", [](id self, SEL, SEL sel) {
        return objc_perform(self, sel, nullptr, nullptr, 0);
    });
    def(rt, cls, "performSelector:withObject:", [](id self, SEL, SEL sel, id a) {
        return objc_perform(self, sel, a, nullptr, 1);
    });
    def(rt, cls, "performSelector:withObject:withObject:", [](id self, SEL, SEL sel, id a, id b) {
        return objc_perform(self, sel, a, b, 2);
    });

    // Registration comes last; until then getClass does not find NSObject by name.
    rt.state().registerClass(cls);
}

} // namespace objc

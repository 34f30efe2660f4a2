#include "block.h"

#include "runtime_internals.h"

namespace objc {

namespace {
// The runtime's class of blocks, made on first use. Under the runtime's lock, so threads
// making their first blocks at once agree on one class.
Class blockClass(Runtime& rt) {
    std::lock_guard lock(rt.state().mutex);
    if (Class c = rt.getClass("NSBlock"))
        return c;
    Class c = rt.state().createClassPair(rt.getClass("NSObject"), "NSBlock");
    class_setNativeFactory(c, [] { return static_cast<Object*>(new BlockObject); });
    auto copy = [](id self, SEL) { return Ref<Object>(self); };
    auto copyWithZone = [](id self, SEL, id) { return Ref<Object>(self); };
    class_addMethod(c, sel_registerName("copy"), imp_make(copy, &rt),
                    imp_typesFor<decltype(copy)>(rt.is64()).c_str());
    class_addMethod(c, sel_registerName("copyWithZone:"), imp_make(copyWithZone, &rt),
                    imp_typesFor<decltype(copyWithZone)>(rt.is64()).c_str());
    rt.state().registerClass(c);
    return c;
}
} // namespace

namespace detail {
void block_wrongClass(const char* what) {
    throw Crash(what);
}
} // namespace detail

Ref<Object> block_wrap(const void* signatureTag, std::shared_ptr<void> callable) {
    Runtime& rt = Runtime::require();
    Ref<Object> obj = class_createInstance(blockClass(rt));
    auto* b = dynamic_cast<BlockObject*>(obj.get());
    if (!b)
        throw Crash("instances of NSBlock are not blocks");
    b->signatureTag = signatureTag;
    b->callable = std::move(callable);
    return obj;
}

} // namespace objc

#include "block.h"

namespace objc {

namespace {
Class blockClass(Runtime& rt) {
    if (Class c = rt.getClass("NSBlock")) return c;
    Class c = rt.createClassPair(rt.getClass("NSObject"), "NSBlock");
    class_setNativeFactory(c, [] { return static_cast<Object*>(new BlockObject); });
    auto copy = [](id self, SEL) { return Ref<Object>(self); };
    auto copyWithZone = [](id self, SEL, id) { return Ref<Object>(self); };
    class_addMethod(c, sel_registerName("copy"), imp_make(copy, &rt), imp_typesFor<decltype(copy)>(rt.is64()).c_str());
    class_addMethod(c, sel_registerName("copyWithZone:"), imp_make(copyWithZone, &rt),
                    imp_typesFor<decltype(copyWithZone)>(rt.is64()).c_str());
    rt.registerClass(c);
    return c;
}
} // namespace

Ref<Object> block_wrap(const void* signatureTag, std::shared_ptr<void> callable) {
    Runtime& rt = Runtime::require();
    Ref<Object> obj = class_createInstance(blockClass(rt));
    auto* b = static_cast<BlockObject*>(obj.get());
    b->signatureTag = signatureTag;
    b->callable = std::move(callable);
    return obj;
}

} // namespace objc

// A module linked on its own with hidden symbols, the way the suite's libraries are built:
// it makes implementations and blocks, sends messages and catches crashes through the
// platform's headers, for separate_module_test.cpp.
#include "runtime/block.h"
#include "runtime/runtime.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace objc;

// Adds -area:(CGRect) and -value to `cls`, implemented here.
MODULE_EXPORT void moduleAddMethods(Runtime* rt, Class cls) {
    auto area = [](id, SEL, CGRect r) { return r.size.width * r.size.height; };
    class_addMethod(cls, sel_registerName("area:"), imp_make(area, rt),
                    imp_typesFor<decltype(area)>(rt->is64()).c_str());
    auto value = [](id, SEL) { return NSUInteger{11}; };
    class_addMethod(cls, sel_registerName("value"), imp_make(value, rt),
                    imp_typesFor<decltype(value)>(rt->is64()).c_str());
}

MODULE_EXPORT NSUInteger moduleSendTwice(id receiver) {
    return send<NSUInteger>(receiver, OBJC_SEL("twice:"), NSUInteger{4});
}

// Whether a crash raised in the platform for a send made here is caught here.
MODULE_EXPORT bool moduleCatchesCrash(id receiver) {
    try {
        send<void>(receiver, OBJC_SEL("notThere"));
    } catch (const Crash&) {
        return true;
    }
    return false;
}

MODULE_EXPORT Object* moduleMakeBlock() {
    return block_make([](id x, NSUInteger n) { return x ? n * 3 : 0; }).release();
}

// The module's copy of the identity of the C++ signature `CGFloat (CGRect)`.
MODULE_EXPORT const void* moduleAreaSignatureTag() {
    return &SignatureOf<CGFloat, CGRect>::tag;
}

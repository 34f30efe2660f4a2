// GNU libobjc in the dispatch benchmark, driven through its C API: classes are made at run
// time with objc_allocateClassPair / class_addMethod / objc_registerClassPair, and a send is
// what compiled code does, objc_msg_lookup followed by a call of the answered IMP.
#include "dispatch_cases.h"

#include <objc/message.h>
#include <objc/runtime.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dispatch_bench {

namespace {
using ValueFn = unsigned long (*)(id, SEL);

// Function pointers change type through void (*)(), the form the compiler accepts as
// deliberate.
template <class To, class From> To functionCast(From f) {
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(f));
}

std::ptrdiff_t valueOffset = 0; // of the "value" instance variable

unsigned long gnuValueOf(id self, SEL) {
    return *reinterpret_cast<unsigned long*>(reinterpret_cast<char*>(self) + valueOffset);
}
unsigned long gnuValuePlusOne(id self, SEL) {
    return gnuValueOf(self, nullptr) + 1;
}
void gnuInitialize(id, SEL) {}

Class rootClass = Nil;
id plainObject = nil;
id replacedObject = nil;
Method replacedMethod = nullptr;
SEL selX = nullptr;
int fillers = 0;

// A class with an `initialize` class method (the runtime sends it before the first message)
// and the benchmark's `x`.
Class makeClass(Class superclass, const char* name, bool withValue) {
    Class cls = objc_allocateClassPair(superclass, name, 0);
    if (!cls) {
        std::fprintf(stderr, "libobjc refused class %s\n", name);
        std::exit(1);
    }
    if (withValue)
        class_addIvar(cls, "value", sizeof(unsigned long), 3, "L");
    class_addMethod(cls, selX, functionCast<IMP>(&gnuValueOf), "L@:");
    class_addMethod(object_getClass(reinterpret_cast<id>(cls)), sel_registerName("initialize"),
                    functionCast<IMP>(&gnuInitialize), "v@:");
    objc_registerClassPair(cls);
    return cls;
}

id makeInstance(Class cls) {
    id obj = class_createInstance(cls, 0);
    *reinterpret_cast<unsigned long*>(reinterpret_cast<char*>(obj) + valueOffset) = 42;
    return obj;
}

inline unsigned long gnuSend(id obj, SEL sel) {
    IMP imp = objc_msg_lookup(obj, sel);
    return functionCast<ValueFn>(imp)(obj, sel);
}
} // namespace

void setUpGnuRuntime() {
    selX = sel_registerName("x");
    // Under libobjc's root class `Object`, which holds the `isa` every instance starts with.
    rootClass = makeClass(objc_getClass("Object"), "GnuBenchRoot", true);
    valueOffset = ivar_getOffset(class_getInstanceVariable(rootClass, "value"));
    plainObject = makeInstance(makeClass(rootClass, "GnuBenchPlain", false));
    Class replaced = makeClass(rootClass, "GnuBenchReplaced", false);
    replacedObject = makeInstance(replaced);
    replacedMethod = class_getInstanceMethod(replaced, selX);
    gnuSend(plainObject, selX); // installs the dispatch tables
    gnuSend(replacedObject, selX);
}

[[gnu::noinline]] std::uint64_t runGnuDispatch(std::uint64_t iterations) {
    id obj = plainObject;
    SEL sel = selX;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i)
        sum += gnuSend(obj, sel);
    return sum;
}

[[gnu::noinline]] std::uint64_t runGnuReplace(std::uint64_t iterations) {
    static const IMP replacements[2] = {functionCast<IMP>(&gnuValueOf), functionCast<IMP>(&gnuValuePlusOne)};
    id obj = replacedObject;
    SEL sel = selX;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i) {
        method_setImplementation(replacedMethod, replacements[i & 1]);
        sum += gnuSend(obj, sel);
    }
    return sum;
}

void addGnuClasses(int count) {
    static const char* const selectors[] = {"m0", "m1", "m2", "m3"};
    for (int k = 0; k < count; ++k) {
        std::string name = "GnuBenchFiller" + std::to_string(fillers++);
        Class cls = objc_allocateClassPair(rootClass, name.c_str(), 0);
        for (const char* s : selectors)
            class_addMethod(cls, sel_registerName(s), functionCast<IMP>(&gnuValueOf), "L@:");
        objc_registerClassPair(cls);
        id obj = makeInstance(cls);
        for (const char* s : selectors)
            gnuSend(obj, sel_registerName(s)); // dispatch table installed
    }
}

} // namespace dispatch_bench

// Reading a host object's instance variable by name: whatever the variable's ownership, the
// object it holds; nothing for a variable the class lacks or one that holds no object.
#include "common/host_ivar.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brimolt::testing {
namespace {

using objc::Class;
using objc::IvarOwnership;
using objc::Ref;

class HostIvarTest : public ::testing::Test {
  protected:
    // scope is declared after rt, so it is built after the runtime it is given and destroyed
    // before it. Both classes are registered here, before any test makes an object.
    HostIvarTest() : rt(objc::Arch::arm64), scope(&rt) {
        Class base = objc::objc_allocateClassPair(objc::objc_getClass("NSObject"), "HostBase");
        // The 3 is the alignment as a power of two, 8 bytes, which matches the size of an id or
        // NSUInteger on arm64.
        objc::class_addIvar(base, "_strongView", sizeof(objc::id), 3, "@", IvarOwnership::Strong);
        objc::class_addIvar(base, "_count", sizeof(objc::NSUInteger), 3, "Q", IvarOwnership::Scalar);
        objc::objc_registerClassPair(base);
        // The variables of a subclass are found along with its superclass's.
        host = objc::objc_allocateClassPair(base, "HostScreen");
        objc::class_addIvar(host, "_weakLabel", sizeof(objc::id), 3, "@", IvarOwnership::Weak);
        objc::class_addIvar(host, "_plainDelegate", sizeof(objc::id), 3, "@", IvarOwnership::Unretained);
        objc::objc_registerClassPair(host);
    }
    Ref<> make(const char* cls) { return objc::send<Ref<>>(objc::objc_getClass(cls), OBJC_SEL("new")); }
    // The variable is looked up on HostScreen, which also finds those declared on HostBase, so one
    // helper sets every variable these tests use.
    void set(objc::id object, const char* name, objc::id value) {
        objc::object_setIvar(object, objc::class_getInstanceVariable(host, name), value);
    }
    objc::Runtime rt;
    objc::RuntimeScope scope;
    Class host;
};

TEST_F(HostIvarTest, ReadsTheObjectHeldWhateverTheVariablesOwnership) {
    Ref<> screen = make("HostScreen");
    Ref<> held = make("NSObject");
    for (const char* name : {"_strongView", "_weakLabel", "_plainDelegate"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hostIvar(screen, name), nullptr) << "unset";
        set(screen, name, held);
        EXPECT_EQ(hostIvar(screen, name), held);
        set(screen, name, nullptr);
    }
}

TEST_F(HostIvarTest, AWeakVariableAnswersNilOnceItsObjectHasGone) {
    Ref<> screen = make("HostScreen");
    Ref<> label = make("NSObject");
    set(screen, "_weakLabel", label);
    Ref<> read = hostIvar(screen, "_weakLabel");
    EXPECT_EQ(read, label);
    // The read-back Ref is cleared as well as label, so no strong reference to the object is left
    // before the weak variable is read again.
    read = nullptr;
    label = nullptr;
    EXPECT_EQ(hostIvar(screen, "_weakLabel"), nullptr);
}

TEST_F(HostIvarTest, AnswersNothingForAMissingVariableANilObjectOrAScalar) {
    Ref<> screen = make("HostScreen");
    EXPECT_EQ(hostIvar(screen, "_missing"), nullptr);
    EXPECT_EQ(hostIvar(nullptr, "_strongView"), nullptr);
    // The scalar is written straight into the object's storage at the variable's offset, as
    // object_setIvar takes an object. A nonzero value means a nil answer comes from the variable's
    // type, not from zeroed storage.
    objc::NSUInteger n = 0x1234;
    std::memcpy(objc::object_getIvarStorage(screen) +
                    objc::ivar_getOffset(objc::class_getInstanceVariable(host, "_count")),
                &n, sizeof n);
    EXPECT_EQ(hostIvar(screen, "_count"), nullptr);
}

} // namespace
} // namespace brimolt::testing

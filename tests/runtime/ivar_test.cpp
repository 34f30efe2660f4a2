// Instance variables: declared by name and type on a class, found by name along the
// superclasses, read and written through their offsets into an object's variable storage.
#include "runtime_test_support.h"

#include <cstring>

namespace objc::test {
namespace {

// Holder, under NSObject, declares a strong object `_target` and a scalar `_count`. SubHolder adds
// a weak `_delegate` and a CGRect `_frame`. Plain serves only as a value to store.
class RuntimeIvars : public RuntimeTest {
  protected:
    // Variables are added between allocating and registering each class. Holder is registered
    // before SubHolder is allocated under it, and the late-declaration test relies on Holder
    // already being registered.
    void SetUp() override {
        base = objc_allocateClassPair(objc_getClass("NSObject"), "Holder");
        ASSERT_TRUE(class_addIvar(base, "_target", sizeof(id), 3, "@"));
        ASSERT_TRUE(class_addIvar(base, "_count", sizeof(NSUInteger), 3, "Q"));
        objc_registerClassPair(base);
        leaf = objc_allocateClassPair(base, "SubHolder");
        ASSERT_TRUE(class_addIvar(leaf, "_delegate", sizeof(id), 3, "@", IvarOwnership::Weak));
        ASSERT_TRUE(class_addIvar(leaf, "_frame", sizeof(CGRect), 3, "{CGRect={CGPoint=dd}{CGSize=dd}}"));
        objc_registerClassPair(leaf);
        plain = defineClass("Plain");
    }
    // Reads the bytes at storage plus offset as an id slot, so a test sees the raw pointer without
    // going through object_getIvar. It only makes sense for pointer-sized object variables.
    static id& cell(id obj, Ivar ivar) {
        return *reinterpret_cast<id*>(object_getIvarStorage(obj) + ivar_getOffset(ivar));
    }
    Class base, leaf, plain;
};

TEST_F(RuntimeIvars, LookUpByNameSearchesSuperclasses) {
    Ivar target = class_getInstanceVariable(leaf, "_target");
    ASSERT_NE(target, nullptr);
    // Looking up from SubHolder returns the very Ivar that Holder declared, not a separate one per
    // class.
    EXPECT_EQ(target, class_getInstanceVariable(base, "_target"));
    EXPECT_STREQ(ivar_getName(target), "_target");
    EXPECT_STREQ(ivar_getTypeEncoding(target), "@");
    EXPECT_NE(class_getInstanceVariable(leaf, "_delegate"), nullptr);
    EXPECT_EQ(class_getInstanceVariable(base, "_delegate"), nullptr) << "not upwards";
    EXPECT_EQ(class_getInstanceVariable(leaf, "_missing"), nullptr);

    // Each variable has storage of its own.
    std::vector<std::ptrdiff_t> offsets;
    for (const char* name : {"_target", "_count", "_delegate", "_frame"})
        offsets.push_back(ivar_getOffset(class_getInstanceVariable(leaf, name)));
    EXPECT_LT(offsets[0], offsets[1]);
    // A subclass's first variable starts no earlier than the end of its superclass's last one: if
    // `_count` sat at offset 8, `_delegate` would be at 16 or later.
    EXPECT_LE(offsets[1] + std::ptrdiff_t(sizeof(NSUInteger)), offsets[2]) << "a subclass's come after";
    EXPECT_LE(offsets[2] + std::ptrdiff_t(sizeof(id)), offsets[3]);
}

TEST_F(RuntimeIvars, ValuesSetAreReadThroughTheOffset) {
    Ref<> holder = make(leaf), value = make(plain);
    Ivar target = class_getInstanceVariable(leaf, "_target");
    EXPECT_EQ(cell(holder, target), nullptr) << "storage starts zeroed";
    object_setIvar(holder, target, value);
    EXPECT_EQ(cell(holder, target), value.get());
    EXPECT_EQ(object_getIvar(holder, target), value);

    Ivar count = class_getInstanceVariable(leaf, "_count");
    NSUInteger n = 12345;
    // `_count` holds a scalar, so it is written and read back as raw bytes with memcpy rather than
    // through object_setIvar.
    std::memcpy(object_getIvarStorage(holder) + ivar_getOffset(count), &n, sizeof n);
    NSUInteger back = 0;
    std::memcpy(&back, object_getIvarStorage(holder) + ivar_getOffset(count), sizeof back);
    EXPECT_EQ(back, 12345u);
    EXPECT_EQ(cell(holder, target), value.get()) << "neighbours untouched";

    Ivar frame = class_getInstanceVariable(leaf, "_frame");
    CGRect r = CGRectMake(1, 2, 3, 4);
    // The rect is four doubles, 32 bytes, and `_frame` lies past `_target`; the next check shows
    // that writing it leaves `_target` as it was.
    std::memcpy(object_getIvarStorage(holder) + ivar_getOffset(frame), &r, sizeof r);
    EXPECT_EQ(cell(holder, target), value.get());
    // Even with 12345 in its bytes, a variable whose type is not an object reads back as nil.
    EXPECT_EQ(object_getIvar(holder, count), nullptr) << "a scalar is no object";
}

TEST_F(RuntimeIvars, StrongVariablesOwnTheirValueAndWeakOnesDoNot) {
    Ref<> holder = make(leaf);
    Weak<> watch;
    {
        Ref<> value = make(plain);
        watch = value.get();
        object_setIvar(holder, class_getInstanceVariable(leaf, "_target"), value);
    }
    // Once `value` has left its scope, the strong `_target` is its only owner.
    EXPECT_NE(watch.lock(), nullptr) << "kept alive by the strong variable";
    object_setIvar(holder, class_getInstanceVariable(leaf, "_target"), nullptr);
    // Storing nil releases the old value, which frees it, so the watcher locks to nil.
    EXPECT_EQ(watch.lock(), nullptr);

    Ivar delegate = class_getInstanceVariable(leaf, "_delegate");
    {
        Ref<> value = make(plain);
        // The weak variable holds the object without owning it, so nothing owns it once `value`
        // goes at the end of the block.
        object_setIvar(holder, delegate, value);
        EXPECT_EQ(object_getIvar(holder, delegate), value);
    }
    EXPECT_EQ(object_getIvar(holder, delegate), nullptr) << "a weak variable becomes nil";
}

TEST_F(RuntimeIvars, VariablesAreDeclaredOnceAndBeforeRegistration) {
    // Holder was registered in SetUp, so its list of variables is closed.
    EXPECT_FALSE(class_addIvar(base, "_late", sizeof(id), 3, "@")) << "registered";
    Class more = objc_allocateClassPair(leaf, "MoreHolder");
    // Name clashes are checked along the superclasses; `_target` comes from Holder.
    EXPECT_FALSE(class_addIvar(more, "_target", sizeof(id), 3, "@")) << "a superclass has it";
    EXPECT_TRUE(class_addIvar(more, "_own", sizeof(id), 3, "@"));
    EXPECT_FALSE(class_addIvar(more, "_own", sizeof(id), 3, "@"));
    // object_getClass of a class gives its metaclass, which takes no variables.
    EXPECT_FALSE(class_addIvar(object_getClass(more), "_meta", sizeof(id), 3, "@"));
}

} // namespace
} // namespace objc::test

// Sending: nil receivers, unrecognised selectors, super sends, class methods and the
// metaclass chain, and the root class's introspection and performing.
#include "runtime_test_support.h"

namespace objc::test {
namespace {

// Fixture with the chain Base, Middle, Leaf where only Base answers -value (1), so every lookup of
// -value climbs to Base unless a test adds an override.
class RuntimeDispatch : public RuntimeTest {
  protected:
    void SetUp() override {
        base = defineClass("Base");
        middle = defineClass("Middle", base);
        leaf = defineClass("Leaf", middle);
        addAnswer(base, "value", 1);
    }
    Class base, middle, leaf;
};

TEST_F(RuntimeDispatch, SendsToNilAnswerZeroAndRunNothing) {
    int runs = 0;
    addMethod(base, "count", [&runs](id, SEL) { return NSUInteger(++runs); });
    addMethod(base, "frame", [&runs](id, SEL) { return ++runs, CGRectMake(1, 2, 3, 4); });
    addMethod(base, "me", [&runs](id self, SEL) { return ++runs, Ref<>(self); });
    id nobody = nullptr;
    // Each result type answers its zero: 0, an all-zero CGRect, a null Ref and NO.
    EXPECT_EQ(send<NSUInteger>(nobody, OBJC_SEL("count")), 0u);
    EXPECT_EQ(send<CGRect>(nobody, OBJC_SEL("frame")), CGRect{});
    EXPECT_EQ(send<Ref<>>(nobody, OBJC_SEL("me")), nullptr);
    EXPECT_EQ(send<BOOL>(nobody, "anythingAtAll:", NSUInteger{1}), NO); // not even looked up
    send<void>(nobody, "count");
    // A super send to nil answers zero too, without a lookup in Leaf's superclass.
    EXPECT_EQ(sendSuper<NSUInteger>(leaf, nobody, OBJC_SEL("count")), 0u);
    // None of the three methods ran.
    EXPECT_EQ(runs, 0);
}

TEST_F(RuntimeDispatch, AnUnrecognisedSelectorIsACatchableCrash) {
    Ref<> obj = make(leaf);
    // The message names the receiver's class, with - for an instance and + for a class, followed
    // by the selector as sent.
    EXPECT_EQ(crashOf([&] { send<void>(obj, "bogus:", obj); }),
              "-[Leaf bogus:]: unrecognized selector sent to instance");
    EXPECT_EQ(crashOf([&] { send<void>(leaf, "bogus"); }),
              "+[Leaf bogus]: unrecognized selector sent to class");
    // The runtime goes on working after the crash was caught.
    EXPECT_EQ(ask(obj, "value"), 1u);
    EXPECT_THROW(send<void>(obj, "bogus:", obj), Crash) << "the cached miss crashes again";
}

TEST_F(RuntimeDispatch, SuperSendsReachTheSuperclassImplementationInEffect) {
    // sendSuper begins its lookup at Leaf's superclass and finds the implementation in effect at
    // each call, so changes to Middle show through: 10+1, then 10+2, then 10+3.
    addMethod(leaf, "value",
              [this](id self, SEL sel) { return 10 + sendSuper<NSUInteger>(leaf, self, sel); });
    Ref<> obj = make(leaf);
    EXPECT_EQ(ask(obj, "value"), 11u) << "Middle has no -value: the super send goes on to Base";

    addAnswer(middle, "value", 2);
    EXPECT_EQ(ask(obj, "value"), 12u);
    // Replacing Middle's implementation in place must reach the super send as well, so no earlier
    // implementation may be reused from a cache.
    method_setImplementation(class_getInstanceMethod(middle, sel_registerName("value")), answering(3));
    EXPECT_EQ(ask(obj, "value"), 13u);

    // A failed super send names Leaf, the receiver's class, not Middle where the search began.
    EXPECT_EQ(crashOf([&] { sendSuper<void>(leaf, obj, OBJC_SEL("missing")); }),
              "-[Leaf missing]: unrecognized selector sent to instance");
}

TEST_F(RuntimeDispatch, ClassMethodsAreInheritedAlongTheMetaclassChain) {
    // Adding to Base's metaclass makes a class method, which Leaf's metaclass inherits through
    // Middle's.
    addMethod(object_getClass(base), "kind", [](id self, SEL) { return Ref<>(self); });
    Method kind = class_getClassMethod(base, sel_registerName("kind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(class_getClassMethod(leaf, sel_registerName("kind")), kind);
    // A class method is no instance method, so the instance lookup on Leaf finds nothing.
    EXPECT_EQ(class_getInstanceMethod(leaf, sel_registerName("kind")), nullptr);
    EXPECT_EQ(send<Ref<>>(leaf, "kind"), leaf) << "self is the receiving class";

    Class meta = object_getClass(leaf);
    EXPECT_TRUE(class_isMetaClass(meta));
    EXPECT_FALSE(class_isMetaClass(leaf));
    // Metaclasses mirror the class chain: the superclass of Leaf's metaclass is Middle's
    // metaclass.
    EXPECT_EQ(class_getSuperclass(meta), object_getClass(middle));
    Class rootMeta = objc_getMetaClass("NSObject");
    EXPECT_EQ(class_getSuperclass(rootMeta), objc_getClass("NSObject"))
        << "the root metaclass inherits the root";
    // Every metaclass has the root metaclass as its class, and the root metaclass is its own
    // class, which ends the chain.
    EXPECT_EQ(object_getClass(meta), rootMeta);
    EXPECT_EQ(object_getClass(rootMeta), rootMeta);
    // Instance methods of the root class are class methods of every class.
    EXPECT_TRUE(send<BOOL>(leaf, "respondsToSelector:", sel_registerName("kind")));
    // -class, an instance method of NSObject, answers the class itself when a class receives it.
    EXPECT_EQ(send<Class>(leaf, "class"), leaf);
}

TEST_F(RuntimeDispatch, AllocAndNewMakeInstancesOfTheReceivingClass) {
    int inits = 0;
    // Counts inits and forwards through a super send from Middle, so the object that comes back
    // keeps its class, Leaf.
    addMethod(middle, "init", [this, &inits](id self, SEL sel) {
        ++inits;
        return sendSuper<Ref<>>(middle, self, sel);
    });
    // make goes through +new, which runs Middle's -init once and yields a Leaf.
    Ref<> fresh = make(leaf);
    EXPECT_EQ(object_getClass(fresh), leaf);
    EXPECT_EQ(inits, 1) << "+new sends -init";
    Ref<> allocated = send<Ref<>>(leaf, "alloc");
    EXPECT_EQ(object_getClass(allocated), leaf);
    // +alloc alone runs no -init, so the count stays at one; the explicit -init then answers the
    // same object.
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(send<Ref<>>(allocated, "init"), allocated);
}

// One question asked of a Middle instance, with its expected answer.
struct IntrospectionCase {
    const char* question;
    const char* argument; // class name, or a selector for respondsToSelector:
    BOOL answer;
};
void PrintTo(const IntrospectionCase& c, std::ostream* os) {
    *os << c.question << c.argument;
}

class RuntimeIntrospection : public RuntimeDispatch,
                             public ::testing::WithParamInterface<IntrospectionCase> {};

TEST_P(RuntimeIntrospection, OfAMiddleInstance) {
    const auto& c = GetParam();
    Ref<> obj = make(middle);
    SEL question = sel_registerName(c.question);
    // respondsToSelector: takes a SEL and the other two questions a Class, so the argument is
    // turned into whichever the question needs.
    if (question == sel_registerName("respondsToSelector:"))
        EXPECT_EQ(send<BOOL>(obj, question, sel_registerName(c.argument)), c.answer);
    else
        EXPECT_EQ(send<BOOL>(obj, question, objc_getClass(c.argument)), c.answer);
}

// Middle responds to -value through Base and to -init through NSObject; isKindOfClass: accepts
// Middle and its ancestors but not the subclass Leaf, while isMemberOfClass: accepts Middle alone.
INSTANTIATE_TEST_SUITE_P(Questions, RuntimeIntrospection,
                         ::testing::Values(IntrospectionCase{"respondsToSelector:", "value", YES},
                                           IntrospectionCase{"respondsToSelector:", "init", YES},
                                           IntrospectionCase{"respondsToSelector:", "absent", NO},
                                           IntrospectionCase{"isKindOfClass:", "Middle", YES},
                                           IntrospectionCase{"isKindOfClass:", "Base", YES},
                                           IntrospectionCase{"isKindOfClass:", "NSObject", YES},
                                           IntrospectionCase{"isKindOfClass:", "Leaf", NO},
                                           IntrospectionCase{"isMemberOfClass:", "Middle", YES},
                                           IntrospectionCase{"isMemberOfClass:", "Base", NO},
                                           IntrospectionCase{"isMemberOfClass:", "Leaf", NO}));

// performSelector: and friends, and target-action: arguments by the selector's colons,
// results that are objects or nothing.
struct PerformCase {
    const char* selector;
    int objects; // arguments the performing passes
    bool returnsObject;
    std::vector<std::string> seen; // what the method saw
};
void PrintTo(const PerformCase& c, std::ostream* os) {
    *os << c.selector;
}

// Gives Base six methods covering zero, one and two object arguments, each with and without an
// object result; each logs into seen what it received.
class RuntimePerform : public RuntimeDispatch, public ::testing::WithParamInterface<PerformCase> {
  protected:
    void SetUp() override {
        RuntimeDispatch::SetUp();
        x = defineClass("X"), y = defineClass("Y");
        // Arguments are logged by class name, so X, Y or nil shows which argument arrived in which
        // place.
        auto name = [](id o) { return std::string(o ? object_getClassName(o) : "nil"); };
        auto& log = seen;
        addMethod(base, "ping", [&log](id, SEL) { log.push_back("ping"); });
        addMethod(base, "me", [&log](id self, SEL) { return log.push_back("me"), Ref<>(self); });
        addMethod(base, "take:", [&log, name](id, SEL, id a) { log.push_back("take " + name(a)); });
        addMethod(base, "echo:", [&log, name](id, SEL, id a) {
            return log.push_back("echo " + name(a)), Ref<>(a);
        });
        addMethod(base, "take:and:", [&log, name](id, SEL, id a, id b) {
            log.push_back("take " + name(a) + " " + name(b));
        });
        addMethod(base, "first:or:", [&log, name](id, SEL, id a, id b) {
            return log.push_back("first " + name(a) + " " + name(b)), Ref<>(a);
        });
    }
    Class x, y;
    std::vector<std::string> seen;
};

TEST_P(RuntimePerform, PassesObjectsAndAnswersTheResult) {
    const auto& c = GetParam();
    Ref<> obj = make(base), a = make(x), b = make(y);
    SEL sel = sel_registerName(c.selector);
    Ref<> result;
    // objects picks the performSelector: variant whose argument count matches the method's colons.
    switch (c.objects) {
    case 0:
        result = send<Ref<>>(obj, "performSelector:", sel);
        break;
    case 1:
        result = send<Ref<>>(obj, "performSelector:withObject:", sel, a);
        break;
    default:
        result = send<Ref<>>(obj, "performSelector:withObject:withObject:", sel, a, b);
        break;
    }
    EXPECT_EQ(seen, c.seen);
    // Methods with no result answer nil; -me answers the receiver, and echo: and first:or: their
    // first argument.
    if (!c.returnsObject)
        EXPECT_EQ(result, nullptr);
    else
        EXPECT_EQ(result, c.objects == 0 ? obj.get() : a.get());

    // Target-action takes the count from the selector.
    seen.clear();
    // Both objects are always handed over; objc_perform passes only as many as the selector has
    // colons, so it must give the same log and result as the matching performSelector: variant.
    Ref<> direct = objc_perform(obj, sel, a, b);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(direct, result);
}

INSTANTIATE_TEST_SUITE_P(Arguments, RuntimePerform,
                         ::testing::Values(PerformCase{"ping", 0, false, {"ping"}},
                                           PerformCase{"me", 0, true, {"me"}},
                                           PerformCase{"take:", 1, false, {"take X"}},
                                           PerformCase{"echo:", 1, true, {"echo X"}},
                                           PerformCase{"take:and:", 2, false, {"take X Y"}},
                                           PerformCase{"first:or:", 2, true, {"first X Y"}}),
                         [](const auto& info) {
                             // Test names may not hold ':', so the colons are dropped: take:and:
                             // becomes takeand.
                             std::string s = info.param.selector;
                             std::erase(s, ':');
                             return s;
                         });

TEST_F(RuntimeDispatch, PerformingNeedsObjectsInAndOut) {
    Ref<> obj = make(base);
    // Performing on nil answers nil without looking anything up.
    EXPECT_EQ(objc_perform(nullptr, sel_registerName("value")), nullptr);
    // -value answers an NSUInteger, which performing refuses since it hands back only objects or
    // nothing.
    EXPECT_THAT(crashOf([&] { objc_perform(obj, sel_registerName("value")); }),
                ::testing::HasSubstr("must return an object or nothing"));
    // count: takes an NSUInteger, so the object passed to it does not fit; the body always answers
    // nil, which is never reached.
    addMethod(base, "count:", [](id, SEL, NSUInteger n) { return Ref<>(n ? nullptr : nullptr); });
    EXPECT_THAT(crashOf([&] { objc_perform(obj, sel_registerName("count:"), obj); }),
                ::testing::HasSubstr("does not fit"));
    // An unknown selector gives the same crash as a plain send.
    EXPECT_EQ(crashOf([&] { objc_perform(obj, sel_registerName("gone")); }),
              "-[Base gone]: unrecognized selector sent to instance");
    // -class answers a Class, which counts as an object result.
    EXPECT_EQ(objc_perform(obj, sel_registerName("class")), base) << "a class is an object too";
}

} // namespace
} // namespace objc::test

// Reference counting: strong references keep objects alive, weak ones become nil, dealloc
// releases strong instance variables, dealloc overrides reach the root's through super, and a
// message to a freed object is the platform's crash.
#include "runtime/class_builder.h"
#include "runtime_test_support.h"

#include <functional>

namespace objc::test {
namespace {

struct ProbeObject : Object {
    std::string tag;
};

// Probes record their dealloc by tag, then call super; `_held` is a strong variable.
class RuntimeRefCounts : public RuntimeTest {
  protected:
    void SetUp() override {
        probe = ClassBuilder(rt, "Probe", "NSObject")
                    .native<ProbeObject>()
                    .ivar("_held")
                    .method("dealloc",
                            [this](ProbeObject* self, SEL sel) {
                                deallocs.push_back(self->tag);
                                sendSuper<void>(probe, self, sel);
                            })
                    .build();
    }
    Ref<> makeProbe(const char* tag, Class cls = nullptr) {
        Ref<> p = make(cls ? cls : probe);
        native_cast<ProbeObject>(p.get())->tag = tag;
        return p;
    }
    void hold(id holder, id held) { object_setIvar(holder, class_getInstanceVariable(probe, "_held"), held); }

    Class probe = nullptr;
    std::vector<std::string> deallocs;
};

TEST_F(RuntimeRefCounts, StrongReferencesKeepAliveUntilTheLastGoes) {
    Ref<> first = makeProbe("A");
    Ref<> second = first;
    Ref<> third = std::move(second);
    EXPECT_EQ(second, nullptr);
    first = nullptr;
    EXPECT_TRUE(deallocs.empty());
    third = nullptr;
    EXPECT_EQ(deallocs, std::vector<std::string>{"A"});
}

TEST_F(RuntimeRefCounts, AWeakReferenceBecomesNilWhenItsObjectGoes) {
    Ref<> obj = makeProbe("A");
    Weak<> weak(obj.get());
    Weak<> copy = weak;
    EXPECT_EQ(weak.lock(), obj);
    {
        Ref<> extra = weak.lock();
        obj = nullptr;
        EXPECT_TRUE(deallocs.empty()) << "a locked weak reference is a strong one";
    }
    EXPECT_EQ(deallocs, std::vector<std::string>{"A"});
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_EQ(copy.lock(), nullptr);
}

TEST_F(RuntimeRefCounts, DeallocReleasesStrongVariablesAfterTheOverrideRan) {
    Ref<> outer = makeProbe("Outer");
    {
        Ref<> inner = makeProbe("Inner");
        hold(outer, inner);
        hold(inner, makeProbe("Innermost"));
    }
    EXPECT_TRUE(deallocs.empty());
    outer = nullptr;
    EXPECT_EQ(deallocs, (std::vector<std::string>{"Outer", "Inner", "Innermost"}));
}

// A dealloc defined at run time in a subclass, calling super: weak references are already nil
// when it runs, and a retain and release of self inside it change nothing.
TEST_F(RuntimeRefCounts, ARuntimeDefinedDeallocOverrideCallsSuper) {
    Class careful = defineClass("Careful", probe);
    auto weak = std::make_shared<Weak<>>();
    std::vector<std::string> seen;
    addMethod(careful, "dealloc", [&seen, careful, weak](id self, SEL sel) {
        seen.push_back(weak->lock() ? "weak alive" : "weak nil");
        { Ref<> again(self); }
        sendSuper<void>(careful, self, sel);
        seen.push_back("super returned");
    });
    Ref<> obj = makeProbe("C", careful);
    hold(obj, makeProbe("Held"));
    *weak = obj.get();
    obj = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"weak nil", "super returned"}));
    EXPECT_EQ(deallocs, (std::vector<std::string>{"C", "Held"}))
        << "once, and the root's dealloc freed its variables";
}

// The one send of -value below, so that its cache holds the class of what it last reached.
NSUInteger valueThroughOneSend(id receiver) {
    return send<NSUInteger>(receiver, OBJC_SEL("value"));
}

// A freed object keeps a tombstone: any message to it ends the process with the platform's
// "message sent to deallocated instance", however it is sent, also through a send whose cache
// held the object's class when it was alive.
TEST_F(RuntimeRefCounts, AMessageToAFreedObjectIsTheDeallocatedInstanceCrash) {
    Class thing = defineClass("Thing", probe);
    ASSERT_TRUE(addAnswer(thing, "value", 7));
    Weak<> heldWeakly;
    id freed;
    {
        Ref<> obj = makeProbe("Thing", thing);
        hold(obj, makeProbe("Held"));
        heldWeakly = object_getIvar(obj, class_getInstanceVariable(probe, "_held")).get();
        ASSERT_EQ(valueThroughOneSend(obj), 7u);
        ASSERT_EQ(valueThroughOneSend(obj), 7u);
        freed = obj.get();
    }
    EXPECT_EQ(deallocs, (std::vector<std::string>{"Thing", "Held"})) << "freed as before, variables too";
    EXPECT_EQ(heldWeakly.lock(), nullptr);
    EXPECT_STREQ(object_getClassName(freed), "_NSZombie_Thing");

    struct Case {
        const char* how;
        std::function<void()> message;
        const char* crash;
    };
    const Case cases[] = {
        {"through the cache filled while it lived", [&] { valueThroughOneSend(freed); },
         "-[Thing value]: message sent to deallocated instance"},
        {"by name", [&] { send<NSUInteger>(freed, "value"); },
         "-[Thing value]: message sent to deallocated instance"},
        {"a selector it never answered", [&] { send<void>(freed, "bogus:", freed); },
         "-[Thing bogus:]: message sent to deallocated instance"},
        {"performSelector:", [&] { objc_perform(freed, sel_registerName("description")); },
         "-[Thing description]: message sent to deallocated instance"},
        {"respondsToSelector:", [&] { objc_responds(freed, sel_registerName("value")); },
         "-[Thing respondsToSelector:]: message sent to deallocated instance"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crashOf(c.message), c.crash) << c.how;

    // Its address is never given to a new object while the runtime lives, so a stale pointer
    // never reaches another object.
    std::vector<Ref<>> later;
    for (int i = 0; i < 64; ++i) {
        later.push_back(makeProbe("Later", thing));
        EXPECT_NE(later.back().get(), freed);
    }
    EXPECT_EQ(valueThroughOneSend(later.back()), 7u);
}

TEST_F(RuntimeRefCounts, ClassesAreNeverFreed) {
    Weak<> weak(probe);
    { Ref<> a(probe), b(probe); }
    EXPECT_EQ(weak.lock(), probe);
    EXPECT_EQ(send<Ref<>>(probe, "self"), probe);
}

} // namespace
} // namespace objc::test

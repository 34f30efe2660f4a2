// Reference counting: strong references keep objects alive, weak ones become nil, dealloc
// releases strong instance variables, and dealloc overrides reach the root's through super.
#include "runtime/class_builder.h"
#include "runtime_test_support.h"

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

TEST_F(RuntimeRefCounts, ClassesAreNeverFreed) {
    Weak<> weak(probe);
    { Ref<> a(probe), b(probe); }
    EXPECT_EQ(weak.lock(), probe);
    EXPECT_EQ(send<Ref<>>(probe, "self"), probe);
}

} // namespace
} // namespace objc::test

#pragma once
// A fresh runtime per test, current on the test's thread, and small helpers to define
// classes and implementations that say which of them ran.
#include "runtime/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace objc::test {

class RuntimeTest : public ::testing::Test {
  protected:
    explicit RuntimeTest(Arch arch = Arch::arm64) : rt(arch), scope(&rt) {}

    // A registered class under `superclass` (NSObject when none is given).
    Class defineClass(const char* name, Class superclass = nullptr) {
        Class cls = objc_allocateClassPair(superclass ? superclass : objc_getClass("NSObject"), name);
        EXPECT_NE(cls, nullptr) << name;
        objc_registerClassPair(cls);
        return cls;
    }

    // Adds a method made from a lambda, with the type string its signature has on this arch.
    template <class F> BOOL addMethod(Class cls, const char* sel, F f) {
        return class_addMethod(cls, sel_registerName(sel), imp_make(std::move(f), &rt),
                               imp_typesFor<F>(rt.is64()).c_str());
    }

    // An implementation of `-(NSUInteger)sel` answering `value`: tells implementations apart.
    IMP answering(NSUInteger value) {
        return imp_make([value](id, SEL) { return value; }, &rt);
    }
    const char* answerTypes() const { return rt.is64() ? "Q@:" : "I@:"; }
    BOOL addAnswer(Class cls, const char* sel, NSUInteger value) {
        return class_addMethod(cls, sel_registerName(sel), answering(value), answerTypes());
    }
    NSUInteger ask(id receiver, const char* sel) { return send<NSUInteger>(receiver, sel); }

    Ref<> make(Class cls) { return send<Ref<>>(cls, OBJC_SEL("new")); }

    // The message of the crash `f` raises; fails the test when it raises none.
    template <class F> static std::string crashOf(F&& f) {
        try {
            f();
        } catch (const Crash& crash) {
            return crash.what();
        }
        ADD_FAILURE() << "expected a crash";
        return {};
    }

    Runtime rt;
    RuntimeScope scope;
};

} // namespace objc::test

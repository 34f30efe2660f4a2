// Checked calls: a send's C++ signature must fit the method's type string, in the forms of the
// runtime's CPU arch; type strings are compared in their normal form.
#include "runtime/class_builder.h"
#include "runtime_test_support.h"

namespace objc::test {
namespace {

// One row of the arch table: the runtime's arch, the type string registered for flag:, and whether
// a send with an NSUInteger result and a BOOL argument is expected to run rather than crash.
struct ArchFormCase {
    Arch arch;
    const char* types; // of -flag:(BOOL)b answering an NSUInteger
    bool accepted;
};
// gtest finds this overload by argument-dependent lookup, so a failing row prints as its arch name
// and quoted type string instead of raw bytes.
void PrintTo(const ArchFormCase& c, std::ostream* os) {
    *os << archName(c.arch) << " \"" << c.types << "\"";
}

class RuntimeArchForms : public ::testing::TestWithParam<ArchFormCase> {};

// The same C++ call (NSUInteger result, BOOL argument) against the 32-bit and 64-bit forms.
TEST_P(RuntimeArchForms, DecideWhichTypeStringsACallFits) {
    const auto& c = GetParam();
    // Each row builds its own Runtime of the row's arch and scopes it, so rows never share the
    // Flags class or its method.
    Runtime rt(c.arch);
    RuntimeScope scope(&rt);
    Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "Flags");
    objc_registerClassPair(cls);
    // Counts calls that reach the lambda, so the refused branch can show that nothing ran.
    int runs = 0;
    SEL flag = sel_registerName("flag:");
    // The lambda's C++ signature is the same in every row; only c.types changes, so the outcome
    // depends on how that string is read for the arch.
    class_addMethod(cls, flag,
                    imp_make([&runs](id, SEL, BOOL b) { return ++runs, NSUInteger(b ? 7 : 3); }, &rt),
                    c.types);
    Ref<> obj = send<Ref<>>(cls, "new");
    if (c.accepted) {
        // true answers 7 and false answers 3, so the two sends leave runs at 2.
        EXPECT_EQ(send<NSUInteger>(obj, flag, true), 7u);
        EXPECT_EQ(send<NSUInteger>(obj, flag, false), 3u);
        EXPECT_EQ(runs, 2);
    } else {
        EXPECT_THROW(send<NSUInteger>(obj, flag, true), Crash);
        EXPECT_EQ(runs, 0) << "a refused call runs nothing";
    }
}

// The rows show which form each arch fits: armv7 and armv7s take "I@:c" (NSUInteger as I, BOOL as
// c), arm64 takes "Q@:B", and each refuses the other arch's form and the mixed ones "I@:B" and
// "Q@:c".
INSTANTIATE_TEST_SUITE_P(
    Arches, RuntimeArchForms,
    ::testing::Values(ArchFormCase{Arch::armv7, "I@:c", true}, ArchFormCase{Arch::armv7, "Q@:B", false},
                      ArchFormCase{Arch::armv7, "I@:B", false}, ArchFormCase{Arch::armv7s, "I@:c", true},
                      ArchFormCase{Arch::armv7s, "Q@:B", false}, ArchFormCase{Arch::arm64, "Q@:B", true},
                      ArchFormCase{Arch::arm64, "I@:c", false}, ArchFormCase{Arch::arm64, "Q@:c", false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and '_', so every other character becomes '_';
        // the type string "Q@:B" ends the name as "_Q__B".
        std::string s = std::string(archName(info.param.arch)) + "_" + info.param.types;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// The types a class builder derives from a lambda follow the arch of the runtime.
TEST(RuntimeArchForms, DerivedTypeStringsFollowTheArch) {
    auto lambda = [](id, SEL, NSInteger, CGFloat, BOOL, NSRange, CGRect) { return NSUInteger{0}; };
    // false gives the 32-bit letters (I, i, f, c, II inside NSRange) and true the 64-bit ones (Q,
    // q, d, B, QQ); structs are written out field by field, nested ones included.
    EXPECT_EQ(imp_typesFor<decltype(lambda)>(false), "I@:ifc{_NSRange=II}{CGRect={CGPoint=ff}{CGSize=ff}}");
    EXPECT_EQ(imp_typesFor<decltype(lambda)>(true), "Q@:qdB{_NSRange=QQ}{CGRect={CGPoint=dd}{CGSize=dd}}");

    for (Arch arch : {Arch::armv7, Arch::arm64}) {
        Runtime rt(arch);
        RuntimeScope scope(&rt);
        // ClassBuilder derives the type string from the lambda for this runtime's arch, so the
        // same lambda fits the same send on both arches.
        Class cls = ClassBuilder(rt, "Geometry", "NSObject")
                        .method("inset:by:",
                                [](id, SEL, CGRect r, CGFloat d) {
                                    return CGRectMake(r.origin.x + d, r.origin.y + d, r.size.width - 2 * d,
                                                      r.size.height - 2 * d);
                                })
                        .build();
        Ref<> obj = send<Ref<>>(cls, "new");
        // Insetting by 1 moves the origin from (0,0) to (1,1) and shrinks each side from 10 to 8.
        EXPECT_EQ(send<CGRect>(obj, "inset:by:", CGRectMake(0, 0, 10, 10), CGFloat{1}),
                  CGRectMake(1, 1, 8, 8));
        // The literal 1 makes the send's last argument an int, which changes its C++ signature, so
        // the check refuses it before the lambda runs.
        EXPECT_THROW(send<CGRect>(obj, "inset:by:", CGRectMake(0, 0, 10, 10), 1), Crash)
            << "an int is no CGFloat";
    }
}

// Each test gets a Counter whose add: adds its argument to total and returns the new sum; total
// shows afterwards which sends really ran.
class RuntimeSignatureChecks : public RuntimeTest {
  protected:
    void SetUp() override {
        cls = defineClass("Counter");
        addMethod(cls, "add:", [this](id, SEL, NSUInteger n) { return total += n; });
        obj = make(cls);
    }
    Class cls;
    Ref<> obj;
    NSUInteger total = 0;
};

TEST_F(RuntimeSignatureChecks, ACallThatDoesNotFitCrashesWithoutRunning) {
    SEL add = sel_registerName("add:");
    EXPECT_EQ(send<NSUInteger>(obj, add, NSUInteger{2}), 2u);
    // The first send runs and makes total 2; the int literal 3 is refused, and the message names
    // the method, says it does not fit and quotes the normal form "Q@:Q".
    EXPECT_THAT(crashOf([&] { send<NSUInteger>(obj, add, 3); }),
                ::testing::AllOf(::testing::HasSubstr("-[Counter add:]"),
                                 ::testing::HasSubstr("does not fit"), ::testing::HasSubstr("\"Q@:Q\"")));
    // Each refused send differs from the fitting one in just one thing: void result, no argument,
    // two arguments, or an object argument.
    EXPECT_THROW(send<void>(obj, add, NSUInteger{3}), Crash) << "result type";
    EXPECT_THROW(send<NSUInteger>(obj, add), Crash) << "argument count";
    EXPECT_THROW(send<NSUInteger>(obj, add, NSUInteger{3}, NSUInteger{4}), Crash);
    EXPECT_THROW(send<NSUInteger>(obj, add, obj), Crash) << "an object for an integer";
    // Still 2, so none of the refused sends reached the lambda.
    EXPECT_EQ(total, 2u);
    // 2 plus 5 gives 7: a refusal leaves the method usable.
    EXPECT_EQ(send<NSUInteger>(obj, add, NSUInteger{5}), 7u) << "a fitting call after refused ones";
}

// An implementation whose C++ signature differs from the one calls are checked against, as a
// careless hook would install, is refused at the call rather than called through the wrong
// function type.
TEST_F(RuntimeSignatureChecks, AnImplementationOfAnotherSignatureIsNeverCalled) {
    bool ran = false;
    SEL add = sel_registerName("add:");
    Method m = class_getInstanceMethod(cls, add);
    // wrong takes a double, so its C++ signature differs from the NSUInteger one that add: is
    // checked against.
    IMP wrong = imp_make([&ran](id, SEL, double) { return ran = true, NSUInteger{0}; }, &rt);
    IMP original = method_setImplementation(m, wrong);
    // An NSUInteger argument fits the type string but not wrong's own signature, so it is refused
    // with "another C++ signature"; a double matches wrong but fails the type string with "does
    // not fit".
    EXPECT_THAT(crashOf([&] { send<NSUInteger>(obj, add, NSUInteger{1}); }),
                ::testing::HasSubstr("another C++ signature"));
    EXPECT_THAT(crashOf([&] { send<NSUInteger>(obj, add, 1.0); }), ::testing::HasSubstr("does not fit"));
    EXPECT_FALSE(ran);

    // What the method holds is the implementation installed, whatever sends run instead.
    EXPECT_EQ(method_getImplementation(m), wrong);
    // Lookups return wrong unchanged; the signature is checked only at a send.
    EXPECT_EQ(class_getMethodImplementation(cls, add), wrong);
    // Putting original back returns wrong as the previous implementation, and add: then runs again
    // from total 0, answering 1.
    EXPECT_EQ(method_setImplementation(m, original), wrong);
    EXPECT_EQ(send<NSUInteger>(obj, add, NSUInteger{1}), 1u);
}

TEST_F(RuntimeSignatureChecks, TypedReceiversAndArgumentsAreCheckedAtTheCall) {
    struct Gauge : Object {
        NSUInteger level = 4;
    };
    // native<Gauge>() ties the class to the C++ struct, so its methods can take Gauge* for self
    // and for arguments, and sends check that the objects given are Gauges.
    Class gauge =
        ClassBuilder(rt, "Gauge", "NSObject")
            .native<Gauge>()
            .method("level", [](Gauge* self, SEL) { return self->level; })
            .method("sameLevel:", [](Gauge* self, SEL, Gauge* other) { return self->level == other->level; })
            .build();
    Ref<> g = make(gauge), h = make(gauge);
    EXPECT_EQ(send<NSUInteger>(g, "level"), 4u);
    EXPECT_TRUE(send<BOOL>(g, "sameLevel:", h));
    // obj is a Counter, so passing it as the Gauge* argument is refused with "expected class".
    EXPECT_THAT(crashOf([&] { send<BOOL>(g, "sameLevel:", obj); }), ::testing::HasSubstr("expected class"));
    // A plain object given a Gauge's implementation.
    class_addMethod(cls, sel_registerName("level"),
                    method_getImplementation(class_getInstanceMethod(gauge, sel_registerName("level"))),
                    "Q@:");
    // Even under a type string that fits, the Gauge implementation refuses a Counter receiver with
    // "receiver is not".
    EXPECT_THAT(crashOf([&] { send<NSUInteger>(obj, "level"); }), ::testing::HasSubstr("receiver is not"));
}

// A raw type string and the normal form normalizeTypes is expected to give for it.
struct NormalCase {
    const char* raw;
    const char* normal;
};
void PrintTo(const NormalCase& c, std::ostream* os) {
    *os << '"' << c.raw << '"';
}

class RuntimeTypeStrings : public ::testing::TestWithParam<NormalCase> {};

TEST_P(RuntimeTypeStrings, Normalise) {
    EXPECT_EQ(normalizeTypes(GetParam().raw), GetParam().normal);
}

// The rows show that normalising drops the offsets and frame sizes (a negative one too), the
// qualifiers r, n, o, O and V, quoted class names after @, the ? of a block, and quoted struct
// field names, while struct and pointer names, array counts and bit widths stay.
INSTANTIATE_TEST_SUITE_P(
    Forms, RuntimeTypeStrings,
    ::testing::Values(NormalCase{"Q24@0:8B16", "Q@:B"}, NormalCase{"v16@0:8", "v@:"},
                      NormalCase{"Vv20@0:4r*8nI12oO@16", "v@:*I@"},            // qualifiers
                      NormalCase{"@\"NSString\"16@0:8@\"NSArray\"24", "@@:@"}, // class names
                      NormalCase{"v24@0:8@?16", "v@:@"},                       // a block is an object
                      NormalCase{"{CGRect={CGPoint=dd}{CGSize=dd}}16@0:8",
                                 "{CGRect={CGPoint=dd}{CGSize=dd}}@:"},
                      NormalCase{"v32@0:8{_NSRange=QQ}16", "v@:{_NSRange=QQ}"}, // names keep their letters
                      NormalCase{"{Named=\"x\"d\"y\"d}", "{Named=dd}"},         // field names
                      NormalCase{"^{__CFString=}16@0:8", "^{__CFString=}@:"},
                      NormalCase{"v28@0:8[4i]16b3", "v@:[4i]b3"}, // array counts, bit widths
                      NormalCase{"i-4@0:8", "i@:"}));

TEST_F(RuntimeSignatureChecks, TypeStringsWithOffsetsAndQualifiersFitTheirCalls) {
    SEL sel = sel_registerName("twice:");
    class_addMethod(cls, sel, imp_make([](id, SEL, NSUInteger n) { return 2 * n; }, &rt), "rQ24@0:8nQ16");
    // The stored encoding is already normal: offsets and the r and n qualifiers are gone.
    EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(cls, sel)), "Q@:Q");
    EXPECT_EQ(send<NSUInteger>(obj, sel, NSUInteger{21}), 42u);
    // Interning a raw form and its normal form gives equal results.
    EXPECT_EQ(internTypes("Q24@0:8Q16"), internTypes("Q@:Q"));
}

} // namespace
} // namespace objc::test

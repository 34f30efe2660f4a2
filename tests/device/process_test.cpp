// Processes: crash isolation, per-process state and its end, nested unwinding.
#include "device_test_support.h"

#include "dyld/process_static.h"
#include "runtime/runtime.h"

#include <gmock/gmock.h>

namespace {

using sim::Process;
using sim::ProcessState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets a fresh Device from DeviceTest on its own temporary root.
class ProcessTest : public sim::testing::DeviceTest {};

// A message to an unknown selector inside run() crashes the victim. run returns false and the rest
// of the closure is skipped. The crash reason names the selector, and exactly one syslog line
// carries the victim's pid. The other process and springboard keep running.
TEST_F(ProcessTest, ACrashEndsOnlyTheCrashingProcess) {
    Process* victim = launchBare("com.example.victim", "Victim");
    Process* bystander = launchBare("com.example.bystander", "Bystander");
    std::vector<std::string> ran;
    victim->enqueueMain([&] { ran.push_back("victim later"); }, 1.0);
    bystander->enqueueMain([&] { ran.push_back("bystander later"); }, 1.0);

    bool afterCrash = false;
    EXPECT_FALSE(victim->run([&] {
        objc::Ref<> object = objc::send<objc::Ref<>>(objc::objc_getClass("NSObject"), "new");
        objc::send<void>(object, "noSuchMethod");
        afterCrash = true;
    }));
    // Moving past 1.0 lets queued main work fall due. Only the bystander's item runs, because the
    // victim's was dropped with its crash.
    device().advance(2.0);

    EXPECT_FALSE(afterCrash);
    EXPECT_EQ(victim->state(), ProcessState::Crashed);
    EXPECT_THAT(victim->crashReason(), HasSubstr("noSuchMethod"));
    EXPECT_THAT(victim->crashReason(), HasSubstr("unrecognized selector"));
    EXPECT_EQ(device()
                  .syslogMatching("Victim[" + std::to_string(victim->pid()) +
                                  "]: *** Terminating app due to uncaught exception")
                  .size(),
              1u);
    EXPECT_TRUE(bystander->isRunning());
    EXPECT_TRUE(device().springboard()->isRunning());
    EXPECT_THAT(ran, ElementsAre("bystander later"));
    // run on a crashed process does not run the closure and returns false, and the device no
    // longer lists that process.
    EXPECT_FALSE(victim->run([&] { ran.push_back("ran in a dead process"); }));
    EXPECT_THAT(device().processes(), ::testing::Not(::testing::Contains(victim)));
}

// A test may still hold objects of a process that has crashed; letting them go afterwards must
// not take the test binary down with it.
TEST_F(ProcessTest, ObjectsOfACrashedProcessCanStillBeLetGo) {
    // Builds a small object graph while the process is alive: a label inside a view inside a
    // controller's view. The Refs that hold it are declared outside run, so they outlive the
    // process.
    Process* victim = launchBare("com.example.victim", "Victim");
    objc::Ref<> object, controller, view, label;
    ASSERT_TRUE(victim->run([&] {
        object = objc::send<objc::Ref<>>(objc::objc_getClass("NSObject"), "new");
        controller = objc::send<objc::Ref<>>(objc::objc_getClass("UIViewController"), "new");
        view = objc::send<objc::Ref<>>(objc::objc_getClass("UIView"), "new");
        label = objc::send<objc::Ref<>>(objc::objc_getClass("UILabel"), "new");
        objc::send<void>(view, "addSubview:", label);
        objc::send<void>(objc::send<objc::Ref<>>(controller, "view"), "addSubview:", view);
    }));
    // Throwing objc::Crash from the closure is enough to crash the process, and its runtime is
    // gone afterwards.
    EXPECT_FALSE(victim->run([] { throw objc::Crash("failure in a hook"); }));
    ASSERT_EQ(victim->state(), ProcessState::Crashed);
    EXPECT_FALSE(victim->hasRuntime());
    // The Refs are released after the runtime is gone, in an order that does not follow the graph.
    // The test passes if the binary survives and springboard still runs.
    object = nullptr;
    label = nullptr;
    controller = nullptr;
    view = nullptr;
    EXPECT_TRUE(device().springboard()->isRunning());
}

// Records the destruction of per-process states.
std::vector<std::string>* destroyed = nullptr;
// owner is taken from currentProcess() when the state is created. The destructor records whether
// that same process is current while it runs.
struct StateA {
    Process* owner = sim::currentProcess();
    ~StateA() {
        destroyed->push_back(std::string("A ") +
                             (sim::currentProcess() == owner ? "in its process" : "elsewhere"));
    }
};
struct StateB {
    ~StateB() { destroyed->push_back("B"); }
};
// A state with no destructor, so it leaves nothing in the log. value starts at 0 in each process
// that asks for it.
struct Counter {
    int value = 0;
};
struct StaticC {
    ~StaticC() { destroyed->push_back("C"); }
};

// state<T>() creates a T the first time a process asks and returns the same object afterwards.
// When a is terminated its states end newest first, B before A, and a is current while they are
// destroyed.
TEST_F(ProcessTest, StatesArePerProcessAndGoInReverseOrderWhenItEnds) {
    std::vector<std::string> log;
    // The destructors write through the global destroyed. It points at this test's log and is
    // reset before the log goes out of scope.
    destroyed = &log;
    Process* a = launchBare("com.example.a", "A");
    Process* b = launchBare("com.example.b", "B");
    a->run([&] {
        a->state<StateA>();
        a->state<StateB>();
        a->state<Counter>().value = 5;
    });
    // b gets its own Counter, untouched by the 5 stored in a's Counter.
    EXPECT_EQ(b->state<Counter>().value, 0);
    EXPECT_EQ(&a->state<Counter>(), &a->state<Counter>());

    EXPECT_TRUE(device().terminate(a));
    EXPECT_THAT(log, ElementsAre("B", "A in its process"));
    EXPECT_EQ(a->state(), ProcessState::Ended);
    EXPECT_FALSE(a->hasRuntime());
    // terminate on a process that has already ended returns false.
    EXPECT_FALSE(device().terminate(a));
    destroyed = nullptr;
}

// A library's statics kept per process: one value per static and process, none outside a
// process, gone with the process among its states.
TEST_F(ProcessTest, ProcessStaticsBelongToTheRunningProcess) {
    // Static, as a library's globals would be. Each one holds a separate value per process,
    // reached through get() or existing().
    static dyld::ProcessStatic<Counter> first, second;
    static dyld::ProcessStatic<StaticC> recorded;
    std::vector<std::string> log;
    destroyed = &log;
    Process* a = launchBare("com.example.a", "A");
    Process* b = launchBare("com.example.b", "B");
    // Outside any process, get() has nowhere to keep a value and returns null.
    EXPECT_EQ(first.get(), nullptr);
    a->run([&] {
        a->state<StateB>();
        recorded.get();
        first.get()->value = 1;
        second.get()->value = 2;
    });
    b->run([&] {
        // existing() never creates a value. In b nothing exists until get() makes a fresh Counter
        // with value 0.
        EXPECT_EQ(first.existing(), nullptr);
        EXPECT_EQ(first.get()->value, 0);
    });
    a->run([&] {
        EXPECT_EQ(first.existing(), first.get());
        EXPECT_EQ(first.get()->value, 1);
        EXPECT_EQ(second.get()->value, 2);
    });
    EXPECT_TRUE(device().terminate(a));
    // ProcessStatic values end among a's states, newest first. recorded's StaticC was created
    // after StateB, so C comes before B.
    EXPECT_THAT(log, ElementsAre("C", "B"));
    b->run([&] { EXPECT_EQ(first.get()->value, 0); });
    destroyed = nullptr;
}

// inner kills outer while outer's frames are still below inner's run on the stack. system returns
// 0 and inner carries on. outer's runtime lasts until control unwinds back into outer's closure,
// which then stops before outerContinued is set.
TEST_F(ProcessTest, AProcessEndedByNestedCodeUnwindsWhenControlReturnsToIt) {
    Process* outer = launchBare("com.example.outer", "Outer");
    Process* inner = launchBare("com.example.inner", "Inner");
    bool outerContinued = false, innerContinued = false;
    outer->run([&] {
        inner->run([&] {
            EXPECT_EQ(device().system(inner, "killall Outer"), 0);
            innerContinued = true;
            EXPECT_TRUE(outer->hasRuntime()); // still on the stack: torn down once unwound
        });
        outerContinued = true;
    });
    EXPECT_TRUE(innerContinued);
    EXPECT_FALSE(outerContinued);
    EXPECT_EQ(outer->state(), ProcessState::Ended);
    EXPECT_FALSE(outer->hasRuntime());
    EXPECT_TRUE(inner->isRunning());
}

// A crash in the inner run of the same process also unwinds the outer closure. The crash reason is
// exactly the Crash message.
TEST_F(ProcessTest, ACrashInANestedRunOfTheSameProcessUnwindsItsOuterFrames) {
    Process* p = launchBare("com.example.p", "P");
    bool outerContinued = false;
    p->run([&] {
        p->run([] { throw objc::Crash("inner failure"); });
        outerContinued = true;
    });
    EXPECT_FALSE(outerContinued);
    EXPECT_EQ(p->state(), ProcessState::Crashed);
    EXPECT_EQ(p->crashReason(), "inner failure");
}

// run makes the process, its device and its runtime current while it lasts. It restores whatever
// was current before on return, including when runs of different processes nest.
TEST_F(ProcessTest, RunMakesTheProcessAndItsDeviceCurrent) {
    Process* p = launchBare("com.example.p", "P");
    EXPECT_EQ(sim::currentProcess(), nullptr);
    p->run([&] {
        EXPECT_EQ(sim::currentProcess(), p);
        EXPECT_EQ(sim::currentDevice(), &device());
        EXPECT_EQ(objc::Runtime::current(), &p->runtime());
        device().springboard()->run([&] { EXPECT_EQ(sim::currentProcess(), device().springboard()); });
        EXPECT_EQ(sim::currentProcess(), p);
    });
    EXPECT_EQ(sim::currentProcess(), nullptr);
}

// Each runtime takes its architecture from the device profile. A class registered while a runs
// exists only in a's runtime.
TEST_F(ProcessTest, EachProcessHasItsOwnClassTable) {
    Process* a = launchBare("com.example.a", "A");
    Process* b = launchBare("com.example.b", "B");
    EXPECT_EQ(a->runtime().arch(), device().profile().arch);
    a->run([] {
        objc::Class c = objc::objc_allocateClassPair(objc::objc_getClass("NSObject"), "OnlyInA");
        objc::objc_registerClassPair(c);
    });
    EXPECT_NE(a->runtime().getClass("OnlyInA"), nullptr);
    EXPECT_EQ(b->runtime().getClass("OnlyInA"), nullptr);
}

} // namespace

// Dispatch queues on the virtual clock.
#include "device/device_test_support.h"

#include "device/shell.h"
#include "dispatch/dispatch.h"
#include "runtime/block.h"

#include <gmock/gmock.h>

namespace {

using sim::Process;
using ::testing::ElementsAre;

// Each test launches one app. record() returns closures that log a label together with the virtual
// time, so the logs show when work ran and not only its order.
class DispatchTest : public sim::testing::DeviceTest {
  protected:
    DispatchTest() { app = launchBare("net.whatsapp.WhatsApp", "WhatsApp"); }
    // Records "<what>@<virtual ms>".
    std::function<void()> record(std::string what) {
        return [this, what] {
            // llround rounds seconds to the nearest whole millisecond, so a time of 0.5 logs as
            // 500 rather than one just below it.
            events.push_back(what + "@" + std::to_string(std::llround(device().now() * 1000)));
        };
    }
    Process* app;
    std::vector<std::string> events;
};

TEST_F(DispatchTest, DispatchAfterRunsExactlyWhenTheClockPassesItsTime) {
    app->run([&] {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(0.5 * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), record("after"));
    });
    device().advance(0.49);
    EXPECT_TRUE(events.empty());
    device().advance(0.0099);
    EXPECT_TRUE(events.empty());
    device().advance(0.0001);
    EXPECT_THAT(events, ElementsAre("after@500"));
    EXPECT_DOUBLE_EQ(device().now(), 0.5);
}

// Most items go to the main queue, and the two 0.2 s items go to a global queue, yet all run in a
// single due-time order. b1 and b2 share a deadline and keep the order they were submitted in. The
// DISPATCH_TIME_FOREVER item never runs, so there are six events, not seven.
TEST_F(DispatchTest, WorkRunsInDueTimeOrderAndTiesInTheOrderSubmitted) {
    struct Item {
        const char* name;
        double delay;
    } items[] = {{"c", 0.3}, {"a", 0.1}, {"b1", 0.2}, {"now", 0}, {"b2", 0.2}, {"d", 1.0}};
    app->run([&] {
        for (const auto& i : items) {
            auto when = dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(i.delay * NSEC_PER_SEC));
            dispatch_after(when,
                           i.delay == 0.2 ? dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0)
                                          : dispatch_get_main_queue(),
                           record(i.name));
        }
        dispatch_after(DISPATCH_TIME_FOREVER, dispatch_get_main_queue(), record("never"));
    });
    EXPECT_TRUE(events.empty()); // nothing runs before the clock is driven
    // Only the zero-delay item is due at time 0, and runUntilIdle does not move the clock.
    device().runUntilIdle();
    EXPECT_THAT(events, ElementsAre("now@0"));
    device().advance(0.5);
    EXPECT_THAT(events, ElementsAre("now@0", "a@100", "b1@200", "b2@200", "c@300"));
    device().advance(10);
    EXPECT_EQ(events.back(), "d@1000");
    EXPECT_EQ(events.size(), 6u);
}

// Global work runs off the main thread with its process current. Its sleep suspends only that
// item, so main work due at 300 ms runs in between, and the global item resumes at 500 ms.
TEST_F(DispatchTest, SleepingInGlobalWorkSuspendsOnlyThatWork) {
    app->run([&] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
            EXPECT_FALSE(sim::onMainThread());
            EXPECT_EQ(sim::currentProcess(), app);
            record("global start")();
            sim::sleepFor(0.5);
            record("global woke")();
        });
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 300 * NSEC_PER_MSEC), dispatch_get_main_queue(),
                       record("main"));
    });
    device().advance(0.4);
    EXPECT_THAT(events, ElementsAre("global start@0", "main@300"));
    device().advance(0.1);
    EXPECT_THAT(events, ElementsAre("global start@0", "main@300", "global woke@500"));
}

// The launch password's refusal: wait half a second on a global queue, then end the messenger.
TEST_F(DispatchTest, AKillAfterASleepOnAGlobalQueueEndsTheProcessThenAndNotBefore) {
    // The app still runs at 0.499 s. At 0.5 s the killall from its own global work ends it, and
    // the line after the kill is never reached.
    bool afterKill = false;
    app->run([&] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
            sim::sleepFor(0.5);
            sim::system("killall WhatsApp");
            afterKill = true;
        });
    });
    device().advance(0.499);
    EXPECT_TRUE(app->isRunning());
    device().advance(0.001);
    EXPECT_EQ(app->state(), sim::ProcessState::Ended);
    EXPECT_FALSE(afterKill);
    EXPECT_FALSE(app->hasRuntime());
}

// Terminating the app at 1 s unwinds the global item sleeping until 10 s, running destructors such
// as Guard's. It also drops the main and global items still due at 2 s, leaving the scheduler
// empty.
TEST_F(DispatchTest, EndingAProcessUnwindsItsSleepingWorkAndDropsItsQueuedWork) {
    struct Guard {
        std::vector<std::string>* log;
        ~Guard() { log->push_back("unwound"); }
    };
    app->run([&] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
            Guard g{&events};
            sim::sleepFor(10);
            events.push_back("woke");
        });
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 2 * NSEC_PER_SEC), dispatch_get_main_queue(),
                       record("main"));
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 2 * NSEC_PER_SEC),
                       dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), record("global"));
    });
    device().advance(1);
    device().terminate(app);
    EXPECT_THAT(events, ElementsAre("unwound"));
    device().advance(20);
    EXPECT_THAT(events, ElementsAre("unwound"));
    EXPECT_EQ(device().scheduler().pendingCount(), 0u);
}

// Both items fall due at 100 ms, the global one first. Its dispatch_sync waits for the main item
// queued earlier to run, then runs the block on the main thread, and only then returns to the
// global item. All of this happens at the same virtual time.
TEST_F(DispatchTest, SyncFromGlobalWorkToTheMainQueueWaitsForTheMainQueue) {
    app->run([&] {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC),
                       dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
                           record("global")();
                           dispatch_sync(dispatch_get_main_queue(), [&] {
                               EXPECT_TRUE(sim::onMainThread());
                               record("main block")();
                           });
                           record("global after sync")();
                       });
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC), dispatch_get_main_queue(),
                       record("main queued earlier"));
    });
    device().advance(1);
    EXPECT_THAT(events, ElementsAre("global@100", "main queued earlier@100", "main block@100",
                                    "global after sync@100"));
}

// The second item starts only after the first finishes, even though the first spends 1 s asleep,
// so both log 1000 ms.
TEST_F(DispatchTest, SerialQueuesRunOneItemAtATimeEvenWhenItSleeps) {
    app->run([&] {
        dispatch_queue_t q = dispatch_queue_create("com.example.export", DISPATCH_QUEUE_SERIAL);
        EXPECT_STREQ(dispatch_queue_get_label(q), "com.example.export");
        dispatch_async(q, [&] {
            record("first")();
            sim::sleepFor(1);
            record("first done")();
        });
        dispatch_async(q, record("second"));
    });
    device().advance(2);
    EXPECT_THAT(events, ElementsAre("first@0", "first done@1000", "second@1000"));
}

// A block object made by block_make is accepted wherever a closure is.
TEST_F(DispatchTest, BlocksAreAcceptedAsWork) {
    app->run(
        [&] { dispatch_async(dispatch_get_main_queue(), objc::block_make([&] { record("block")(); })); });
    device().runUntilIdle();
    EXPECT_THAT(events, ElementsAre("block@0"));
}

// A Crash thrown in global work crashes its own process with that message, and springboard keeps
// running.
TEST_F(DispatchTest, ACrashInGlobalWorkCrashesItsProcessOnly) {
    app->run([&] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [] { throw objc::Crash("worker failure"); });
    });
    device().runUntilIdle();
    EXPECT_EQ(app->state(), sim::ProcessState::Crashed);
    EXPECT_EQ(app->crashReason(), "worker failure");
    EXPECT_TRUE(device().springboard()->isRunning());
}

} // namespace

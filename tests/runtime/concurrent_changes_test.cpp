// Several threads send messages (cached, missing, inherited) while another hooks and adds
// methods across the class hierarchy: every send answers the behaviour before or after a
// change, never something else, never goes back to an older one, and nothing crashes. Sends
// go through sends of their own and through one shared by every class, so send caches are
// filled and read while they change.
#include "runtime_test_support.h"
#include "substrate/substrate.h"

#include <atomic>
#include <map>
#include <thread>

namespace objc::test {
namespace {

// What -value answers for A, B and C objects after each change, in order.
//   0 as made: A's -value answers 1
//   1 A hooked (+10)
//   2 B gets its own -value (100)
//   3 C hooked (+1000): inherited from B, the slot calls B's at each call
//   4 B's implementation replaced (200)
//   5 A gets -extra (5)
//   6 A hooked again (+20), stacking on the first hook
constexpr int kStages = 7;
const NSUInteger kAnswers[3][kStages] = {
    {1, 11, 11, 11, 11, 11, 31}, {1, 11, 100, 100, 200, 200, 200}, {1, 11, 100, 1100, 1200, 1200, 1200}};

// -value of object `which` through one send shared by all three objects (its cache holds one
// class at a time) or through a send of the object's own (its cache holds the object's class).
NSUInteger valueOf(int which, id obj, bool ownSend) {
    if (!ownSend)
        return send<NSUInteger>(obj, OBJC_SEL("value"));
    switch (which) {
    case 0:
        return send<NSUInteger>(obj, OBJC_SEL("value"));
    case 1:
        return send<NSUInteger>(obj, OBJC_SEL("value"));
    default:
        return send<NSUInteger>(obj, OBJC_SEL("value"));
    }
}

// The first change after which `value` is what object `which` (0 A, 1 B, 2 C) answers; -1 for
// an answer it never gives.
int stageOf(int which, NSUInteger value) {
    for (int s = 0; s < kStages; ++s)
        if (kAnswers[which][s] == value)
            return s;
    return -1;
}

class RuntimeConcurrentChanges : public RuntimeTest {
  protected:
    static constexpr int kSenders = 4;
    static constexpr std::uint64_t kSendsPerStage = 300;

    struct Hierarchy {
        Class a, b, c;
        Ref<> objects[3];
        IMP slotA = nullptr, slotA2 = nullptr, slotC = nullptr;
    };

    Hierarchy makeHierarchy(int round) {
        Hierarchy h;
        std::string n = std::to_string(round);
        h.a = defineClass(("A" + n).c_str());
        h.b = defineClass(("B" + n).c_str(), h.a);
        h.c = defineClass(("C" + n).c_str(), h.b);
        addAnswer(h.a, "value", 1);
        addAnswer(h.a, "inherited", 7);
        h.objects[0] = make(h.a), h.objects[1] = make(h.b), h.objects[2] = make(h.c);
        return h;
    }

    IMP adding(IMP* slot, NSUInteger amount) {
        return imp_make(
            [slot, amount](id self, SEL sel) { return imp_call<NSUInteger>(*slot, self, sel) + amount; },
            &rt);
    }

    // The changes, one per stage, each once the senders have sent a while since the last.
    void change(Hierarchy& h, const std::function<void()>& waitForSends) {
        SEL value = sel_registerName("value");
        waitForSends();
        MSHookMessageEx(h.a, value, adding(&h.slotA, 10), &h.slotA);
        waitForSends();
        addAnswer(h.b, "value", 100);
        waitForSends();
        MSHookMessageEx(h.c, value, adding(&h.slotC, 1000), &h.slotC);
        waitForSends();
        method_setImplementation(class_getInstanceMethod(h.b, value), answering(200));
        waitForSends();
        addAnswer(h.a, "extra", 5);
        waitForSends();
        MSHookMessageEx(h.a, value, adding(&h.slotA2, 20), &h.slotA2);
        waitForSends();
    }

    // One sender: checks each answer against the table and against what it saw before.
    static void sendUntilDone(const Hierarchy& h, std::atomic<std::uint64_t>& sends,
                              const std::atomic<bool>& done, std::vector<std::string>& problems) {
        int seenStage[3] = {0, 0, 0};
        bool seenExtra = false;
        for (std::uint64_t i = 0; !done.load(std::memory_order_acquire); ++i) {
            int which = static_cast<int>(i % 3);
            NSUInteger v = valueOf(which, h.objects[which], (i / 3) % 2 == 1);
            int stage = stageOf(which, v);
            if (stage < 0 || stage < seenStage[which])
                problems.push_back("object " + std::to_string(which) + " answered " + std::to_string(v) +
                                   " after stage " + std::to_string(seenStage[which]));
            seenStage[which] = std::max(seenStage[which], stage);

            if (send<NSUInteger>(h.objects[2], OBJC_SEL("inherited")) != 7)
                problems.push_back("inherited changed");

            bool responds = objc_responds(h.objects[which], OBJC_SEL("extra"));
            if (seenExtra && !responds)
                problems.push_back("-extra went away");
            if (responds && send<NSUInteger>(h.objects[which], OBJC_SEL("extra")) != 5)
                problems.push_back("-extra");
            seenExtra = seenExtra || responds;

            if (i % 97 == 0) {
                try {
                    send<void>(h.objects[which], OBJC_SEL("neverThere"));
                    problems.push_back("a missing method answered");
                } catch (const Crash&) {
                }
            }
            sends.fetch_add(1, std::memory_order_release);
        }
    }
};

TEST_F(RuntimeConcurrentChanges, SendsSeeTheOldOrTheNewBehaviourAndNeverCrash) {
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        Hierarchy h = makeHierarchy(round);
        std::atomic<std::uint64_t> sends{0};
        std::atomic<bool> done{false};
        std::vector<std::vector<std::string>> problems(kSenders);
        std::vector<std::thread> senders;
        for (int t = 0; t < kSenders; ++t)
            senders.emplace_back([&, t] { sendUntilDone(h, sends, done, problems[t]); });

        std::thread changer([&] {
            std::uint64_t target = 0;
            change(h, [&] {
                target += kSendsPerStage;
                while (sends.load(std::memory_order_acquire) < target)
                    std::this_thread::yield();
            });
            done.store(true, std::memory_order_release);
        });
        changer.join();
        for (auto& t : senders)
            t.join();

        for (int t = 0; t < kSenders; ++t) {
            ASSERT_TRUE(problems[t].empty())
                << "round " << round << ", sender " << t << ": " << problems[t].front() << " ("
                << problems[t].size() << " problems)";
        }
        for (int which = 0; which < 3; ++which)
            EXPECT_EQ(send<NSUInteger>(h.objects[which], OBJC_SEL("value")), kAnswers[which][kStages - 1]);
    }
}

} // namespace
} // namespace objc::test

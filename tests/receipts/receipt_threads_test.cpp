// The receipt replacements run on the connection's threads while the change handler sets
// readMark on the main thread. Real threads on purpose: several of them send receipts
// through the replaced methods while the main thread keeps writing hushmark's file, posting
// its notification and running the main queue. The copy's executable is not named
// "WhatsApp", so the handler's "killall WhatsApp" leaves it running and it reads the value.
#include "hushmark_device.h"
#include "receipt_probe_protocol.h"

#include "foundation/ns.h"
#include "runtime/block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace receipts_test {
namespace {

using objc::id;
using objc::Ref;
using objc::send;

constexpr int kThreads = 4;
constexpr int kRounds = 20;
constexpr int kCallsPerRound = 25;

Ref<> newObject(const char* className, const std::string& stanzaID) {
    Ref<> object =
        send<Ref<>>(send<Ref<>>(objc::objc_getClass(className), OBJC_SEL("alloc")), OBJC_SEL("init"));
    send<void>(object, OBJC_SEL("setStanzaID:"), ns::str(stanzaID));
    return object;
}

// What one thread sends, made in the copy's runtime: a held-back call (one argument) and,
// for the later version, the call that always reaches the messenger (two arguments).
struct ThreadCalls {
    std::string heldSelector;
    Ref<> heldArgument;
    Ref<> messages, completion; // later version only
};

struct VersionCase {
    const char* version;
    const char* group;
    const char* heldSelector;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.version << " (" << c.group << ")";
}

class ReceiptThreads : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ReceiptThreads, EveryCallEitherReachesTheMessengerWhole) {
    const VersionCase& c = GetParam();
    const bool later = std::string(c.group) == "WHATSNEW";
    HushmarkDevice d;
    d.setHostCopies({"WHATSAPP"});
    d.setReadMark(false);
    d.installCopy(kCopy0, c.version, "Messenger");
    sim::Process* p = d.launch(kCopy0);
    ASSERT_EQ(p->name(), "Messenger");
    ASSERT_EQ(d.installedGroup(p), c.group);

    Ref<> connection;
    std::atomic<int> completions{0};
    std::vector<ThreadCalls> calls(kThreads);
    p->run([&] {
        connection = send<Ref<>>(objc::objc_getClass("XMPPConnection"), OBJC_SEL("sharedConnection"));
        for (int t = 0; t < kThreads; ++t) {
            ThreadCalls& tc = calls[static_cast<std::size_t>(t)];
            tc.heldSelector = c.heldSelector;
            tc.heldArgument = newObject(later ? "WAMessage" : "XMPPStanza", "T" + std::to_string(t));
            if (later) {
                tc.messages = ns::array({newObject("WAMessage", "M" + std::to_string(t))});
                tc.completion = objc::block_make([&completions]() { completions.fetch_add(1); });
            }
        }
    });
    ASSERT_TRUE(connection);

    // In each round the main thread lets the threads send a number of calls and changes the
    // switch while they do; it waits for every thread to finish the round before the next.
    std::atomic<int> round{0};
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            objc::RuntimeScope scope(&p->runtime());
            const ThreadCalls& tc = calls[static_cast<std::size_t>(t)];
            objc::SEL held = objc::sel_registerName(tc.heldSelector);
            for (int r = 1; r <= kRounds; ++r) {
                while (round.load() < r)
                    std::this_thread::yield();
                try {
                    for (int i = 0; i < kCallsPerRound; ++i) {
                        send<void>(connection.get(), held, tc.heldArgument.get());
                        if (tc.messages)
                            send<void>(connection.get(),
                                       OBJC_SEL("sendDeliveryReceiptsForChatMessages:completion:"),
                                       tc.messages.get(), tc.completion.get());
                    }
                } catch (...) {
                    failures.fetch_add(1);
                }
                finished.fetch_add(1);
            }
        });
    }
    for (int r = 1; r <= kRounds; ++r) {
        round.store(r);
        d.setReadMark(r % 2 == 1);
        d.postChange();
        while (finished.load() < r * kThreads)
            std::this_thread::yield();
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(p->isRunning()) << p->crashReason();
    const int total = kThreads * kRounds * kCallsPerRound;

    // Each held-back call reached the messenger with its own argument or not at all; each
    // delivery call with its own two arguments (and ran its completion) or with nil and nil.
    std::map<std::string, int> reached;
    for (const std::string& call : d.probeCalls(p))
        ++reached[call];
    int heldReached = 0, deliveredWhole = 0, deliveredEmpty = 0;
    for (const ThreadCalls& tc : calls) {
        heldReached += reached[probeCall(tc.heldSelector, tc.heldArgument.get())];
        if (tc.messages)
            deliveredWhole += reached[probeCall(
                "sendDeliveryReceiptsForChatMessages:completion:", tc.messages.get(), tc.completion.get())];
    }
    if (later)
        deliveredEmpty = reached["sendDeliveryReceiptsForChatMessages:completion: nil nil"];
    int accounted = heldReached + deliveredWhole + deliveredEmpty;
    int everything = 0;
    for (const auto& [call, count] : reached)
        everything += count;
    EXPECT_EQ(accounted, everything) << "a call reached the messenger with arguments it was not given";
    EXPECT_LE(heldReached, total);
    if (later) {
        EXPECT_EQ(deliveredWhole + deliveredEmpty, total);
        EXPECT_EQ(completions.load(), deliveredWhole);
    }

    // Settled, the switch holds for every thread: on, nothing of the held call gets through.
    d.setReadMark(true);
    d.postChange();
    std::size_t before = d.probeCalls(p).size();
    std::thread([&] {
        objc::RuntimeScope scope(&p->runtime());
        send<void>(connection.get(), objc::sel_registerName(calls[0].heldSelector),
                   calls[0].heldArgument.get());
    }).join();
    EXPECT_EQ(d.probeCalls(p).size(), before);
    d.setReadMark(false);
    d.postChange();
    std::thread([&] {
        objc::RuntimeScope scope(&p->runtime());
        send<void>(connection.get(), objc::sel_registerName(calls[0].heldSelector),
                   calls[0].heldArgument.get());
    }).join();
    EXPECT_EQ(d.probeCalls(p).back(), probeCall(calls[0].heldSelector, calls[0].heldArgument.get()));
}

INSTANTIATE_TEST_SUITE_P(Versions, ReceiptThreads,
                         ::testing::Values(VersionCase{"2.11.8", "WHATSOLD", "sendDeliveryReceiptAck:"},
                                           VersionCase{"2.11.14", "WHATSNEW",
                                                       "sendPlayedReceiptForMessage:"}),
                         [](const auto& info) { return std::string(info.param.group); });

} // namespace
} // namespace receipts_test

// Receipts the messenger's connection sends, per version: delivery when a message arrives,
// read when its chat is opened, played when a voice message is played; what a completion
// block and calls from other threads do.
#include "apps_device.h"

#include "foundation/ns.h"
#include "runtime/block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace apps_test {
namespace {

using namespace objc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One version's expected receipts. onFetchAtLaunch covers a message that was waiting before
// launch, and it can differ from onArrival.
struct ReceiptCase {
    const char* version;
    // What arriving while the copy runs sends for one message, as "<kind> <selector>".
    std::vector<std::string> onArrival;
    std::vector<std::string> onFetchAtLaunch;
    const char* readSelector;   // nullptr: no read receipts
    const char* playedSelector; // nullptr: no played receipts
};
void PrintTo(const ReceiptCase& c, std::ostream* os) {
    *os << c.version;
}

// The receipts for one message id, as "<kind> <selector>".
std::vector<std::string> receiptsFor(AppsDevice& d, const std::string& id) {
    // Filters every receipt the copy has sent down to those for id. Send order is kept, and the
    // message id is dropped from each line.
    std::vector<std::string> out;
    for (const messenger::SentReceipt& r : messenger::sentReceipts(d.device(), kCopy0))
        if (r.messageId == id)
            out.push_back(std::string(messenger::receiptKindName(r.kind)) + " " + r.selector);
    return out;
}

// Takes the list by value and appends "<kind> <selector>" only when selector is set, so versions
// without read or played receipts leave the expectation unchanged. For example, plus({"delivery
// x"}, "read", nullptr) returns {"delivery x"}.
std::vector<std::string> plus(std::vector<std::string> list, const char* kind, const char* selector) {
    if (selector)
        list.push_back(std::string(kind) + " " + selector);
    return list;
}

class ReceiptsPerVersion : public ::testing::TestWithParam<ReceiptCase> {};

TEST_P(ReceiptsPerVersion, DeliveryOnArrivalReadOnOpeningPlayedOnPlaying) {
    const ReceiptCase& c = GetParam();
    AppsDevice d;
    d.install(kCopy0, c.version);
    d.launch(kCopy0);

    std::string text = messenger::deliverMessage(d.device(), kCopy0, "Dana", "Hello there");
    // A message arriving while the copy runs gets exactly the version's onArrival receipts.
    EXPECT_EQ(receiptsFor(d, text), c.onArrival);
    EXPECT_TRUE(d.logged("XMPP: sent delivery receipt for " + text));

    auto screen = d.driver(kCopy0);
    // Opening Dana's chat appends the read receipt, when the version has one, after the delivery
    // receipts.
    screen.tapRow("Dana");
    EXPECT_EQ(receiptsFor(d, text), plus(c.onArrival, "read", c.readSelector));

    // A voice message arriving while its chat is open is read at once; playing it sends the
    // played receipt once.
    std::string voice = messenger::deliverMessage(d.device(), kCopy0, "Dana", "", true);
    EXPECT_EQ(receiptsFor(d, voice), plus(c.onArrival, "read", c.readSelector));
    // The first tap changes the row text from "tap to play" to "(played)". The second tap on the
    // played row must not add another played receipt, since the expected list holds only one.
    screen.tapRow("Voice message - tap to play");
    screen.tapRow("Voice message (played)");
    EXPECT_EQ(receiptsFor(d, voice),
              plus(plus(c.onArrival, "read", c.readSelector), "played", c.playedSelector));
    EXPECT_TRUE(d.logged("Playing voice message " + voice));
    EXPECT_TRUE(screen.running());
}

TEST_P(ReceiptsPerVersion, MessagesWaitingAtLaunchAreFetchedAndReceipted) {
    const ReceiptCase& c = GetParam();
    AppsDevice d;
    d.install(kCopy0, c.version);
    std::string id = messenger::deliverMessage(d.device(), kCopy0, "Erin", "Sent while you were away");
    // A message delivered before launch gets no receipt until the copy runs.
    EXPECT_THAT(receiptsFor(d, id), IsEmpty());

    d.launch(kCopy0);
    // At launch the waiting message is fetched and receipted with onFetchAtLaunch. For the later
    // version that uses sendDeliveryReceiptsForMessages: rather than the completion form used on
    // arrival.
    EXPECT_EQ(receiptsFor(d, id), c.onFetchAtLaunch);
    EXPECT_TRUE(d.driver(kCopy0).exists(uikit::automation::ViewQuery::withText("Sent while you were away")));
}

// The old version sends an ack plus a stanza delivery receipt, and no read or played receipts. The
// later version uses different selectors for arrival and for fetching.
INSTANTIATE_TEST_SUITE_P(
    Versions, ReceiptsPerVersion,
    ::testing::Values(
        ReceiptCase{kOld,
                    {"ack sendDeliveryReceiptAck:", "delivery internalSendDeliveryReceiptsForStanzas:"},
                    {"ack sendDeliveryReceiptAck:", "delivery internalSendDeliveryReceiptsForStanzas:"},
                    nullptr,
                    nullptr},
        ReceiptCase{kNew,
                    {"delivery sendDeliveryReceiptsForChatMessages:completion:"},
                    {"delivery sendDeliveryReceiptsForMessages:"},
                    "sendRReceiptsForChatMessages:",
                    "sendPlayedReceiptForMessage:"}),
    [](const auto& info) { return std::string(info.param.version == std::string(kOld) ? "Old" : "Later"); });

// Builds, in the copy's process, an array of WAMessage objects with the given ids.
Ref<> messagesWithIds(sim::Process& p, const std::vector<std::string>& ids) {
    // The array and its WAMessage objects are created inside p.run, so they belong to the copy's
    // runtime.
    Ref<> messages;
    p.run([&] {
        messages = ns::mutableArray();
        for (const std::string& id : ids) {
            Ref<> m = send<Ref<>>(send<Ref<>>(objc_getClass("WAMessage"), "alloc"), "init");
            send<void>(m, "setStanzaID:", ns::str(id));
            ns::add(messages, m);
        }
    });
    return messages;
}

// Fetches the connection through sharedConnection inside the copy's runtime.
Ref<> connectionOf(sim::Process& p) {
    Ref<> connection;
    p.run([&] { connection = send<Ref<>>(objc_getClass("XMPPConnection"), "sharedConnection"); });
    return connection;
}

TEST(ConnectionReceipts, CompletionRunsAfterSendingAndNilArgumentsSendNothing) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    sim::Process& p = d.launch(kCopy0);
    Ref<> connection = connectionOf(p);
    Ref<> messages = messagesWithIds(p, {"3EB0000000000000000000A1", "3EB0000000000000000000A2"});

    // The block captures these locals by reference and runs inside p.run while they still exist.
    int completions = 0;
    std::size_t recordedWhenCompleted = 0;
    p.run([&] {
        Ref<> done = block_make([&] {
            ++completions;
            // Counting receipts from inside the block shows that both receipts were recorded
            // before the completion ran.
            recordedWhenCompleted = messenger::sentReceipts(d.device(), kCopy0).size();
        });
        send<void>(connection, "sendDeliveryReceiptsForChatMessages:completion:", messages.get(), done.get());
        // The nil call must send no receipts and run no block, so completions stays at 1 and the
        // receipt list stays at two lines.
        send<void>(connection, "sendDeliveryReceiptsForChatMessages:completion:", nullptr, nullptr);
    });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(recordedWhenCompleted, 2u);
    EXPECT_THAT(
        d.receipts(),
        ElementsAre("delivery 3EB0000000000000000000A1 sendDeliveryReceiptsForChatMessages:completion:",
                    "delivery 3EB0000000000000000000A2 sendDeliveryReceiptsForChatMessages:completion:"));
    EXPECT_TRUE(p.isRunning());
}

TEST(ConnectionReceipts, CallsFromManyThreadsAreEachRecordedWhole) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    sim::Process& p = d.launch(kCopy0);
    Ref<> connection = connectionOf(p);

    // 4 threads times 25 messages gives 100 expected receipt lines.
    constexpr int kThreads = 4, kPerThread = 25;
    std::vector<Ref<>> batches;
    for (int t = 0; t < kThreads; ++t) {
        std::vector<std::string> ids;
        for (int i = 0; i < kPerThread; ++i)
            ids.push_back("T" + std::to_string(t) + "-" + std::to_string(i));
        // Each batch carries ids "T<thread>-<index>", so every expected line is unique and any
        // lost, duplicated or torn record shows up in the counts.
        batches.push_back(messagesWithIds(p, ids));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread binds the copy's runtime for itself before sending, because p.run on the
            // main thread does not cover these threads.
            RuntimeScope scope(&p.runtime());
            // Odd threads send read receipts with a one-element array and even threads send played
            // receipts with the bare message, so both selectors run at the same time.
            for (const Ref<>& m : ns::items(batches[static_cast<std::size_t>(t)]))
                send<void>(connection,
                           t % 2 ? "sendRReceiptsForChatMessages:" : "sendPlayedReceiptForMessage:",
                           t % 2 ? ns::array({m}).get() : m.get());
        });
    for (std::thread& th : threads)
        th.join();

    std::vector<std::string> lines = d.receipts();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> distinct(lines.begin(), lines.end());
    // Equal counts of lines and distinct lines mean no receipt was recorded twice.
    EXPECT_EQ(distinct.size(), lines.size());
    for (int t = 0; t < kThreads; ++t) {
        // Spot-checks index 7 of each thread. For example, thread 1 must have "read T1-7
        // sendRReceiptsForChatMessages:" and thread 0 must have "played T0-7
        // sendPlayedReceiptForMessage:".
        std::string expected = (t % 2 ? "read T" : "played T") + std::to_string(t) + "-7 " +
                               (t % 2 ? "sendRReceiptsForChatMessages:" : "sendPlayedReceiptForMessage:");
        EXPECT_EQ(distinct.count(expected), 1u) << expected;
    }
}

} // namespace
} // namespace apps_test

// The Darwin notification centre across processes, through the CF functions.
#include "device/device_test_support.h"

#include "corefoundation/cf_notification_center.h"
#include "device/shell.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using sim::Process;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Most tests share this notification name.
constexpr const char* kHushmark = "com.dorvanel.hushmark.preferences-changed";

// What callbacks saw: "<process>:<observer tag>".
std::vector<std::string> received;

// received is global because these plain callbacks get no closure. Each entry names the process
// the callback ran in, and the fixture constructor clears it.
void recordingCallback(CFNotificationCenterRef center, void* observer, CFStringRef, const void* object,
                       CFDictionaryRef userInfo) {
    // The Darwin centre carries no object or userInfo, so both must arrive null.
    EXPECT_EQ(center, CFNotificationCenterGetDarwinNotifyCenter());
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(userInfo, nullptr);
    // The observer pointer carries the tag string, and a null observer is recorded as "-".
    std::string tag = observer ? static_cast<const char*>(observer) : "-";
    received.push_back(sim::currentProcess()->name() + ":" + tag);
}

// The suite's handler: end the messenger, then read settings again (here: note it).
void killHostCallback(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) {
    // Both messenger copies run under the same process name, so one killall is meant to end both.
    sim::system("killall WhatsApp");
    received.push_back(sim::currentProcess()->name() + ":reread");
}

class DarwinTest : public sim::testing::DeviceTest {
  protected:
    // The two messenger copies differ only in bundle identifier. SpringBoard is taken from the
    // device rather than launched.
    DarwinTest() {
        received.clear();
        wa0 = launchBare("net.whatsapp.WhatsApp", "WhatsApp");
        wa1 = launchBare("net.whatsapp.WhatsApp1", "WhatsApp");
        settings = launchBare("com.apple.Preferences", "Preferences");
        sb = device().springboard();
    }
    // The tag pointer is the observer, which is how removal by tag later finds this registration.
    // Registration happens inside the given process.
    void observe(Process* p, const char* name, CFNotificationCallback cb, const char* tag = nullptr) {
        p->run([&] {
            CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), tag, cb, name,
                                            nullptr, CFNotificationSuspensionBehaviorCoalesce);
        });
    }
    // The post is made from inside the sending process with deliverImmediately set, but delivery
    // still waits for that process's main queue.
    void post(Process* from, const char* name) {
        from->run([&] {
            CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), name, nullptr,
                                                 nullptr, true);
        });
    }
    Process *wa0, *wa1, *settings, *sb;
};

// settings both posts and observes an unrelated name, so it receives nothing. The count of 3 is
// one registration per observing process.
TEST_F(DarwinTest, APostReachesEveryObservingProcessOnItsMainQueueAndNoOther) {
    observe(wa0, kHushmark, recordingCallback, "a");
    observe(wa1, kHushmark, recordingCallback, "b");
    observe(sb, kHushmark, recordingCallback, "c");
    observe(settings, "some.other.name", recordingCallback, "d");
    post(settings, kHushmark);
    EXPECT_TRUE(received.empty()); // delivered on the main queues, not inside the post
    device().runUntilIdle();
    EXPECT_THAT(received, UnorderedElementsAre("WhatsApp:a", "WhatsApp:b", "SpringBoard:c"));
    EXPECT_EQ(device().darwin().observerCount(kHushmark), 3u);
}

// Three posts made before any delivery reach each observer once.
TEST_F(DarwinTest, PostsBeforeDeliveryCoalesceIntoOne) {
    observe(wa0, kHushmark, recordingCallback, "a");
    observe(sb, kHushmark, recordingCallback, "c");
    for (int i = 0; i < 3; ++i)
        post(settings, kHushmark);
    device().runUntilIdle();
    EXPECT_THAT(received, UnorderedElementsAre("WhatsApp:a", "SpringBoard:c"));
    // A post made after delivery is delivered again, so only pending posts merge.
    received.clear();
    post(settings, kHushmark);
    device().runUntilIdle();
    EXPECT_THAT(received, UnorderedElementsAre("WhatsApp:a", "SpringBoard:c"));
}

// wa0 observes two names under the same tag, and removal with null name and object drops both,
// leaving a count of 0 for "x".
TEST_F(DarwinTest, RemovedObserversAndEndedProcessesAreNotTold) {
    observe(wa0, kHushmark, recordingCallback, "a");
    observe(wa0, "x", recordingCallback, "a");
    observe(wa1, kHushmark, recordingCallback, "b");
    observe(sb, kHushmark, recordingCallback, "c");
    wa0->run([] {
        CFNotificationCenterRemoveObserver(CFNotificationCenterGetDarwinNotifyCenter(), "a", nullptr,
                                           nullptr);
    });
    post(settings, kHushmark);
    // wa1 ends after the post but before delivery, so it is not called and its registration is
    // gone, leaving one.
    device().terminate(wa1); // between the post and its delivery
    device().runUntilIdle();
    EXPECT_THAT(received, ElementsAre("SpringBoard:c"));
    EXPECT_EQ(device().darwin().observerCount("x"), 0u);
    EXPECT_EQ(device().darwin().observerCount(kHushmark), 1u);
}

TEST_F(DarwinTest, AChangeNotificationEndsEveryMessengerAndTheOthersGoOn) {
    for (Process* p : {wa0, wa1, sb})
        observe(p, kHushmark, killHostCallback);
    post(settings, kHushmark);
    device().runUntilIdle();
    // Only SpringBoard's entry appears in received, so neither messenger process records anything
    // after its killall.
    EXPECT_FALSE(wa0->isRunning());
    EXPECT_FALSE(wa1->isRunning());
    EXPECT_TRUE(sb->isRunning());
    EXPECT_TRUE(settings->isRunning());
    // Only SpringBoard lives on to read its settings again.
    EXPECT_THAT(received, ElementsAre("SpringBoard:reread"));
}

// The delivered CFString name is turned into text, so the entry shows which name arrived.
void nameRecordingCallback(CFNotificationCenterRef, void*, CFStringRef name, const void*, CFDictionaryRef) {
    received.push_back(sim::currentProcess()->name() + ":" + sim::cfStringText(name));
}

// The name is given as a CFSTR constant in each process. The callback gets it as a string of the
// receiving process.
TEST_F(DarwinTest, NamesTravelAsStringsOfTheReceivingProcess) {
    wa0->run([] {
        CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr,
                                        nameRecordingCallback,
                                        CFSTR("com.dorvanel.brimoltcolor.preferences-changed"), nullptr,
                                        CFNotificationSuspensionBehaviorCoalesce);
        // One constant string per text and process.
        EXPECT_EQ(CFSTR("x"), CFSTR("x"));
    });
    settings->run([] {
        CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                             CFSTR("com.dorvanel.brimoltcolor.preferences-changed"), nullptr,
                                             nullptr, true);
    });
    device().runUntilIdle();
    EXPECT_THAT(received, ElementsAre("WhatsApp:com.dorvanel.brimoltcolor.preferences-changed"));
}

// Outside any process, adding an observer registers nothing and posting delivers nothing. The
// device's own post still reaches SpringBoard.
TEST_F(DarwinTest, OutsideAProcessAddingDoesNothingAndPostingNeedsADevice) {
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, recordingCallback,
                                    kHushmark, nullptr, CFNotificationSuspensionBehaviorCoalesce);
    EXPECT_EQ(device().darwin().observerCount(kHushmark), 0u);
    observe(sb, kHushmark, recordingCallback, "c");
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), kHushmark, nullptr,
                                         nullptr, true);
    device().runUntilIdle();
    EXPECT_TRUE(received.empty());
    device().darwin().post(kHushmark); // the device itself may post
    device().runUntilIdle();
    EXPECT_THAT(received, ElementsAre("SpringBoard:c"));
}

} // namespace

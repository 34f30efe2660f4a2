// Foundation inside simulated processes: device paths, the process's folders and bundle, the
// syslog, the version number, per-process shared instances and main-queue delivery.
#include "foundation_test_support.h"

#include "runtime/block.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace foundation_test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class DeviceTest : public DeviceFoundationTest {};

TEST_F(DeviceTest, DocumentsFolderAndPathsAreThoseOfTheRunningProcess) {
    sim::Process* app = launch("net.whatsapp.WhatsApp", "WhatsApp");
    ASSERT_NE(app, nullptr);
    // Everything inside as(app, ...) runs with the app as the current process, so the search-path
    // and tilde answers below are the app's own; the same query under the springboard at the end
    // gets a different home.
    as(app, [&] {
        Ref<> documents =
            ns::at(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, YES), 0);
        EXPECT_EQ(ns::toStd(documents), app->homePath() + "/Documents");
        // With the tilde-expansion flag NO, the same query keeps the unexpanded form, so only the
        // home prefix differs from the answer above.
        EXPECT_EQ(ns::toStd(ns::at(
                      NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, NO), 0)),
                  "~/Documents");
        EXPECT_EQ(ns::toStd(send<Ref<>>(ns::str("~/Library"), "stringByExpandingTildeInPath")),
                  app->homePath() + "/Library");
        // A device path is written below the device's root.
        Ref<> file = ns::format("%@/%@", documents, ns::str("lockedChatsBRT.plist"));
        EXPECT_TRUE(send<BOOL>(ns::array({"Alice"}), "writeToFile:atomically:", file.get(), true));
    });
    // Reading back through the device after leaving the process shows the write landed in the
    // app's home on the device; the array is serialized, so only the element's text is looked for.
    EXPECT_THAT(device().readFile(app->homePath() + "/Documents/lockedChatsBRT.plist"), HasSubstr("Alice"));
    // The springboard's home is /var/mobile, so its Documents folder is not the app's.
    as(device().springboard(), [&] {
        EXPECT_EQ(ns::toStd(ns::at(
                      NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, YES), 0)),
                  "/var/mobile/Documents");
    });
}

TEST_F(DeviceTest, MainBundleIsTheProcessesOwn) {
    sim::Process* app = launch("net.whatsapp.WhatsApp3", "WhatsApp");
    device().writeFile(app->bundlePath() + "/en.lproj/Localizable.strings", "\"Cancel\" = \"Abbrechen\";");
    as(app, [&] {
        Ref<> main = send<Ref<>>(objc_getClass("NSBundle"), "mainBundle");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(ns::toStd(send<Ref<>>(main, "bundlePath")), app->bundlePath());
        EXPECT_EQ(ns::toStd(send<Ref<>>(main, "bundleIdentifier")), "net.whatsapp.WhatsApp3");
        EXPECT_EQ(
            ns::toStd(send<Ref<>>(main, "objectForInfoDictionaryKey:", ns::str("CFBundleVersion").get())),
            "1.0");
        EXPECT_EQ(ns::toStd(NSLocalizedString("Cancel", "")), "Abbrechen");
        // "Select a file" has no entry in the table, so the key itself comes back unchanged.
        EXPECT_EQ(ns::toStd(ns::localizedString("Select a file")), "Select a file");
    });
}

TEST_F(DeviceTest, NSLogWritesOneSyslogLineAsTheProcess) {
    sim::Process* app = launch("net.whatsapp.WhatsApp", "WhatsApp");
    as(app, [&] { NSLog("*****Brimolt***** :: %@", ns::str("hello")); });
    // Matching on the marker rather than taking the last line lets the count prove one NSLog gives
    // exactly one line.
    std::vector<std::string> lines = device().syslogMatching("*****Brimolt*****");
    ASSERT_EQ(lines.size(), 1u);
    // The process name with the simulated pid in brackets marks the line as written by the app.
    EXPECT_THAT(lines[0], HasSubstr("WhatsApp[" + std::to_string(app->pid()) + "]"));
    EXPECT_THAT(lines[0], EndsWith("*****Brimolt***** :: hello"));
}

TEST_F(DeviceTest, SharedInstancesArePerProcess) {
    sim::Process* a = launch("com.example.a", "A");
    sim::Process* b = launch("com.example.b", "B");
    std::vector<std::string> seen;
    as(a, [&] {
        // The block appends by reference to the test's vector, so a delivery can be checked as
        // soon as as() returns.
        Ref<> block = block_make([&](id) { seen.push_back("a"); });
        send<Ref<>>(send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter"),
                    "addObserverForName:object:queue:usingBlock:", ns::str("Ping").get(),
                    static_cast<id>(nullptr), static_cast<id>(nullptr), block.get());
    });
    // B's default center is a different instance from A's, so this post reaches no observer.
    as(b, [&] {
        send<void>(send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter"),
                   "postNotificationName:object:", ns::str("Ping").get(), static_cast<id>(nullptr));
    });
    EXPECT_TRUE(seen.empty());
    // With a nil queue the observer runs during the post itself, so the entry is there without
    // running the scheduler.
    as(a, [&] {
        send<void>(send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter"),
                   "postNotificationName:object:", ns::str("Ping").get(), static_cast<id>(nullptr));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
}

// A post that reaches an observer freed without removing itself ends the process that posted,
// with the platform's message; other processes go on.
TEST_F(DeviceTest, APostReachingAFreedObserverEndsThatProcessAlone) {
    sim::Process* a = launch("com.example.a", "A");
    sim::Process* b = launch("com.example.b", "B");
    // The center is looked up on each call, so it is the default center of whichever process is
    // current at that moment.
    auto centre = [] { return send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter"); };
    as(a, [&] {
        Class observer = ClassBuilder(a->runtime(), "PingObserver", "NSObject")
                             .method("ping:", [](id, SEL, id) {})
                             .build();
        // o is the only reference and goes away when this block returns, while the center still
        // holds the registration.
        Ref<> o = send<Ref<>>(observer, "new");
        send<void>(centre(), "addObserver:selector:name:object:", o.get(), sel_registerName("ping:"),
                   ns::str("Ping").get(), static_cast<id>(nullptr));
    });
    // run answers false when the process ended during the work; here the post reaches the freed
    // observer and ends A.
    EXPECT_FALSE(a->run([&] {
        send<void>(centre(), "postNotificationName:object:", ns::str("Ping").get(), static_cast<id>(nullptr));
    }));
    EXPECT_EQ(a->crashReason(), "-[PingObserver ping:]: message sent to deallocated instance");
    // Exactly one termination line is logged for the one crash.
    EXPECT_EQ(device()
                  .syslogMatching("*** Terminating app due to uncaught exception: -[PingObserver ping:]: "
                                  "message sent to deallocated instance")
                  .size(),
              1u);
    // B has its own center with no observers, so its post goes through after A has ended.
    as(b, [&] {
        send<void>(centre(), "postNotificationName:object:", ns::str("Ping").get(), static_cast<id>(nullptr));
    });
}

TEST_F(DeviceTest, MainQueueWorkWaitsForTheDevicesScheduler) {
    sim::Process* app = launch("net.whatsapp.WhatsApp", "WhatsApp");
    std::vector<std::string> order;
    as(app, [&] {
        Class queueClass = objc_getClass("NSOperationQueue");
        Ref<> centre = send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter");
        // The block checks it runs as the app, because runUntilIdle is called from outside every
        // process.
        Ref<> block = block_make([&](id note) {
            EXPECT_EQ(sim::currentProcess(), app);
            order.push_back("delivered " + ns::toStd(send<Ref<>>(note, "name")));
        });
        send<Ref<>>(centre, "addObserverForName:object:queue:usingBlock:", ns::str("Later").get(),
                    static_cast<id>(nullptr), send<Ref<>>(queueClass, "mainQueue").get(), block.get());
        send<void>(centre, "postNotificationName:object:", ns::str("Later").get(), static_cast<id>(nullptr));
        send<void>(send<Ref<>>(queueClass, "mainQueue"),
                   "addOperationWithBlock:", block_make([&] { order.push_back("operation"); }).get());
        order.push_back("posted");
    });
    // Only "posted" is there when the process returns, so both the delivery and the operation are
    // still waiting.
    EXPECT_EQ(order, (std::vector<std::string>{"posted"}));
    device().runUntilIdle();
    // runUntilIdle runs waiting work in the order it was queued: the delivery from the post, then
    // the operation.
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "delivered Later", "operation"}));

    // A delayed perform runs when the clock reaches it.
    Ref<> list;
    as(app, [&] {
        list = ns::mutableArray();
        send<void>(list, "performSelector:withObject:afterDelay:", sel_registerName("addObject:"),
                   ns::str("late").get(), 1.5);
    });
    // The perform is 1.5 seconds ahead: at 1.0 it is still pending, and the further 0.5 brings the
    // clock to exactly 1.5, which runs addObject: once.
    device().advance(1.0);
    EXPECT_EQ(ns::count(list), 0u);
    device().advance(0.5);
    EXPECT_EQ(ns::count(list), 1u);
    // The last reference to the array is dropped while the app, which made it, is current.
    as(app, [&] { list = nullptr; });
}

TEST_F(DeviceTest, DatesFollowTheVirtualClock) {
    sim::Process* app = launch("com.example.a", "A");
    double first = 0, second = 0;
    as(app, [&] {
        first = send<double>(send<Ref<>>(objc_getClass("NSDate"), "date"), "timeIntervalSinceReferenceDate");
    });
    // The clock moves only by advance, so the two readings differ by exactly 90 however long the
    // test takes.
    device().advance(90);
    as(app, [&] {
        second = send<double>(send<Ref<>>(objc_getClass("NSDate"), "date"), "timeIntervalSinceReferenceDate");
        // Interval 0 is the reference date itself, printed in UTC.
        EXPECT_EQ(
            ns::toStd(send<Ref<>>(objc_getClass("NSDate"), "dateWithTimeIntervalSinceReferenceDate:", 0.0)),
            "2001-01-01 00:00:00 +0000");
    });
    EXPECT_DOUBLE_EQ(second - first, 90.0);
}

struct VersionCase {
    const char* profile;
    double version;
};

class FoundationVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FoundationVersionTest, ComesFromTheDeviceProfile) {
    TemporaryFolder scratch;
    const sim::DeviceProfile* profile = sim::findProfile(GetParam().profile);
    ASSERT_NE(profile, nullptr);
    // The device is built straight from the profile in a scratch folder, not through the fixture,
    // so each profile starts fresh.
    sim::Device device(*profile, scratch.path() / "root");
    double seen = 0;
    // run answers true when the work finished without ending the process.
    ASSERT_TRUE(device.springboard()->run([&] { seen = NSFoundationVersionNumber; }));
    EXPECT_DOUBLE_EQ(seen, GetParam().version);
    // The whole part decides iOS 7 or later: 1047.20 and 1047.25 floor to 1047, above 993, and
    // isIOS7OrLater is true; 993.0 floors to 993, which is not above, for the iOS 6 profile.
    EXPECT_EQ(std::floor(seen) > 993, profile->isIOS7OrLater());
}

INSTANTIATE_TEST_SUITE_P(Profiles, FoundationVersionTest,
                         ::testing::Values(VersionCase{"iphone4s-ios6", 993.0},
                                           VersionCase{"iphone5-ios7", 1047.20},
                                           VersionCase{"ipad-ios7", 1047.25}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so "iphone4s-ios6" becomes "iphone4s_ios6".
                             std::string name = info.param.profile;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace foundation_test

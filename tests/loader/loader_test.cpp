// The loader: filters, load order, per-process instances, the app's start-up sequence.
#include "device/device_test_support.h"

#include "runtime/runtime.h"

#include <gmock/gmock.h>

namespace {

using sim::Process;
using sim::testing::moduleFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The folder the loader reads. Each Name.dylib in it may have a Name.plist filter beside it.
constexpr const char* kLibraries = "/Library/MobileSubstrate/DynamicLibraries/";

// Wraps a dictionary body in a complete property-list document.
std::string filterPlist(const std::string& filterBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + filterBody +
           "</dict>\n</plist>\n";
}
// A plist whose Filter key holds a dictionary of the given entries.
std::string filterOf(const std::string& entries) {
    return filterPlist("<key>Filter</key><dict>" + entries + "</dict>");
}
// A key followed by an array of string items. With no items the array is empty, and such a filter
// loads nowhere.
std::string list(const std::string& key, std::initializer_list<const char*> items) {
    std::string s = "<key>" + key + "</key><array>";
    for (const char* i : items)
        s += std::string("<string>") + i + "</string>";
    return s + "</array>";
}

// A device with two apps: ProbeApp (its module defines ProbeAppDelegate) and Plain (no code).
class LoaderTest : public sim::testing::DeviceTest {
  protected:
    void installApps() {
        device().installApp(moduleFile("LoaderProbeApp.dylib"), "com.example.ProbeApp", "1.0", "ProbeApp");
        device().installApp({}, "com.example.Plain", "1.0", "Plain");
    }
    // Every library is a copy of the same probe module under a new name. Without a plist, no
    // filter file exists.
    void installLibrary(const std::string& name, const std::string* plist = nullptr) {
        device().copyIn(moduleFile("LoaderProbeLibrary.dylib"), kLibraries + name + ".dylib");
        if (plist)
            device().writeFile(kLibraries + name + ".plist", *plist);
    }
    // The messages a process logged, without the date and sender.
    std::vector<std::string> messagesOf(Process* p) {
        // Each line carries "name[pid]: " before the message, and everything up to and including
        // that prefix is cut, so "App[12]: probe loaded X" becomes "probe loaded X".
        std::string sender = p->name() + "[" + std::to_string(p->pid()) + "]: ";
        std::vector<std::string> out;
        for (const auto& line : device().syslogMatching(sender))
            out.push_back(line.substr(line.find(sender) + sender.size()));
        return out;
    }
    bool loadedInto(Process* p, const std::string& library) {
        // rfind at position 0 works as a starts-with test.
        for (const auto& m : messagesOf(p))
            if (m.rfind("probe loaded " + library + ".dylib", 0) == 0)
                return true;
        return false;
    }
};

// Byte-wise order puts capitals first: 'R' (0x52) sorts before 'r' (0x72), so BRTChatProtection
// precedes BrimoltColor and lowercase hushmark comes last. A case-insensitive sort would instead
// place BRTChatProtection after BrimoltNew.
TEST_F(LoaderTest, LibrariesLoadInByteWiseFileNameOrderBetweenClassRegistrationAndMain) {
    installApps();
    for (const char* name : {"hushmark", "BrimoltNew", "BrimoltColor", "BRTChatProtection"})
        installLibrary(name);
    Process* app = device().launch("com.example.ProbeApp");
    ASSERT_TRUE(app->isRunning()) << app->crashReason();
    auto messages = messagesOf(app);
    std::vector<std::string> probeAndApp;
    // Only probe and app lines are kept, so class registration, each library load and main can be
    // checked in sequence.
    for (const auto& m : messages)
        if (m.rfind("probe loaded", 0) == 0 || m.rfind("app ", 0) == 0)
            probeAndApp.push_back(m);
    // Each file is a module of its own (one load per mapping).
    EXPECT_THAT(probeAndApp, ElementsAre("app registered its classes",
                                         "probe loaded BRTChatProtection.dylib (load 1 of this mapping)",
                                         "probe loaded BrimoltColor.dylib (load 1 of this mapping)",
                                         "probe loaded BrimoltNew.dylib (load 1 of this mapping)",
                                         "probe loaded hushmark.dylib (load 1 of this mapping)",
                                         "app main 1 " + app->executablePath()));
    // The loader also logs a notice with each library's full path.
    EXPECT_THAT(messages, ::testing::Contains("MS:Notice: Loading: /Library/MobileSubstrate/DynamicLibraries/"
                                              "BRTChatProtection.dylib"));
}

// Each case builds a fresh device and records in which of three processes the probe loads. When a
// filter has both Bundles and Executables, both must match: Bundles allows ProbeApp and Plain,
// Executables only Plain, so only Plain loads. A bundle name differing only in case loads nowhere.
TEST(LoaderFilterTest, EachPresentKindMustMatchWithOneEntry) {
    struct Case {
        const char* what;
        std::optional<std::string> plist; // nullopt: no filter file
        bool app, plain, springboard;     // where the library loads
    } cases[] = {
        {"no filter file", std::nullopt, true, true, true},
        {"no Filter key", filterPlist("<key>Other</key><string>x</string>"), true, true, true},
        {"empty Filter", filterOf(""), true, true, true},
        {"bundle of the app", filterOf(list("Bundles", {"com.example.ProbeApp"})), true, false, false},
        {"SpringBoard's bundle", filterOf(list("Bundles", {"com.apple.springboard"})), false, false, true},
        {"a framework every app loads", filterOf(list("Bundles", {"com.apple.UIKit"})), true, true, true},
        {"bundles compare exactly", filterOf(list("Bundles", {"com.example.probeapp"})), false, false, false},
        {"executables", filterOf(list("Executables", {"Plain", "SpringBoard"})), false, true, true},
        {"a class the app defines", filterOf(list("Classes", {"ProbeAppDelegate"})), true, false, false},
        {"every present kind must match",
         filterOf(list("Bundles", {"com.example.ProbeApp", "com.example.Plain"}) +
                  list("Executables", {"Plain"})),
         false, true, false},
        {"an empty list matches nothing", filterOf(list("Executables", {})), false, false, false},
        {"CoreFoundation version in range", filterOf(list("CoreFoundationVersion", {"847.20"})), true, true,
         true},
        {"CoreFoundation version out of range",
         filterOf("<key>CoreFoundationVersion</key><array><real>700</real><real>800</real></array>"), false,
         false, false},
        {"an unknown key refuses", filterOf(list("Bundles", {"com.example.ProbeApp"}) + list("Mode", {"x"})),
         false, false, false},
        {"a kind that is no list refuses", filterOf("<key>Executables</key><string>Plain</string>"), false,
         false, false},
        {"an unreadable file refuses", std::string("<plist><dict><key>Filter"), false, false, false},
    };
    for (const auto& c : cases) {
        // A new temporary folder for each case keeps every device's files apart.
        sim::testing::TemporaryFolder folder;
        sim::Device d(sim::defaultProfile(), folder.path() / "root");
        d.installApp(moduleFile("LoaderProbeApp.dylib"), "com.example.ProbeApp", "1.0", "ProbeApp");
        d.installApp({}, "com.example.Plain", "1.0", "Plain");
        d.copyIn(moduleFile("LoaderProbeLibrary.dylib"), std::string(kLibraries) + "Probe.dylib");
        if (c.plist)
            d.writeFile(std::string(kLibraries) + "Probe.plist", *c.plist);
        // respring starts SpringBoard, the third process checked.
        Process* sb = d.respring();
        Process* app = d.launch("com.example.ProbeApp");
        Process* plain = d.launch("com.example.Plain");
        // A library counts as loaded when the syslog holds its probe line under this process's
        // name and pid.
        auto loaded = [&](Process* p) {
            return !d.syslogMatching(p->name() + "[" + std::to_string(p->pid()) +
                                     "]: probe loaded Probe.dylib")
                        .empty();
        };
        EXPECT_EQ(loaded(app), c.app) << c.what;
        EXPECT_EQ(loaded(plain), c.plain) << c.what;
        EXPECT_EQ(loaded(sb), c.springboard) << c.what;
    }
}

// The test requires ProbeCounter's bump to count 1, 2, 3 within one process and restart at 1 in
// another, which shows that each process holds its own instance.
TEST_F(LoaderTest, TwoProcessesLoadingOneModuleKeepSeparateInstances) {
    installApps();
    installLibrary("Probe");
    Process* a = device().launch("com.example.ProbeApp");
    Process* b = device().launch("com.example.Plain");
    auto bump = [](Process* p) {
        long value = 0;
        // run executes the block inside p, so the class lookup resolves within p.
        p->run([&] { value = objc::send<objc::NSInteger>(objc::objc_getClass("ProbeCounter"), "bump"); });
        return value;
    };
    EXPECT_EQ(bump(a), 1);
    EXPECT_EQ(bump(a), 2);
    EXPECT_EQ(bump(a), 3);
    EXPECT_EQ(bump(b), 1);
    // One mapping of the module per device: its initializer ran once per process in it.
    EXPECT_THAT(messagesOf(b), ::testing::Contains("probe loaded Probe.dylib (load 2 of this mapping)"));

    // Ending a unloads the probe in a only. b's instance keeps its state and counts on to 2.
    device().terminate(a);
    EXPECT_THAT(messagesOf(a), ::testing::Contains("probe unloaded Probe.dylib"));
    EXPECT_THAT(messagesOf(b), ::testing::Not(::testing::Contains("probe unloaded Probe.dylib")));
    EXPECT_EQ(bump(b), 2);

    // A fresh launch starts with a fresh instance.
    Process* again = device().launch("com.example.ProbeApp");
    EXPECT_EQ(bump(again), 1);
}

// First.dylib sorts before Second.dylib and so loads first. At termination the unload lines must
// come in the opposite order.
TEST_F(LoaderTest, InstancesGoInReverseOrderOfLoadingWhenTheProcessEnds) {
    installApps();
    installLibrary("First");
    installLibrary("Second");
    Process* app = device().launch("com.example.Plain");
    device().terminate(app);
    std::vector<std::string> unloads;
    for (const auto& m : messagesOf(app))
        if (m.rfind("probe unloaded", 0) == 0)
            unloads.push_back(m);
    EXPECT_THAT(unloads, ElementsAre("probe unloaded Second.dylib", "probe unloaded First.dylib"));
}

// Broken.dylib sorts before Probe.dylib, so its failure to map comes first. It is logged as an
// MS:Error, and the later library still loads.
TEST_F(LoaderTest, ALibraryThatCannotBeMappedIsReportedAndSkipped) {
    installApps();
    device().writeFile(std::string(kLibraries) + "Broken.dylib", "not a module");
    installLibrary("Probe");
    Process* app = device().launch("com.example.ProbeApp");
    EXPECT_TRUE(app->isRunning());
    EXPECT_TRUE(loadedInto(app, "Probe"));
    EXPECT_THAT(messagesOf(app), ::testing::Contains(HasSubstr("MS:Error: dlopen(/Library/MobileSubstrate/"
                                                               "DynamicLibraries/Broken.dylib)")));
}

// The app's executable is overwritten with bytes that are no module, and the application list is
// rescanned. launch still returns a process, but in the Crashed state with a dyld message.
TEST_F(LoaderTest, AnAppWhoseExecutableCannotBeMappedCrashesAtLaunch) {
    device().installApp({}, "com.example.Damaged", "1.0", "Damaged");
    device().writeFile(device().findApp("com.example.Damaged")->bundlePath + "/Damaged", "garbage");
    device().rescanApplications();
    Process* p = device().launch("com.example.Damaged");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->state(), sim::ProcessState::Crashed);
    EXPECT_THAT(p->crashReason(), HasSubstr("dyld: Library not loaded"));
}

} // namespace

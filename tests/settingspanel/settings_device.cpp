#include "settings_device.h"

#include "install.h"
#include "springboard_module.h"

#include "plist/Reader.hpp"
#include "plist/Value.hpp"
#include "plist/XmlWriter.hpp"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace brimolt::settingspanel::testing {

using objc::Ref;
using objc::send;

namespace {

constexpr const char* kLibraryFolder = "/Library/MobileSubstrate/DynamicLibraries/";

std::filesystem::path freshRoot() {
    static std::atomic<int> counter{0};
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "device";
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brimolt-settingspanel-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(root);
    return root;
}

std::filesystem::path builtModule(std::string_view file) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir || !*dir)
        throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return std::filesystem::path(dir) / std::string(file);
}

std::string filterPlist(const std::vector<std::string>& bundles) {
    plist::Array list;
    for (const std::string& b : bundles)
        list.emplace_back(b);
    plist::Dictionary filter;
    filter.set("Bundles", plist::Value(std::move(list)));
    plist::Dictionary root;
    root.set("Filter", plist::Value(std::move(filter)));
    return plist::writeXML(plist::Value(std::move(root)));
}

std::vector<std::string> sixCopies() {
    std::vector<std::string> bundles;
    for (int copy = 0; copy < 6; ++copy)
        bundles.push_back(messenger::copyBundleIdentifier(copy));
    return bundles;
}

} // namespace

void runIn(sim::Process& p, const std::function<void()>& work) {
    ASSERT_TRUE(p.run(work)) << p.name() << " ended: " << p.crashReason();
}

bool panelShown(uikit::automation::Driver& screen) {
    return screen.exists(uikit::automation::ViewQuery::withText("System Status").inClass("RippleButton"));
}

Ref<> topScreen(sim::Process& p) {
    Ref<> top;
    runIn(p, [&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> controller =
            send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("selectedViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("selectedViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("topViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("topViewController"));
        top = controller;
    });
    return top;
}

SettingsDevice::SettingsDevice(std::string_view profileKey) : root_(freshRoot()) {
    const sim::DeviceProfile* profile = sim::findProfile(profileKey);
    if (!profile)
        throw std::invalid_argument("unknown profile " + std::string(profileKey));
    device_ = std::make_unique<sim::Device>(*profile, root_, springboard::builtSpringBoardModule());
}

SettingsDevice::~SettingsDevice() {
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void SettingsDevice::installLibrary() {
    std::string base = kLibraryFolder + std::string("BRTNewSettings");
    device_->copyIn(builtModule("BRTNewSettings.dylib"), base + ".dylib");
    device_->copyIn(BRIMOLT_SETTINGSPANEL_FILTER, base + ".plist");
}

void SettingsDevice::installLibraryFor(const std::vector<std::string>& bundles) {
    std::string base = kLibraryFolder + std::string("BRTNewSettings");
    device_->copyIn(builtModule("BRTNewSettings.dylib"), base + ".dylib");
    device_->writeFile(base + ".plist", filterPlist(bundles));
}

void SettingsDevice::installProbe(const std::vector<std::string>& extraBundles) {
    std::vector<std::string> bundles = sixCopies();
    bundles.insert(bundles.end(), extraBundles.begin(), extraBundles.end());
    std::string base = kLibraryFolder + std::string("SettingsHostProbe");
    device_->copyIn(builtModule("SettingsHostProbe.dylib"), base + ".dylib");
    device_->writeFile(base + ".plist", filterPlist(bundles));
}

void SettingsDevice::installHostProfileAnswer() {
    std::string base = kLibraryFolder + std::string("HostProfileAnswer");
    device_->copyIn(builtModule("HostProfileAnswer.dylib"), base + ".dylib");
    device_->writeFile(base + ".plist", filterPlist(sixCopies()));
}

void SettingsDevice::installMessenger(std::string_view bundleId, std::optional<std::string> version,
                                      std::vector<std::string> omit, std::string_view executableName) {
    std::string bundle;
    if (executableName == messenger::kExecutableName) {
        messenger::MessengerInstall install;
        install.bundleIdentifier = std::string(bundleId);
        install.version = version.value_or(kLaterVersion);
        install.omit = std::move(omit);
        bundle = messenger::installMessenger(*device_, install);
    } else {
        bundle = device_->installApp(messenger::builtMessengerModule(), bundleId,
                                     version.value_or(kLaterVersion), executableName);
    }
    if (version)
        return;
    // The same bundle without CFBundleVersion.
    std::string infoPath = bundle + "/Info.plist";
    std::string text = device_->readFile(infoPath);
    auto parsed = plist::parse(std::as_bytes(std::span(text.data(), text.size())));
    if (!parsed.value || !parsed.value->dictionary())
        throw std::runtime_error("unreadable Info.plist");
    plist::Dictionary info = *parsed.value->dictionary();
    info.erase("CFBundleVersion");
    device_->writeFile(infoPath, plist::writeXML(plist::Value(std::move(info))));
    device_->rescanApplications();
}

void SettingsDevice::writeSwitch(bool on) {
    plist::Dictionary root;
    root.set("enSettings", plist::Value(on));
    device_->writeFile(kSettingsFile, plist::writeXML(plist::Value(std::move(root))));
}

sim::Process& SettingsDevice::launch(std::string_view bundleId) {
    sim::Process* p = device_->launch(bundleId);
    if (!p)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    device_->runUntilIdle();
    if (!p->isRunning())
        ADD_FAILURE() << bundleId << " ended: " << p->crashReason();
    return *p;
}

uikit::automation::Driver SettingsDevice::driver(std::string_view bundleId) {
    sim::Process* p = device_->findRunning(bundleId);
    if (!p)
        throw std::runtime_error("not running: " + std::string(bundleId));
    return uikit::automation::Driver(*p);
}

uikit::automation::Driver SettingsDevice::openSettings(std::string_view bundleId) {
    launch(bundleId);
    uikit::automation::Driver screen = driver(bundleId);
    screen.tapBarButton("Settings");
    return screen;
}

uikit::automation::Driver SettingsDevice::openLists(std::string_view bundleId) {
    launch(bundleId);
    uikit::automation::Driver screen = driver(bundleId);
    screen.tapBarButton("Broadcast Lists");
    return screen;
}

void SettingsDevice::postChange(std::string_view name) {
    device_->darwin().post(name);
    device_->runUntilIdle();
}

} // namespace brimolt::settingspanel::testing

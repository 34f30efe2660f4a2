#include "theme_device.h"

#include "install.h"
#include "springboard_module.h"

#include "device/module_cache.h"
#include "foundation/ns.h"
#include "plist/Reader.hpp"
#include "plist/XmlWriter.hpp"

#include <atomic>
#include <cstdlib>
#include <span>
#include <unistd.h>

namespace brimolt::theme::testing {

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
        std::filesystem::temp_directory_path() /
        ("brimolt-theme-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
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

} // namespace

void runIn(sim::Process& p, const std::function<void()>& work) {
    ASSERT_TRUE(p.run(work)) << p.name() << " ended: " << p.crashReason();
}

ThemeDevice::ThemeDevice(std::string_view profileKey) : root_(freshRoot()) {
    const sim::DeviceProfile* profile = sim::findProfile(profileKey);
    if (!profile)
        throw std::invalid_argument("unknown profile " + std::string(profileKey));
    device_ = std::make_unique<sim::Device>(*profile, root_, springboard::builtSpringBoardModule());
}

ThemeDevice::~ThemeDevice() {
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void ThemeDevice::installLibrary(const std::vector<std::string>& extraBundles) {
    std::string base = std::string(kLibraryFolder) + "BrimoltColor";
    device_->copyIn(builtModule("BrimoltColor.dylib"), base + ".dylib");
    if (extraBundles.empty()) {
        device_->copyIn(BRIMOLT_COLOR_FILTER, base + ".plist");
        return;
    }
    std::vector<std::string> bundles;
    for (int copy = 0; copy < 6; ++copy)
        bundles.push_back(messenger::copyBundleIdentifier(copy));
    bundles.insert(bundles.end(), extraBundles.begin(), extraBundles.end());
    device_->writeFile(base + ".plist", filterPlist(bundles));
}

void ThemeDevice::installLaunchProbe() {
    std::string base = std::string(kLibraryFolder) + "AAThemeLaunchProbe";
    device_->copyIn(builtModule("ThemeLaunchProbe.dylib"), base + ".dylib");
    std::vector<std::string> bundles;
    for (int copy = 0; copy < 6; ++copy)
        bundles.push_back(messenger::copyBundleIdentifier(copy));
    device_->writeFile(base + ".plist", filterPlist(bundles));
}

void ThemeDevice::serveCopies(const std::vector<std::string>& switchesOn) {
    plist::Dictionary root;
    for (const std::string& key : switchesOn)
        root.set(key, plist::Value(true));
    device_->writeFile(kMainFile, plist::writeXML(plist::Value(std::move(root))));
}

void ThemeDevice::writeColorFile(const ColorFile& values) {
    plist::Dictionary root;
    for (const auto& [key, value] : values)
        root.set(key, value);
    device_->writeFile(kColorFile, plist::writeXML(plist::Value(std::move(root))));
}

plist::Dictionary ThemeDevice::colorFile() const {
    std::string text = device_->readFile(kColorFile);
    auto parsed = plist::parse(std::as_bytes(std::span(text.data(), text.size())));
    if (!parsed.value || !parsed.value->dictionary()) {
        ADD_FAILURE() << "the colour file does not read as a dictionary:\n" << text;
        return {};
    }
    return *parsed.value->dictionary();
}

void ThemeDevice::installMessenger(std::string_view bundleId, std::vector<std::string> omit,
                                   std::string_view executableName) {
    if (executableName != messenger::kExecutableName) {
        device_->installApp(messenger::builtMessengerModule(), bundleId, messenger::kLaterVersion,
                            executableName);
        return;
    }
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.omit = std::move(omit);
    messenger::installMessenger(*device_, install);
}

sim::Process& ThemeDevice::launch(std::string_view bundleId) {
    sim::Process* p = device_->launch(bundleId);
    if (!p)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    device_->runUntilIdle();
    return *p;
}

void ThemeDevice::postColorChange() {
    device_->darwin().post(kColorChanged);
    device_->runUntilIdle();
}

std::string ThemeDevice::installedGroup(sim::Process& p) {
    std::string error;
    void* module =
        device_->modules().open(device_->hostPath(std::string(kLibraryFolder) + "BrimoltColor.dylib"), error);
    if (!module)
        throw std::runtime_error(error);
    auto query =
        reinterpret_cast<const char* (*)()>(sim::ModuleCache::symbol(module, "BrimoltColorInstalledGroup"));
    if (!query)
        throw std::runtime_error("BrimoltColor exports no BrimoltColorInstalledGroup");
    std::string group;
    runIn(p, [&] { group = query(); });
    return group;
}

objc::NSInteger ThemeDevice::fontSize(sim::Process& p) {
    objc::NSInteger size = 0;
    runIn(p, [&] {
        Ref<> theme = send<Ref<>>(objc::objc_getClass("WATheme"), OBJC_SEL("sharedTheme"));
        size = send<objc::NSInteger>(theme, OBJC_SEL("fontSize"));
    });
    return size;
}

std::size_t ThemeDevice::logLines(sim::Process& p, std::string_view text) const {
    std::size_t count = 0;
    for (const std::string& line : device_->syslogMatching(text))
        if (line.find(p.name() + "[" + std::to_string(p.pid()) + "]") != std::string::npos)
            ++count;
    return count;
}

} // namespace brimolt::theme::testing

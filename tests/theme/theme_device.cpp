/*
 * Sets up a simulated device for the theme tests: it installs BrimoltColor and the launch probe as
 * modules, writes the main and colour preference files as XML property lists, and installs
 * messenger copies that the tests then launch. installedGroup and fontSize run code inside a
 * launched process through runIn. logLines filters the device syslog by the process's name and
 * pid, so its counts belong to a single process.
 */
#include "theme_device.h"

#include "install.h"

#include "device/module_cache.h"
#include "foundation/ns.h"
#include "plist/xml_writer.hpp"

namespace brimolt::theme::testing {

using objc::Ref;
using objc::send;

// With no extra bundles the library gets the package's own filter list; with any, it gets a list
// naming the messenger copies plus those bundles instead.
void ThemeDevice::installLibrary(const std::vector<std::string>& extraBundles) {
    if (extraBundles.empty()) {
        installModuleWithFilter("BrimoltColor.dylib", "BrimoltColor", BRIMOLT_COLOR_FILTER);
        return;
    }
    installModule("BrimoltColor.dylib", "BrimoltColor", test_support::messengerCopies(extraBundles));
}

void ThemeDevice::installLaunchProbe() {
    installModule("ThemeLaunchProbe.dylib", "AAThemeLaunchProbe", test_support::messengerCopies());
}

// Rewrites the whole main file, so only the listed switches are on; an empty list leaves none on.
void ThemeDevice::serveCopies(const std::vector<std::string>& switchesOn) {
    plist::Dictionary root;
    for (const std::string& key : switchesOn)
        root.set(key, plist::Value(true));
    device().writeFile(kMainFile, plist::writeXML(plist::Value(std::move(root))));
}

// The file is rewritten from the map alone, so keys from an earlier call do not survive.
void ThemeDevice::writeColorFile(const ColorFile& values) {
    plist::Dictionary root;
    for (const auto& [key, value] : values)
        root.set(key, value);
    device().writeFile(kColorFile, plist::writeXML(plist::Value(std::move(root))));
}

plist::Dictionary ThemeDevice::colorFile() const {
    std::string text = device().readFile(kColorFile);
    std::optional<plist::Value> parsed = test_support::parsePlist(text);
    // A parse failure and a root that is not a dictionary both report the file's text and return
    // an empty dictionary, so the test goes on.
    if (!parsed || !parsed->dictionary()) {
        ADD_FAILURE() << "the colour file does not read as a dictionary:\n" << text;
        return {};
    }
    return *parsed->dictionary();
}

void ThemeDevice::installMessenger(std::string_view bundleId, std::vector<std::string> omit,
                                   std::string_view executableName) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.omit = std::move(omit);
    install.executableName = std::string(executableName);
    messenger::installMessenger(device(), install);
}

void ThemeDevice::postColorChange() {
    device().darwin().post(kColorChanged);
    device().runUntilIdle();
}

// Opens the library image on the host side to find the exported query, then calls it inside the
// process so it answers with that process's state. A missing image or symbol throws instead of
// failing softly.
std::string ThemeDevice::installedGroup(sim::Process& p) {
    std::string error;
    void* module =
        device().modules().open(device().hostPath(test_support::libraryPath("BrimoltColor.dylib")), error);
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

// Counts only lines tagged with this process's "name[pid]", so another process with the same name
// but a different pid is not counted.
std::size_t ThemeDevice::logLines(sim::Process& p, std::string_view text) const {
    std::size_t count = 0;
    for (const std::string& line : device().syslogMatching(text))
        if (line.find(p.name() + "[" + std::to_string(p.pid()) + "]") != std::string::npos)
            ++count;
    return count;
}

} // namespace brimolt::theme::testing

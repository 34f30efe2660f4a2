#include "hushmark_device.h"

#include "receipt_probe_protocol.h"

#include "device/loader.h"
#include "foundation/ns.h"
#include "install.h"
#include "plist/Reader.hpp"
#include "plist/Value.hpp"
#include "plist/XmlWriter.hpp"
#include "springboard_module.h"

#include <cstdlib>
#include <stdexcept>

namespace receipts_test {

namespace fs = std::filesystem;

namespace {

fs::path builtModule(const std::string& fileName) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir || !*dir) throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return fs::path(dir) / fileName;
}

std::string libraryPath(const std::string& name, const char* extension) {
    return std::string(sim::Loader::kLibraryFolder) + "/" + name + extension;
}

std::string xml(plist::Dictionary dictionary) { return plist::writeXML(plist::Value(std::move(dictionary))); }

} // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "brimolt-hushmark-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

HushmarkDevice::HushmarkDevice(const sim::DeviceProfile& profile)
    : device_(std::make_unique<sim::Device>(profile, scratch_.path() / "root", springboard::builtSpringBoardModule())) {
    device_->copyIn(builtModule("hushmark.dylib"), libraryPath("hushmark", ".dylib"));
    device_->copyIn(BRIMOLT_HUSHMARK_FILTER, libraryPath("hushmark", ".plist"));
    // No filter list: the probe loads everywhere (where there is no connection it does nothing).
    device_->copyIn(builtModule(std::string(kProbeLibraryName) + ".dylib"), libraryPath(kProbeLibraryName, ".dylib"));
    device_->runUntilIdle();
}

HushmarkDevice::~HushmarkDevice() = default;

sim::Process* HushmarkDevice::respring() {
    sim::Process* sb = device_->respring();
    device_->runUntilIdle();
    if (!sb || !sb->isRunning()) throw std::runtime_error("SpringBoard did not start");
    return sb;
}

void HushmarkDevice::setHostCopies(std::initializer_list<const char*> switchesOn) {
    plist::Dictionary d;
    for (const char* key : {"WHATSAPP", "WHATSAPP1", "WHATSAPP2", "WHATSAPP3", "WHATSAPP4", "WHATSAPP5"}) {
        bool on = false;
        for (const char* k : switchesOn) on = on || std::string_view(k) == key;
        d.set(key, plist::Value(on));
    }
    writeFile(kMainPlist, xml(std::move(d)));
}

void HushmarkDevice::setReadMark(bool on) { writeFile(kHushmarkPlist, xml(plist::Dictionary{{"readMark", plist::Value(on)}})); }

void HushmarkDevice::remove(std::string_view devicePath) const { fs::remove(device_->hostPath(devicePath)); }

void HushmarkDevice::postChange() {
    device_->darwin().post(kHushmarkChanged);
    device_->runUntilIdle();
}

void HushmarkDevice::installCopy(const std::string& bundleId, std::optional<std::string> version,
                                 const std::string& executableName) {
    std::string bundle;
    if (executableName == messenger::kExecutableName) {
        messenger::MessengerInstall install;
        install.bundleIdentifier = bundleId;
        install.version = version.value_or("1");
        bundle = messenger::installMessenger(*device_, install);
    } else {
        bundle = device_->installApp(messenger::builtMessengerModule(), bundleId, version.value_or("1"), executableName);
    }
    if (version) return;
    // The same bundle without CFBundleVersion.
    std::string infoPath = bundle + "/Info.plist";
    std::string text = device_->readFile(infoPath);
    auto parsed = plist::parse(std::as_bytes(std::span(text.data(), text.size())));
    if (!parsed.value || !parsed.value->dictionary()) throw std::runtime_error("unreadable Info.plist");
    plist::Dictionary info = *parsed.value->dictionary();
    info.erase("CFBundleVersion");
    writeFile(infoPath, xml(std::move(info)));
    device_->rescanApplications();
}

sim::Process* HushmarkDevice::launch(const std::string& bundleId) {
    sim::Process* p = device_->launch(bundleId);
    device_->runUntilIdle();
    if (!p || !p->isRunning())
        throw std::runtime_error(bundleId + " did not launch" + (p ? ": " + p->crashReason() : std::string()));
    return p;
}

std::string HushmarkDevice::installedGroup(sim::Process* p) {
    std::string error;
    void* module = device_->modules().open(device_->hostPath(libraryPath("hushmark", ".dylib")), error);
    if (!module) throw std::runtime_error(error);
    auto group = reinterpret_cast<const char* (*)()>(sim::ModuleCache::symbol(module, "HushmarkInstalledGroup"));
    if (!group) throw std::runtime_error("hushmark exports no HushmarkInstalledGroup");
    std::string name;
    if (!p->run([&] { name = group(); })) throw std::runtime_error(p->name() + " is not running");
    return name;
}

std::vector<std::string> HushmarkDevice::probeCalls(sim::Process* p) {
    std::vector<std::string> calls;
    p->run([&] {
        objc::Class probe = objc::objc_getClass(kProbeClass);
        if (!probe) throw std::runtime_error("the receipt probe is not loaded");
        for (const objc::Ref<>& call : ns::items(objc::send<objc::Ref<>>(probe, OBJC_SEL("calls"))))
            calls.push_back(ns::toStd(call));
    });
    return calls;
}

void HushmarkDevice::deliverBulletin(const std::string& section, const std::string& publisherBulletinID,
                                     std::vector<std::string> observers) {
    springboard::Bulletin bulletin{section, publisherBulletinID, "Chat", "Hello"};
    if (observers.empty()) observers = springboard::defaultObserverOrder(device_->profile());
    if (!springboard::deliverBulletin(*device_, bulletin, observers)) {
        sim::Process* sb = device_->springboard();
        throw std::runtime_error("SpringBoard is not running after the bulletin" +
                                 (sb ? ": " + sb->crashReason() : std::string()));
    }
    device_->runUntilIdle();
}

std::vector<std::string> HushmarkDevice::shown(const char* observerClass) {
    std::vector<std::string> ids;
    for (const springboard::Bulletin& b : springboard::shownBulletins(*device_, observerClass))
        ids.push_back(b.publisherBulletinID);
    return ids;
}

std::vector<std::string> HushmarkDevice::springBoardLog() const {
    std::vector<std::string> messages;
    for (const std::string& line : device_->syslogMatching(" SpringBoard[")) {
        std::size_t start = line.find("]: ");
        if (start != std::string::npos) messages.push_back(line.substr(start + 3));
    }
    return messages;
}

std::vector<std::string> HushmarkDevice::filterLog() const {
    std::vector<std::string> lines;
    for (const std::string& m : springBoardLog())
        if (m.starts_with("**************Found: ") || m.starts_with("*****ERROR********** : ")) lines.push_back(m);
    return lines;
}

} // namespace receipts_test

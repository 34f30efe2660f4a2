#include "hushmark_device.h"

#include "receipt_probe_protocol.h"

#include "foundation/ns.h"
#include "install.h"
#include "plist/value.hpp"
#include "plist/xml_writer.hpp"

#include <stdexcept>

namespace receipts_test {

namespace fs = std::filesystem;
namespace support = brimolt::test_support;

namespace {

std::string xml(plist::Dictionary dictionary) {
    return plist::writeXML(plist::Value(std::move(dictionary)));
}

} // namespace

HushmarkDevice::HushmarkDevice(const sim::DeviceProfile& profile) : TestDevice("hushmark", profile) {
    installModuleWithFilter("hushmark.dylib", "hushmark", BRIMOLT_HUSHMARK_FILTER);
    // No filter list: the probe loads everywhere (where there is no connection it does nothing).
    std::string probe = std::string(kProbeLibraryName) + ".dylib";
    device().copyIn(support::builtModule(probe), support::libraryPath(probe));
    device().runUntilIdle();
}

sim::Process* HushmarkDevice::respring() {
    sim::Process* sb = device().respring();
    device().runUntilIdle();
    if (!sb || !sb->isRunning())
        throw std::runtime_error("SpringBoard did not start");
    return sb;
}

void HushmarkDevice::setHostCopies(std::initializer_list<const char*> switchesOn) {
    plist::Dictionary d;
    for (const char* key : {"WHATSAPP", "WHATSAPP1", "WHATSAPP2", "WHATSAPP3", "WHATSAPP4", "WHATSAPP5"}) {
        bool on = false;
        for (const char* k : switchesOn)
            on = on || std::string_view(k) == key;
        d.set(key, plist::Value(on));
    }
    writeFile(kMainPlist, xml(std::move(d)));
}

void HushmarkDevice::setReadMark(bool on) {
    writeFile(kHushmarkPlist, xml(plist::Dictionary{{"readMark", plist::Value(on)}}));
}

void HushmarkDevice::remove(std::string_view devicePath) const {
    fs::remove(device().hostPath(devicePath));
}

void HushmarkDevice::postChange() {
    device().darwin().post(kHushmarkChanged);
    device().runUntilIdle();
}

void HushmarkDevice::installCopy(const std::string& bundleId, std::optional<std::string> version,
                                 const std::string& executableName) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = bundleId;
    install.version = version.value_or("1");
    install.withoutVersion = !version;
    install.executableName = executableName;
    messenger::installMessenger(device(), install);
}

sim::Process* HushmarkDevice::launch(const std::string& bundleId) {
    sim::Process& p = start(bundleId);
    if (!p.isRunning())
        throw std::runtime_error(bundleId + " did not launch: " + p.crashReason());
    return &p;
}

std::string HushmarkDevice::installedGroup(sim::Process* p) {
    std::string error;
    void* module = device().modules().open(device().hostPath(support::libraryPath("hushmark.dylib")), error);
    if (!module)
        throw std::runtime_error(error);
    auto group =
        reinterpret_cast<const char* (*)()>(sim::ModuleCache::symbol(module, "HushmarkInstalledGroup"));
    if (!group)
        throw std::runtime_error("hushmark exports no HushmarkInstalledGroup");
    std::string name;
    if (!p->run([&] { name = group(); }))
        throw std::runtime_error(p->name() + " is not running");
    return name;
}

std::vector<std::string> HushmarkDevice::probeCalls(sim::Process* p) {
    std::vector<std::string> calls;
    p->run([&] {
        objc::Class probe = objc::objc_getClass(kProbeClass);
        if (!probe)
            throw std::runtime_error("the receipt probe is not loaded");
        for (const objc::Ref<>& call : ns::items(objc::send<objc::Ref<>>(probe, OBJC_SEL("calls"))))
            calls.push_back(ns::toStd(call));
    });
    return calls;
}

void HushmarkDevice::deliverBulletin(const std::string& section, const std::string& publisherBulletinID,
                                     std::vector<std::string> observers) {
    springboard::Bulletin bulletin{section, publisherBulletinID, "Chat", "Hello"};
    if (observers.empty())
        observers = springboard::defaultObserverOrder(device().profile());
    if (!springboard::deliverBulletin(device(), bulletin, observers)) {
        sim::Process* sb = device().springboard();
        throw std::runtime_error("SpringBoard is not running after the bulletin" +
                                 (sb ? ": " + sb->crashReason() : std::string()));
    }
    device().runUntilIdle();
}

std::vector<std::string> HushmarkDevice::shown(const char* observerClass) {
    std::vector<std::string> ids;
    for (const springboard::Bulletin& b : springboard::shownBulletins(device(), observerClass))
        ids.push_back(b.publisherBulletinID);
    return ids;
}

std::vector<std::string> HushmarkDevice::springBoardLog() const {
    std::vector<std::string> messages;
    for (const std::string& line : device().syslogMatching(" SpringBoard[")) {
        std::size_t start = line.find("]: ");
        if (start != std::string::npos)
            messages.push_back(line.substr(start + 3));
    }
    return messages;
}

std::vector<std::string> HushmarkDevice::filterLog() const {
    std::vector<std::string> lines;
    for (const std::string& m : springBoardLog())
        if (m.starts_with("**************Found: ") || m.starts_with("*****ERROR********** : "))
            lines.push_back(m);
    return lines;
}

} // namespace receipts_test

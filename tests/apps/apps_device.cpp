#include "apps_device.h"

#include "springboard_module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace apps_test {

namespace {
std::filesystem::path freshRoot() {
    static std::atomic<int> counter{0};
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "device";
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("brimolt-apps-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(root);
    return root;
}
} // namespace

AppsDevice::AppsDevice(std::string_view profileKey) : root_(freshRoot()) {
    const sim::DeviceProfile* profile = sim::findProfile(profileKey);
    if (!profile)
        throw std::invalid_argument("unknown profile " + std::string(profileKey));
    device_ = std::make_unique<sim::Device>(*profile, root_, springboard::builtSpringBoardModule());
}

AppsDevice::~AppsDevice() {
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void AppsDevice::install(std::string_view bundleId, std::string_view version, std::vector<std::string> omit) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.version = std::string(version);
    install.omit = std::move(omit);
    messenger::installMessenger(*device_, install);
}

sim::Process& AppsDevice::launch(std::string_view bundleId) {
    sim::Process* p = device_->launch(bundleId);
    if (!p)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    device_->runUntilIdle();
    if (!p->isRunning())
        ADD_FAILURE() << bundleId << " ended: " << p->crashReason();
    return *p;
}

uikit::automation::Driver AppsDevice::driver(std::string_view bundleId) {
    sim::Process* p = device_->findRunning(bundleId);
    if (!p)
        throw std::runtime_error("not running: " + std::string(bundleId));
    return uikit::automation::Driver(*p);
}

std::vector<std::string> AppsDevice::receipts(std::string_view bundleId) {
    std::vector<std::string> out;
    for (const messenger::SentReceipt& r : messenger::sentReceipts(*device_, bundleId))
        out.push_back(std::string(messenger::receiptKindName(r.kind)) + " " + r.messageId + " " + r.selector);
    return out;
}

bool AppsDevice::logged(std::string_view text) const {
    return !device_->syslogMatching(text).empty();
}

} // namespace apps_test

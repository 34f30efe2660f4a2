/*
 * Holds one simulator run's state around a device that exists only between boot and powerOff. The
 * transcript is told to hide the root folder's host path, and powerOff deletes the folder's
 * contents so that a later boot starts fresh. The front app is kept as a bundle identifier and
 * looked up among running processes on each use. Counters record how much of the syslog and of the
 * notifications has been handed out.
 */
#include "session.h"

#include "device_boot.h"
#include "script_error.h"
#include "uikit/automation.h"

#include <filesystem>
#include <iostream>

namespace brimoltsim {

Session::Session(Transcript& transcript) : transcript_(transcript), profile_(&sim::defaultProfile()) {
    transcript_.hidePrefix(root_.path().string());
    std::error_code error;
    const auto canonical = std::filesystem::canonical(root_.path(), error);
    // When the root's canonical path is spelled differently, for example through a symbolic link,
    // that spelling is hidden too.
    if (!error && canonical != root_.path())
        transcript_.hidePrefix(canonical.string());
}

Session::~Session() {
    device_.reset();
    if (root_.kept())
        std::cerr << "brimolt-sim: the device's root is kept at " << root_.path().string() << "\n";
}

void Session::chooseProfile(const sim::DeviceProfile& profile) {
    if (device_)
        throw StepFailure("the device has booted already; choose the profile before boot");
    profile_ = &profile;
}

void Session::boot() {
    if (device_)
        throw StepFailure("the device has booted already");
    try {
        device_ = bootDevice(*profile_, root_.path());
    } catch (const std::exception& e) {
        device_.reset();
        throw StepFailure(std::string("the device could not boot: ") + e.what());
    }
}

void Session::powerOff() {
    if (!device_)
        throw StepFailure("the device has not booted yet");
    device_.reset();
    front_.clear();
    // The counters are zeroed along with the device they counted, so a later boot is read from its
    // start.
    syslogPrinted_ = 0;
    notificationsShown_ = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
        std::filesystem::remove_all(entry.path());
}

sim::Device& Session::device() {
    if (!device_)
        throw StepFailure("the device has not booted yet (a \"boot\" line comes first)");
    return *device_;
}

void Session::settle() {
    if (!device_)
        return;
    device_->runUntilIdle();
    // Let the front app's transitions in flight end, as a person waits for the screen to rest.
    if (sim::Process* front = front_.empty() ? nullptr : device_->findRunning(front_))
        uikit::automation::Driver(*front).settle();
}

sim::Process& Session::frontProcess() {
    sim::Device& d = device();
    if (front_.empty())
        throw StepFailure("no app is in front (launch one first)");
    sim::Process* p = d.findRunning(front_);
    if (!p)
        throw StepFailure("the app in front, " + front_ + ", is not running any more");
    return *p;
}

std::vector<std::string> Session::takeSyslog(bool all) {
    const std::vector<std::string>& lines = device().syslog();
    // Clamped so that a syslog shorter than the mark yields nothing instead of an iterator past
    // the end; with 10 lines and 7 printed, the last 3 are returned and the mark becomes 10.
    const size_t from = all ? 0 : std::min(syslogPrinted_, lines.size());
    std::vector<std::string> taken(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    syslogPrinted_ = lines.size();
    return taken;
}

} // namespace brimoltsim

namespace brimoltsim {

std::vector<sim::PostedNotification> Session::newNotifications() {
    return device().notifications().since(notificationsShown_);
}

std::vector<sim::PostedNotification> Session::takeNotifications() {
    std::vector<sim::PostedNotification> posts = newNotifications();
    notificationsShown_ += posts.size();
    return posts;
}

std::filesystem::path Session::hostPathOf(const std::string& path) const {
    const std::filesystem::path given(path);
    // With a script folder of scripts, "data/a.plist" becomes scripts/data/a.plist, while an
    // absolute path is kept as given.
    return given.is_absolute() || scriptFolder_.empty() ? given : scriptFolder_ / given;
}

} // namespace brimoltsim

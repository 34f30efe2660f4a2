#pragma once
// One run of the simulator: the chosen profile, the device once booted (on a fresh root
// folder), the app in front that touches go to, and how far the syslog has been printed.
#include "device/device.h"
#include "device_root.h"
#include "transcript.h"

#include <memory>
#include <optional>
#include <string>

namespace brimoltsim {

class Session {
  public:
    explicit Session(Transcript& transcript);
    ~Session(); // ends the device, then removes its root unless it is kept
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Transcript& out() { return transcript_; }

    // ---- the device ---------------------------------------------------------------------
    const sim::DeviceProfile& profile() const { return *profile_; }
    void chooseProfile(const sim::DeviceProfile& profile); // before boot only
    bool booted() const { return device_ != nullptr; }
    void boot();
    // Ends the device and empties its root folder; a new profile and boot may follow.
    void powerOff();
    // The booted device; a StepFailure when there is none yet.
    sim::Device& device();
    // Keeps the root folder after the run (its host path is told on standard error).
    void keepRoot() { root_.keep(); }
    const DeviceRoot& root() const { return root_; }
    // Runs what the device has due now, as a person waits a moment after each step.
    void settle();

    // ---- the app in front ------------------------------------------------------------------
    // Launching an app brings it to the front; touches, typing and screens go to it.
    void bringToFront(const std::string& bundleIdentifier) { front_ = bundleIdentifier; }
    // The running process in front; a StepFailure when none runs (never launched, ended, crashed).
    sim::Process& frontProcess();
    const std::string& frontApp() const { return front_; }

    // ---- the syslog ---------------------------------------------------------------------
    // Lines written since the last call (all of them with `all`), and moves past them.
    std::vector<std::string> takeSyslog(bool all);

    // ---- notifications ------------------------------------------------------------------
    // The notifications posted since the last call to takeNotifications (since boot at
    // first); takeNotifications also moves past them.
    std::vector<sim::PostedNotification> newNotifications();
    std::vector<sim::PostedNotification> takeNotifications();

    // ---- the host -----------------------------------------------------------------------
    // The folder that relative host paths in the script count from: the script's own folder,
    // the working folder for the shell and the demo.
    void setScriptFolder(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }
    std::filesystem::path hostPathOf(const std::string& path) const;

  private:
    Transcript& transcript_;
    const sim::DeviceProfile* profile_;
    DeviceRoot root_;
    std::unique_ptr<sim::Device> device_;
    std::string front_;
    size_t syslogPrinted_ = 0;
    size_t notificationsShown_ = 0;
    std::filesystem::path scriptFolder_;
};

} // namespace brimoltsim

#pragma once
// The simulated device: a profile, a root folder on disk below which every device path
// lives, a virtual clock with one scheduler, the syslog, the Darwin notification centre,
// the installed applications and the running processes (SpringBoard from boot on).
#include "device/app_registry.h"
#include "device/darwin_center.h"
#include "device/file_ownership.h"
#include "device/file_system.h"
#include "device/module_cache.h"
#include "device/process.h"
#include "device/profile.h"
#include "device/scheduler.h"
#include "device/syslog.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plist {
class Dictionary;
}

namespace sim {

class Device {
  public:
    // Makes a device whose file system lives below hostRoot (created; it must be absent,
    // empty, or the root of an earlier device, which boots again with its files). Boots
    // SpringBoard, with its executable module when one is given.
    Device(const DeviceProfile& profile, std::filesystem::path hostRoot);
    Device(const DeviceProfile& profile, std::filesystem::path hostRoot,
           std::filesystem::path springBoardModule);
    ~Device(); // ends every process
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const DeviceProfile& profile() const { return profile_; }

    // ---- files --------------------------------------------------------------------------
    // Maps a device path ("/var/mobile/Library/Preferences/x.plist", absolute; a relative one
    // counts from "/") to the host path below the root. "..", symbolic links (absolute ones
    // resolve against the device's root) etc. never leave the root.
    std::filesystem::path hostPath(std::string_view devicePath) const { return files_.hostPath(devicePath); }
    const std::filesystem::path& hostRoot() const { return files_.root(); }
    const FileSystemRoot& files() const { return files_; }
    // Owners and modes of the device's files, and the checks of what mobile may do with them.
    FileOwnership& ownership() const { return ownership_; }
    // Conveniences for tests, installers and the simulator, acting as root: whole-file writes
    // (creating folders), copies, removal. What they make has the owner and mode of its place
    // (a file written over keeps its own).
    void writeFile(std::string_view devicePath, std::string_view bytes) const;
    void copyIn(const std::filesystem::path& hostFile, std::string_view devicePath) const;
    // Makes the folder and the folders above it that are missing.
    void createFolders(std::string_view devicePath) const;
    // Removes a file, or a folder with everything it holds; false when nothing is there.
    bool removeItem(std::string_view devicePath) const;
    bool exists(std::string_view devicePath) const;
    std::string readFile(std::string_view devicePath) const; // "" when missing

    // ---- time ---------------------------------------------------------------------------
    // The virtual clock, seconds since boot. Nothing ever waits on real time.
    double now() const { return scheduler_.now(); }
    void advance(double seconds); // runs due work of all processes and global queues in time order
    void runUntilIdle();          // runs everything due now (and what it schedules for now)
    Scheduler& scheduler() { return scheduler_; }

    // ---- syslog -------------------------------------------------------------------------
    // One line per entry: "Jan  1 09:41:00 <ProcessName>[<pid>]: <message>", the date fixed
    // at boot and moved by the virtual clock. Messages without a process come from
    // "kernel[0]". Read the lines while no other thread logs.
    void log(Process* p, std::string_view message);
    void logFrom(std::string_view sender, int pid, std::string_view message);
    const std::vector<std::string>& syslog() const { return syslog_.lines(); }
    // Lines containing `needle`.
    std::vector<std::string> syslogMatching(std::string_view needle) const {
        return syslog_.matching(needle);
    }
    // Also hands every new line to `echo` (the simulator prints them); empty to stop.
    void setSyslogEcho(std::function<void(const std::string&)> echo) { syslog_.setEcho(std::move(echo)); }

    // ---- processes ----------------------------------------------------------------------
    // Launches an installed app (or returns the running one); nullptr when not installed.
    // The launch runs the app's class registration, the loader and the app's main now.
    Process* launch(std::string_view bundleIdentifier);
    // SpringBoard, started with the device; ends only with it, a killall naming it, or a
    // respring.
    Process* springboard() const { return springboard_; }
    // Ends SpringBoard and starts it again (so it loads newly installed libraries).
    Process* respring();
    // The executable module SpringBoard runs from the next (re)spring on; empty for none.
    void setSpringBoardModule(std::filesystem::path module);
    std::vector<Process*> processes() const;    // running ones, in order of launch
    std::vector<Process*> allProcesses() const; // ended and crashed ones too
    Process* findRunning(std::string_view bundleIdentifier) const;
    Process* findPid(int pid) const;
    // A shell command run by `caller` (may be null): "killall [-SIGNAL] NAME..." ends every
    // running process whose executable name is NAME, the caller included (it unwinds when
    // control returns to it); answers 0 when one was ended, 1 when none. Any other command
    // answers 127 ("not found"). Nothing on the host is ever signalled.
    int system(Process* caller, std::string_view command);
    // Ends one process (as a kill signal would). False if it was not running.
    bool terminate(Process* p, std::string_view how = "Terminated: 15");

    // ---- installed apps -------------------------------------------------------------------
    // Installs an app: /var/mobile/Applications/<id-derived folder>/<exe>.app with Info.plist
    // and a copy of `module` as its executable (none when `module` is empty); with
    // manifest.systemApp into /Applications/<exe>.app instead. Returns the bundle's device
    // path. A running copy of the app is ended first; its home folder is kept.
    std::string installApp(const std::filesystem::path& module, const AppManifest& manifest);
    std::string installApp(const std::filesystem::path& module, std::string_view bundleIdentifier,
                           std::string_view version, std::string_view executableName);
    std::string installApp(const std::filesystem::path& module, std::string_view bundleIdentifier,
                           std::string_view version, std::string_view executableName,
                           const plist::Dictionary& extraInfo);
    // Finds bundles under /Applications and /var/mobile/Applications anew.
    void rescanApplications();
    const InstalledApp* findApp(std::string_view bundleIdentifier) const {
        return apps_.find(bundleIdentifier);
    }
    std::vector<InstalledApp> installedApps() const { return apps_.all(); }
    // The app whose CFBundleURLTypes name the scheme (compared without regard to case).
    std::optional<std::string> appForURLScheme(std::string_view scheme) const;

    DarwinCenter& darwin() { return darwin_; }
    // Every notification posted on the device (Darwin and in-process), in order.
    NotificationLog& notifications() { return notifications_; }
    ModuleCache& modules() { return modules_; }

  private:
    Process* start(ProcessImage image);
    void startSpringBoard();
    void createStandardFolders();
    friend class Process;

    DeviceProfile profile_;
    FileSystemRoot files_;
    mutable FileOwnership ownership_;
    Scheduler scheduler_;
    Syslog syslog_;
    NotificationLog notifications_;
    DarwinCenter darwin_;
    ModuleCache modules_;
    AppRegistry apps_;
    std::filesystem::path springBoardModule_;
    mutable std::mutex processesMutex_;
    std::vector<std::unique_ptr<Process>> processes_;
    Process* springboard_ = nullptr;
    int nextPid_ = 100;
};

// The device of the process running on this thread (or of the work the device runs now),
// or nullptr.
Device* currentDevice();

// Makes a device current on this thread for the scope's life, for device work that runs
// outside any process (a process's own device always wins).
class DeviceScope {
  public:
    explicit DeviceScope(Device* device);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

  private:
    Device* previous_;
};

// Sleeping (NSThread's sleepForTimeInterval:, sleep()): inside global-queue work the work
// suspends for `seconds` of virtual time and resumes when the clock passes that point, while
// everything else goes on; on the main queue (or outside the device) it returns at once,
// since the main queue cannot wait without stopping the clock.
void sleepFor(double seconds);
// False inside global-queue work (a task), true elsewhere.
bool onMainThread();

} // namespace sim

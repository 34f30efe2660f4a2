#pragma once
// UIKit's link to the simulated process and device it runs in: the device profile, the main
// queue on the device clock, device paths, the syslog and UIKit's per-process state.
//
// UIKit also works in a bare runtime (a unit test of a framework without a device): it then
// answers with the default device profile, has no per-process state, runs deferred work at
// once (transitions end immediately) and schedules no layout passes (layoutIfNeeded still works).
#include "device/profile.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace sim {
class Process;
}

namespace uikit {

struct UIKitState;

// The profile of the device of the current process; the default profile outside a device.
const sim::DeviceProfile& currentProfile();
// Whether the current device runs iOS 7 or later (true outside a device).
bool isIOS7();

// UIKit's state of the current process; nullptr outside a process.
UIKitState* processState();
// The process whose code runs now; nullptr outside one.
sim::Process* runningProcess();

// Runs work on the current process's main queue after `delaySeconds` of device time (as the
// process; a crash in it ends the process). Outside a process the work runs at once.
void enqueueMain(std::function<void()> work, double delaySeconds = 0);
// The device clock; 0 outside a device.
double deviceNow();

// A device path as a path of the host machine (unchanged outside a device).
std::filesystem::path hostPath(std::string_view devicePath);

// One line in the device's system log from the current process (stderr outside a device).
void systemLog(std::string_view message);

} // namespace uikit

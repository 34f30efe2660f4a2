/*
 * Routes UIKit's questions about its surroundings to the current simulated process and device,
 * looked up anew on each call. When there is no process or device, each function falls back: the
 * default profile, no state, work run at once, a clock of 0, paths unchanged and log lines on
 * stderr.
 */
#include "uikit/process_link.h"

#include "device/device.h"
#include "device/process.h"
#include "uikit/uikit_state.h"

#include <iostream>
#include <string>

namespace uikit {

UIKitState::~UIKitState() {
    // Alerts and windows first: their views refer to controllers that the rest still holds.
    alerts.clear();
    alertWindow = nullptr;
    windows.clear();
    controllersOnScreen.clear();
}

const sim::DeviceProfile& currentProfile() {
    if (sim::Device* device = sim::currentDevice())
        return device->profile();
    return sim::defaultProfile();
}

bool isIOS7() {
    return currentProfile().isIOS7OrLater();
}

sim::Process* runningProcess() {
    return sim::currentProcess();
}

UIKitState* processState() {
    sim::Process* p = sim::currentProcess();
    // The state is the one the current process holds under the UIKitState type, so it is looked up
    // per process and never cached here.
    return p ? &p->state<UIKitState>() : nullptr;
}

void enqueueMain(std::function<void()> work, double delaySeconds) {
    sim::Process* p = sim::currentProcess();
    // Without a process the work runs synchronously and delaySeconds is ignored, so a caller
    // cannot count on the work running after enqueueMain returns.
    if (!p) {
        work();
        return;
    }
    p->enqueueMain(std::move(work), delaySeconds); // runs as the process (Process::run)
}

double deviceNow() {
    sim::Device* device = sim::currentDevice();
    return device ? device->now() : 0;
}

std::filesystem::path hostPath(std::string_view devicePath) {
    if (sim::Device* device = sim::currentDevice())
        return device->hostPath(devicePath);
    return std::filesystem::path(devicePath);
}

void systemLog(std::string_view message) {
    if (sim::Device* device = sim::currentDevice())
        device->log(sim::currentProcess(), message);
    else
        std::cerr << message << '\n';
}

} // namespace uikit

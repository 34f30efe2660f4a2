/*
 * Formats a process as its name, its pid in brackets and its state, and compares the device's
 * processes with a snapshot. ProcessChanges records the pids known and running at construction.
 * since() then lists each current process whose pid was unknown, or that was running then and is
 * not now.
 */
#include "process_status.h"

#include "device/device.h"

namespace brimoltsim {

std::string processStatus(const sim::Process& p) {
    std::string status = p.name() + "[" + std::to_string(p.pid()) + "]";
    switch (p.state()) {
    case sim::ProcessState::Running:
        return status + " running";
    case sim::ProcessState::Ended:
        return status + " ended";
    case sim::ProcessState::Crashed:
        return status + " crashed: " + p.crashReason();
    }
    // Reached only for a state outside the three cases, giving the bare name and pid.
    return status;
}

ProcessChanges::ProcessChanges(const sim::Device& device) {
    for (const sim::Process* p : device.allProcesses()) {
        known_.insert(p->pid());
        if (p->isRunning())
            running_.insert(p->pid());
    }
}

std::vector<std::string> ProcessChanges::since(const sim::Device& device) const {
    std::vector<std::string> lines;
    for (const sim::Process* p : device.allProcesses()) {
        const bool isNew = !known_.contains(p->pid());
        const bool stopped = running_.contains(p->pid()) && !p->isRunning();
        if (isNew || stopped)
            lines.push_back(processStatus(*p));
    }
    return lines;
}

} // namespace brimoltsim

#pragma once
// How processes are shown: "WhatsApp[102] running", "... ended", "... crashed: <reason>", and
// which processes started, ended or crashed during one step.
#include <set>
#include <string>
#include <vector>

namespace sim {
class Device;
class Process;
} // namespace sim

namespace brimoltsim {

std::string processStatus(const sim::Process& p);

// Remembers the processes before a step; tells afterwards what became of them.
class ProcessChanges {
  public:
    ProcessChanges() = default; // before the device booted: every process is new
    explicit ProcessChanges(const sim::Device& device);
    // One line per process that started, or was running before and is not any more.
    std::vector<std::string> since(const sim::Device& device) const;

  private:
    std::set<int> known_;
    std::set<int> running_;
};

} // namespace brimoltsim

#pragma once
// The queue objects behind dispatch_queue_t.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class Process;

struct DispatchQueue {
    enum class Kind { Main, Global, Serial };
    Kind kind;
    std::string label;
    Process* owner = nullptr; // Main and Serial: the process; Global: none (the submitter)
    // Serial queues: items waiting, and whether one runs (or sleeps) now.
    std::mutex mutex;
    std::deque<std::function<void()>> waiting;
    bool busy = false;
};

// A process's queues: its main queue and the serial queues it created.
struct ProcessQueues {
    DispatchQueue main{DispatchQueue::Kind::Main, "com.apple.main-thread", nullptr, {}, {}, false};
    std::vector<std::unique_ptr<DispatchQueue>> created;
};

} // namespace sim

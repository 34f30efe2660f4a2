#pragma once
// The device-wide Darwin notification centre: names only, no payload. A post reaches every
// process that observes the name, on that process's main queue; never a process that does
// not observe it. Posts of one name that arrive before a process has been told coalesce
// into one delivery to each of its observers (as the platform's notify service does).
// The CF-style API on top of it is in corefoundation/cf_notification_center.h.
#include "device/notification_log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Process;

class DarwinCenter {
  public:
    // Runs inside the observing process, on its main queue.
    using Handler = std::function<void(const std::string& name)>;
    using Token = std::uint64_t;

    // Every post is also recorded in `log`, with the posting process.
    explicit DarwinCenter(NotificationLog& log) : log_(log) {}
    DarwinCenter(const DarwinCenter&) = delete;
    DarwinCenter& operator=(const DarwinCenter&) = delete;

    // Registers a handler of process `p` for `name`. `observer` identifies the registration
    // for removal (the CF observer pointer; may be null).
    Token addObserver(Process& p, std::string name, const void* observer, Handler handler);
    // Removes the registrations of `p` with this observer, for `name` or (empty name) for
    // every name.
    void removeObserver(Process& p, const void* observer, std::string_view name = {});
    void remove(Token token);
    // Posts from any process (or none) and any thread.
    void post(std::string_view name);
    // Registrations for a name, all processes; or of one process.
    std::size_t observerCount(std::string_view name) const;
    std::size_t observerCount(const Process& p, std::string_view name) const;
    // The process ended: its registrations and pending deliveries go.
    void forget(const Process& p);

  private:
    struct Registration {
        Process* process;
        std::string name;
        const void* observer;
        Handler handler;
    };
    void deliver(Process* p, const std::string& name);

    NotificationLog& log_;
    mutable std::mutex mutex_;
    Token nextToken_ = 1;
    std::map<Token, Registration> registrations_; // ordered by registration
    // Registrations due to be told, per process and name, until the delivery runs.
    std::map<std::pair<const Process*, std::string>, std::set<Token>> pending_;
};

} // namespace sim

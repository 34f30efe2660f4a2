#pragma once
// The device's system log.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Syslog {
  public:
    // Appends "<date> <sender>[<pid>]: <message>"; the date is the fixed boot date moved by
    // `secondsSinceBoot`. Safe from any thread.
    void append(double secondsSinceBoot, std::string_view sender, int pid, std::string_view message);
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> matching(std::string_view needle) const;
    void setEcho(std::function<void(const std::string&)> echo);

    // "Jan  1 09:41:00" for 0 seconds since boot.
    static std::string formatDate(double secondsSinceBoot);

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> echo_;
};

} // namespace sim

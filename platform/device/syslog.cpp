/*
 * Builds the device log's lines and keeps them under a mutex. Each append also hands its finished
 * line to an optional echo callback.
 */
#include "device/syslog.h"

#include <cmath>
#include <ctime>

namespace sim {

namespace {
// The device boots on 1 January 2014 at 09:41:00 (UTC); the clock moves it on.
constexpr std::time_t kBootDate = 1388569260;
} // namespace

std::string Syslog::formatDate(double secondsSinceBoot) {
    // Negative times count as boot, and fractions are dropped: 61.9 seconds prints one minute and
    // one second past the boot time.
    std::time_t t = kBootDate + static_cast<std::time_t>(std::floor(std::max(0.0, secondsSinceBoot)));
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%b %e %H:%M:%S", &parts);
    return text;
}

void Syslog::append(double secondsSinceBoot, std::string_view sender, int pid, std::string_view message) {
    std::string line = formatDate(secondsSinceBoot);
    line += ' ';
    line += sender;
    line += '[';
    line += std::to_string(pid);
    line += "]: ";
    line += message;
    std::function<void(const std::string&)> echo;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        // The callback is copied under the lock and called after it is released, so an echo that
        // logs or calls setEcho does not deadlock on mutex_.
        echo = echo_;
    }
    if (echo)
        echo(line);
}

std::vector<std::string> Syslog::matching(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.find(needle) != std::string::npos)
            out.push_back(line);
    return out;
}

void Syslog::setEcho(std::function<void(const std::string&)> echo) {
    std::lock_guard lock(mutex_);
    echo_ = std::move(echo);
}

} // namespace sim

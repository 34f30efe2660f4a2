#pragma once
// Every notification posted on the device, in order: the device-wide Darwin ones and those
// posted to a process's own notification centres, each with the process that posted it. The
// simulator shows and checks them; nothing on the device reads them.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Process;

struct PostedNotification {
    enum class Kind { Darwin, InProcess };
    Kind kind = Kind::Darwin;
    std::string name;
    std::string poster; // the posting process's executable name; "" when no process posted it
    int pid = 0;
};

class NotificationLog {
  public:
    // Records a post by `poster` (null when code outside every process posts).
    void record(PostedNotification::Kind kind, std::string_view name, const Process* poster);
    // The posts from the n-th on (0: all of them).
    std::vector<PostedNotification> since(std::size_t n) const;
    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::vector<PostedNotification> posts_;
};

} // namespace sim

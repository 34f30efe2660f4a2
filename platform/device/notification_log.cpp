/*
 * Appends each post with its poster's name and pid, taken when it is recorded, and hands out
 * copies of the posts from an index on, all under one mutex.
 */
#include "device/notification_log.h"

#include "device/process.h"

namespace sim {

void NotificationLog::record(PostedNotification::Kind kind, std::string_view name, const Process* poster) {
    PostedNotification post{kind, std::string(name), poster ? poster->name() : std::string(),
                            poster ? poster->pid() : 0};
    std::lock_guard lock(mutex_);
    posts_.push_back(std::move(post));
}

std::vector<PostedNotification> NotificationLog::since(std::size_t n) const {
    std::lock_guard lock(mutex_);
    // An index at or past the end gives an empty list.
    if (n >= posts_.size())
        return {};
    return {posts_.begin() + static_cast<std::ptrdiff_t>(n), posts_.end()};
}

std::size_t NotificationLog::size() const {
    std::lock_guard lock(mutex_);
    return posts_.size();
}

} // namespace sim

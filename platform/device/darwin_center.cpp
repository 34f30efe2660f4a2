/*
 * Keeps every registration in a token-ordered map, plus, per process and name, the set of tokens a
 * delivery still owes. post marks matching registrations pending and queues deliver on each newly
 * marked process's main queue. deliver takes that pending set, collects the handlers still
 * registered and runs them. forget and the removals drop registrations, and one mutex guards both
 * maps.
 */
#include "device/darwin_center.h"

#include "device/device.h"

namespace sim {

DarwinCenter::Token DarwinCenter::addObserver(Process& p, std::string name, const void* observer,
                                              Handler handler) {
    // Token 0 means nothing was registered, because the process is not running or the handler is
    // empty; real tokens start at 1.
    if (!p.isRunning() || !handler)
        return 0;
    std::lock_guard lock(mutex_);
    Token token = nextToken_++;
    registrations_.emplace(token, Registration{&p, std::move(name), observer, std::move(handler)});
    return token;
}

void DarwinCenter::removeObserver(Process& p, const void* observer, std::string_view name) {
    // gone is declared before the lock, so the removed handlers are destroyed only after the lock
    // is released.
    std::vector<Handler> gone; // released outside the lock
    std::lock_guard lock(mutex_);
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        const Registration& r = it->second;
        if (r.process == &p && r.observer == observer && (name.empty() || r.name == name)) {
            gone.push_back(std::move(it->second.handler));
            it = registrations_.erase(it);
        } else {
            ++it;
        }
    }
}

void DarwinCenter::remove(Token token) {
    Handler gone;
    std::lock_guard lock(mutex_);
    if (auto it = registrations_.find(token); it != registrations_.end()) {
        gone = std::move(it->second.handler);
        registrations_.erase(it);
    }
}

void DarwinCenter::post(std::string_view name) {
    log_.record(PostedNotification::Kind::Darwin, name, currentProcess());
    std::vector<Process*> toTell;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, r] : registrations_) {
            if (r.name != name || !r.process->isRunning())
                continue;
            // Only the first pending entry for a process and name queues a delivery. Two posts of
            // one name before that process's main queue runs give one deliver, and the token set
            // calls each handler once.
            auto [it, fresh] = pending_.try_emplace({r.process, r.name});
            it->second.insert(token);
            if (fresh)
                toTell.push_back(r.process);
        }
    }
    for (Process* p : toTell) {
        std::string n(name);
        // Queued after the lock is dropped; the name is copied because the caller's view need not
        // outlive the post.
        p->enqueueMain([this, p, n] { deliver(p, n); });
    }
}

void DarwinCenter::deliver(Process* p, const std::string& name) {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find({p, name});
        if (it == pending_.end())
            return;
        for (Token token : it->second)
            if (auto r = registrations_.find(token); r != registrations_.end())
                handlers.push_back(r->second.handler);
        // Handlers are copied under the lock and run after it, so a handler may post, add or
        // remove without deadlocking. Registrations removed since the post are skipped.
        pending_.erase(it);
    }
    for (auto& h : handlers)
        h(name);
}

std::size_t DarwinCenter::observerCount(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [token, r] : registrations_)
        if (r.name == name)
            ++n;
    return n;
}

std::size_t DarwinCenter::observerCount(const Process& p, std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [token, r] : registrations_)
        if (r.process == &p && r.name == name)
            ++n;
    return n;
}

void DarwinCenter::forget(const Process& p) {
    std::vector<Handler> gone;
    std::lock_guard lock(mutex_);
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (it->second.process == &p) {
            gone.push_back(std::move(it->second.handler));
            it = registrations_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->first.first == &p)
            it = pending_.erase(it);
        else
            ++it;
    }
}

} // namespace sim

/*
 * Implements the virtual clock and its event queue. Events sit in a binary heap ordered by due
 * time, then sequence number; advance and runUntilIdle pop them and run them on the calling
 * thread. Task work gets a thread of its own, created on its first handOff. The two threads pass a
 * single turn through the task's mutex and condition variable, so only one of them runs at a time.
 * Resumption events call handOff again. Cancellation sets a flag that makes suspend throw
 * ProcessExit on the task thread.
 */
#include "device/scheduler.h"

#include "device/process_exit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace sim {

// A piece of work running on a thread of its own, in lock-step with the scheduler: the
// thread that hands it the turn waits until it finishes or suspends.
struct Scheduler::Task {
    const Process* owner = nullptr;
    std::function<void()> body;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable turnChanged;
    bool taskHasTurn = false;
    bool finished = false;
    std::atomic<bool> started{false};
    std::atomic<bool> suspended{false};
    std::atomic<bool> cancelled{false};
    // Holds whatever the body threw other than ProcessExit; handOff rethrows it, once the task has
    // finished, on the thread that gave the turn.
    std::exception_ptr error;
};

namespace {
// Set on a task's own thread while its body runs, so inTask, currentTask and sleepFor find the
// running task without being handed it.
thread_local Scheduler::Task* tlsTask = nullptr;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Unwind whatever is still suspended, whoever owns it.
    for (;;) {
        Task* victim = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (auto& t : tasks_)
                if (t->suspended) {
                    victim = t.get();
                    break;
                }
        }
        if (!victim)
            break;
        // The cancel flag makes the task's suspend throw ProcessExit, which unwinds it. The scan
        // restarts each round because handOff removes a finished task from tasks_.
        victim->cancelled = true;
        try {
            handOff(victim);
        } catch (...) {
            // what the unwinding work threw has nowhere to go any more
        }
    }
    std::lock_guard lock(mutex_);
    for (auto& t : tasks_)
        if (t->thread.joinable())
            t->thread.join();
}

double Scheduler::now() const {
    return static_cast<double>(nowNanoseconds()) / 1e9;
}

std::int64_t Scheduler::nowNanoseconds() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::int64_t Scheduler::toNanoseconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    // Above 9e9 seconds the product nears the int64 limit; half the maximum leaves room to add
    // now_ without overflow.
    if (seconds > 9.0e9)
        return std::numeric_limits<std::int64_t>::max() / 2; // ~ never
    return std::llround(seconds * 1e9);
}

void Scheduler::setNow(std::int64_t t) {
    std::lock_guard lock(mutex_);
    // The clock never moves backwards; a nested advance may already have gone past t.
    now_ = std::max(now_, t);
}

void Scheduler::push(Event e) {
    std::lock_guard lock(mutex_);
    // No event is due before the clock. seq grows with every push, so events with equal due times
    // run in push order.
    e.due = std::max(e.due, now_);
    e.seq = nextSeq_++;
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::schedule(Process* owner, double delaySeconds, std::function<void()> work) {
    std::int64_t due;
    {
        std::lock_guard lock(mutex_);
        due = now_ + toNanoseconds(delaySeconds);
    }
    push(Event{due, 0, owner, std::move(work)});
}

void Scheduler::scheduleTask(Process* owner, double delaySeconds, std::function<void()> work) {
    auto task = std::make_unique<Task>();
    task->owner = owner;
    task->body = std::move(work);
    Task* raw = task.get();
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    schedule(owner, delaySeconds, [this, raw] { handOff(raw); });
    // The start event owns nothing but the pointer: dropWork must retire unstarted tasks.
}

bool Scheduler::popDue(std::int64_t limit, Event& out) {
    std::lock_guard lock(mutex_);
    if (heap_.empty() || heap_.front().due > limit)
        return false;
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    out = std::move(heap_.back());
    heap_.pop_back();
    // The clock jumps to the event's due time before the event runs, so its work sees now() equal
    // to that time.
    now_ = std::max(now_, out.due);
    return true;
}

void Scheduler::runEvent(Event& e) {
    e.work();
}

void Scheduler::advance(double seconds) {
    std::int64_t target = nowNanoseconds() + toNanoseconds(seconds);
    Event e;
    // Each event is popped under the lock and run without it, so work may schedule more or advance
    // the clock itself. Events it adds within target run in this same loop.
    while (popDue(target, e)) {
        runEvent(e);
        e = Event{};
    }
    // Example: at 1 s, advance(2.5) runs everything due up to 3.5 s, then sets the clock to 3.5 s
    // even when nothing was due.
    setNow(target);
}

void Scheduler::runUntilIdle() {
    Event e;
    while (popDue(nowNanoseconds(), e)) {
        runEvent(e);
        e = Event{};
    }
}

std::size_t Scheduler::pendingCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : heap_)
        if (!e.resumes)
            ++n;
    return n;
}

std::vector<std::function<void()>> Scheduler::takeWork(const Process* owner) {
    std::vector<Event> dropped;
    std::list<std::unique_ptr<Task>> unstarted;
    {
        std::lock_guard lock(mutex_);
        // Kept events are moved to the front. This removes the owner's events but not its
        // resumptions, which cancelTasks handles. Partitioning breaks the heap order, so make_heap
        // rebuilds it.
        auto keep = std::partition(heap_.begin(), heap_.end(),
                                   [owner](const Event& e) { return e.owner != owner || e.resumes; });
        std::move(keep, heap_.end(), std::back_inserter(dropped));
        heap_.erase(keep, heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), Later{});
        // Tasks that never started go with their start events.
        for (auto it = tasks_.begin(); it != tasks_.end();) {
            if ((*it)->owner == owner && !(*it)->started) {
                unstarted.push_back(std::move(*it));
                it = tasks_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<std::function<void()>> work;
    for (auto& e : dropped)
        work.push_back(std::move(e.work));
    for (auto& t : unstarted)
        work.push_back(std::move(t->body));
    return work;
}

void Scheduler::cancelTasks(const Process* owner) {
    for (;;) {
        Task* victim = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (auto& t : tasks_)
                if (t->owner == owner && t->suspended && !t->cancelled && t.get() != tlsTask) {
                    victim = t.get();
                    break;
                }
            if (!victim)
                return;
            victim->cancelled = true;
            // Its pending resumption is removed, so no wake-up later hands the turn to a task that
            // has already unwound.
            auto resumption = std::remove_if(heap_.begin(), heap_.end(),
                                             [victim](const Event& e) { return e.resumes == victim; });
            heap_.erase(resumption, heap_.end());
            std::make_heap(heap_.begin(), heap_.end(), Later{});
        }
        handOff(victim);
    }
}

void Scheduler::handOff(Task* task) {
    {
        std::unique_lock lock(task->mutex);
        if (task->finished)
            return;
        // The thread is made on the first turn. It waits for taskHasTurn, so its body cannot start
        // before this thread hands over and starts waiting.
        if (!task->started) {
            task->started = true;
            task->thread = std::thread([task] {
                {
                    std::unique_lock l(task->mutex);
                    task->turnChanged.wait(l, [task] { return task->taskHasTurn; });
                }
                tlsTask = task;
                try {
                    task->body();
                } catch (const ProcessExit&) {
                    // the task's process (or the device) ended it
                } catch (...) {
                    task->error = std::current_exception();
                }
                task->body = nullptr;
                tlsTask = nullptr;
                std::lock_guard l(task->mutex);
                task->finished = true;
                task->taskHasTurn = false;
                task->turnChanged.notify_all();
            });
        }
        // Giving the turn and waiting for it back keeps one thread running at a time. This thread
        // blocks until the task suspends or finishes.
        task->taskHasTurn = true;
        task->turnChanged.notify_all();
        task->turnChanged.wait(lock, [task] { return !task->taskHasTurn; });
        if (!task->finished)
            return;
    }
    // A finished task is joined and removed by whichever thread gave it its last turn, and its
    // error surfaces there.
    task->thread.join();
    std::exception_ptr error = task->error;
    {
        std::lock_guard lock(mutex_);
        tasks_.remove_if([task](const std::unique_ptr<Task>& t) { return t.get() == task; });
    }
    if (error)
        std::rethrow_exception(error);
}

bool Scheduler::inTask() {
    return tlsTask != nullptr;
}

Scheduler::Task* Scheduler::currentTask() const {
    return tlsTask;
}

void Scheduler::suspend(Task* task) {
    {
        std::unique_lock lock(task->mutex);
        task->suspended = true;
        task->taskHasTurn = false;
        task->turnChanged.notify_all();
        task->turnChanged.wait(lock, [task] { return task->taskHasTurn; });
        task->suspended = false;
    }
    // Checked once the turn returns, so a cancelled task throws at its suspension point and
    // unwinds to the catch in its thread lambda.
    if (task->cancelled)
        throw ProcessExit{task->owner};
}

void Scheduler::wake(Task* task) {
    Event e;
    {
        std::lock_guard lock(mutex_);
        e.due = now_;
    }
    e.owner = task->owner;
    e.resumes = task;
    e.work = [this, task] { handOff(task); };
    push(std::move(e));
}

void Scheduler::sleepFor(double seconds) {
    Task* task = tlsTask;
    if (!task)
        return;
    Event e;
    {
        std::lock_guard lock(mutex_);
        e.due = now_ + toNanoseconds(seconds);
    }
    e.owner = task->owner;
    e.resumes = task;
    e.work = [this, task] { handOff(task); };
    // The resumption is pushed before suspending. Example: at 2 s, sleepFor(0.5) resumes the task
    // when the clock reaches 2.5 s.
    push(std::move(e));
    suspend(task);
}

} // namespace sim

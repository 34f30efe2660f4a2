#pragma once
// The device's virtual clock and its one scheduler for every process's main queue and the
// dispatch queues. Nothing waits on real time: work is due at a virtual time and runs when
// the clock is advanced past it, in due-time order, ties in the order scheduled.
//
// Main-queue work runs on the thread that advances the clock. Global-queue work runs as a
// task on a thread of its own, but in lock-step with the scheduler: exactly one thread runs
// device code at any moment. A task may suspend itself (sleepFor, waiting for the main
// queue); the scheduler resumes it when its wake-up time is due, so sleeping inside
// global-queue work advances that work's own timeline only.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class Process;

class Scheduler {
  public:
    Scheduler();
    ~Scheduler(); // cancels what is still suspended and joins the task threads
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    double now() const; // seconds since boot
    std::int64_t nowNanoseconds() const;
    // Seconds as the scheduler counts them (whole nanoseconds, never negative).
    static std::int64_t toNanoseconds(double seconds);

    // Runs `work` on the scheduler's thread at now()+delay. `owner` (may be null) is the
    // process the work belongs to; dropWork(owner) discards it. The work itself decides
    // how it runs (Process::run, usually).
    void schedule(Process* owner, double delaySeconds, std::function<void()> work);
    // Runs `work` as a task (its own thread, in lock-step) at now()+delay.
    void scheduleTask(Process* owner, double delaySeconds, std::function<void()> work);

    // Advances the clock by `seconds`, running everything due on the way; the clock ends at
    // exactly now()+seconds. May be called from within work (a nested run loop).
    void advance(double seconds);
    // Runs everything due now, including what that schedules for now.
    void runUntilIdle();
    // Work scheduled and not yet run (tasks suspended excluded).
    std::size_t pendingCount() const;

    // Takes the queued work of a process out of the schedule (not the resumptions of its
    // suspended tasks: cancelTasks unwinds those). The caller destroys what it gets back,
    // with the process's runtime current, since the work may hold its objects.
    std::vector<std::function<void()>> takeWork(const Process* owner);
    // Resumes every suspended task of `owner` with a cancellation: its suspension point
    // throws the process's termination, which unwinds it. Returns once they have finished.
    void cancelTasks(const Process* owner);

    // ---- inside a task ----------------------------------------------------------------------
    // True on a task thread.
    static bool inTask();
    // Suspends the running task for `seconds` of virtual time; elsewhere returns at once.
    void sleepFor(double seconds);
    // Suspends the running task until wake() is called with the returned handle.
    struct Task;
    Task* currentTask() const;
    void suspend(Task* task);
    void wake(Task* task); // schedules the resumption at now()

  private:
    struct Event {
        std::int64_t due;
        std::uint64_t seq;
        const Process* owner;
        std::function<void()> work;
        Task* resumes = nullptr; // a task's resumption
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    void push(Event e);
    bool popDue(std::int64_t limit, Event& out);
    void runEvent(Event& e);
    void handOff(Task* task); // gives the task the turn and waits until it yields
    void setNow(std::int64_t t);

    mutable std::mutex mutex_;
    std::int64_t now_ = 0; // nanoseconds since boot
    std::uint64_t nextSeq_ = 0;
    std::vector<Event> heap_;
    std::list<std::unique_ptr<Task>> tasks_;
};

} // namespace sim

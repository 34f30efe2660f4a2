/*
 * Implements the dispatch calls on top of the device scheduler. Main-queue work goes to the owner
 * process's main queue, or becomes a plain scheduler event outside a process. Global-queue work
 * becomes a scheduler task of the submitting process. Serial queues keep a waiting list and run
 * one item at a time, each as a task. Queues live in the current process's state, or in static
 * storage outside a process. Work is wrapped to run through Process::run, or under a DeviceScope
 * when it has no owner.
 */
#include "dispatch/dispatch.h"

#include "device/device.h"
#include "dispatch/dispatch_queue.h"
#include "runtime/block.h"

#include <cmath>

using sim::Device;
using sim::DispatchQueue;
using sim::Process;

namespace {

DispatchQueue& globalQueue(long priority) {
    static DispatchQueue high{
        DispatchQueue::Kind::Global, "com.apple.root.high-priority", nullptr, {}, {}, false};
    static DispatchQueue normal{
        DispatchQueue::Kind::Global, "com.apple.root.default-priority", nullptr, {}, {}, false};
    static DispatchQueue low{
        DispatchQueue::Kind::Global, "com.apple.root.low-priority", nullptr, {}, {}, false};
    static DispatchQueue background{
        DispatchQueue::Kind::Global, "com.apple.root.background-priority", nullptr, {}, {}, false};
    // Priorities between the named levels fall back: 1 is below high, so it gets the default
    // queue, and any value under low other than background gets the low queue.
    if (priority >= DISPATCH_QUEUE_PRIORITY_HIGH)
        return high;
    if (priority == DISPATCH_QUEUE_PRIORITY_BACKGROUND)
        return background;
    if (priority <= DISPATCH_QUEUE_PRIORITY_LOW)
        return low;
    return normal;
}

// The main queue of device work outside any process.
DispatchQueue& deviceMainQueue() {
    static DispatchQueue q{DispatchQueue::Kind::Main, "com.apple.main-thread", nullptr, {}, {}, false};
    return q;
}

Device& deviceFor(Process* owner) {
    if (owner)
        return owner->device();
    if (Device* d = sim::currentDevice())
        return *d;
    throw objc::Crash("dispatch: work submitted outside a simulated device");
}

// Runs `work` as `owner` (or as device work when there is none).
std::function<void()> asProcess(Process* owner, Device& device, std::function<void()> work) {
    if (owner)
        return [owner, work = std::move(work)] { owner->run(work); };
    return [&device, work = std::move(work)] {
        sim::DeviceScope scope(&device);
        work();
    };
}

void startNextSerial(DispatchQueue* q, Device& device);

void finishSerial(DispatchQueue* q, Device& device) {
    {
        std::lock_guard lock(q->mutex);
        // busy is cleared only while the list is found empty under the lock. A concurrent enqueue
        // then either sees busy and just appends, or finds it clear and starts the item itself.
        if (q->waiting.empty()) {
            q->busy = false;
            return;
        }
    }
    startNextSerial(q, device);
}

void startNextSerial(DispatchQueue* q, Device& device) {
    std::function<void()> item;
    {
        std::lock_guard lock(q->mutex);
        item = std::move(q->waiting.front());
        q->waiting.pop_front();
        q->busy = true;
    }
    Process* owner = q->owner;
    // Each item is its own task, so an item that suspends keeps the queue busy and the next item
    // waits for it.
    device.scheduler().scheduleTask(owner, 0, [q, owner, &device, item = std::move(item)] {
        if (owner) {
            // When run answers false the process has ended, and the queue stays busy, so nothing
            // more of it starts.
            if (owner->run(item))
                finishSerial(q, device);
        } else {
            sim::DeviceScope scope(&device);
            item();
            finishSerial(q, device);
        }
    });
}

void enqueueSerial(DispatchQueue* q, Device& device, std::function<void()> work) {
    {
        std::lock_guard lock(q->mutex);
        q->waiting.push_back(std::move(work));
        if (q->busy)
            return;
        q->busy = true;
    }
    startNextSerial(q, device);
}

void submit(dispatch_queue_t q, double delaySeconds, std::function<void()> work) {
    if (!q)
        throw objc::Crash("dispatch: nil queue");
    switch (q->kind) {
    case DispatchQueue::Kind::Main:
        if (q->owner)
            q->owner->enqueueMain(std::move(work), delaySeconds);
        else
            deviceFor(nullptr).scheduler().schedule(nullptr, delaySeconds,
                                                    asProcess(nullptr, deviceFor(nullptr), std::move(work)));
        return;
    case DispatchQueue::Kind::Global: {
        Process* owner = sim::currentProcess();
        // Work submitted from a process that has ended is dropped without notice.
        if (owner && !owner->isRunning())
            return;
        Device& device = deviceFor(owner);
        device.scheduler().scheduleTask(owner, delaySeconds, asProcess(owner, device, std::move(work)));
        return;
    }
    case DispatchQueue::Kind::Serial: {
        Process* owner = q->owner;
        if (owner && !owner->isRunning())
            return;
        Device& device = deviceFor(owner);
        // Delayed serial work waits as a plain event and joins the list only when due, behind
        // items already waiting.
        if (delaySeconds <= 0) {
            enqueueSerial(q, device, std::move(work));
        } else {
            device.scheduler().schedule(owner, delaySeconds, [q, &device, work = std::move(work)]() mutable {
                enqueueSerial(q, device, std::move(work));
            });
        }
        return;
    }
    }
}

std::function<void()> blockWork(objc::id block) {
    if (!block)
        throw objc::Crash("dispatch: nil block");
    return [b = objc::Ref<objc::Object>(block)] { objc::block_call<void>(b.get()); };
}

} // namespace

dispatch_queue_t dispatch_get_main_queue() {
    Process* p = sim::currentProcess();
    if (!p)
        return &deviceMainQueue();
    auto& queues = p->state<sim::ProcessQueues>();
    // Set on every call, since the state is default-constructed without an owner.
    queues.main.owner = p;
    return &queues.main;
}

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long) {
    return &globalQueue(priority);
}

dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t) {
    Process* p = sim::currentProcess();
    auto q = std::make_unique<DispatchQueue>();
    q->kind = DispatchQueue::Kind::Serial;
    q->label = label ? label : "";
    q->owner = p;
    if (!p) {
        // Outside a process the queue lives as long as the host program.
        static std::vector<std::unique_ptr<DispatchQueue>> deviceQueues;
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        deviceQueues.push_back(std::move(q));
        return deviceQueues.back().get();
    }
    auto& created = p->state<sim::ProcessQueues>().created;
    created.push_back(std::move(q));
    return created.back().get();
}

const char* dispatch_queue_get_label(dispatch_queue_t queue) {
    return queue ? queue->label.c_str() : "";
}

dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t deltaNanoseconds) {
    if (when == DISPATCH_TIME_FOREVER)
        return DISPATCH_TIME_FOREVER;
    std::int64_t base = static_cast<std::int64_t>(when);
    if (when == DISPATCH_TIME_NOW) {
        Device* d = sim::currentDevice();
        base = d ? d->scheduler().nowNanoseconds() : 0;
    }
    std::int64_t t = base + deltaNanoseconds;
    // Results below zero clamp to 0: NOW at 5 s with a delta of -7 s gives 0.
    return t < 0 ? 0 : static_cast<dispatch_time_t>(t);
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t work) {
    submit(queue, 0, std::move(work));
}

void dispatch_async(dispatch_queue_t queue, objc::id block) {
    submit(queue, 0, blockWork(block));
}

void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t work) {
    if (when == DISPATCH_TIME_FOREVER)
        return;
    double delay = 0;
    if (when != DISPATCH_TIME_NOW) {
        Device* d = sim::currentDevice();
        std::int64_t now = d ? d->scheduler().nowNanoseconds() : 0;
        // The absolute time becomes a delay from the current clock: a time of 3 s at a clock of 1
        // s gives 2 s, and a past time gives a negative delay.
        delay = static_cast<double>(static_cast<std::int64_t>(when) - now) / 1e9;
    }
    submit(queue, delay, std::move(work));
}

void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, objc::id block) {
    dispatch_after(when, queue, blockWork(block));
}

void dispatch_sync(dispatch_queue_t queue, dispatch_block_t work) {
    if (!queue)
        throw objc::Crash("dispatch: nil queue");
    Process* p = sim::currentProcess();
    // Waiting on the process's own main queue is only done from a task. The task queues the work
    // on the main queue and suspends, and the main-queue work wakes it after running.
    if (queue->kind == DispatchQueue::Kind::Main && p && queue->owner == p && sim::Scheduler::inTask()) {
        sim::Scheduler& scheduler = p->device().scheduler();
        sim::Scheduler::Task* task = scheduler.currentTask();
        // work is captured by reference; this frame stays suspended until the wake, so it outlives
        // the queued call.
        p->enqueueMain([&work, &scheduler, task] {
            work();
            scheduler.wake(task);
        });
        scheduler.suspend(task);
        return;
    }
    work();
}

void dispatch_sync(dispatch_queue_t queue, objc::id block) {
    dispatch_sync(queue, blockWork(block));
}

void dispatch_once(dispatch_once_t* predicate, dispatch_block_t work) {
    // Any value other than ~0L lets the work run. The predicate is set only after the work
    // returns, so work that throws leaves it unset.
    if (*predicate == ~0L)
        return;
    work();
    *predicate = ~0L;
}

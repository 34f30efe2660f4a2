/*
 * Hands deferred work to the simulated process current on the calling thread: its main queue, or a
 * device scheduler task that runs it inside that process. Without a current process, the work runs
 * at once.
 */
#include "foundation/work_queues.h"

#include "device/device.h"
#include "device/process.h"

namespace ns {

void runOnMainQueue(std::function<void()> work, double delaySeconds) {
    if (sim::Process* p = sim::currentProcess()) {
        p->enqueueMain(std::move(work), delaySeconds);
        return;
    }
    work();
}

void runInBackground(std::function<void()> work) {
    sim::Process* p = sim::currentProcess();
    if (!p) {
        work();
        return;
    }
    // The task captures the process by pointer and runs the work through Process::run.
    p->device().scheduler().scheduleTask(p, 0, [p, work = std::move(work)] { p->run(work); });
}

bool onMainThread() {
    // Code outside any process also counts as main.
    return !sim::Scheduler::inTask();
}

} // namespace ns

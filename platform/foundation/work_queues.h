#pragma once
// Where Foundation runs work later: the running process's main queue, or a background task
// of the device's scheduler (an NSOperationQueue of one's own). Both run on the device's
// virtual clock, as the process. Outside a simulated process there is no queue: the work runs
// at once, on the calling thread.
#include <functional>

namespace ns {

void runOnMainQueue(std::function<void()> work, double delaySeconds = 0);
void runInBackground(std::function<void()> work);
// True unless the calling code runs as a background task of the device.
bool onMainThread();

} // namespace ns

#pragma once
// Dispatch queues on the device's clock, spelled as the platform's C functions (global
// namespace). Work is a C++ callable or a block object (objc::block_make with no arguments).
//
// - dispatch_get_main_queue(): the calling process's main queue; work runs on the device's
//   scheduler as that process's main-queue work, in due-time order.
// - dispatch_get_global_queue(priority, 0): concurrent queues; work submitted runs as the
//   submitting process, each item as a task in lock-step with the scheduler, so sleeping in
//   it (sim::sleepFor, NSThread's sleepForTimeInterval:) suspends only that item until the
//   clock passes the wake-up time. Priorities do not reorder work: ties run in the order
//   submitted.
// - dispatch_queue_create(label, attr): a serial queue of the calling process; items run
//   one after another as tasks (a sleeping item holds the queue).
// - dispatch_after(dispatch_time(DISPATCH_TIME_NOW, ns), queue, work): due at now + ns of
//   virtual time, not before. DISPATCH_TIME_FOREVER never runs.
// - dispatch_sync: from global-queue work to the process's main queue, the work waits for
//   the main queue to run the item; everywhere else the item runs at once on the caller's
//   stack (where the platform would deadlock, this one does not).
// - Work of a process that ends is dropped; work suspended in it unwinds.
// Without a current process there is no main queue: submitting work then needs a current
// device (its work runs outside any process), else it is the platform's crash.
#include "runtime/runtime.h"

#include <cstdint>
#include <functional>

namespace sim {
struct DispatchQueue;
}

using dispatch_queue_t = sim::DispatchQueue*;
using dispatch_time_t = std::uint64_t; // nanoseconds of the device clock since boot
using dispatch_block_t = std::function<void()>;
using dispatch_once_t = long;
using dispatch_queue_attr_t = const void*;

inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ULL;
inline constexpr std::uint64_t NSEC_PER_SEC = 1000000000ULL;
inline constexpr std::uint64_t NSEC_PER_MSEC = 1000000ULL;
inline constexpr std::uint64_t NSEC_PER_USEC = 1000ULL;
inline constexpr std::uint64_t USEC_PER_SEC = 1000000ULL;
inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = nullptr;

dispatch_queue_t dispatch_get_main_queue();
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr);
const char* dispatch_queue_get_label(dispatch_queue_t queue);

dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t deltaNanoseconds);

void dispatch_async(dispatch_queue_t queue, dispatch_block_t work);
void dispatch_async(dispatch_queue_t queue, objc::id block);
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t work);
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, objc::id block);
void dispatch_sync(dispatch_queue_t queue, dispatch_block_t work);
void dispatch_sync(dispatch_queue_t queue, objc::id block);
// Runs `work` once per predicate (the predicate is a plain static, as on the platform).
void dispatch_once(dispatch_once_t* predicate, dispatch_block_t work);

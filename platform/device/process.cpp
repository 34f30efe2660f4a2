/*
 * Runs a simulated process's work with its runtime current and tears the process down once it has
 * stopped and no run is in progress. run counts nesting in depth_, and crash and terminate each
 * move the state away from Running at most once. endWork drops pending scheduler work and Darwin
 * registrations, and tearDownIfIdle destroys the owned objects and retires the runtime.
 */
#include "device/process.h"

#include "device/device.h"
#include "device/process_exit.h"

#include <stdexcept>

namespace sim {

Process::Process(Device& device, int pid, ProcessImage image)
    : device_(device), pid_(pid), image_(std::move(image)),
      runtime_(std::make_unique<objc::Runtime>(device.profile().arch)) {
    runtime_->owner = this;
    runtime_->log = [this](std::string_view message) { device_.log(this, message); };
}

Process::~Process() {
    if (isRunning())
        state_ = ProcessState::Ended;
    if (!tornDown_) {
        endWork();
        depth_ = 0;
        tearDownIfIdle();
    }
}

objc::Runtime& Process::runtime() const {
    // Once teardown has moved the runtime away, every call here throws.
    if (!runtime_)
        throw std::logic_error("process " + image_.name + " has ended; its runtime is gone");
    return *runtime_;
}

Process* currentProcess() {
    objc::Runtime* rt = objc::Runtime::current();
    return rt ? static_cast<Process*>(rt->owner) : nullptr;
}

bool Process::run(const std::function<void()>& work) {
    if (!isRunning() || !runtime_)
        return false;
    ++depth_;
    {
        objc::RuntimeScope scope(runtime_.get());
        try {
            work();
        } catch (const ProcessExit& e) {
            if (e.process != this) {
                // Another process that ended unwinds through this frame of ours.
                if (--depth_ == 0)
                    tearDownIfIdle();
                throw;
            }
        } catch (const objc::Crash& c) {
            // A crash or an uncaught exception ends this process but not its caller: the frame
            // returns normally and reports false.
            crash(c.what());
        } catch (const std::exception& e) {
            crash(std::string("uncaught C++ exception: ") + e.what());
        }
    }
    if (--depth_ == 0)
        tearDownIfIdle();
    // Control returns to the code that called us; when that is a process that ended while we
    // ran, it unwinds now.
    Process* outer = currentProcess();
    if (outer && !outer->isRunning() && outer->isActive())
        throw ProcessExit{outer};
    return isRunning();
}

void Process::enqueueMain(std::function<void()> work, double delaySeconds) {
    if (!isRunning())
        return;
    device_.scheduler().schedule(this, delaySeconds, [this, work = std::move(work)]() mutable {
        // The work may hold the process's objects and the process may end while it runs: it is
        // let go inside the run, with the runtime current, before an ended process tears down.
        run([&work] {
            // Moving the work into a local destroys it, with whatever objects it held, before the
            // run's runtime scope closes.
            std::function<void()> item = std::move(work);
            item();
        });
        // When run refused because the process was not running, the work was never moved out; it
        // is dropped here with the runtime current, if the runtime still exists.
        if (work && runtime_) {
            objc::RuntimeScope scope(runtime_.get());
            work = nullptr;
        }
    });
}

void* Process::findState(const void* key) {
    std::lock_guard lock(ownedMutex_);
    for (const auto& o : owned_)
        if (o.key == key)
            return o.object;
    return nullptr;
}

void* Process::adoptState(const void* key, void* object, void (*destroy)(void*)) {
    {
        std::lock_guard lock(ownedMutex_);
        for (const auto& o : owned_)
            if (o.key == key) {
                // Made meanwhile (on another thread, or by the new object's own constructor).
                destroy(object);
                return o.object;
            }
        owned_.push_back({key, object, destroy});
    }
    return object;
}

void* Process::stateFor(const void* key, void* (*make)(), void (*destroy)(void*)) {
    if (void* existing = findState(key))
        return existing;
    // make() runs with the lock released, so a constructor can itself ask for state; adoptState
    // keeps whichever object was recorded first.
    return adoptState(key, make(), destroy);
}

void Process::adoptLibrary(std::unique_ptr<dyld::LibraryInstance> library) {
    // A library that returned nullptr has no state to keep.
    if (!library)
        return;
    std::lock_guard lock(ownedMutex_);
    // A null key keeps library instances out of findState's reach; they are destroyed with the
    // other owned objects at teardown.
    owned_.push_back(
        {nullptr, library.release(), [](void* p) { delete static_cast<dyld::LibraryInstance*>(p); }});
}

void Process::crash(const std::string& reason) {
    ProcessState expected = ProcessState::Running;
    // Only the first of crash and terminate leaves Running; any later call does nothing.
    if (!state_.compare_exchange_strong(expected, ProcessState::Crashed))
        return;
    crashReason_ = reason;
    device_.log(this, "*** Terminating app due to uncaught exception: " + reason);
    // Unlike terminate, crash does not tear down here; run does so once its depth returns to zero.
    endWork();
}

bool Process::terminate(std::string_view how) {
    ProcessState expected = ProcessState::Running;
    if (!state_.compare_exchange_strong(expected, ProcessState::Ended))
        return false;
    std::string what = image_.bundleIdentifier.empty() ? image_.name : image_.bundleIdentifier;
    device_.logFrom("launchd", 1,
                    "(UIKitApplication:" + what + "[" + std::to_string(pid_) +
                        "]) Exited: " + std::string(how));
    endWork();
    tearDownIfIdle();
    return true;
}

void Process::endWork() {
    device_.darwin().forget(*this);
    {
        auto dropped = device_.scheduler().takeWork(this);
        // The dropped work is destroyed with the runtime current, since it may hold the process's
        // objects.
        objc::RuntimeScope scope(runtime_.get());
        dropped.clear();
    }
    device_.scheduler().cancelTasks(this);
}

void Process::tearDownIfIdle() {
    if (tornDown_ || isRunning() || depth_.load() > 0)
        return;
    tornDown_ = true;
    {
        objc::RuntimeScope scope(runtime_.get());
        // Work is taken before and after the owned objects go, so anything their destruction left
        // queued for this process is also dropped with the runtime current.
        auto dropped = device_.scheduler().takeWork(this);
        dropped.clear();
        destroyOwnedObjects();
        dropped = device_.scheduler().takeWork(this);
        dropped.clear();
    }
    device_.darwin().forget(*this);
    // A runtime still current on this thread (code that made it current by hand) stays
    // until the process object goes.
    if (objc::Runtime::current() != runtime_.get())
        retiredRuntime_ = std::move(runtime_);
}

void Process::destroyOwnedObjects() {
    // Objects are destroyed last-adopted first, one at a time with the lock released, so a
    // destructor can call findState or adoptState; anything it adopts is destroyed in turn.
    for (;;) {
        OwnedObject o;
        {
            std::lock_guard lock(ownedMutex_);
            if (owned_.empty())
                return;
            o = owned_.back();
            owned_.pop_back();
        }
        o.destroy(o.object);
    }
}

} // namespace sim

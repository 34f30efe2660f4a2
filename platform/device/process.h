#pragma once
// A simulated process: an object, not an OS process. It owns what a real process owns: its
// own object runtime (class table), its loaded libraries' instances, per-framework state,
// its bundle and home folder, and a main queue on the device's scheduler.
#include "dyld/library_image.h"
#include "runtime/runtime.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class Device;

enum class ProcessState { Running, Ended, Crashed };

// Where a process comes from (an installed app, or SpringBoard).
struct ProcessImage {
    std::string name;             // executable name
    std::string bundleIdentifier; // "" when the bundle has none
    std::string bundlePath;       // device path of the .app folder
    std::string executablePath;   // device path of the executable module; "" for none
    std::string homePath;         // device path of the home folder
};

namespace detail {
// One key per type for Process::state<T>(). The template is exported, so a platform type
// has one key across the platform library and every module; a type private to a module
// (hidden) gets a key of that module alone.
template <class T> struct __attribute__((visibility("default"))) StateKey {
    static inline const char key = 0;
};
} // namespace detail

class Process {
  public:
    Process(Device& device, int pid, ProcessImage image);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return pid_; }
    const std::string& name() const { return image_.name; } // executable name, e.g. "WhatsApp"
    const std::string& bundleIdentifier() const { return image_.bundleIdentifier; }
    const std::string& bundlePath() const { return image_.bundlePath; } // device path of the .app folder
    const std::string& homePath() const { return image_.homePath; } // device path; SpringBoard: "/var/mobile"
    const std::string& executablePath() const { return image_.executablePath; }
    Device& device() const { return device_; }
    // The process's runtime; exists until the process has ended and unwound.
    objc::Runtime& runtime() const;
    bool hasRuntime() const { return runtime_ != nullptr; }
    ProcessState state() const { return state_.load(); }
    bool isRunning() const { return state() == ProcessState::Running; }
    const std::string& crashReason() const { return crashReason_; }

    // Runs code as this process: makes its runtime current, catches objc::Crash and other
    // C++ exceptions (the process then crashes: state Crashed, crash line in the syslog) and
    // the process's own termination (killall naming it), which unwinds the code. Nested
    // calls are fine. When control returns from here into another process that was ended
    // meanwhile, that process is unwound in turn. Returns false when the process is not
    // running (afterwards); does nothing and answers false when it was not running.
    bool run(const std::function<void()>& work);

    // The main queue: work runs on the device's scheduler at now()+delay, in due-time order,
    // ties in the order enqueued. Safe from any thread. Dropped once the process has ended.
    void enqueueMain(std::function<void()> work, double delaySeconds = 0);

    // Per-process state of a framework or library, created (default-constructed) on first
    // use, destroyed when the process ends, in reverse order of creation, with the process's
    // runtime still current.
    template <class T> T& state() {
        return *static_cast<T*>(stateFor(
            &detail::StateKey<T>::key, []() -> void* { return new T(); },
            [](void* p) { delete static_cast<T*>(p); }));
    }
    // The state if it exists, else nullptr.
    template <class T> T* existingState() {
        return static_cast<T*>(existingStateFor(&detail::StateKey<T>::key));
    }
    // The same by key (the process statics of dyld/process_static.h): the state under `key`,
    // made by `make` on first use and given to `destroy` when the process ends.
    void* stateFor(const void* key, void* (*make)(), void (*destroy)(void*));
    void* existingStateFor(const void* key) { return findState(key); }

    // ---- used by the device ---------------------------------------------------------------
    // Keeps a loaded library's instance for the process's life (destroyed with the states,
    // in reverse order of adoption).
    void adoptLibrary(std::unique_ptr<dyld::LibraryInstance> library);
    // Ends the process (killall, installation over it, device shutdown). Its queued work is
    // dropped; it unwinds when control returns to it and is torn down once no code of it
    // runs any more. Answers false when it had already ended.
    bool terminate(std::string_view how);
    // Whether code of this process is on some stack (its own run() frames, suspended work).
    bool isActive() const { return depth_.load() > 0; }

  private:
    struct OwnedObject {
        const void* key; // nullptr for library instances
        void* object;
        void (*destroy)(void*);
    };

    void* findState(const void* key);
    void* adoptState(const void* key, void* object, void (*destroy)(void*));
    void crash(const std::string& reason);
    void endWork(); // drops queued work and unwinds suspended work of the process
    void tearDownIfIdle();
    void destroyOwnedObjects();

    Device& device_;
    int pid_;
    ProcessImage image_;
    std::unique_ptr<objc::Runtime> runtime_;
    // The runtime once the process has been torn down: its classes stay until the process
    // object goes, so that an object of the process that code outside it (a test) still holds
    // can be released after the process has crashed or ended.
    std::unique_ptr<objc::Runtime> retiredRuntime_;
    std::atomic<ProcessState> state_{ProcessState::Running};
    std::string crashReason_;
    std::atomic<int> depth_{0};
    bool tornDown_ = false;
    std::recursive_mutex ownedMutex_;
    std::vector<OwnedObject> owned_;
};

// The process whose code runs on this thread (from objc::Runtime::current()->owner);
// nullptr outside a process.
Process* currentProcess();

} // namespace sim

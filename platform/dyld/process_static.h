#pragma once
// Statics of a library or an app that belong to one process.
//
// On the device every process maps its own copy of a library, so the library's statics are the
// process's own. The simulated device maps a module once and shares it between its processes,
// so a value that code keeps for its process is declared as a ProcessStatic instead of a plain
// static:
//
//   namespace { dyld::ProcessStatic<PickerState> pickerState; }
//   ...
//   PickerState* state = pickerState.get();
//
// The running process's value is made (value-initialised) on first use and destroyed when the
// process ends, in reverse order of making, with the process's classes still there. Outside any
// process (host code, plain unit tests) there is none.

namespace dyld {

namespace detail {
// The running process's value under `key`, made with `make` when it has none; nullptr outside
// any process.
void* processValue(const void* key, void* (*make)(), void (*destroy)(void*));
// The running process's value under `key` if made, else nullptr.
void* existingProcessValue(const void* key);
} // namespace detail

template <class T> class ProcessStatic {
  public:
    constexpr ProcessStatic() = default;
    ProcessStatic(const ProcessStatic&) = delete;
    ProcessStatic& operator=(const ProcessStatic&) = delete;

    // The running process's value, made on first use; nullptr outside any process.
    T* get() const { return static_cast<T*>(detail::processValue(this, &make, &destroy)); }
    // The running process's value if it was made, else nullptr.
    T* existing() const { return static_cast<T*>(detail::existingProcessValue(this)); }

  private:
    static void* make() { return new T(); }
    static void destroy(void* value) { delete static_cast<T*>(value); }
};

} // namespace dyld

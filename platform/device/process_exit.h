#pragma once
// The unwinding of a process that was ended (killall naming it, a crash elsewhere in it)
// while its code is on a stack. Thrown at the point where control returns to the process;
// caught by the process's own Process::run frame. Deliberately not a std::exception, so
// code that catches those does not swallow it.

namespace sim {

class Process;

struct ProcessExit {
    const Process* process; // nullptr: ownerless device work being cancelled
};

} // namespace sim

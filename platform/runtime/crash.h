#pragma once
#include <stdexcept>
#include <string>

#pragma GCC visibility push(default)

namespace objc {

// The platform's fatal errors (an unrecognised selector, a call through a mismatched
// signature, ...). Thrown as a C++ exception so that the simulated process hosting the
// code can catch it at its run-loop boundary and end that process alone.
class Crash : public std::runtime_error {
  public:
    explicit Crash(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace objc

#pragma GCC visibility pop

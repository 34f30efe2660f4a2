#pragma once
// The cases bench_dispatch times. Each runs a call `iterations` times and answers the sum of
// the results, so that no call can be left out. The runtimes' headers stay in their own
// files: GNU libobjc's headers define YES, NO and nil as macros.
#include <cstdint>

namespace dispatch_bench {

// Plain C++: a call of a function the compiler cannot inline, and a virtual call whose
// target it cannot see.
void setUpNativeCalls();
std::uint64_t runDirectCall(std::uint64_t iterations);
std::uint64_t runVirtualCall(std::uint64_t iterations);

// The project's runtime: a cached send, a send through one installed hook that calls its
// slot, and replacing a method's implementation followed by a send.
void setUpRuntime();
std::uint64_t runCachedSend(std::uint64_t iterations);
std::uint64_t runHookedSend(std::uint64_t iterations);
std::uint64_t runRuntimeReplace(std::uint64_t iterations);
void addRuntimeClasses(int count); // more classes, each with methods and a filled cache

// GNU libobjc: objc_msg_lookup then a call, and replacing a method's implementation
// followed by a look-up and call.
void setUpGnuRuntime();
std::uint64_t runGnuDispatch(std::uint64_t iterations);
std::uint64_t runGnuReplace(std::uint64_t iterations);
void addGnuClasses(int count);

} // namespace dispatch_bench

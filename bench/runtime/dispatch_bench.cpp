// bench_dispatch: what a message send costs, against plain C++ calls and GNU libobjc's
// dispatch measured in the same run, and what replacing a method costs as classes are added.
//
//   bench_dispatch                 timings and ratios
//   bench_dispatch --callgrind N   runs every case N times for instruction counts under
//                                  valgrind --tool=callgrind (see callgrind_dispatch.sh)
#include "dispatch_cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dispatch_bench {
namespace {

using RunFn = std::uint64_t (*)(std::uint64_t);

std::uint64_t sink = 0; // results of every run, printed so that no run can be dropped

double secondsFor(RunFn run, std::uint64_t iterations) {
    auto start = std::chrono::steady_clock::now();
    sink += run(iterations);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Iterations for about `target` seconds per run.
std::uint64_t calibrate(RunFn run, double target) {
    std::uint64_t n = 1000;
    for (;;) {
        double s = secondsFor(run, n);
        if (s >= target / 4 || n >= (1ULL << 34))
            return std::max<std::uint64_t>(1, std::uint64_t(n * target / s));
        n *= 4;
    }
}

struct Timed {
    const char* name;
    RunFn run;
    std::uint64_t iterations = 0;
    double best = 1e300; // nanoseconds per call
};

// Best time per call of each case over `rounds` rounds, the cases interleaved in each round
// so that a slow spell of the machine touches them all alike. Runs are short and many, so that
// on a busy machine some of them run without being preempted.
void measure(std::vector<Timed>& cases, int rounds, double target) {
    for (auto& c : cases)
        c.iterations = calibrate(c.run, target);
    for (int r = 0; r < rounds; ++r)
        for (auto& c : cases)
            c.best = std::min(c.best, secondsFor(c.run, c.iterations) * 1e9 / c.iterations);
}

// ---- callgrind mode: fixed counts, one function per case ------------------------------------
// The replace cases run once per number of classes, each through a function of its own so
// that callgrind's inclusive count per function tells them apart (each notes its number of
// classes, which also keeps the compiler from folding them into one).
int classesOfLastReplace = 0;
[[gnu::noinline]] void runtimeReplaceAt0Classes(std::uint64_t n) {
    classesOfLastReplace = 0, sink += runRuntimeReplace(n);
}
[[gnu::noinline]] void runtimeReplaceAt100Classes(std::uint64_t n) {
    classesOfLastReplace = 100, sink += runRuntimeReplace(n);
}
[[gnu::noinline]] void runtimeReplaceAt1000Classes(std::uint64_t n) {
    classesOfLastReplace = 1000, sink += runRuntimeReplace(n);
}
[[gnu::noinline]] void gnuReplaceAt0Classes(std::uint64_t n) {
    classesOfLastReplace = 0, sink += runGnuReplace(n);
}
[[gnu::noinline]] void gnuReplaceAt100Classes(std::uint64_t n) {
    classesOfLastReplace = 100, sink += runGnuReplace(n);
}
[[gnu::noinline]] void gnuReplaceAt1000Classes(std::uint64_t n) {
    classesOfLastReplace = 1000, sink += runGnuReplace(n);
}

int runForCallgrind(std::uint64_t n) {
    sink += runDirectCall(n);
    sink += runVirtualCall(n);
    sink += runGnuDispatch(n);
    sink += runCachedSend(n);
    sink += runHookedSend(n);
    std::uint64_t replaces = std::max<std::uint64_t>(1, n / 100);
    runtimeReplaceAt0Classes(replaces);
    gnuReplaceAt0Classes(replaces);
    addRuntimeClasses(100);
    addGnuClasses(100);
    runtimeReplaceAt100Classes(replaces);
    gnuReplaceAt100Classes(replaces);
    addRuntimeClasses(900);
    addGnuClasses(900);
    runtimeReplaceAt1000Classes(replaces);
    gnuReplaceAt1000Classes(replaces);
    std::printf("calls per dispatch case: %llu, per replace case: %llu (last replace with %d classes, "
                "checksum %llu)\n",
                static_cast<unsigned long long>(n), static_cast<unsigned long long>(replaces),
                classesOfLastReplace, static_cast<unsigned long long>(sink));
    return 0;
}

// ---- timing mode ----------------------------------------------------------------------------
int runTimings() {
    constexpr int rounds = 301;
    std::vector<Timed> dispatch = {
        {"direct C++ call", &runDirectCall},
        {"C++ virtual call", &runVirtualCall},
        {"GNU libobjc: objc_msg_lookup + call", &runGnuDispatch},
        {"runtime: cached send", &runCachedSend},
        {"runtime: send through one hook + slot", &runHookedSend},
    };
    measure(dispatch, rounds, 0.002);
    double virtualNs = dispatch[1].best, gnuNs = dispatch[2].best;
    std::printf("Message dispatch (best of %d rounds; ratios against this run's baselines)\n", rounds);
    std::printf("%-40s %9s %11s %11s\n", "case", "ns/call", "x virtual", "x GNU");
    for (auto& c : dispatch)
        std::printf("%-40s %9.2f %11.2f %11.2f\n", c.name, c.best, c.best / virtualNs, c.best / gnuNs);
    double send = dispatch[3].best;
    std::printf("goal cached send <= 1.0x GNU dispatch: %s (%.2fx)\n", send <= gnuNs ? "met" : "NOT met",
                send / gnuNs);
    std::printf("goal cached send <= 2.0x virtual call: %s (%.2fx)\n\n",
                send <= 2 * virtualNs ? "met" : "NOT met", send / virtualNs);

    std::printf(
        "Replacing a method (method_setImplementation, then the next send), by other classes registered\n");
    std::printf("%8s %12s %12s %13s %16s %16s\n", "classes", "runtime ns", "GNU ns", "GNU/runtime",
                "runtime vs 0", "GNU vs 0");
    int registered = 0;
    double runtimeAt0 = 0, gnuAt0 = 0;
    for (int classes : {0, 100, 1000}) {
        addRuntimeClasses(classes - registered);
        addGnuClasses(classes - registered);
        registered = classes;
        std::vector<Timed> replace = {{"runtime", &runRuntimeReplace}, {"GNU", &runGnuReplace}};
        measure(replace, 101, 0.002);
        if (classes == 0)
            runtimeAt0 = replace[0].best, gnuAt0 = replace[1].best;
        std::printf("%8d %12.2f %12.2f %13.2f %16.2f %16.2f\n", classes, replace[0].best, replace[1].best,
                    replace[1].best / replace[0].best, replace[0].best / runtimeAt0,
                    replace[1].best / gnuAt0);
    }
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
    return 0;
}

} // namespace
} // namespace dispatch_bench

int main(int argc, char** argv) {
    using namespace dispatch_bench;
    setUpNativeCalls();
    setUpRuntime();
    setUpGnuRuntime();
    if (argc == 3 && std::strcmp(argv[1], "--callgrind") == 0)
        return runForCallgrind(std::strtoull(argv[2], nullptr, 10));
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--callgrind ITERATIONS]\n", argv[0]);
        return 2;
    }
    return runTimings();
}

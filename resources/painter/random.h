#pragma once

#include <cstdint>

namespace brimolt::resources {

// A small seeded generator (SplitMix64), so that scattered details (stars, sparks) land in the
// same places on every machine and every build.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [from, to).
    double between(double from, double to) { return from + (to - from) * (next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_;
};

} // namespace brimolt::resources

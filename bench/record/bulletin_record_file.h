#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brimolt::bench {

// Keys shaped like bulletin keys: 21 upper-case hexadecimal characters, as the tail of a
// publisher bulletin identifier.
class BulletinKeyGenerator {
  public:
    explicit BulletinKeyGenerator(std::uint64_t seed) : random_(seed) {}
    std::string next();

  private:
    std::mt19937_64 random_;
};

// Writes a record file holding `keys` in the record's own layout: the first key alone, every later
// key as carriage return, line feed, the key, carriage return, line feed.
void writeRecordFile(const std::string& path, const std::vector<std::string>& keys);

} // namespace brimolt::bench

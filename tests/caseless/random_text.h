#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace caseless::testing {

// Random texts and keys built from small pieces: letters that share a folding (in every case
// form, ASCII and not), line breaks, ASCII neighbours of letters that a careless case comparison
// confuses with them ('@' and '`', '[' and '{'), and bytes that are not UTF-8. A key cut from a
// text's pieces and written out again in other case forms must be found in that text.
class RandomText {
  public:
    explicit RandomText(std::uint64_t seed) : random_(seed) {}

    // `count` pieces; only pieces that have an ASCII form when `asciiOnly`.
    std::vector<int> pieces(std::size_t count, bool asciiOnly);
    // The pieces written out, each in a case form chosen at random; with `asciiOnly`, among its
    // ASCII forms when it has any.
    std::string render(const std::vector<int>& pieces, bool asciiOnly);

    std::size_t below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

  private:
    std::mt19937_64 random_;
};

} // namespace caseless::testing

#pragma once

#include <string>
#include <vector>

namespace caseless::testing {

// Texts and keys with the answer the search must give, for searches in memory and in files.
struct SearchCase {
    std::string name;
    std::string text;
    std::string key;
    bool found;
    bool textIsValidUtf8;
};

const std::vector<SearchCase>& searchCases();

} // namespace caseless::testing

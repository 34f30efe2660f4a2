#pragma once
// Python's plistlib as an independent reader of the property lists the platform writes: each
// case's bytes are loaded by it and compared with a value written as a Python literal, e.g.
// "['Esc\\x1bape']" or "{'when': datetime.datetime(2001, 1, 1)}" (the datetime module is
// imported). The comparison keeps kinds apart (True is not 1, 1 is not 1.0), counts two NaNs as
// equal and tells 0.0 from -0.0. python3 must be on the PATH.
#include <string>
#include <vector>

namespace brimolt::test_support {

struct PlistlibCase {
    std::string bytes;    // the file as written
    std::string expected; // the value, as a Python literal of ASCII characters
};

// One verdict per case, in order: "same", "different: <repr of what plistlib read>", or
// "refused: <plistlib's error>". A single verdict naming the failure when Python did not run.
std::vector<std::string> plistlibVerdicts(const std::vector<PlistlibCase>& cases);

} // namespace brimolt::test_support

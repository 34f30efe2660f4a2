#pragma once

#include <string>

namespace brimolt::bench {

// One run of `grep -F -i -c key file` as a separate process in the C locale (LC_ALL=C), its output
// discarded. Returns grep's exit status: 0 when some line holds the key, 1 when none does, 2 on
// error; -1 when grep could not be started.
int runGrepCount(const std::string& key, const std::string& path);

} // namespace brimolt::bench

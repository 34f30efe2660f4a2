#pragma once

#include <string>

namespace brimolt::bench {

// The baselines that run as a separate process in the C locale (LC_ALL=C), standard input from
// /dev/null and their output discarded, each started and waited for per call.

// `grep -F -i -c key file`. Returns grep's exit status: 0 when some line holds the key, 1 when
// none does, 2 on error; -1 when grep could not be started.
int runGrepCount(const std::string& key, const std::string& path);

// `dd if=file of=/dev/null bs=128k`: the file read whole through a 128 KiB buffer and nothing
// else. Returns dd's exit status (0 when the file was read); -1 when dd could not be started.
int runDdRead(const std::string& path);

} // namespace brimolt::bench

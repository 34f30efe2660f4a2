#pragma once
// Keeping a damaged file's bytes before a library writes the file anew, so that what a user had in
// it is never lost without a trace: the file is moved, in its own folder, to "<name>.damaged" (or
// "<name>.damaged-2", "-3", ... when that name is taken), and one line names both in the system log.
#include "common/suite.h"

#include <string_view>

namespace brimolt {

// Moves the file at `path` (an NSString) out of the way; `then` says in the log line what happens
// next ("defaults written"). Answers whether the path is now free: YES when the file was moved or
// there was none; NO when it could not be moved, or is a folder, so that the caller leaves it as
// it is (the log line says so).
bool keepDamagedFileAside(id path, std::string_view then);

} // namespace brimolt

#pragma once
// Folders of the running simulated process, as device paths.
#include <string>

namespace ns {

// The process's home folder; the mobile user's home ("/var/mobile") outside a process.
std::string homeDirectoryPath();

} // namespace ns

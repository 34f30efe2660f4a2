#pragma once
// The SpringBoard module built with the project, for booting devices with it.
#include <filesystem>

namespace springboard {

// BRIMOLT_MODULE_DIR/SpringBoard when that variable is set, else the module this build made.
std::filesystem::path builtSpringBoardModule();

} // namespace springboard

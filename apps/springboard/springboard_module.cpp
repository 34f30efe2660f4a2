/*
 * Finds the SpringBoard module inside a set, non-empty BRIMOLT_MODULE_DIR, else at the build's
 * fixed path.
 */
#include "springboard_module.h"

#include <cstdlib>

namespace springboard {

std::filesystem::path builtSpringBoardModule() {
    if (const char* dir = std::getenv("BRIMOLT_MODULE_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "SpringBoard";
    return BRIMOLT_SPRINGBOARD_MODULE;
}

} // namespace springboard

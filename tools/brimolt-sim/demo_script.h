#pragma once
// The demo: a scenario script built into the simulator (demo.sim, embedded at build time).
#include <string_view>

namespace brimoltsim {

std::string_view demoScript();

} // namespace brimoltsim

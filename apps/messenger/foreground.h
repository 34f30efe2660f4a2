#pragma once
// Moving a running copy between the background and the front, as the home button and the
// app switcher do: the copy's application delegate is told applicationDidEnterBackground: or
// applicationWillEnterForeground:. A copy in the background shows arriving messages as
// SpringBoard bulletins; a copy in front reads them in its open chat.
#include <string_view>

namespace sim {
class Device;
}

namespace messenger {

// False when the copy is not running.
bool moveToBackground(sim::Device& device, std::string_view bundleId);
bool moveToForeground(sim::Device& device, std::string_view bundleId);

} // namespace messenger

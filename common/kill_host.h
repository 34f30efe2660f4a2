#pragma once

namespace brimolt {

// Runs "killall WhatsApp" and ignores its result: every running process named "WhatsApp"
// ends, the calling one included when it bears that name. Nothing starts the messenger again.
void killHost();

} // namespace brimolt

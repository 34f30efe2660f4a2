#pragma once
// The C library's system() as simulated processes see it. The device's shell knows one
// command: "killall [-SIGNAL] NAME..." (also as /usr/bin/killall), which ends every running
// simulated process whose executable name is NAME, the calling process included; it answers
// 0 when it ended one and 1 when none matched (or the command line was malformed). Any
// other command answers 127, "not found". Results are exit statuses, not wait statuses.
// Nothing on the host is ever run or signalled.
namespace sim {

// Runs `command` as the current process (Device::system with currentProcess()). Without a
// device it answers 127; a null command asks whether a shell exists (it does: 1).
int system(const char* command);

} // namespace sim

// The platform library also provides the C library's own system(), ahead of the host's: code
// of a simulated process (or device work) that calls ::system reaches the device's shell as
// above, so a suite library calling system("killall WhatsApp") never runs a host command.
// Code outside the device (host tools) gets the host's system() unchanged.

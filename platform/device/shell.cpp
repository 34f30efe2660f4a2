/*
 * Implements the device shell behind system(). It splits a command line on whitespace, knows only
 * killall, and turns killall's signal options into the exit text passed to Process::terminate. The
 * exported C system() sends the call to the device when one is current; otherwise it goes to the
 * next system() that dlsym finds in link order.
 */
#include "device/shell.h"

#include "device/device.h"
#include "device/process_exit.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace sim {

namespace {

// The exit text of a signal named in a killall option ("-9", "-KILL", "-SIGKILL"); empty when
// the option names none.
std::string signalText(std::string_view option) {
    // Drops the dash and uppercases the rest. "-sigkill", "-KILL" and "-9" then reach the same
    // entry once an optional SIG prefix is cut.
    std::string s(option.substr(1));
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.rfind("SIG", 0) == 0)
        s = s.substr(3);
    static const std::pair<const char*, const char*> known[] = {
        {"1", "Hangup: 1"},
        {"HUP", "Hangup: 1"},
        {"2", "Interrupt: 2"},
        {"INT", "Interrupt: 2"},
        {"3", "Quit: 3"},
        {"QUIT", "Quit: 3"},
        {"9", "Killed: 9"},
        {"KILL", "Killed: 9"},
        {"15", "Terminated: 15"},
        {"TERM", "Terminated: 15"},
        {"30", "User defined signal 1: 30"},
        {"USR1", "User defined signal 1: 30"},
        {"31", "User defined signal 2: 31"},
        {"USR2", "User defined signal 2: 31"},
    };
    for (const auto& [name, text] : known)
        if (s == name)
            return text;
    return {};
}

} // namespace

int Device::system(Process* caller, std::string_view command) {
    std::istringstream in{std::string(command)};
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    std::string program = words.empty() ? std::string() : words.front();
    if (auto slash = program.rfind('/'); slash != std::string::npos)
        program = program.substr(slash + 1);
    if (program != "killall") {
        log(caller, "sh: " + (words.empty() ? std::string() : words.front()) + ": command not found");
        return 127;
    }
    // With no option, the text for signal 15 is used; with several options, the last one wins.
    std::string how = "Terminated: 15";
    std::size_t i = 1;
    for (; i < words.size() && words[i].size() > 1 && words[i][0] == '-'; ++i) {
        how = signalText(words[i]);
        if (how.empty()) {
            log(caller, "killall: unknown signal " + words[i]);
            return 1;
        }
    }
    // The set makes a repeated name count once; names must equal executable names exactly.
    std::set<std::string> names(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
    if (names.empty())
        return 1;
    std::vector<Process*> targets;
    for (Process* p : processes())
        if (names.count(p->name()))
            targets.push_back(p);
    if (targets.empty())
        return 1;
    // The caller is terminated after every other target, since the ProcessExit thrown for it would
    // skip any target still to come.
    bool callerEnded = false;
    for (Process* p : targets) {
        if (p == caller)
            callerEnded = true;
        else
            p->terminate(how);
    }
    // Example: the caller names itself and one other app. The other app ends first, then the
    // caller, and the throw unwinds the caller's code instead of returning 0.
    if (callerEnded) {
        caller->terminate(how);
        // The caller's own code unwinds right here, as the signal ends it mid-call.
        if (caller->isActive() && currentProcess() == caller)
            throw ProcessExit{caller};
    }
    return 0;
}

int system(const char* command) {
    if (!command)
        return 1;
    Device* device = currentDevice();
    if (!device)
        return 127;
    return device->system(currentProcess(), command);
}

} // namespace sim

extern "C" __attribute__((visibility("default"))) int system(const char* command) {
    if (sim::currentDevice())
        return sim::system(command);
    using HostSystem = int (*)(const char*);
    // The lookup runs once. If no later definition exists, every call answers -1.
    static const auto host = reinterpret_cast<HostSystem>(dlsym(RTLD_NEXT, "system"));
    return host ? host(command) : -1;
}

// Commands that set the device up and drive it as a whole: the profile, booting, installing
// the messenger's copies and the suite, launching and quitting apps, the clock, preference
// files and Darwin notifications.
#include "command_table.h"
#include "package_install.h"
#include "preference_file.h"
#include "process_status.h"
#include "script_error.h"
#include "session.h"

#include "install.h"

#include <charconv>
#include <cmath>

namespace brimoltsim {
namespace {

// The keys are separated by commas in allProfiles order. They appear in the profile command's
// summary and in its error.
std::string profileKeys() {
    std::string keys;
    for (const sim::DeviceProfile& p : sim::allProfiles())
        keys += (keys.empty() ? "" : ", ") + p.key;
    return keys;
}

// The whole text must parse, with no sign prefix, spaces, suffix, infinity, NaN or negative value.
// For example, "1.5" gives 1.5, while "2s" and "-1" give nothing.
std::optional<double> seconds(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return {};
    return value;
}

// Because this check runs before the script, runProfile can dereference findProfile without
// testing it.
void checkProfile(const Arguments& a) {
    if (!sim::findProfile(a[0]))
        throw StepFailure("no profile \"" + a[0] + "\"; there are " + profileKeys());
}

void runProfile(Session& s, const Arguments& a) {
    s.chooseProfile(*sim::findProfile(a[0]));
    const sim::DeviceProfile& p = s.profile();
    s.out().result(p.displayName + ", " + p.systemName + " " + p.systemVersion);
}

void runPowerOff(Session& s, const Arguments&) {
    s.powerOff();
    s.out().result("the device is off; its files are gone");
}

// The screen size is truncated to whole points, so 320.0 prints as "320".
void runBoot(Session& s, const Arguments&) {
    s.boot();
    const sim::DeviceProfile& p = s.profile();
    std::string line = p.displayName + " (" + p.machine + "), " + p.systemName + " " + p.systemVersion +
                       ", screen " + std::to_string(static_cast<int>(p.screenPoints.width)) + " x " +
                       std::to_string(static_cast<int>(p.screenPoints.height)) + " points";
    s.out().result(line);
}

// install messenger <bundle id> [<version> | version none] [executable <name>] [without <member>...]
messenger::MessengerInstall messengerInstall(const Arguments& a) {
    // A bare word is read as the version only directly after the bundle id, and "without" takes
    // every remaining word as members. For example, "b 2.0 executable Chat without A B" gives
    // version 2.0, executable Chat and omit {A, B}. Fields that are not given keep
    // MessengerInstall's defaults.
    messenger::MessengerInstall install;
    install.bundleIdentifier = a[0];
    bool versionGiven = false, executableGiven = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "without") {
            if (i + 1 == a.size())
                throw StepFailure("\"without\" names at least one member");
            install.omit.assign(a.begin() + static_cast<std::ptrdiff_t>(i) + 1, a.end());
            break;
        }
        if (a[i] == "version") {
            if (i + 1 == a.size() || a[i + 1] != "none")
                throw StepFailure("\"version\" is followed by none (an Info.plist without CFBundleVersion)");
            if (versionGiven)
                throw StepFailure("the version is given twice");
            // "version none" also counts as a version given, so a bare version before it is
            // reported as given twice. A bare word after it is reported as unexpected.
            install.withoutVersion = versionGiven = true;
            ++i;
        } else if (a[i] == "executable") {
            if (i + 1 == a.size())
                throw StepFailure("\"executable\" names the executable");
            const std::string& name = a[i + 1];
            // An empty name, a name with a slash, "." and "..", and a second executable are all
            // refused.
            if (executableGiven || name.empty() || name.find('/') != std::string::npos || name == "." ||
                name == "..")
                throw StepFailure("\"" + name + "\" is no plain executable name, or the name is given twice");
            install.executableName = name;
            executableGiven = true;
            ++i;
        } else if (i == 1) {
            install.version = a[i];
            versionGiven = true;
        } else {
            throw StepFailure("unexpected \"" + a[i] + "\" after the version");
        }
    }
    return install;
}

// The parse is run and its result discarded, so a malformed install line fails before the script
// starts.
void checkMessengerInstall(const Arguments& a) {
    messengerInstall(a);
}

void runMessengerInstall(Session& s, const Arguments& a) {
    const messenger::MessengerInstall install = messengerInstall(a);
    std::string bundle;
    try {
        // Every exception from the install is turned into a StepFailure, so the script reports it
        // as a failed step.
        bundle = messenger::installMessenger(s.device(), install);
    } catch (const std::exception& e) {
        throw StepFailure("cannot install the messenger: " + std::string(e.what()));
    }
    s.settle();
    // Without a version, "(no CFBundleVersion)" is shown in place of the version number.
    s.out().result(install.executableName + " " +
                   (install.withoutVersion ? "(no CFBundleVersion)" : install.version) + " as " +
                   install.bundleIdentifier + " in " + bundle);
    for (const std::string& member : install.omit)
        s.out().result("built without " + member);
}

void runSuiteInstall(Session& s, const Arguments&) {
    const std::filesystem::path deb = packaging::builtPackage();
    std::vector<std::string> files;
    try {
        files = packaging::installPackage(s.device(), deb);
    } catch (const packaging::PackageError& e) {
        throw StepFailure(e.what());
    }
    s.settle();
    s.out().result(deb.filename().string() + ": " + std::to_string(files.size()) + " files installed");
    for (const std::string& file : files) {
        // The libraries and their filters are what the loader acts on: name them.
        if (file.starts_with("/Library/MobileSubstrate/DynamicLibraries/"))
            s.out().result("  " + file);
    }
}

void runLaunch(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    // This separates "not installed" from "could not be launched".
    if (!device.findApp(a[0]))
        throw StepFailure("no app " + a[0] + " is installed");
    // This is asked before launch, because afterwards the app is always running. Only a relaunch
    // prints a status line.
    const bool wasRunning = device.findRunning(a[0]) != nullptr;
    sim::Process* p = device.launch(a[0]);
    if (!p)
        throw StepFailure(a[0] + " could not be launched");
    s.bringToFront(a[0]);
    s.settle();
    if (wasRunning)
        s.out().result(processStatus(*p) + " (brought to the front)");
}

void runQuit(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    sim::Process* p = device.findRunning(a[0]);
    if (!p)
        throw StepFailure(a[0] + " is not running");
    device.terminate(p, "Killed: 9");
    s.settle();
}

void checkAdvance(const Arguments& a) {
    if (!seconds(a[0]))
        throw StepFailure("\"" + a[0] + "\" is no number of seconds");
}

void runAdvance(Session& s, const Arguments& a) {
    // checkAdvance has already accepted the text, so seconds() has a value here.
    s.device().advance(*seconds(a[0]));
    s.settle();
}

void checkSetPref(const Arguments& a) {
    if (a[2] != "bool" && a[2] != "int" && a[2] != "real" && a[2] != "string")
        throw StepFailure("unknown type \"" + a[2] + "\" (bool, int, real or string)");
    // preferenceValue is parsed here and again in runSetPref. Both calls get the same text, so the
    // dereference there has a value.
    if (!preferenceValue(a[2], a[3]))
        throw StepFailure("\"" + a[3] + "\" is no " + a[2]);
}

void runSetPref(Session& s, const Arguments& a) {
    const plist::Value value = *preferenceValue(a[2], a[3]);
    try {
        // Any exception from writing the file becomes a StepFailure.
        setPreference(s.device(), a[0], a[1], value);
    } catch (const std::exception& e) {
        throw StepFailure(e.what());
    }
    s.out().result(preferenceFilePath(a[0]) + ": " + a[1] + " = " + describePreferenceValue(value));
}

void runPost(Session& s, const Arguments& a) {
    s.device().darwin().post(a[0]);
    s.settle(); // what the observers did shows in the processes that ended and in the syslog
}

} // namespace

// Commands without minArgs and maxArgs take no arguments, so a stray word after "boot" is a
// ScriptError. The two "install" names are reached because resolve tries two words first.
void addDeviceCommands(CommandTable& t) {
    t.add({
        .name = "profile",
        .usage = "<profile>",
        .summary = "chooses the device before boot: " + profileKeys(),
        .minArgs = 1,
        .maxArgs = 1,
        .check = checkProfile,
        .run = runProfile,
    });
    t.add({
        .name = "boot",
        .summary = "boots the device (SpringBoard, the system wallpapers)",
        .run = runBoot,
    });
    t.add({
        .name = "power-off",
        .summary = "ends the device and removes its files; a profile and boot may follow",
        .run = runPowerOff,
    });
    // A maxArgs of -1 lets "without" list any number of members.
    t.add({
        .name = "install messenger",
        .usage = "<bundle id> [<version>|version none] [executable <name>] [without <member>...]",
        .summary =
            "installs a copy of the messenger (version 2.11.14 unless given, none without CFBundleVersion; "
            "executable WhatsApp unless given; members left out as \"Class\", \"Class selector:\" or "
            "\"Class _ivar\")",
        .example = "install messenger net.whatsapp.WhatsApp2 version none executable Chat without WAChatCell",
        .minArgs = 1,
        .maxArgs = -1,
        .check = checkMessengerInstall,
        .run = runMessengerInstall,
    });
    t.add({
        .name = "install suite",
        .summary = "installs the suite's package and restarts SpringBoard",
        .run = runSuiteInstall,
    });
    t.add({
        .name = "launch",
        .usage = "<bundle id>",
        .summary = "launches an installed app and brings it to the front",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runLaunch,
    });
    t.add({
        .name = "quit",
        .usage = "<bundle id>",
        .summary = "ends a running app, as the app switcher does",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runQuit,
    });
    t.add({
        .name = "advance",
        .usage = "<seconds>",
        .summary = "moves the device's clock on, running what falls due",
        .minArgs = 1,
        .maxArgs = 1,
        .check = checkAdvance,
        .run = runAdvance,
    });
    t.add({
        .name = "set-pref",
        .usage = "<domain> <key> bool|int|real|string <value>",
        .summary = "writes one key of /var/mobile/Library/Preferences/<domain>.plist",
        .minArgs = 4,
        .maxArgs = 4,
        .check = checkSetPref,
        .run = runSetPref,
    });
    t.add({
        .name = "post",
        .usage = "<notification>",
        .summary = "posts a Darwin notification",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runPost,
    });
}

} // namespace brimoltsim

#pragma once
// The commands of the scenario language: their names (one or two words: "launch",
// "expect screen"), the arguments each takes, a check of those arguments that runs before
// the script does (so a misspelt word is reported before anything happens), and what each
// one does to a session.
#include "script.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brimoltsim {

class Session;
using Arguments = std::vector<std::string>;

// One command, written with designated initialisers so that each field reads by name:
//     t.add({
//         .name = "launch",
//         .usage = "<bundle id>",
//         .summary = "launches an installed app and brings it to the front",
//         .minArgs = 1,
//         .maxArgs = 1,
//         .run = runLaunch,
//     });
// Every field has a default (written out, so that leaving one out is no warning): no usage, no
// example, no arguments, no check.
struct Command {
    std::string name{};    // "launch", "expect screen"
    std::string usage{};   // the arguments, as shown in help and errors: "<bundle id>"
    std::string summary{}; // one line for `help`
    // A line that uses it, shown by `help`; empty for none.
    std::string example{};
    int minArgs = 0;
    int maxArgs = 0; // -1: any number
    // Checks the arguments before the script runs; throws StepFailure saying what is wrong.
    std::function<void(const Arguments&)> check{};
    std::function<void(Session&, const Arguments&)> run{};
};

// A line matched to its command.
struct ResolvedLine {
    const Command* command = nullptr;
    Arguments arguments;
};

class CommandTable {
  public:
    void add(Command command);

    // The command whose name is made of the line's leading words (the longest such name),
    // with the remaining words as its arguments, checked. Throws ScriptError for an unknown
    // command (suggesting the nearest name) and for arguments the command does not take.
    ResolvedLine resolve(const ScriptLine& line) const;

    // Every command, by name.
    std::vector<const Command*> all() const;
    const Command* find(const std::string& name) const;

  private:
    std::map<std::string, Command> commands_;
};

// The full language: every command group.
const CommandTable& scenarioCommands();

// The groups, each in its own file.
void addDeviceCommands(CommandTable& table);       // profile, boot, install, launch, quit, advance, prefs
void addInteractionCommands(CommandTable& table);  // tap, type, alert, swipe, back, deliveries
void addShareCommands(CommandTable& table);        // tap-view, set-slider, share-sheet, choose-activity
void addInspectionCommands(CommandTable& table);   // screen, syslog, cat, ls, receipts, bulletins, echo
void addExpectationCommands(CommandTable& table);  // expect ...
void addMusicCommands(CommandTable& table);        // add-song, mail-account, messages-account, mms, sent-...
void addPreferenceCommands(CommandTable& table);   // switch, expect switch
void addFileCommands(CommandTable& table);         // write-file, remove-file, set-mode
void addNotificationCommands(CommandTable& table); // notifications, expect notification
void addRuntimeCommands(CommandTable& table);      // show-methods, expect views

// "launch <bundle id>"
std::string usageLine(const Command& command);
// What `help` shows of a command: its usage, its summary and its example.
std::string helpText(const Command& command);

} // namespace brimoltsim

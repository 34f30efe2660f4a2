/*
 * Keeps the scenario commands in a map keyed by their full name and turns a script line into a
 * command and its arguments. resolve matches the line's leading words to a name, checks the
 * argument count against minArgs and maxArgs, then runs the command's own check. Every problem
 * becomes a ScriptError carrying the line's source, number and text. scenarioCommands builds the
 * table once from all the groups, and usageLine and helpText format what errors and help show.
 */
#include "command_table.h"

#include "nearest_word.h"
#include "script_error.h"

#include <algorithm>

namespace brimoltsim {
namespace {

// Joins at most `count` words, and fewer when the line is shorter. For example,
// {"expect","screen","home"} with count 2 gives "expect screen".
std::string joinWords(const std::vector<std::string>& words, size_t count) {
    std::string joined;
    for (size_t i = 0; i < count && i < words.size(); ++i) {
        if (i)
            joined += ' ';
        joined += words[i];
    }
    return joined;
}

// Counts spaces plus one, so "expect screen" gives 2. This assumes single spaces between the words
// of a name.
size_t wordCount(const std::string& name) {
    return static_cast<size_t>(std::count(name.begin(), name.end(), ' ')) + 1;
}

// For example, 1 gives "1 argument" and 0 gives "0 arguments".
std::string argumentCount(int n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

} // namespace

std::string usageLine(const Command& command) {
    return command.usage.empty() ? command.name : command.name + " " + command.usage;
}

std::string helpText(const Command& command) {
    std::string text = usageLine(command) + "\n      " + command.summary;
    if (!command.example.empty())
        text += "\n      e.g.  " + command.example;
    return text;
}

// A name that is already present is replaced, so a later add wins. The name is copied before
// `command` is moved.
void CommandTable::add(Command command) {
    std::string name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
}

const Command* CommandTable::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<const Command*> CommandTable::all() const {
    std::vector<const Command*> list;
    // The list follows the map's order, which is the names sorted by byte.
    for (const auto& [name, command] : commands_)
        list.push_back(&command);
    return list;
}

ResolvedLine CommandTable::resolve(const ScriptLine& line) const {
    const Command* command = nullptr;
    size_t nameWords = 0;
    // The two-word name is tried first. "expect screen home" finds "expect screen" with nameWords
    // 2 and leaves {"home"} as arguments before any one-word "expect" is tried.
    for (size_t k = std::min<size_t>(line.words.size(), 2); k >= 1 && !command; --k) {
        if ((command = find(joinWords(line.words, k))))
            nameWords = k;
    }
    if (!command) {
        // Name the unknown command as far as it goes: "expect scren" when "expect" begins
        // some names, else the first word; and suggest the nearest name of as many words.
        bool prefix = false;
        for (const auto& [name, c] : commands_)
            if (name.rfind(line.words[0] + " ", 0) == 0)
                prefix = true;
        // For example, "expect scren x" gives written 2, because "expect screen" begins with
        // "expect ", so the two-word names are searched. "lanch x" gives written 1 and only
        // one-word names.
        const size_t written = prefix && line.words.size() > 1 ? 2 : 1;
        const std::string unknown = joinWords(line.words, written);
        std::vector<std::string> candidates;
        for (const auto& [name, c] : commands_)
            if (wordCount(name) == written)
                candidates.push_back(name);
        std::string message = "unknown command \"" + unknown + "\"";
        if (auto nearest = nearestWord(unknown, candidates))
            message += " (did you mean \"" + *nearest + "\"?)";
        else
            message += " (\"help\" lists the commands)";
        throw ScriptError(line.source, line.number, line.text, message);
    }

    Arguments arguments(line.words.begin() + static_cast<std::ptrdiff_t>(nameWords), line.words.end());
    const int given = static_cast<int>(arguments.size());
    // A maxArgs of -1 removes the upper bound, so only minArgs is enforced.
    if (given < command->minArgs || (command->maxArgs >= 0 && given > command->maxArgs)) {
        std::string expected;
        // For example, 1 and 1 gives "1 argument", 1 and -1 gives "at least 1 argument", and 0 and
        // 2 gives "0 to 2 arguments". An error then reads: "launch" takes 1 argument, not 2;
        // usage: launch <bundle id>.
        if (command->minArgs == command->maxArgs)
            expected = argumentCount(command->minArgs);
        else if (command->maxArgs < 0)
            expected = "at least " + argumentCount(command->minArgs);
        else
            expected = std::to_string(command->minArgs) + " to " + argumentCount(command->maxArgs);
        throw ScriptError(line.source, line.number, line.text,
                          "\"" + command->name + "\" takes " + expected + ", not " + std::to_string(given) +
                              "; usage: " + usageLine(*command));
    }
    // The check runs only after the count has passed, so a check may index every argument up to
    // minArgs.
    if (command->check) {
        try {
            command->check(arguments);
        } catch (const StepFailure& failure) {
            // Only StepFailure is turned into a ScriptError here; any other exception from a check
            // passes through unchanged.
            throw ScriptError(line.source, line.number, line.text,
                              std::string(failure.what()) + "; usage: " + usageLine(*command));
        }
    }
    return {command, std::move(arguments)};
}

const CommandTable& scenarioCommands() {
    // The table is built once, on the first call. The groups are added in this order, so a name
    // repeated in a later group replaces the earlier one.
    static const CommandTable table = [] {
        CommandTable t;
        addDeviceCommands(t);
        addInteractionCommands(t);
        addShareCommands(t);
        addInspectionCommands(t);
        addExpectationCommands(t);
        addMusicCommands(t);
        addPreferenceCommands(t);
        addFileCommands(t);
        addNotificationCommands(t);
        addRuntimeCommands(t);
        return t;
    }();
    return table;
}

} // namespace brimoltsim

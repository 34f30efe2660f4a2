/*
 * Resolves script lines through the command table and runs them against the session, echoing each
 * line except echo and help. run() snapshots the device's processes before the command and prints
 * what changed afterwards, both on success and on any failure except a ScriptError. Other failures
 * are rewrapped as a ScriptError carrying the line's source, number and text.
 */
#include "runner.h"

#include "process_status.h"
#include "script_error.h"
#include "session.h"

#include <optional>

namespace brimoltsim {

void Runner::runScript(const std::vector<ScriptLine>& lines) {
    std::vector<ResolvedLine> resolved;
    resolved.reserve(lines.size());
    for (const ScriptLine& line : lines)
        resolved.push_back(commands_.resolve(line));
    for (size_t i = 0; i < lines.size(); ++i)
        run(lines[i], resolved[i]);
}

void Runner::runLine(const ScriptLine& line) {
    run(line, commands_.resolve(line));
}

void Runner::run(const ScriptLine& line, const ResolvedLine& resolved) {
    const Command& command = *resolved.command;
    const bool quiet = command.name == "echo" || command.name == "help";
    if (!quiet) {
        std::string echo = command.name;
        for (const std::string& argument : resolved.arguments)
            echo += " " + quoteWord(argument);
        session_.out().command(echo);
    }

    std::optional<ProcessChanges> before;
    // Before boot the snapshot is empty, so after a "boot" line every process of the new device is
    // reported as started.
    if (session_.booted())
        before.emplace(session_.device());
    else
        before.emplace();
    auto reportChanges = [&] {
        if (!session_.booted())
            return;
        for (const std::string& change : before->since(session_.device()))
            session_.out().result(change);
    };

    try {
        command.run(session_, resolved.arguments);
    } catch (const StepFailure& failure) {
        reportChanges();
        throw ScriptError(line.source, line.number, line.text, failure.what());
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        reportChanges();
        throw ScriptError(line.source, line.number, line.text, std::string("failed: ") + e.what());
    }
    reportChanges();
}

} // namespace brimoltsim

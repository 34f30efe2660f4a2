#pragma once
// Runs scenario lines against a session: each line is matched to its command and checked,
// echoed, run, and followed by what became of the device's processes (started, ended,
// crashed). A failure becomes a ScriptError naming the line.
#include "command_table.h"
#include "script.h"

#include <vector>

namespace brimoltsim {

class Session;

class Runner {
  public:
    Runner(Session& session, const CommandTable& commands) : session_(session), commands_(commands) {}

    // Checks every line first (so a misspelt line fails before anything runs), then runs them
    // in order. Throws ScriptError at the first line that fails.
    void runScript(const std::vector<ScriptLine>& lines);
    // Checks and runs one line. Throws ScriptError.
    void runLine(const ScriptLine& line);

  private:
    void run(const ScriptLine& line, const ResolvedLine& resolved);

    Session& session_;
    const CommandTable& commands_;
};

} // namespace brimoltsim

// brimolt-sim: boots a simulated device, installs the suite from its package, and runs the
// demo, a scenario script or an interactive shell of the same commands.
#include "command_table.h"
#include "demo_script.h"
#include "runner.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace brimoltsim;

constexpr const char* kUsage = R"(usage:
  brimolt-sim demo [--keep]             boots a device and shows what the suite does
  brimolt-sim run FILE [--keep]         runs a scenario script; fails at its first failing line
  brimolt-sim shell [--keep]            reads commands from standard input; errors do not end it
  brimolt-sim check-error FILE          runs a script that must fail with the error its
                                        "# expect-error: <text>" line names
  brimolt-sim help                      lists the script commands
--keep leaves the device's root folder behind (its path is told on standard error).
Environment: BRIMOLT_MODULE_DIR, BRIMOLT_PACKAGE, BRIMOLT_SYSTEM_WALLPAPERS_DIR name other
builds of the modules, the suite's package and the system wallpapers.
)";

// Status 1 covers both a failing script and a script file that cannot be read; status 2 covers a
// bad command line and a check-error script with no marker line.
enum ExitStatus { kSuccess = 0, kScriptFailed = 1, kUsageError = 2 };

struct Options {
    std::string mode;
    std::string file;
    bool keep = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep")
            options.keep = true;
        else if (arg == "--help" || arg == "-h")
            positional.insert(positional.begin(), "help");
        else if (arg.starts_with("--"))
            return false;
        else
            positional.push_back(arg);
    }
    if (positional.empty())
        return false;
    options.mode = positional[0];
    const bool takesFile = options.mode == "run" || options.mode == "check-error";
    // A run or check-error needs exactly two words, and every other mode exactly one. For example,
    // "run a.txt" passes, while "demo extra" fails because takesFile is false but the size is 2.
    if (takesFile != (positional.size() == 2) || positional.size() > 2)
        return false;
    if (takesFile)
        options.file = positional[1];
    // A mode word that is none of the known ones is refused here, even when the word count fits.
    return options.mode == "demo" || options.mode == "shell" || options.mode == "help" || takesFile;
}

// Reads in binary so the text comes through byte for byte. On failure it answers nothing and
// leaves errno for main's message.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a whole script; answers the error it stopped at, if any.
std::optional<ScriptError> runScript(const std::string& source, std::string_view text,
                                     const Options& options) {
    Transcript transcript(std::cout);
    Session session(transcript);
    if (options.keep)
        session.keepRoot();
    // For the demo there is no file, so no script folder is set; otherwise the folder is the
    // absolute parent of the script's path.
    if (!options.file.empty())
        session.setScriptFolder(std::filesystem::absolute(options.file).parent_path());
    Runner runner(session, scenarioCommands());
    try {
        runner.runScript(parseScript(source, text));
    } catch (const ScriptError& error) {
        // Rebuilds the error with the same source, line and text but with its message passed
        // through the transcript's clean, and returns it so each caller can decide how to report
        // it.
        return ScriptError(error.source(), error.line(), error.text(), transcript.clean(error.what()));
    }
    return std::nullopt;
}

// Ctrl-C (or a hang-up, or a termination request) ends the shell as the end of its input does,
// so that the device's root folder is still removed: the signal interrupts the read of the
// next line.
volatile std::sig_atomic_t shellInterrupted = 0;

void endShellOnSignals() {
    struct sigaction action = {};
    // A captureless lambda converts to the plain function pointer sa_handler needs; it only sets
    // the sig_atomic_t flag.
    action.sa_handler = [](int) { shellInterrupted = 1; };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the pending read fails
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Reads the same commands as a script, one line at a time. A failing line is reported on standard
// error and the shell goes on, but the exit status becomes 1.
int runShell(const Options& options) {
    endShellOnSignals();
    Transcript transcript(std::cout);
    Session session(transcript);
    if (options.keep)
        session.keepRoot();
    Runner runner(session, scenarioCommands());
    // The prompt and the closing newline are written only when standard input is a terminal, so
    // piped input gives clean output.
    const bool interactive = isatty(STDIN_FILENO);
    bool failed = false;
    int number = 0;
    for (std::string text;;) {
        if (interactive)
            std::cout << "brimolt> " << std::flush;
        // The flag is checked before the read, for a signal that came while the last line ran, and
        // after it, for one that came during the read even if a line was returned.
        if (shellInterrupted || !std::getline(std::cin, text) || shellInterrupted)
            break;
        ++number;
        try {
            // Blank lines still advance the line number, so later error reports keep matching the
            // input's line count. splitWords errors are caught below like any other step error.
            std::vector<std::string> words = splitWords("shell", number, text);
            if (words.empty())
                continue;
            // The word "exit" alone ends the shell just as the end of input does; with more words
            // it is run as a command line.
            if (words.size() == 1 && words[0] == "exit")
                break;
            runner.runLine({"shell", number, text, std::move(words)});
        } catch (const ScriptError& error) {
            std::cerr << transcript.clean(error.report()) << "\n";
            failed = true;
        }
    }
    if (interactive)
        std::cout << "\n";
    return failed ? kScriptFailed : kSuccess;
}

// The text a script's "# expect-error: <text>" line names, or nothing.
std::optional<std::string> expectedError(std::string_view script) {
    // Only the first marker anywhere in the script counts. For example, "# expect-error:  no key
    // \r\n" yields "no key" because leading blanks and trailing blanks and CR are dropped. A
    // marker with no text counts as none.
    constexpr std::string_view marker = "# expect-error:";
    const size_t at = script.find(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    size_t start = at + marker.size();
    while (start < script.size() && script[start] == ' ')
        ++start;
    const size_t end = script.find('\n', start);
    std::string text(
        script.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Bad arguments print the usage on standard error and exit with status 2, before any device is
    // set up.
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return kUsageError;
    }
    // Help goes to standard output and lists one line for each registered scenario command after
    // the usage.
    if (options.mode == "help") {
        std::cout << kUsage
                  << "\nScript commands (one per line, # starts a comment, \"quotes\" hold blanks):\n";
        for (const Command* command : scenarioCommands().all())
            std::cout << "  " << helpText(*command) << "\n";
        return kSuccess;
    }
    // Script errors come back from runScript as values, so this handler only sees other
    // std::exceptions, which end the run with status 1.
    try {
        if (options.mode == "shell")
            return runShell(options);

        // The demo runs the built-in script under the source name "demo"; run and check-error
        // replace both with the file's path and content.
        std::string source = "demo";
        std::string text(demoScript());
        if (options.mode != "demo") {
            auto content = readFile(options.file);
            if (!content) {
                std::cerr << "brimolt-sim: cannot read " << options.file << ": " << std::strerror(errno)
                          << "\n";
                return kScriptFailed;
            }
            source = options.file;
            text = std::move(*content);
        }

        // The marker is required before anything runs. The mode succeeds only when the script
        // fails and its error report holds the expected text as a substring.
        if (options.mode == "check-error") {
            auto expected = expectedError(text);
            if (!expected) {
                std::cerr << "brimolt-sim: " << source << " has no \"# expect-error: <text>\" line\n";
                return kUsageError;
            }
            auto error = runScript(source, text, options);
            if (!error) {
                std::cerr << "brimolt-sim: " << source << " ran without the error it expects: " << *expected
                          << "\n";
                return kScriptFailed;
            }
            const std::string report = error->report();
            // The report is printed even when it does not match, so the mismatch that follows on
            // standard error can be compared with it.
            std::cout << "error as expected:\n" << report << "\n";
            if (report.find(*expected) == std::string::npos) {
                std::cerr << "brimolt-sim: the error does not hold \"" << *expected << "\"\n";
                return kScriptFailed;
            }
            return kSuccess;
        }

        if (auto error = runScript(source, text, options)) {
            std::cerr << "brimolt-sim: " << error->report() << "\n";
            return kScriptFailed;
        }
        return kSuccess;
    } catch (const std::exception& e) {
        std::cerr << "brimolt-sim: " << e.what() << "\n";
        return kScriptFailed;
    }
}

/*
 * Runs Python's plistlib over a whole batch of cases in one python3 process. The script and each
 * case's bytes and expected literal are written as numbered files in a fresh temporary folder. The
 * script's output is read through a pipe and split into one verdict per line, and the folder is
 * removed afterwards. If python3 cannot be started, ends with a non-zero status, or prints a
 * different number of lines than there are cases, the result becomes a single verdict that carries
 * the output.
 */
#include "python_plistlib.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brimolt::test_support {

namespace {

namespace fs = std::filesystem;

// Reads case files 0.plist, 0.expected, 1.plist, ... of the folder given and prints one verdict
// line per case.
constexpr const char* kScript = R"(import datetime, math, os, plistlib, sys

def same(a, b):
    if type(a) is not type(b):
        return False
    if isinstance(a, float):
        if math.isnan(a) or math.isnan(b):
            return math.isnan(a) and math.isnan(b)
        return a == b and math.copysign(1.0, a) == math.copysign(1.0, b)
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b

folder = sys.argv[1]
for n in range(int(sys.argv[2])):
    with open(os.path.join(folder, '%d.expected' % n)) as f:
        expected = eval(f.read())
    try:
        with open(os.path.join(folder, '%d.plist' % n), 'rb') as f:
            value = plistlib.load(f)
    except Exception as e:
        print('refused: %s: %s' % (type(e).__name__, e))
        continue
    print('same' if same(value, expected) else 'different: ' + ascii(value)[:300])
)";

// The process id and a counter shared by every call keep apart the folders of concurrent test
// processes and of successive calls. A leftover folder of the same name is removed before the
// folder is made.
fs::path freshFolder() {
    static std::atomic<int> counter{0};
    fs::path folder = fs::temp_directory_path() /
                      ("brimolt-plistlib-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

std::vector<std::string> plistlibVerdicts(const std::vector<PlistlibCase>& cases) {
    fs::path folder = freshFolder();
    writeFile(folder / "check.py", kScript);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        writeFile(folder / (std::to_string(n) + ".plist"), cases[n].bytes);
        writeFile(folder / (std::to_string(n) + ".expected"), cases[n].expected);
    }
    // Both paths are single-quoted for the shell, and stderr is merged into stdout, so a Python
    // traceback ends up in the failure verdict.
    std::string command = "python3 '" + (folder / "check.py").string() + "' '" + folder.string() + "' " +
                          std::to_string(cases.size()) + " 2>&1";
    std::vector<std::string> verdicts;
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        // The whole output is read before pclose, which waits for python3 and gives its exit
        // status.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        int status = ::pclose(pipe);
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            verdicts.push_back(line);
        // One wrong line count spoils the batch, because verdicts are matched to cases by
        // position. For example, 3 cases and an output of 5 lines give the single failure verdict.
        if (status != 0 || verdicts.size() != cases.size())
            verdicts = {"python3 did not judge every case (status " + std::to_string(status) +
                        "): " + output};
    } else {
        verdicts = {"python3 could not be started"};
    }
    // The folder is removed on every path, including when python3 could not be started.
    fs::remove_all(folder);
    return verdicts;
}

} // namespace brimolt::test_support

#include "package_install.h"

#include "device/device.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace packaging {
namespace {

struct CommandResult {
    int status = -1;    // exit status; -1 when it did not run or ended by a signal
    std::string output; // standard output and standard error, interleaved
};

// Runs a program (no shell) and collects what it prints.
CommandResult runCommand(const std::vector<std::string>& arguments) {
    CommandResult result;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.output = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawnError = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawnError != 0) {
        close(pipeFds[0]);
        result.output = arguments[0] + ": " + std::strerror(spawnError);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    return result;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

std::filesystem::path builtPackage() {
    if (const char* path = std::getenv("BRIMOLT_PACKAGE"); path && *path)
        return path;
    return BRIMOLT_BUILT_PACKAGE;
}

std::vector<std::string> installPackage(sim::Device& device, const std::filesystem::path& deb) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(deb, error))
        throw PackageError("no package at " + deb.string());

    // -X unpacks like -x and lists every member as "./path" ("./path/" for folders).
    const CommandResult unpack =
        runCommand({BRIMOLT_DPKG_DEB, "-X", deb.string(), device.hostRoot().string()});
    if (unpack.status != 0)
        throw PackageError("dpkg-deb could not unpack " + deb.filename().string() + ": " +
                           trimmed(unpack.output));

    std::vector<std::string> files;
    std::istringstream lines(unpack.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line.compare(0, 2, "./") != 0 || line.back() == '/')
            continue;
        files.push_back(line.substr(1));
    }
    device.rescanApplications();
    device.respring();
    return files;
}

} // namespace packaging

#include "grep_run.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brimolt::bench {

int runGrepCount(const std::string& key, const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string pathVariable = "PATH=";
    const char* inherited = std::getenv("PATH");
    pathVariable += inherited != nullptr ? inherited : "/usr/bin:/bin";
    std::string locale = "LC_ALL=C";
    char* environment[] = {pathVariable.data(), locale.data(), nullptr};

    std::string program = "grep", fixed = "-F", ignoreCase = "-i", count = "-c";
    std::string keyArgument = key, pathArgument = path;
    char* arguments[] = {program.data(), fixed.data(),       ignoreCase.data(),
                         count.data(),   keyArgument.data(), pathArgument.data(),
                         nullptr};

    pid_t child = 0;
    const int spawnError = posix_spawnp(&child, "grep", &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace brimolt::bench

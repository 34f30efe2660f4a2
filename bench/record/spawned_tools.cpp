/*
 * Runs grep and dd as child processes through posix_spawnp and blocks until each one exits.
 * Standard input, output and error are all redirected to /dev/null, and the environment holds only
 * PATH and LC_ALL=C. runTool does the spawning and waiting, and the two public functions only
 * supply the argument words.
 */
#include "spawned_tools.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brimolt::bench {

namespace {

// Runs a program found on PATH with these words (the first its name) and waits for it.
int runTool(std::vector<std::string> words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string pathVariable = "PATH=";
    const char* inherited = std::getenv("PATH");
    // When PATH is unset, the child still gets a search path, so posix_spawnp can find grep and
    // dd.
    pathVariable += inherited != nullptr ? inherited : "/usr/bin:/bin";
    std::string locale = "LC_ALL=C";
    // Only these two entries are passed, so no other variable of this process reaches the tool.
    char* environment[] = {pathVariable.data(), locale.data(), nullptr};

    std::vector<char*> arguments;
    // words is taken by value, so data() gives writable pointers that stay valid until the spawn.
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int spawnError =
        posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environment);
    // The actions are destroyed before either return, so a failed spawn does not leak them.
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return -1;
    int status = 0;
    // waitpid is retried when a signal interrupts it, so an interruption is not reported as a
    // failure.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child killed by a signal gives -1, the same as a spawn failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int runGrepCount(const std::string& key, const std::string& path) {
    return runTool({"grep", "-F", "-i", "-c", key, path});
}

int runDdRead(const std::string& path) {
    return runTool({"dd", "if=" + path, "of=/dev/null", "bs=128k"});
}

} // namespace brimolt::bench

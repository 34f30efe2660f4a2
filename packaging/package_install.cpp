#include "package_install.h"

#include "package_listing.h"

#include "device/device.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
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

namespace {

// A package unpacked and checked once, kept in a private folder for the rest of the run, so that
// every device of one run is given the same tree without running dpkg-deb again.
struct UnpackedPackage {
    std::filesystem::path deb;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::filesystem::path tree;
    std::vector<std::string> files; // device paths of the files, in the package's order
    std::vector<PackageItem> items; // files and folders with the owners and modes the package gives
};

class UnpackedPackages {
  public:
    ~UnpackedPackages() {
        std::error_code ignored;
        for (const UnpackedPackage& package : packages_)
            std::filesystem::remove_all(package.tree, ignored);
    }

    // The unpacked tree of `deb`, unpacking it on first use or when the file has changed since.
    const UnpackedPackage& unpacked(const std::filesystem::path& deb) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(deb, error))
            throw PackageError("no package at " + deb.string());
        const std::uintmax_t size = std::filesystem::file_size(deb, error);
        const auto modified = std::filesystem::last_write_time(deb, error);
        const std::filesystem::path key = std::filesystem::absolute(deb, error);

        std::lock_guard lock(mutex_);
        for (UnpackedPackage& package : packages_) {
            if (package.deb != key)
                continue;
            if (package.size == size && package.modified == modified)
                return package;
            std::filesystem::remove_all(package.tree, error);
            package = unpack(key, size, modified);
            return package;
        }
        return packages_.emplace_back(unpack(key, size, modified));
    }

  private:
    static UnpackedPackage unpack(const std::filesystem::path& deb, std::uintmax_t size,
                                  std::filesystem::file_time_type modified) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimolt-package-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw PackageError("no folder to unpack " + deb.filename().string() +
                               " into: " + std::strerror(errno));
        UnpackedPackage package{deb, size, modified, pattern, {}, {}};

        // -X unpacks like -x and lists every member as "./path" ("./path/" for folders).
        const CommandResult unpack =
            runCommand({BRIMOLT_DPKG_DEB, "-X", deb.string(), package.tree.string()});
        if (unpack.status != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(package.tree, ignored);
            throw PackageError("dpkg-deb could not unpack " + deb.filename().string() + ": " +
                               trimmed(unpack.output));
        }
        std::istringstream lines(unpack.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 3 || line.compare(0, 2, "./") != 0 || line.back() == '/')
                continue;
            package.files.push_back(line.substr(1));
        }
        // The owners and modes, which -X does not tell and the host's copy cannot keep (the
        // device's users are not the host's).
        const CommandResult listing = runCommand({BRIMOLT_DPKG_DEB, "--contents", deb.string()});
        try {
            if (listing.status != 0)
                throw PackageError("dpkg-deb could not list " + deb.filename().string() + ": " +
                                   trimmed(listing.output));
            package.items = parsePackageListing(listing.output);
        } catch (const PackageError&) {
            std::error_code ignored;
            std::filesystem::remove_all(package.tree, ignored);
            throw;
        }
        return package;
    }

    std::mutex mutex_;
    std::vector<UnpackedPackage> packages_;
};

UnpackedPackages& unpackedPackages() {
    static UnpackedPackages packages;
    return packages;
}

} // namespace

std::vector<std::string> installPackage(sim::Device& device, const std::filesystem::path& deb) {
    const UnpackedPackage& package = unpackedPackages().unpacked(deb);

    // Folders the device has already keep their owner and mode, as the package manager leaves
    // them; what the package makes or replaces takes the archive's.
    std::vector<bool> existed;
    existed.reserve(package.items.size());
    for (const PackageItem& item : package.items)
        existed.push_back(item.folder && device.exists(item.path));

    // Each device gets its own copy (never links): what an app later writes over an installed
    // file must stay on its device.
    std::error_code error;
    std::filesystem::copy(
        package.tree, device.hostRoot(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        throw PackageError("could not install " + deb.filename().string() +
                           " on the device: " + error.message());
    for (size_t i = 0; i < package.items.size(); ++i)
        if (!existed[i])
            device.ownership().setAttributes(package.items[i].path, package.items[i].attributes);
    device.rescanApplications();
    device.respring();
    return package.files;
}

} // namespace packaging

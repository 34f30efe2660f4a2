#pragma once
// Installing the suite's package on a simulated device, as a package manager does on the
// real one: the package's tree is laid over the device's root, the installed applications are
// found anew, and SpringBoard is restarted so that it maps the libraries that were just
// installed (processes started later load them at launch). `dpkg-deb -X` checks and unpacks a
// package once per run into a private folder; every device of the run gets a copy of that tree.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {
class Device;
}

namespace packaging {

// The package could not be unpacked (missing, damaged, dpkg-deb absent); the message says why.
class PackageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The package this build made; the environment variable BRIMOLT_PACKAGE names another.
std::filesystem::path builtPackage();

// Installs `deb` on the device and answers the device paths of the files it installed (no
// folders), in the package's order. Throws PackageError.
std::vector<std::string> installPackage(sim::Device& device, const std::filesystem::path& deb);

} // namespace packaging

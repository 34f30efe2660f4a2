#pragma once
// The filter of an injected library: which processes the loader maps it into.
//
// NAME.plist beside NAME.dylib holds { Filter = { Bundles = (...); Executables = (...);
// Classes = (...); CoreFoundationVersion = (min[, max]); }; }. The rules:
//   - each kind that is present must match, and one entry of a kind's list is enough;
//   - Bundles: a bundle loaded in the process, that is its main bundle's identifier or one
//     of the system frameworks every app loads (com.apple.Foundation,
//     com.apple.CoreFoundation, com.apple.UIKit);
//   - Executables: the process's executable name; Classes: a class the process's runtime
//     has when the loader runs (after the app registered its own classes);
//   - CoreFoundationVersion: the device's version number lies in [min, max) (no max: any
//     above min);
//   - all comparisons are exact (case-sensitive);
//   - a key the filter does not know, a kind that is not a list, or a list entry of the
//     wrong type refuses the library (better not loaded than loaded where it was not meant);
//   - a plist without a Filter dictionary, and a library without a plist, are loaded into
//     every process (as the classic loader does); an unreadable plist refuses the library.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plist {
class Value;
}

namespace sim {

// What the filter asks of a process.
struct ProcessTraits {
    std::vector<std::string> loadedBundles;
    std::string executableName;
    std::function<bool(const std::string&)> hasClass;
    double coreFoundationVersion = 0;
};

class LibraryFilter {
  public:
    // A filter that matches every process.
    LibraryFilter() = default;
    // Reads the root of a filter plist; nullopt with `error` set when it is refused.
    static std::optional<LibraryFilter> fromPlist(const plist::Value& root, std::string& error);

    bool matches(const ProcessTraits& process) const;

  private:
    std::optional<std::vector<std::string>> bundles_, executables_, classes_;
    std::optional<std::pair<double, std::optional<double>>> coreFoundation_;
};

} // namespace sim

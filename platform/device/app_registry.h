#pragma once
// The applications installed on a device: bundles under /Applications (system and
// package-installed apps, home /var/mobile) and /var/mobile/Applications/<folder>/ (user
// apps, home the <folder>), found by their Info.plist.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plist {
class Dictionary;
}

namespace sim {

class FileSystemRoot;

struct InstalledApp {
    std::string bundleIdentifier;        // CFBundleIdentifier
    std::string version;                 // CFBundleVersion
    std::string executableName;          // CFBundleExecutable
    std::string bundlePath;              // device path of the .app folder
    std::string executablePath;          // device path of the executable; "" when the bundle has none
    std::string homePath;                // device path of the home folder
    std::vector<std::string> urlSchemes; // CFBundleURLTypes/*/CFBundleURLSchemes
    std::vector<std::string> documentContentTypes; // CFBundleDocumentTypes/*/LSItemContentTypes
    bool systemApp = false;                        // under /Applications
};

// What installApp writes into Info.plist.
struct AppManifest {
    std::string bundleIdentifier;
    std::string version;                           // CFBundleVersion (also CFBundleShortVersionString)
    bool withoutVersion = false;                   // neither version key at all
    std::string executableName;                    // CFBundleExecutable and the .app folder's name
    std::string displayName;                       // CFBundleDisplayName; the executable name when empty
    std::vector<std::string> urlSchemes;           // one CFBundleURLTypes entry naming them
    std::vector<std::string> documentContentTypes; // one CFBundleDocumentTypes entry
    bool systemApp = false;                        // install into /Applications
    const plist::Dictionary* extraInfo = nullptr;  // further entries, set last
};

class AppRegistry {
  public:
    explicit AppRegistry(const FileSystemRoot& files);

    void rescan();
    // Reads one bundle (device path of the .app) and records it; false if it is no app.
    bool add(const std::string& bundlePath, bool systemApp, const std::string& homePath);
    const InstalledApp* find(std::string_view bundleIdentifier) const;
    std::vector<InstalledApp> all() const;
    std::optional<std::string> forURLScheme(std::string_view scheme) const;

    // The Info.plist text installApp writes for a manifest.
    static std::string infoPlistFor(const AppManifest& manifest);
    // The stable folder name of a user app, shaped like a UUID, derived from its identifier.
    static std::string containerName(std::string_view bundleIdentifier);

  private:
    const FileSystemRoot& files_;
    mutable std::mutex mutex_;
    std::map<std::string, InstalledApp, std::less<>> apps_;
};

} // namespace sim

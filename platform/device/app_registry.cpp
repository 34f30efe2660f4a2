/*
 * Keeps a map of installed apps keyed by bundle identifier, built from each bundle's Info.plist on
 * the device's file system. rescan clears the map and walks /Applications, then each user
 * container. add parses one bundle, and the lookups read the map under the same mutex. The static
 * helpers serve installation: infoPlistFor renders a manifest into plist text, and containerName
 * derives a user app's folder name.
 */
#include "device/app_registry.h"

#include "device/file_system.h"

#include "plist/reader.hpp"
#include "plist/value.hpp"
#include "plist/writer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

namespace {

std::optional<plist::Value> readPlist(const fs::path& file) {
    // Reads the whole file as bytes and parses it; gives nullopt when the file cannot be opened.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return result.value;
}

std::string stringAt(const plist::Dictionary& d, std::string_view key) {
    // A missing key and a non-string value both give "", which callers treat as absent.
    const plist::Value* v = d.find(key);
    const std::string* s = v ? v->string() : nullptr;
    return s ? *s : std::string();
}

// Strings of `listKey` in every dictionary of the array at `arrayKey`.
std::vector<std::string> stringsInEntries(const plist::Dictionary& d, std::string_view arrayKey,
                                          std::string_view listKey) {
    // Skips entries that are not dictionaries, lists that are not arrays and items that are not
    // strings, so a malformed plist yields fewer strings rather than an error.
    std::vector<std::string> out;
    const plist::Value* v = d.find(arrayKey);
    const plist::Array* entries = v ? v->array() : nullptr;
    if (!entries)
        return out;
    for (const auto& entry : *entries) {
        const plist::Dictionary* e = entry.dictionary();
        const plist::Value* list = e ? e->find(listKey) : nullptr;
        if (!list || !list->array())
            continue;
        for (const auto& item : *list->array())
            if (const std::string* s = item.string())
                out.push_back(*s);
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps bytes above 127 valid for std::tolower.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<fs::path> sortedChildren(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A listing error stops the loop but keeps the entries read so far, and a missing folder gives
    // none. Sorting fixes the scan order.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

AppRegistry::AppRegistry(const FileSystemRoot& files) : files_(files) {}

bool AppRegistry::add(const std::string& bundlePath, bool systemApp, const std::string& homePath) {
    // Needs a dictionary plist with a non-empty CFBundleIdentifier; anything else is not an app
    // and leaves the map untouched.
    auto info = readPlist(files_.hostPath(bundlePath + "/Info.plist"));
    const plist::Dictionary* d = info ? info->dictionary() : nullptr;
    if (!d)
        return false;
    InstalledApp app;
    app.bundleIdentifier = stringAt(*d, "CFBundleIdentifier");
    if (app.bundleIdentifier.empty())
        return false;
    app.version = stringAt(*d, "CFBundleVersion");
    app.executableName = stringAt(*d, "CFBundleExecutable");
    // Without CFBundleExecutable the bundle folder's stem is used, so /Applications/Notes.app
    // gives Notes.
    if (app.executableName.empty())
        app.executableName = fs::path(bundlePath).stem().string();
    app.bundlePath = bundlePath;
    std::string executable = bundlePath + "/" + app.executableName;
    std::error_code ec;
    // executablePath stays empty when no regular file is there, as with a bundle installed without
    // a module.
    if (fs::is_regular_file(files_.hostPath(executable), ec))
        app.executablePath = executable;
    app.homePath = homePath;
    app.urlSchemes = stringsInEntries(*d, "CFBundleURLTypes", "CFBundleURLSchemes");
    app.documentContentTypes = stringsInEntries(*d, "CFBundleDocumentTypes", "LSItemContentTypes");
    app.systemApp = systemApp;
    // The plist is read without the lock, and only the map insert holds it. A bundle whose
    // identifier is already recorded replaces that entry.
    std::lock_guard lock(mutex_);
    apps_.insert_or_assign(app.bundleIdentifier, std::move(app));
    return true;
}

void AppRegistry::rescan() {
    {
        std::lock_guard lock(mutex_);
        apps_.clear();
    }
    // First found wins: /Applications in name order, then the user apps' folders in name order.
    auto addIfNew = [this](const std::string& bundlePath, bool systemApp, const std::string& home) {
        auto info = readPlist(files_.hostPath(bundlePath + "/Info.plist"));
        const plist::Dictionary* d = info ? info->dictionary() : nullptr;
        if (!d)
            return;
        // Skips identifiers already found; add on its own would replace them. add then reads the
        // plist again.
        if (find(stringAt(*d, "CFBundleIdentifier")))
            return;
        add(bundlePath, systemApp, home);
    };
    for (const auto& child : sortedChildren(files_.hostPath("/Applications")))
        if (child.extension() == ".app")
            addIfNew("/Applications/" + child.filename().string(), true, "/var/mobile");
    for (const auto& container : sortedChildren(files_.hostPath("/var/mobile/Applications"))) {
        std::string home = "/var/mobile/Applications/" + container.filename().string();
        for (const auto& child : sortedChildren(container))
            if (child.extension() == ".app")
                addIfNew(home + "/" + child.filename().string(), false, home);
    }
}

const InstalledApp* AppRegistry::find(std::string_view bundleIdentifier) const {
    std::lock_guard lock(mutex_);
    // The pointer refers into the map, so it stays valid only until the entry is erased, as
    // rescan's clear does.
    auto it = apps_.find(bundleIdentifier);
    return it == apps_.end() ? nullptr : &it->second;
}

std::vector<InstalledApp> AppRegistry::all() const {
    std::lock_guard lock(mutex_);
    // Copies the apps under the lock, in identifier order.
    std::vector<InstalledApp> out;
    for (const auto& [id, app] : apps_)
        out.push_back(app);
    return out;
}

std::optional<std::string> AppRegistry::forURLScheme(std::string_view scheme) const {
    // Matching ignores case on both sides, so MyApp matches myapp. Apps are tried in identifier
    // order, so when two claim a scheme the alphabetically first identifier wins.
    std::string wanted = lower(scheme);
    std::lock_guard lock(mutex_);
    for (const auto& [id, app] : apps_)
        for (const auto& s : app.urlSchemes)
            if (lower(s) == wanted)
                return id;
    return std::nullopt;
}

std::string AppRegistry::infoPlistFor(const AppManifest& m) {
    plist::Dictionary d;
    d.set("CFBundleIdentifier", m.bundleIdentifier);
    d.set("CFBundleExecutable", m.executableName);
    d.set("CFBundleName", m.executableName);
    d.set("CFBundleDisplayName", m.displayName.empty() ? m.executableName : m.displayName);
    if (!m.withoutVersion) {
        d.set("CFBundleVersion", m.version);
        d.set("CFBundleShortVersionString", m.version);
    }
    d.set("CFBundlePackageType", "APPL");
    d.set("CFBundleInfoDictionaryVersion", "6.0");
    if (!m.urlSchemes.empty()) {
        plist::Array schemes;
        for (const auto& s : m.urlSchemes)
            schemes.emplace_back(s);
        plist::Dictionary type{{"CFBundleURLName", m.bundleIdentifier},
                               {"CFBundleURLSchemes", std::move(schemes)}};
        d.set("CFBundleURLTypes", plist::Array{plist::Value(std::move(type))});
    }
    if (!m.documentContentTypes.empty()) {
        plist::Array types;
        for (const auto& t : m.documentContentTypes)
            types.emplace_back(t);
        plist::Dictionary type{{"CFBundleTypeName", "Documents"}, {"LSItemContentTypes", std::move(types)}};
        d.set("CFBundleDocumentTypes", plist::Array{plist::Value(std::move(type))});
    }
    // Extra entries are set last, so they override any key written above, CFBundleIdentifier
    // included.
    if (m.extraInfo)
        for (const auto& [key, value] : *m.extraInfo)
            d.set(key, value);
    return plist::write(plist::Value(std::move(d)));
}

std::string AppRegistry::containerName(std::string_view bundleIdentifier) {
    // Two FNV-1a passes over the identifier's bytes, with different seeds, give 128 bits. The
    // format takes 32, 16 and 16 bits of a, then 16, 16 and 32 bits of b. That gives 8-4-4-4-12
    // hex digits, 36 characters, which fit in text[40].
    auto fnv = [&](std::uint64_t seed) {
        std::uint64_t h = seed;
        for (unsigned char c : bundleIdentifier) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        return h;
    };
    std::uint64_t a = fnv(0xcbf29ce484222325ULL), b = fnv(0x84222325cbf29ce4ULL);
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%04X%08X", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned>((b >> 32) & 0xFFFF),
                  static_cast<unsigned>(b & 0xFFFFFFFF));
    return text;
}

} // namespace sim

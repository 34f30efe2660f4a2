/*
 * Builds the Settings list's loader entries by scanning the loader folder for .plist files and
 * reading each file's `entry` dictionary into a LoaderEntry. Files whose label, bundle or icon
 * fail the checks are dropped. The survivors are sorted by label, then by file name, and returned
 * without their file names.
 */
#include "preference_loader_entries.h"

#include "foundation/ns.h"

#include <algorithm>

namespace settings {

using objc::Ref;
using objc::send;

namespace {

// Answers "" when the key is absent or holds a non-string, so callers treat a value of the wrong
// type as missing.
std::string stringEntry(objc::id dict, const char* key) {
    Ref<> value = ns::get(dict, key);
    return ns::isString(value) ? ns::toStd(value) : std::string();
}

// Rejects names that could leave the folder they are joined to: empty, ".", "..", or anything with
// a slash, such as "../x" or "a/b".
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

std::vector<LoaderEntry> readLoaderEntries() {
    std::vector<std::pair<std::string, LoaderEntry>> found; // file name, entry
    Ref<> manager = send<Ref<>>(objc::objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
    Ref<> names = send<Ref<>>(manager, OBJC_SEL("contentsOfDirectoryAtPath:error:"), ns::str(kLoaderFolder),
                              ns::noError);
    for (const Ref<>& name : ns::items(names)) {
        std::string file = ns::toStd(name);
        // Files not ending in ".plist" are skipped without a syslog line.
        if (!file.ends_with(".plist"))
            continue;
        std::string path = std::string(kLoaderFolder) + "/" + file;
        Ref<> plist = send<Ref<>>(objc::objc_getClass("NSDictionary"),
                                  OBJC_SEL("dictionaryWithContentsOfFile:"), ns::str(path));
        Ref<> entry = ns::isDictionary(plist) ? ns::get(plist, "entry") : nullptr;
        LoaderEntry e;
        std::string bundle;
        if (ns::isDictionary(entry)) {
            e.label = stringEntry(entry, "label");
            bundle = stringEntry(entry, "bundle");
            e.detail = stringEntry(entry, "detail");
            e.icon = stringEntry(entry, "icon");
        }
        // The icon is optional, so an empty icon passes, but a non-empty one must be a plain name
        // too; bundle "Foo" passes, bundle "../Foo" is skipped and reported.
        if (e.label.empty() || !plainName(bundle) || (!e.icon.empty() && !plainName(e.icon))) {
            NSLog("PreferenceLoader: %@ names no usable entry; skipped", ns::str(path));
            continue;
        }
        // Bundle "Foo" gives "/Library/PreferenceBundles/Foo.bundle".
        e.bundlePath = std::string(kBundleFolder) + "/" + bundle + ".bundle";
        found.emplace_back(file, std::move(e));
    }
    // Equal labels fall back to the file name, so the result does not depend on the order in which
    // the directory is listed.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.label != b.second.label ? a.second.label < b.second.label : a.first < b.first;
    });
    std::vector<LoaderEntry> entries;
    for (auto& [file, entry] : found)
        entries.push_back(std::move(entry));
    return entries;
}

} // namespace settings

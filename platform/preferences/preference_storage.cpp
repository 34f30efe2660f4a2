/*
 * Reads and writes single keys of the per-domain property-list files. It also adapts them to
 * specifier rows through their "defaults", "key", "default" and "PostNotification" properties.
 * Every write rereads the whole file, so a key another screen wrote in the meantime is kept.
 */
#include "preferences/preference_storage.h"

#include "preferences/ps_specifier.h"

#include "corefoundation/cf_notification_center.h"
#include "foundation/ns.h"

namespace preferences {

using objc::id;
using objc::Ref;
using objc::send;

namespace {

constexpr std::string_view kPreferencesFolder = "/var/mobile/Library/Preferences/";

Ref<> readDictionary(const std::string& path) {
    Ref<> dict = send<Ref<>>(objc::objc_getClass("NSDictionary"), OBJC_SEL("dictionaryWithContentsOfFile:"),
                             ns::str(path));
    return ns::isDictionary(dict) ? dict : nullptr;
}

std::string stringProperty(id specifier, const char* key) {
    Ref<> value = specifierProperty(specifier, key);
    return ns::isString(value) ? ns::toStd(value) : std::string();
}

} // namespace

std::optional<std::string> preferenceFilePath(std::string_view domain) {
    // A NUL byte is refused as well, alongside the names the header lists.
    if (domain.empty() || domain == "." || domain == ".." || domain.find('/') != std::string_view::npos ||
        domain.find('\0') != std::string_view::npos)
        return std::nullopt;
    return std::string(kPreferencesFolder) + std::string(domain) + ".plist";
}

Ref<> readPreference(std::string_view domain, std::string_view key) {
    auto path = preferenceFilePath(domain);
    if (!path)
        return nullptr;
    Ref<> dict = readDictionary(*path);
    return dict ? ns::get(dict, key) : nullptr;
}

bool writePreference(std::string_view domain, std::string_view key, id value) {
    auto path = preferenceFilePath(domain);
    if (!path || key.empty())
        return false;
    // A fresh mutable dictionary takes every existing entry. A file that cannot be read as a
    // dictionary is therefore replaced by one holding only this key.
    Ref<> updated = ns::mutableDict();
    if (Ref<> existing = readDictionary(*path))
        for (const Ref<>& k : ns::keys(existing))
            ns::set(updated, k, ns::get(existing, k));
    if (value)
        ns::set(updated, key, value);
    else
        send<void>(updated, OBJC_SEL("removeObjectForKey:"), ns::str(key));
    // Answers the result of the atomic write. The dictionary built here is not kept.
    return send<objc::BOOL>(updated, OBJC_SEL("writeToFile:atomically:"), ns::str(*path), true);
}

void postDarwinNotification(std::string_view name) {
    if (name.empty())
        return;
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                         std::string(name).c_str(), nullptr, nullptr, true);
}

Ref<> readSpecifierPreference(id specifier) {
    std::string domain = stringProperty(specifier, "defaults");
    std::string key = stringProperty(specifier, "key");
    // With no domain or key, or nothing stored, the row's "default" property is answered, and it
    // may itself be nil.
    Ref<> stored = domain.empty() || key.empty() ? nullptr : readPreference(domain, key);
    return stored ? stored : specifierProperty(specifier, "default");
}

bool writeSpecifierPreference(id specifier, id value) {
    std::string domain = stringProperty(specifier, "defaults");
    std::string key = stringProperty(specifier, "key");
    // The notification is posted only after a successful write, and not at all when the row names
    // none.
    if (domain.empty() || key.empty() || !writePreference(domain, key, value))
        return false;
    postDarwinNotification(stringProperty(specifier, "PostNotification"));
    return true;
}

} // namespace preferences

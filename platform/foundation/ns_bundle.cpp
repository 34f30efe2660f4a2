// NSBundle: a bundle folder of the device, its information dictionary, resources and
// localised strings.
//
// Resources are found in the bundle folder first, then in the localisation folders in the
// order of preference: "en.lproj", "English.lproj", the development region's folder
// (CFBundleDevelopmentRegion), "Base.lproj". A strings table is the first "<Table>.strings"
// found that way ("Localizable" when no table is named); tables are read once per bundle
// object. A missing key answers the value given when it is non-empty, otherwise the key.
#include "device/process.h"
#include "foundation/dictionary_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_state.h"
#include "foundation/foundation_support.h"
#include "foundation/path_components.h"
#include "foundation/property_list_bridge.h"
#include "foundation/string_object.h"
#include "foundation/strings_table.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace ns {

using namespace objc;

namespace {

// path is the standardised device path. mutex guards info, infoRead and tables. tables caches each
// named table, including an empty optional for a table that is missing or unreadable, so its
// folders are not searched again.
struct BundleObject : Object {
    std::string path; // device path, standardised
    std::mutex mutex;
    Ref<> info;
    bool infoRead = false;
    std::map<std::string, std::optional<StringsTable>> tables;
};

// The error_code overload makes a filesystem error answer false instead of throwing.
bool isDirectory(const std::string& devicePath) {
    std::error_code ec;
    return std::filesystem::is_directory(files::hostPath(devicePath), ec);
}

bool isFile(const std::string& devicePath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(files::hostPath(devicePath), ec);
}

std::string standardPath(std::string_view path) {
    return unicode::encodeUtf8(path::standardSlashes(unicode::decodeUtf8Lenient(path)));
}

std::string join(const std::string& folder, const std::string& name) {
    return unicode::encodeUtf8(
        path::appendingComponent(unicode::decodeUtf8Lenient(folder), unicode::decodeUtf8Lenient(name)));
}

// infoRead is set before the read, so a missing or invalid Info.plist is not retried. Such a file
// leaves info as an empty NSDictionary rather than nil.
Ref<> infoDictionary(BundleObject* b) {
    std::lock_guard lock(b->mutex);
    if (!b->infoRead) {
        b->infoRead = true;
        auto value = readPropertyListFile(join(b->path, "Info.plist"));
        if (value && value->kind() == plist::Kind::Dictionary)
            b->info = fromPropertyList(*value);
        else
            b->info = class_createInstance(detail::classNamed("NSDictionary"));
    }
    return b->info;
}

// The C key is turned into an NSString before the lookup. A missing key answers nil.
Ref<> infoValue(BundleObject* b, const char* key) {
    Ref<> info = infoDictionary(b);
    auto* d = native_cast<DictionaryObject>(info.get());
    return d ? Ref<>(d->find(makeString(unicode::decodeUtf8Lenient(key)))) : nullptr;
}

// For a bundle at /A.app with region "fr", the order is /A.app, then en.lproj, English.lproj,
// fr.lproj and Base.lproj inside it. A region of "en" or "Base" would be dropped as a duplicate.
std::vector<std::string> searchFolders(BundleObject* b) {
    std::vector<std::string> folders{b->path};
    std::vector<std::string> names{"en", "English"};
    Ref<> developmentRegion = infoValue(b, "CFBundleDevelopmentRegion");
    if (const std::u16string* region = stringText(developmentRegion))
        names.push_back(unicode::encodeUtf8(*region));
    names.push_back("Base");
    for (const std::string& name : names) {
        std::string folder = join(b->path, name + ".lproj");
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// The device path of a resource, or nothing. `type` may be empty (the name holds any extension).
std::optional<std::string> findResource(BundleObject* b, const std::string& name, const std::string& type,
                                        const std::string& subfolder) {
    // "png" and ".png" both give name.png. An empty type uses name as given.
    std::string file = name;
    if (!type.empty())
        file += (type[0] == '.' ? "" : ".") + type;
    for (const std::string& folder : searchFolders(b)) {
        std::string base = subfolder.empty() ? folder : join(folder, subfolder);
        std::string candidate = join(base, file);
        std::error_code ec;
        // exists also matches folders; only stringsTable adds a regular-file check.
        if (std::filesystem::exists(files::hostPath(candidate), ec))
            return candidate;
    }
    return std::nullopt;
}

// The lock is released during reading and parsing, so two threads can parse the same table.
// emplace keeps the entry inserted first, so both get the same cached value. The returned
// reference stays valid because std::map nodes do not move.
const std::optional<StringsTable>& stringsTable(BundleObject* b, const std::string& table) {
    {
        std::lock_guard lock(b->mutex);
        if (auto it = b->tables.find(table); it != b->tables.end())
            return it->second;
    }
    std::optional<StringsTable> parsed;
    if (auto path = findResource(b, table, "strings", ""); path && isFile(*path)) {
        files::ReadResult read = files::readWhole(*path);
        if (read.bytes)
            parsed = parseStringsTable(*read.bytes);
    }
    std::lock_guard lock(b->mutex);
    return b->tables.emplace(table, std::move(parsed)).first->second;
}

std::string textOf(id obj) {
    const std::u16string* s = stringText(obj);
    return s ? unicode::encodeUtf8(*s) : std::string();
}

// An empty path, or one that is not a directory, answers nil. There is one object per standardised
// path, so later calls for the same path share it and its caches. cls is used only when that
// object is first created.
Ref<> bundleAt(Class cls, const std::string& devicePath) {
    std::string path = standardPath(devicePath);
    if (path.empty() || !isDirectory(path))
        return nullptr;
    FoundationState& state = foundationState();
    std::lock_guard lock(state.mutex);
    Ref<>& slot = state.bundlesByPath[path];
    if (!slot) {
        Ref<BundleObject> b = detail::instantiate<BundleObject>(cls);
        b->path = path;
        slot = b;
    }
    return slot;
}

} // namespace

void installBundle(Runtime& rt) {
    ClassBuilder(rt, "NSBundle", "NSObject")
        .native<BundleObject>()
        .classMethod("mainBundle",
                     [](id self, SEL) -> Ref<> {
                         FoundationState& state = foundationState();
                         std::lock_guard lock(state.mutex);
                         // mainBundleLooked is set even when there is no current process, so the
                         // lookup happens once and later calls keep the same answer, nil included.
                         if (!state.mainBundleLooked) {
                             state.mainBundleLooked = true;
                             if (sim::Process* p = sim::currentProcess())
                                 state.mainBundle = bundleAt(static_cast<Class>(self), p->bundlePath());
                         }
                         return state.mainBundle;
                     })
        .classMethod("bundleWithPath:",
                     [](id self, SEL, id path) -> Ref<> {
                         const std::u16string* p = stringText(path);
                         return p ? bundleAt(static_cast<Class>(self), unicode::encodeUtf8(*p)) : nullptr;
                     })
        .method("initWithPath:",
                [](BundleObject* self, SEL, id path) -> Ref<> {
                    const std::u16string* p = stringText(path);
                    if (!p)
                        return nullptr;
                    // This answers the shared bundle for the path, not the receiver.
                    return bundleAt(object_getClass(self), unicode::encodeUtf8(*p));
                })
        .method("bundlePath",
                [](BundleObject* self, SEL) -> Ref<> {
                    return makeString(unicode::decodeUtf8Lenient(self->path));
                })
        .method("resourcePath",
                [](BundleObject* self, SEL) -> Ref<> {
                    return makeString(unicode::decodeUtf8Lenient(self->path));
                })
        .method("bundleIdentifier",
                [](BundleObject* self, SEL) { return infoValue(self, "CFBundleIdentifier"); })
        .method("infoDictionary", [](BundleObject* self, SEL) { return infoDictionary(self); })
        .method("objectForInfoDictionaryKey:",
                [](BundleObject* self, SEL, id key) -> Ref<> {
                    // For a string key, the InfoPlist table is searched first. Otherwise the key
                    // is looked up in the Info.plist dictionary.
                    if (!key)
                        return nullptr;
                    // A localised value (InfoPlist.strings) takes the place of the dictionary's.
                    const std::optional<StringsTable>& local = stringsTable(self, "InfoPlist");
                    if (const std::u16string* k = stringText(key); k && local)
                        if (auto it = local->find(*k); it != local->end())
                            return makeString(it->second);
                    auto* d = native_cast<DictionaryObject>(infoDictionary(self).get());
                    return d ? Ref<>(d->find(key)) : nullptr;
                })
        .method("pathForResource:ofType:",
                [](BundleObject* self, SEL, id name, id type) -> Ref<> {
                    // A nil name answers nil. A nil type becomes "" through textOf, so the name is
                    // used as given.
                    if (!name)
                        return nullptr;
                    auto p = findResource(self, textOf(name), textOf(type), "");
                    return p ? makeString(unicode::decodeUtf8Lenient(*p)) : nullptr;
                })
        .method("pathForResource:ofType:inDirectory:",
                [](BundleObject* self, SEL, id name, id type, id folder) -> Ref<> {
                    if (!name)
                        return nullptr;
                    auto p = findResource(self, textOf(name), textOf(type), textOf(folder));
                    return p ? makeString(unicode::decodeUtf8Lenient(*p)) : nullptr;
                })
        .method("URLForResource:withExtension:",
                [](BundleObject* self, SEL, id name, id ext) -> Ref<> {
                    // The path found is wrapped through NSURL's fileURLWithPath:, so URL hooks
                    // apply.
                    if (!name)
                        return nullptr;
                    auto p = findResource(self, textOf(name), textOf(ext), "");
                    if (!p)
                        return nullptr;
                    return send<Ref<>>(detail::classNamed("NSURL"), OBJC_SEL("fileURLWithPath:"),
                                       makeString(unicode::decodeUtf8Lenient(*p)));
                })
        .method("localizedStringForKey:value:table:",
                [](BundleObject* self, SEL, id key, id value, id table) -> Ref<> {
                    // A nil or non-string key answers the value when it is a string, otherwise an
                    // empty string. For a table of nil or "", the Localizable table is searched. A
                    // missing key answers a non-empty value, else the key, so key "k" with value
                    // @"" answers "k".
                    const std::u16string* k = stringText(key);
                    const std::u16string* v = stringText(value);
                    if (!k)
                        return v ? Ref<>(value) : makeString(u"");
                    std::string tableName = table ? textOf(table) : "Localizable";
                    if (tableName.empty())
                        tableName = "Localizable";
                    const std::optional<StringsTable>& strings = stringsTable(self, tableName);
                    if (strings)
                        if (auto it = strings->find(*k); it != strings->end())
                            return makeString(it->second);
                    if (v && !v->empty())
                        return Ref<>(value);
                    return Ref<>(key);
                })
        .method("description",
                [](BundleObject* self, SEL) -> Ref<> {
                    return makeString(unicode::decodeUtf8Lenient("NSBundle <" + self->path + ">"));
                })
        .build();
}

} // namespace ns

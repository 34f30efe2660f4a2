/*
 * Reads and writes the chat lock's two property-list files through Foundation, working out each
 * full path again from the user's Documents directory at every call. A read loads the whole file
 * and answers nil when the file does not hold the expected top-level kind, so callers never see a
 * wrong type. Writes replace the whole file atomically.
 */
#include "chatlock/chat_lock_store.h"

#include "chatlock/pin_hash.h"
#include "common/damaged_file.h"
#include "common/salted_secret.h"
#include "common/suite.h"

namespace brimolt::chatlock::store {

namespace {

Ref<> documentsDirectory() {
    Ref<> paths = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    // Nil when the search finds no Documents directory.
    return ns::count(paths) > 0 ? ns::at(paths, 0) : nullptr;
}

Ref<> pathOf(const char* fileName) {
    return ns::format("%@/%@", documentsDirectory(), ns::str(fileName));
}

Ref<> readPinFile() {
    Ref<> file = send<Ref<>>(objc_getClass("NSMutableDictionary"), OBJC_SEL("dictionaryWithContentsOfFile:"),
                             pinFilePath());
    // A missing file, an unreadable one or one holding another top-level kind all answer nil.
    return ns::isDictionary(file) ? file : nullptr;
}

} // namespace

Ref<> lockedChatsPath() {
    return pathOf(kListFileName);
}

Ref<> pinFilePath() {
    return pathOf(kPinFileName);
}

bool listFileExists() {
    Ref<> manager = send<Ref<>>(objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
    return send<BOOL>(manager, OBJC_SEL("fileExistsAtPath:"), lockedChatsPath());
}

Ref<> readList() {
    Ref<> list =
        send<Ref<>>(objc_getClass("NSMutableArray"), OBJC_SEL("arrayWithContentsOfFile:"), lockedChatsPath());
    return ns::isArray(list) ? list : nullptr;
}

bool writeList(id list) {
    return send<BOOL>(list, OBJC_SEL("writeToFile:atomically:"), lockedChatsPath(), true);
}

bool keepDamagedListAside() {
    // Only a file that exists yet does not read as an array is put aside; every other case leaves
    // the path free to write.
    if (!listFileExists() || readList())
        return true;
    return keepDamagedFileAside(lockedChatsPath(), "a new list started");
}

bool isChatLocked(id displayName) {
    // An empty name is refused, so an empty entry in the list can never lock a chat whose name is
    // empty.
    if (!ns::isString(displayName) || ns::toStd(displayName).empty())
        return false;
    for (const Ref<>& name : ns::items(readList()))
        if (ns::isString(name) && send<BOOL>(name, OBJC_SEL("isEqualToString:"), displayName))
            return true;
    return false;
}

bool pinStored() {
    Ref<> file = readPinFile();
    // When the file does not read as a dictionary, the key is not looked up at all; the stored
    // value must also be a string to count.
    Ref<> stored = file ? ns::get(file, kPinKey) : nullptr;
    return ns::isString(stored) && isUsableStoredPin(ns::toStd(stored));
}

bool storedPinMatches(id typedPin) {
    Ref<> file = readPinFile();
    Ref<> stored = file ? ns::get(file, kPinKey) : nullptr;
    if (!ns::isString(stored) || !ns::isString(typedPin))
        return false;
    return pinMatchesStored(ns::toStd(stored), ns::toStd(typedPin));
}

bool storePin(id pin) {
    std::optional<std::string> hashed = saltSecret(ns::toStd(pin));
    if (!hashed)
        return false; // nothing is written rather than a PIN in the clear
    Ref<> file = readPinFile();
    if (!file)
        file = ns::mutableDict();
    ns::set(file, kPinKey, ns::str(*hashed));
    return send<BOOL>(file, OBJC_SEL("writeToFile:atomically:"), pinFilePath(), true);
}

} // namespace brimolt::chatlock::store

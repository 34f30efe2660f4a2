// The bulletin repeat filter of SpringBoard's three bulletin observers.
#include "caseless/file_search.h"
#include "common/suite.h"
#include "receipts/hushmark.h"

#include <array>

namespace brimolt::receipts {

namespace {
constexpr std::array<const char*, 6> kMessengerSections{"net.whatsapp.WhatsApp",  "net.whatsapp.WhatsApp1",
                                                        "net.whatsapp.WhatsApp2", "net.whatsapp.WhatsApp3",
                                                        "net.whatsapp.WhatsApp4", "net.whatsapp.WhatsApp5"};

bool isMessengerSection(id section) {
    if (!ns::isString(section))
        return false;
    std::string s = ns::toStd(section);
    for (const char* identifier : kMessengerSections)
        if (s == identifier)
            return true;
    return false;
}

void clearMessengerBadge() {
    Ref<> map = send<Ref<>>(objc_getClass("SBIconViewMap"), OBJC_SEL("homescreenMap"));
    Ref<> model = send<Ref<>>(map, OBJC_SEL("iconModel"));
    Ref<> icon = send<Ref<>>(model, OBJC_SEL("applicationIconForDisplayIdentifier:"),
                             ns::str("net.whatsapp.WhatsApp"));
    if (icon)
        send<void>(icon, OBJC_SEL("setBadge:"), ns::str(""));
}

// The record file's text is searched where it lies, through the descriptor of a file handle (it
// only grows, and a search of the whole of it happens for every bulletin), not read into a
// string first. Nothing when it cannot be opened for reading.
std::optional<caseless::KeySearchResult> searchRecord(const std::string& path, const std::string& key) {
    Ref<> handle =
        send<Ref<>>(objc_getClass("NSFileHandle"), OBJC_SEL("fileHandleForReadingAtPath:"), ns::str(path));
    if (!handle)
        return std::nullopt;
    std::optional<caseless::KeySearchResult> result =
        caseless::searchFile(send<int>(handle, OBJC_SEL("fileDescriptor")), key);
    send<void>(handle, OBJC_SEL("closeFile"));
    return result;
}
} // namespace

Ref<> bulletinKey(id publisherBulletinID) {
    if (!ns::isString(publisherBulletinID))
        return nullptr;
    NSUInteger length = send<NSUInteger>(publisherBulletinID, OBJC_SEL("length"));
    if (length < kBulletinKeyLength)
        return nullptr;
    NSUInteger start = length - kBulletinKeyLength;
    // A cut inside a surrogate pair would leave half a character: keep the whole character.
    auto unit = send<char16_t>(publisherBulletinID, OBJC_SEL("characterAtIndex:"), start);
    if (start > 0 && unit >= 0xDC00 && unit <= 0xDFFF)
        --start;
    return send<Ref<>>(publisherBulletinID, OBJC_SEL("substringFromIndex:"), start);
}

std::string bulletinRecordPath() {
    Ref<> folders = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true);
    Ref<> documents = ns::at(folders, 0);
    return ns::toStd(
        send<Ref<>>(documents, OBJC_SEL("stringByAppendingPathComponent:"), ns::str("BRTFile.txt")));
}

void Hushmark::filterBulletin(const Original<void(id, id, NSUInteger)>& original, id self, SEL cmd,
                              id observer, id bulletin, NSUInteger feed) {
    auto passOn = [&] { original(self, cmd, observer, bulletin, feed); };

    if (!readMark.load(std::memory_order_relaxed))
        return passOn();
    if (!isMessengerSection(send<Ref<>>(bulletin, OBJC_SEL("section"))))
        return passOn();
    Ref<> key = bulletinKey(send<Ref<>>(bulletin, OBJC_SEL("publisherBulletinID")));
    if (!key)
        return passOn();

    Ref<> record =
        send<Ref<>>(ns::format("\r\n%@\r\n", key), OBJC_SEL("dataUsingEncoding:"), NSUTF8StringEncoding);
    std::string path = bulletinRecordPath();
    Ref<> manager = send<Ref<>>(objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));

    if (send<BOOL>(manager, OBJC_SEL("fileExistsAtPath:"), ns::str(path))) {
        std::optional<caseless::KeySearchResult> text = searchRecord(path, ns::toStd(key));
        Ref<> handle = send<Ref<>>(objc_getClass("NSFileHandle"), OBJC_SEL("fileHandleForWritingAtPath:"),
                                   ns::str(path));
        send<unsigned long long>(handle, OBJC_SEL("seekToEndOfFile"));
        // A record whose text is not valid UTF-8 is still searched in its readable parts, so
        // no recorded key is lost; what cannot be read matches nothing.
        bool found = text && text->keyFound;
        NSLog("**************Found: %@", ns::str(found ? "Yes" : "No"));
        if (found) {
            clearMessengerBadge();
            send<void>(handle, OBJC_SEL("closeFile"));
            return;
        }
        passOn();
        send<void>(handle, OBJC_SEL("writeData:"), record);
        send<void>(handle, OBJC_SEL("closeFile"));
        return;
    }

    passOn();
    Ref<> error;
    bool written = send<BOOL>(key, OBJC_SEL("writeToFile:atomically:encoding:error:"), ns::str(path), false,
                              NSUTF8StringEncoding, &error);
    if (!written)
        NSLog("*****ERROR********** : %@", send<Ref<>>(error, OBJC_SEL("description")));
}

} // namespace brimolt::receipts

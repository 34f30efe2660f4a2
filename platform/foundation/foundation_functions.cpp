// Foundation's C functions: search paths, the home folder, NSLog, the version number and the
// class/selector name conversions.
#include "foundation/foundation_functions.h"

#include "device/device.h"
#include "device/process.h"
#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "foundation/process_paths.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"

#include <cstdio>

namespace ns {

// Off a process the home is the fixed "/var/mobile".
std::string homeDirectoryPath() {
    if (sim::Process* p = sim::currentProcess())
        return p->homePath();
    return "/var/mobile";
}

namespace detail {

namespace {
// The UTF-16 text is encoded to UTF-8. On a device the line goes to the device log with the
// current process; otherwise it goes to stderr with a newline.
void logLine(const std::u16string& text) {
    std::string line = unicode::encodeUtf8(text);
    if (sim::Device* device = sim::currentDevice()) {
        device->log(sim::currentProcess(), line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}
} // namespace

void logFormatted(std::string_view format, std::span<const FormatArgument> args) {
    // The format bytes are decoded leniently, so malformed UTF-8 in a format still gets logged.
    logLine(formatText(unicode::decodeUtf8Lenient(format), args));
}

void logFormatted(objc::id format, std::span<const FormatArgument> args) {
    const std::u16string* f = stringText(format);
    // When format has no string text, the literal "(null)" is logged and the arguments are
    // ignored.
    logLine(f ? formatText(*f, args) : std::u16string(u"(null)"));
}

double foundationVersionNumber() {
    if (sim::Device* device = sim::currentDevice())
        return device->profile().foundationVersion;
    // Off a device the default profile's version is used.
    return sim::defaultProfile().foundationVersion;
}

} // namespace detail
} // namespace ns

using namespace objc;

Ref<> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask domains,
                                          BOOL expandTilde) {
    std::vector<Ref<>> paths;
    const char* suffix = nullptr;
    // Any directory not listed leaves suffix null, which gives an empty array.
    switch (directory) {
    case NSDocumentDirectory:
        suffix = "/Documents";
        break;
    case NSLibraryDirectory:
        suffix = "/Library";
        break;
    case NSCachesDirectory:
        suffix = "/Library/Caches";
        break;
    case NSApplicationSupportDirectory:
        suffix = "/Library/Application Support";
        break;
    default:
        break;
    }
    // Only the user domain yields a path. With expandTilde NO the result keeps "~", e.g.
    // "~/Documents".
    if (suffix && (domains & NSUserDomainMask)) {
        std::string home = expandTilde ? ns::homeDirectoryPath() : std::string("~");
        paths.push_back(ns::str(home + suffix));
    }
    return ns::makeArray(std::move(paths));
}

Ref<> NSHomeDirectory() {
    return ns::str(ns::homeDirectoryPath());
}

// The comment argument is ignored; only the key is looked up.
Ref<> NSLocalizedString(std::string_view key, std::string_view) {
    return ns::localizedString(key);
}

Ref<> NSStringFromClass(Class cls) {
    // Nil class gives nil.
    return cls ? ns::str(class_getName(cls)) : nullptr;
}

Class NSClassFromString(id name) {
    const std::u16string* s = ns::stringText(name);
    // A nil or non-string name gives Nil; otherwise the runtime looks the class up by its UTF-8
    // name.
    return s ? objc_getClass(ns::unicode::encodeUtf8(*s).c_str()) : nullptr;
}

Ref<> NSStringFromSelector(SEL sel) {
    return sel ? ns::str(sel_getName(sel)) : nullptr;
}

SEL NSSelectorFromString(id name) {
    const std::u16string* s = ns::stringText(name);
    // sel_registerName registers the name when it is new, so any string yields a selector.
    return s ? sel_registerName(ns::unicode::encodeUtf8(*s)) : nullptr;
}

/*
 * Moves a damaged file aside in its own folder, under the first free name among path.damaged and
 * path.damaged-2 up to path.damaged-100, and writes one log line with the outcome.
 */
#include "common/damaged_file.h"

#include "common/suite.h"

namespace brimolt {

namespace {

// The names tried for the copy set aside, before giving up.
constexpr int kAsideNames = 100;

Ref<> fileManager() {
    return send<Ref<>>(objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
}

bool exists(id manager, id path) {
    return send<BOOL>(manager, OBJC_SEL("fileExistsAtPath:"), path);
}

bool isFolder(id manager, id path) {
    bool folder = false;
    return send<BOOL>(manager, OBJC_SEL("fileExistsAtPath:isDirectory:"), path, &folder) && folder;
}

} // namespace

bool keepDamagedFileAside(id path, std::string_view then) {
    Ref<> manager = fileManager();
    // A path that is not a string, or that names no file, counts as already free.
    if (!ns::isString(path) || !exists(manager, path))
        return true;
    if (isFolder(manager, path)) {
        NSLog("*****Brimolt***** :: %@", ns::format("%@ is a folder; left as it is", path));
        return false;
    }
    Ref<> error;
    // Names that are already taken are skipped. The first free name gets one move attempt, and a
    // failed move ends the search with its error.
    for (int n = 1; n <= kAsideNames; ++n) {
        Ref<> aside = n == 1 ? ns::format("%@.damaged", path) : ns::format("%@.damaged-%d", path, n);
        if (exists(manager, aside))
            continue;
        if (send<BOOL>(manager, OBJC_SEL("moveItemAtPath:toPath:error:"), path, aside, &error)) {
            NSLog("*****Brimolt***** :: %@",
                  ns::format("damaged %@ kept as %@; %@", path, aside, ns::str(then)));
            return true;
        }
        break;
    }
    // This is reached after a failed move, which reports its error, or after all 100 names were
    // taken, when error stays empty and the log says so.
    NSLog("*****Brimolt***** :: %@",
          ns::format("damaged %@ could not be kept aside (%@); left as it is", path,
                     error ? send<Ref<>>(error, OBJC_SEL("localizedDescription")) : ns::str("no free name")));
    return false;
}

} // namespace brimolt

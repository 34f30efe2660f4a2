/*
 * Reads a copy's Info.plist dictionary into a MessengerBuild, taking the version string and the
 * parsed omission entries.
 */
#include "messenger_build.h"

namespace messenger {

MessengerBuild messengerBuildFrom(const plist::Dictionary& info) {
    MessengerBuild build;
    // A missing or non-string CFBundleVersion leaves version empty, so isOldVersion is false.
    if (const plist::Value* v = info.find("CFBundleVersion"); v && v->string())
        build.version = *v->string();
    std::vector<std::string> omitted;
    // Entries that are not strings are skipped, and a missing key gives empty Omissions.
    if (const plist::Value* v = info.find("StandInOmit"); v && v->array())
        for (const plist::Value& entry : *v->array())
            if (entry.string())
                omitted.push_back(*entry.string());
    build.omit = Omissions::parse(omitted);
    return build;
}

} // namespace messenger

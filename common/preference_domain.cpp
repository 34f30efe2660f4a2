/*
 * Reads a domain's property list whole into a PreferenceReading, whose typed getters all look keys
 * up in that one dictionary, and writes a dictionary back atomically.
 */
#include "common/preference_domain.h"

#include "common/suite.h"

namespace brimolt {

Ref<> PreferenceReading::value(const char* key) const {
    // An unreadable file leaves no dictionary, so every getter sees a missing key.
    if (!dictionary_)
        return nullptr;
    return send<Ref<>>(dictionary_, OBJC_SEL("objectForKey:"), ns::str(key));
}

bool PreferenceReading::boolean(const char* key) const {
    Ref<> v = value(key);
    // A value that is not a number reads as off, even if it would answer boolValue.
    return ns::isNumber(v) && send<BOOL>(v, OBJC_SEL("boolValue"));
}

NSInteger PreferenceReading::number(const char* key) const {
    Ref<> v = value(key);
    return ns::isNumber(v) ? send<NSInteger>(v, OBJC_SEL("integerValue")) : 0;
}

Ref<> PreferenceReading::string(const char* key) const {
    Ref<> v = value(key);
    return ns::isString(v) ? v : nullptr;
}

PreferenceReading PreferenceDomain::read() const {
    Ref<> dict = send<Ref<>>(objc_getClass("NSDictionary"), OBJC_SEL("dictionaryWithContentsOfFile:"),
                             ns::str(path()));
    return PreferenceReading(ns::isDictionary(dict) ? dict : nullptr);
}

bool PreferenceDomain::write(id dictionary) const {
    return send<BOOL>(dictionary, OBJC_SEL("writeToFile:atomically:"), ns::str(path()), true);
}

} // namespace brimolt

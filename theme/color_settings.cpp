#include "theme/color_settings.h"

#include "common/damaged_file.h"
#include "common/suite.h"
#include "theme/hex_color_string.h"

namespace brimolt::theme {

namespace {

Ref<> valueOf(const PreferenceReading& reading, const char* key) {
    if (!reading.readable())
        return nullptr;
    return send<Ref<>>(reading.dictionary(), OBJC_SEL("objectForKey:"), ns::str(key));
}

// A number truncated toward zero, or the leading decimal integer of a string; anything else 0.
NSInteger integerReading(const PreferenceReading& reading, const char* key) {
    Ref<> value = valueOf(reading, key);
    if (!ns::isNumber(value) && !ns::isString(value))
        return 0;
    return send<NSInteger>(value, OBJC_SEL("integerValue"));
}

PreferenceDomain colorDomain() {
    return PreferenceDomain(kColorDomain);
}

} // namespace

ColorSettings colorSettingsFrom(const PreferenceReading& reading) {
    ColorSettings s;
    s.navigationBar = colorFromHexString(valueOf(reading, "NavigationBar"));
    s.navigationBarItems = colorFromHexString(valueOf(reading, "NavigationBar-Items"));
    s.tabBar = colorFromHexString(valueOf(reading, "TabBar"));
    s.tabBarItems = colorFromHexString(valueOf(reading, "TabBar-Items"));
    s.bgColor = colorFromHexString(valueOf(reading, "BGColor"));
    s.fontPrefs = integerReading(reading, "fontPrefs");
    s.password = reading.string("Password");
    s.enableColors = reading.boolean("enableColors");
    s.enableCHBGColors = reading.boolean("enableCHBGColors");
    s.passKey = reading.boolean("Pass-Key");
    return s;
}

ColorSettings readColorSettingsAtSetUp() {
    PreferenceReading reading = colorDomain().read();
    if (reading.readable())
        return colorSettingsFrom(reading);
    // A damaged file may hold the user's colours and launch password: its bytes are kept aside
    // before the defaults take its place, and left where they are when they cannot be.
    if (keepDamagedFileAside(ns::str(colorDomain().path()), "defaults written"))
        (void)colorDomain().write(ns::dict({{"enableColors", ns::num(false)},
                                            {"enableCHBGColors", ns::num(false)},
                                            {"fontPrefs", ns::num(kDefaultFontPrefs)},
                                            {"Pass-Key", ns::num(false)}}));
    ColorSettings defaults;
    defaults.fontPrefs = kDefaultFontPrefs;
    return defaults;
}

ColorSettings readColorSettings() {
    return colorSettingsFrom(colorDomain().read());
}

std::optional<NSInteger> themeFontSize(NSInteger fontPrefs) {
    if (fontPrefs < 0 || fontPrefs >= static_cast<NSInteger>(kFontSizeTable.size()))
        return std::nullopt;
    return kFontSizeTable[static_cast<std::size_t>(fontPrefs)];
}

} // namespace brimolt::theme

/*
 * Turns the dictionaries of a preference list into PSSpecifier objects. specifiersFromList walks
 * the list's "items" array and hands each item to specifierFromItem. That function derives the
 * cell type, label, getter, setter and detail class, and builds the specifier through the class's
 * factory method. It then copies the whole item in as properties and applies the id, the action
 * and the choice values. Items that are not dictionaries are dropped.
 */
#include "preferences/specifier_list.h"

#include "preferences/ps_specifier.h"

#include "foundation/ns.h"

namespace preferences {

using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

// A missing entry and a non-string entry both come back as an empty string, so callers treat them
// as absent.
std::string text(id item, const char* key) {
    Ref<> value = ns::get(item, key);
    return ns::isString(value) ? ns::toStd(value) : std::string();
}

// The named selector comes first, then the fallback; with no name and a null fallback the result
// is null.
SEL selectorOr(id item, const char* key, const char* fallback) {
    std::string name = text(item, key);
    if (!name.empty())
        return objc::sel_registerName(name);
    return fallback ? objc::sel_registerName(fallback) : nullptr;
}

} // namespace

Ref<> specifierFromItem(id item, id target) {
    if (!ns::isDictionary(item))
        return nullptr;
    std::string cellName = text(item, "cell");
    NSInteger cell = cellName.empty() ? PSStaticTextCell : cellTypeNamed(cellName);
    // A negative result from cellTypeNamed means the name is unknown, so the row shows static
    // text.
    if (cell < 0)
        cell = PSStaticTextCell;
    const bool group = cell == PSGroupCell;
    std::string detail = text(item, "detail");
    objc::Class detailClass = detail.empty() ? nullptr : objc::objc_getClass(detail.c_str());
    Ref<> label = ns::get(item, "label");
    Ref<> spec = send<Ref<>>(objc::objc_getClass("PSSpecifier"),
                             OBJC_SEL("preferenceSpecifierNamed:target:set:get:detail:cell:edit:"),
                             ns::isString(label) ? label.get() : nullptr, target,
                             group ? nullptr : selectorOr(item, "set", "setPreferenceValue:specifier:"),
                             group ? nullptr : selectorOr(item, "get", "readPreferenceValue:"), detailClass,
                             cell, static_cast<objc::Class>(nullptr));
    // Every entry of the item is kept, including those already applied above.
    send<void>(spec, OBJC_SEL("setProperties:"), item);
    if (std::string identifier = text(item, "id"); !identifier.empty())
        send<void>(spec, OBJC_SEL("setIdentifier:"), ns::str(identifier));
    if (SEL action = selectorOr(item, "action", nullptr))
        send<void>(spec, OBJC_SEL("setButtonAction:"), action);
    Ref<> values = ns::get(item, "validValues");
    Ref<> titles = ns::get(item, "validTitles");
    if (ns::isArray(values))
        send<void>(spec, OBJC_SEL("setValues:titles:"), values, ns::isArray(titles) ? titles : values);
    return spec;
}

Ref<> specifiersFromList(id list, id target) {
    Ref<> specifiers = ns::mutableArray();
    Ref<> items = ns::isDictionary(list) ? ns::get(list, "items") : nullptr;
    if (!ns::isArray(items))
        return specifiers;
    for (const Ref<>& item : ns::items(items))
        if (Ref<> spec = specifierFromItem(item, target))
            ns::add(specifiers, spec);
    return specifiers;
}

} // namespace preferences

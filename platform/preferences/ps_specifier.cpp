/*
 * Registers the PSSpecifier class with the runtime and provides helpers that read and write a
 * row's value through the object it names. The three class methods allocate and init an instance,
 * then fill its native fields. Instance methods are accessors over PSSpecifierObject, with further
 * properties kept in a mutable dictionary made on first use. specifierValue and setSpecifierValue
 * let cells and controllers read or save a row without knowing its target, by sending the getter
 * or setter only when the target is still alive and responds to it.
 */
#include "preferences/ps_specifier.h"

#include "foundation/ns.h"
#include "uikit/uikit_support.h"

#include <array>
#include <utility>

namespace preferences {

using objc::BOOL;
using objc::Class;
using objc::ClassBuilder;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

// Maps each "cell" string a specifier list may use to its PSCellType. cellTypeNamed scans this
// table in order, and the names are distinct, so entry order does not change any result.
constexpr std::array<std::pair<const char*, NSInteger>, 15> kCellNames{{
    {"PSGroupCell", PSGroupCell},
    {"PSLinkCell", PSLinkCell},
    {"PSLinkListCell", PSLinkListCell},
    {"PSListItemCell", PSListItemCell},
    {"PSTitleValueCell", PSTitleValueCell},
    {"PSSliderCell", PSSliderCell},
    {"PSSwitchCell", PSSwitchCell},
    {"PSStaticTextCell", PSStaticTextCell},
    {"PSEditTextCell", PSEditTextCell},
    {"PSSegmentCell", PSSegmentCell},
    {"PSGiantIconCell", PSGiantIconCell},
    {"PSGiantCell", PSGiantCell},
    {"PSSecureEditTextCell", PSSecureEditTextCell},
    {"PSButtonCell", PSButtonCell},
    {"PSEditTextViewCell", PSEditTextViewCell},
}};

// Makes the dictionary on first use, so propertyForKey:, setProperty:forKey: and the "id" entry
// written by setIdentifier: never work on nil. As a result, properties always returns a
// dictionary.
Ref<> mutableProperties(PSSpecifierObject* self) {
    if (!self->properties)
        self->properties = ns::mutableDict();
    return self->properties;
}

// Shared by the three class methods. Alloc and init go through the receiver, so a subclass
// receiver gets a subclass instance. A result not backed by PSSpecifierObject is returned
// unfilled. The target is held weakly, as the struct declares.
Ref<> newSpecifier(id receiver, id name, id target, SEL setter, SEL getter, Class detail, NSInteger cell,
                   Class edit) {
    Ref<> made = send<Ref<>>(send<Ref<>>(receiver, OBJC_SEL("alloc")), OBJC_SEL("init"));
    auto* spec = asSpecifier(made);
    if (!spec)
        return made;
    spec->name = uikit::copyOf(name);
    spec->target = target;
    spec->setter = setter;
    spec->getter = getter;
    spec->detailControllerClass = detail;
    spec->cellType = cell;
    spec->editPaneClass = edit;
    return made;
}

} // namespace

// Matches by exact, case-sensitive equality; e.g. "PSSwitchCell" gives 6, while "switch" gives -1.
NSInteger cellTypeNamed(const std::string& name) {
    for (const auto& [text, type] : kCellNames)
        if (name == text)
            return type;
    return -1;
}

// Goes through propertyForKey:, so an NSNull stored under the key also reads as nil.
Ref<> specifierProperty(id specifier, const char* key) {
    if (!specifier)
        return nullptr;
    return send<Ref<>>(specifier, OBJC_SEL("propertyForKey:"), ns::str(key));
}

// Sends the getter with the specifier as its only argument. The result is nil when there is no
// getter, the weak target has been released, or the target lacks the method.
Ref<> specifierValue(id specifier) {
    auto* spec = asSpecifier(specifier);
    if (!spec || !spec->getter)
        return nullptr;
    Ref<> target = spec->target.lock();
    if (!target || !objc::objc_responds(target, spec->getter))
        return nullptr;
    return objc::objc_perform(target, spec->getter, specifier);
}

bool setSpecifierValue(id specifier, id value) {
    auto* spec = asSpecifier(specifier);
    if (!spec || !spec->setter)
        return false;
    Ref<> target = spec->target.lock();
    if (!target || !objc::objc_responds(target, spec->setter))
        return false;
    // The setter receives the new value first and the specifier second. The function reports true
    // once the setter is sent, whatever the setter then does.
    objc::objc_perform(target, spec->setter, value, specifier);
    return true;
}

void installSpecifierClass(objc::Runtime& rt) {
    ClassBuilder b(rt, "PSSpecifier", "NSObject");
    b.native<PSSpecifierObject>();
    b.classMethod("preferenceSpecifierNamed:target:set:get:detail:cell:edit:",
                  [](id self, SEL, id name, id target, SEL set, SEL get, Class detail, NSInteger cell,
                     Class edit) { return newSpecifier(self, name, target, set, get, detail, cell, edit); });
    // A group has no target or selectors. With a nil name, identifier also answers nil until
    // setIdentifier: is called.
    b.classMethod("emptyGroupSpecifier", [](id self, SEL) {
        return newSpecifier(self, nullptr, nullptr, nullptr, nullptr, nullptr, PSGroupCell, nullptr);
    });
    b.classMethod("groupSpecifierWithName:", [](id self, SEL, id name) {
        return newSpecifier(self, name, nullptr, nullptr, nullptr, nullptr, PSGroupCell, nullptr);
    });
    b.method("name", [](PSSpecifierObject* self, SEL) { return self->name; });
    b.method("setName:", [](PSSpecifierObject* self, SEL, id name) { self->name = uikit::copyOf(name); });
    b.method("identifier", [](PSSpecifierObject* self, SEL) -> Ref<> {
        // Without an identifier of its own a row is known by its label.
        return self->identifier ? self->identifier : self->name;
    });
    b.method("setIdentifier:", [](PSSpecifierObject* self, SEL, id value) {
        self->identifier = uikit::copyOf(value);
        // Mirrors the identifier into properties under "id". A nil identifier is stored there as
        // NSNull, which propertyForKey: reads back as nil.
        ns::set(mutableProperties(self), "id", value ? Ref<>(value) : ns::null());
    });
    b.method("cellType", [](PSSpecifierObject* self, SEL) { return self->cellType; });
    b.method("setCellType:", [](PSSpecifierObject* self, SEL, NSInteger type) { self->cellType = type; });
    b.method("target", [](PSSpecifierObject* self, SEL) { return self->target.lock(); });
    b.method("setTarget:", [](PSSpecifierObject* self, SEL, id target) { self->target = target; });
    b.method("detailControllerClass",
             [](PSSpecifierObject* self, SEL) { return self->detailControllerClass; });
    b.method("setDetailControllerClass:",
             [](PSSpecifierObject* self, SEL, Class cls) { self->detailControllerClass = cls; });
    b.method("editPaneClass", [](PSSpecifierObject* self, SEL) { return self->editPaneClass; });
    b.method("properties", [](PSSpecifierObject* self, SEL) { return mutableProperties(self); });
    // Replaces rather than merges. A fresh dictionary receives each key of the argument, so later
    // changes to the argument do not reach the specifier.
    b.method("setProperties:", [](PSSpecifierObject* self, SEL, id dictionary) {
        self->properties = ns::mutableDict();
        for (const Ref<>& key : ns::keys(dictionary))
            ns::set(self->properties, key, ns::get(dictionary, key));
    });
    b.method("propertyForKey:", [](PSSpecifierObject* self, SEL, id key) -> Ref<> {
        Ref<> value = send<Ref<>>(mutableProperties(self), OBJC_SEL("objectForKey:"), key);
        return ns::isNull(value) ? nullptr : value;
    });
    b.method("setProperty:forKey:", [](PSSpecifierObject* self, SEL, id value, id key) {
        // A nil value removes the key instead of storing it.
        if (!value)
            send<void>(mutableProperties(self), OBJC_SEL("removeObjectForKey:"), key);
        else
            ns::set(mutableProperties(self), key, value);
    });
    b.method("removePropertyForKey:", [](PSSpecifierObject* self, SEL, id key) {
        send<void>(mutableProperties(self), OBJC_SEL("removeObjectForKey:"), key);
    });
    b.method("values", [](PSSpecifierObject* self, SEL) { return self->values; });
    b.method("titleDictionary", [](PSSpecifierObject* self, SEL) { return self->titleDictionary; });
    b.method("shortTitleDictionary", [](PSSpecifierObject* self, SEL) { return self->shortTitleDictionary; });
    // Pairs values with titles by position and stops at the shorter list; e.g. values [0, 1, 2]
    // with titles [Off, On] map 0 to Off and 1 to On, leaving 2 untitled. The short-title
    // dictionary is the same object as the full one.
    b.method("setValues:titles:", [](PSSpecifierObject* self, SEL, id values, id titles) {
        self->values = values;
        self->titleDictionary = ns::mutableDict();
        auto valueList = ns::items(values);
        auto titleList = ns::items(titles);
        for (std::size_t i = 0; i < valueList.size() && i < titleList.size(); ++i)
            ns::set(self->titleDictionary, valueList[i], titleList[i]);
        self->shortTitleDictionary = self->titleDictionary;
    });
    b.method("buttonAction", [](PSSpecifierObject* self, SEL) { return self->action; });
    b.method("setButtonAction:", [](PSSpecifierObject* self, SEL, SEL action) { self->action = action; });
    b.method("description", [](PSSpecifierObject* self, SEL) {
        return ns::str("<PSSpecifier " + ns::toStd(self->name) + ">");
    });
    b.build();
}

} // namespace preferences

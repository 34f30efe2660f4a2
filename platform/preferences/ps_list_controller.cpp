/*
 * Defines PSViewController, PSListController and PSListItemsController at run time. A list
 * controller groups its flat specifier array into table sections again on every data-source call.
 * It builds each cell from the row's cell class or cell type, and handles a tap through the row's
 * action, its detail controller class, or a PSListItemsController for a choice. Pushed controllers
 * learn their parent and root through pushController:animate:. Header views are cached per section
 * until reloadTable clears the cache. PSListItemsController builds its rows from the owning
 * specifier's values and writes the chosen value back through that specifier.
 */
#include "preferences/ps_list_controller.h"

#include "preferences/loadable_bundle.h"
#include "preferences/preference_storage.h"
#include "preferences/ps_specifier.h"
#include "preferences/ps_table_cell.h"
#include "preferences/specifier_list.h"

#include "foundation/ns.h"
#include "uikit/uikit_support.h"

#include <vector>

namespace preferences {

using objc::BOOL;
using objc::CGFloat;
using objc::Class;
using objc::ClassBuilder;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::CGRect;

namespace {

// Header heights used when a section has no header view: a group with a name gets the taller one.
constexpr CGFloat kNamedHeaderHeight = 44;
constexpr CGFloat kPlainHeaderHeight = 22;

struct Section {
    Ref<> group; // nil for rows before the first group
    std::vector<Ref<>> rows;
};

// Looks the ivar up on the object's actual class, so instances of subclasses reach the ivars
// PSListController declares.
Ref<> ivarOf(id self, const char* name) {
    return objc::object_getIvar(self, objc::class_getInstanceVariable(objc::object_getClass(self), name));
}

void setIvarOf(id self, const char* name, id value) {
    objc::object_setIvar(self, objc::class_getInstanceVariable(objc::object_getClass(self), name), value);
}

PSListControllerObject* asList(id obj) {
    // Callers handle a null result by skipping the header cache.
    return objc::native_cast<PSListControllerObject>(obj);
}

// The sections of the controller's current specifiers (asked through the runtime, so a
// subclass's `specifiers` loads them).
std::vector<Section> sectionsOf(id controller) {
    // Each group specifier opens a section, and rows before any group get a section with a nil
    // group. For [A, G1, B, C] this gives {nil: A} and {G1: B, C}, and an empty array gives no
    // sections. It is rebuilt on every call, so it follows the current specifiers.
    std::vector<Section> sections;
    Ref<> specifiers = send<Ref<>>(controller, OBJC_SEL("specifiers"));
    for (const Ref<>& spec : ns::items(specifiers)) {
        if (send<NSInteger>(spec, OBJC_SEL("cellType")) == PSGroupCell) {
            sections.push_back({spec, {}});
            continue;
        }
        if (sections.empty())
            sections.push_back({nullptr, {}});
        sections.back().rows.push_back(spec);
    }
    return sections;
}

// Nil when the section or the row lies outside the current sections.
Ref<> specifierAt(id controller, id indexPath) {
    auto sections = sectionsOf(controller);
    NSInteger section = send<NSInteger>(indexPath, OBJC_SEL("section"));
    NSInteger row = send<NSInteger>(indexPath, OBJC_SEL("row"));
    if (section < 0 || section >= static_cast<NSInteger>(sections.size()))
        return nullptr;
    auto& rows = sections[static_cast<std::size_t>(section)].rows;
    if (row < 0 || row >= static_cast<NSInteger>(rows.size()))
        return nullptr;
    return rows[static_cast<std::size_t>(row)];
}

Ref<> groupAt(id controller, NSInteger section) {
    auto sections = sectionsOf(controller);
    if (section < 0 || section >= static_cast<NSInteger>(sections.size()))
        return nullptr;
    return sections[static_cast<std::size_t>(section)].group;
}

// Nil when the property is missing, is not a string, or names no class the runtime knows.
Class namedClass(id specifier, const char* property) {
    Ref<> name = specifierProperty(specifier, property);
    return ns::isString(name) ? objc::objc_getClass(ns::toStd(name).c_str()) : nullptr;
}

// The header view of a group that names a header cell class; made once per table load.
Ref<> headerViewFor(id controller, NSInteger section) {
    auto* list = asList(controller);
    // A cached entry answers at once, even a nil one. A section without a header class is
    // therefore looked up only once per table load.
    if (list)
        if (auto it = list->headerViews.find(section); it != list->headerViews.end())
            return it->second;
    Ref<> group = groupAt(controller, section);
    Class cls = namedClass(group, "headerCellClass");
    Ref<> view;
    if (cls) {
        Ref<> fresh = send<Ref<>>(cls, OBJC_SEL("alloc"));
        // A header class without initWithSpecifier: gives no view, and the allocated object is
        // dropped.
        if (objc::objc_responds(fresh, OBJC_SEL("initWithSpecifier:")))
            view = send<Ref<>>(fresh, OBJC_SEL("initWithSpecifier:"), group.get());
    }
    if (list)
        list->headerViews[section] = view;
    return view;
}

Ref<> makeCell(id controller, id specifier) {
    NSInteger type = send<NSInteger>(specifier, OBJC_SEL("cellType"));
    Class cls = namedClass(specifier, "cellClass");
    if (!cls)
        cls = objc::objc_getClass(defaultCellClassName(type));
    // Title-value and link-list rows use the Value1 style, and all other rows the default style.
    // The reuse identifier is the cell class's name.
    NSInteger style = (type == PSTitleValueCell || type == PSLinkListCell)
                          ? uikit::UITableViewCellStyleValue1
                          : uikit::UITableViewCellStyleDefault;
    Ref<> cell =
        send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("initWithStyle:reuseIdentifier:specifier:"),
                    style, ns::str(objc::class_getName(cls)), specifier);
    if (!cell) {
        // A cell class that declined to make its cell: the row still needs one.
        cell = send<Ref<>>(send<Ref<>>(objc::objc_getClass("UITableViewCell"), OBJC_SEL("alloc")),
                           OBJC_SEL("initWithStyle:reuseIdentifier:"), uikit::UITableViewCellStyleDefault,
                           ns::str("PSEmptyRow"));
        return cell;
    }
    // Two setups happen only when the cell answers the setter: the controller becomes the cell's
    // target, and a row with a getter starts with its current value.
    if (objc::objc_responds(cell, OBJC_SEL("setCellTarget:")))
        send<void>(cell, OBJC_SEL("setCellTarget:"), controller);
    if (objc::objc_responds(cell, OBJC_SEL("setValue:")) && asSpecifier(specifier) &&
        asSpecifier(specifier)->getter)
        send<void>(cell, OBJC_SEL("setValue:"), specifierValue(specifier));
    return cell;
}

void openDetail(id controller, id specifier, Class detail) {
    // A detail class whose init answers nil opens nothing.
    Ref<> next = send<Ref<>>(send<Ref<>>(detail, OBJC_SEL("alloc")), OBJC_SEL("init"));
    if (!next)
        return;
    if (objc::objc_responds(next, OBJC_SEL("setSpecifier:")))
        send<void>(next, OBJC_SEL("setSpecifier:"), specifier);
    // Pushed through pushController:animate:, which also sets the new controller's parent and
    // root.
    send<void>(controller, OBJC_SEL("pushController:animate:"), next.get(), true);
}

void selectRow(id controller, id specifier) {
    auto* spec = asSpecifier(specifier);
    if (!spec)
        return;
    // When the row's target is gone, or was never set, the controller receives the action instead.
    Ref<> target = spec->target.lock();
    switch (spec->cellType) {
    case PSButtonCell:
        if (spec->action)
            objc::objc_perform(target ? target.get() : controller, spec->action, specifier);
        return;
    case PSLinkCell:
    case PSLinkListCell:
        if (spec->action) {
            objc::objc_perform(target ? target.get() : controller, spec->action, specifier);
            return;
        }
        // A link row's action wins over its detail class. A link-list row with neither opens the
        // choice list; a plain link row with neither does nothing.
        if (spec->detailControllerClass)
            openDetail(controller, specifier, spec->detailControllerClass);
        else if (spec->cellType == PSLinkListCell)
            openDetail(controller, specifier, objc::objc_getClass("PSListItemsController"));
        return;
    default:
        return;
    }
}

void reloadTable(id controller) {
    // The cached header views are dropped first, so the reload asks headerViewFor anew for each
    // section. A controller without a table yet only drops the cache.
    if (auto* list = asList(controller))
        list->headerViews.clear();
    if (Ref<> table = ivarOf(controller, "_table"))
        send<void>(table, OBJC_SEL("reloadData"));
}

void installViewController(objc::Runtime& rt) {
    ClassBuilder b(rt, "PSViewController", "UIViewController");
    b.native<PSViewControllerObject>();
    b.method("specifier", [](PSViewControllerObject* self, SEL) { return self->specifier; });
    b.method("setSpecifier:", [](PSViewControllerObject* self, SEL, id specifier) {
        self->specifier = specifier;
        // The title comes from the specifier's name only when none is set yet, so a title given
        // earlier wins.
        if (specifier && !self->title)
            self->title = uikit::copyOf(send<Ref<>>(specifier, OBJC_SEL("name")));
    });
    // Parent and root are held through references that lock on access, and they answer nil once
    // the controller is gone.
    b.method("parentController",
             [](PSViewControllerObject* self, SEL) { return self->parentController.lock(); });
    b.method("setParentController:",
             [](PSViewControllerObject* self, SEL, id parent) { self->parentController = parent; });
    b.method("rootController", [](PSViewControllerObject* self, SEL) { return self->rootController.lock(); });
    b.method("setRootController:",
             [](PSViewControllerObject* self, SEL, id root) { self->rootController = root; });
    b.method("pushController:animate:", [](PSViewControllerObject* self, SEL, id controller, BOOL animated) {
        if (!controller)
            return;
        if (objc::objc_responds(controller, OBJC_SEL("setParentController:")))
            send<void>(controller, OBJC_SEL("setParentController:"), self);
        if (objc::objc_responds(controller, OBJC_SEL("setRootController:"))) {
            // The root passes down the chain. A controller with no root of its own hands itself,
            // so the first controller that pushes becomes the root of every later one.
            Ref<> root = self->rootController.lock();
            send<void>(controller, OBJC_SEL("setRootController:"), root ? root.get() : self);
        }
        Ref<> navigation = send<Ref<>>(self, OBJC_SEL("navigationController"));
        send<void>(navigation, OBJC_SEL("pushViewController:animated:"), controller, animated);
    });
    b.build();
}

void installListController(objc::Runtime& rt) {
    ClassBuilder b(rt, "PSListController", "PSViewController");
    b.native<PSListControllerObject>();
    // Runtime ivars, which this class and its subclasses reach by name through ivarOf.
    b.ivar("_specifiers");
    b.ivar("_table");
    b.method("specifiers", [](id self, SEL) { return ivarOf(self, "_specifiers"); });
    b.method("setSpecifiers:", [](id self, SEL, id specifiers) {
        setIvarOf(self, "_specifiers", specifiers);
        // Setting the specifiers reloads the table at once and drops the cached header views.
        reloadTable(self);
    });
    b.method("bundle", [](id self, SEL) -> Ref<> {
        // The bundle of the class itself or of its nearest bundle superclass. Classes from no
        // bundle get the main bundle.
        std::string path = bundlePathOfClass(objc::object_getClass(self));
        if (path.empty())
            return send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
        return send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("bundleWithPath:"), ns::str(path));
    });
    b.method("loadSpecifiersFromPlistName:target:", [](id self, SEL, id name, id target) -> Ref<> {
        Ref<> bundle = send<Ref<>>(self, OBJC_SEL("bundle"));
        Ref<> path = send<Ref<>>(bundle, OBJC_SEL("pathForResource:ofType:"), name, ns::str("plist"));
        Ref<> list = path ? send<Ref<>>(objc::objc_getClass("NSDictionary"),
                                        OBJC_SEL("dictionaryWithContentsOfFile:"), path.get())
                          : nullptr;
        // A missing plist is logged, and nil is still passed on to specifiersFromList.
        if (!ns::isDictionary(list))
            NSLog("Could not load specifier list %@ from %@", name,
                  send<Ref<>>(bundle, OBJC_SEL("bundlePath")));
        Ref<> title = ns::isDictionary(list) ? ns::get(list, "title") : nullptr;
        // The plist's title is taken only while the controller has none.
        if (ns::isString(title) && !send<Ref<>>(self, OBJC_SEL("title")))
            send<void>(self, OBJC_SEL("setTitle:"), title.get());
        return specifiersFromList(list, target);
    });
    b.method("specifierForID:", [](id self, SEL, id identifier) -> Ref<> {
        // Answers the first specifier whose identifier equals the given one, and nil when none
        // does.
        for (const Ref<>& spec : ns::items(send<Ref<>>(self, OBJC_SEL("specifiers"))))
            if (ns::equal(send<Ref<>>(spec, OBJC_SEL("identifier")), identifier))
                return spec;
        return nullptr;
    });
    b.method("readPreferenceValue:",
             [](id, SEL, id specifier) { return readSpecifierPreference(specifier); });
    b.method("setPreferenceValue:specifier:",
             [](id, SEL, id value, id specifier) { writeSpecifierPreference(specifier, value); });
    b.method("table", [](id self, SEL) { return ivarOf(self, "_table"); });
    b.method("reloadSpecifiers", [](id self, SEL) { reloadTable(self); });
    // A full-screen grouped table that resizes with the view. The controller is both its data
    // source and its delegate. It is stored in _table before becoming the view, so reloads find
    // it.
    b.method("loadView", [](id self, SEL) {
        CGRect frame = objc::send<CGRect>(
            send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen")), OBJC_SEL("bounds"));
        Ref<> table = send<Ref<>>(send<Ref<>>(objc::objc_getClass("UITableView"), OBJC_SEL("alloc")),
                                  OBJC_SEL("initWithFrame:style:"), frame, uikit::UITableViewStyleGrouped);
        send<void>(table, OBJC_SEL("setAutoresizingMask:"),
                   uikit::UIViewAutoresizingFlexibleWidth | uikit::UIViewAutoresizingFlexibleHeight);
        send<void>(table, OBJC_SEL("setDataSource:"), self);
        send<void>(table, OBJC_SEL("setDelegate:"), self);
        setIvarOf(self, "_table", table);
        send<void>(self, OBJC_SEL("setView:"), table.get());
    });
    b.method("viewWillAppear:", [](id self, SEL sel, BOOL animated) {
        objc::sendSuper<void>(uikit::classNamed("PSListController"), self, sel, animated);
        reloadTable(self); // values may have changed on another screen
    });
    b.method("numberOfSectionsInTableView:",
             [](id self, SEL, id) { return static_cast<NSInteger>(sectionsOf(self).size()); });
    b.method("tableView:numberOfRowsInSection:", [](id self, SEL, id, NSInteger section) -> NSInteger {
        auto sections = sectionsOf(self);
        if (section < 0 || section >= static_cast<NSInteger>(sections.size()))
            return 0;
        return static_cast<NSInteger>(sections[static_cast<std::size_t>(section)].rows.size());
    });
    b.method("tableView:cellForRowAtIndexPath:", [](id self, SEL, id, id indexPath) -> Ref<> {
        return makeCell(self, specifierAt(self, indexPath));
    });
    b.method("tableView:titleForHeaderInSection:", [](id self, SEL, id, NSInteger section) -> Ref<> {
        Ref<> group = groupAt(self, section);
        // A group with a header cell class shows that view instead of a title. The section before
        // the first group has no title.
        if (!group || namedClass(group, "headerCellClass"))
            return nullptr;
        return send<Ref<>>(group, OBJC_SEL("name"));
    });
    b.method("tableView:viewForHeaderInSection:",
             [](id self, SEL, id, NSInteger section) { return headerViewFor(self, section); });
    b.method(
        "tableView:heightForHeaderInSection:", [](id self, SEL, id tableView, NSInteger section) -> CGFloat {
            // A header view gives its height through preferredHeightForWidth:, at the table's
            // width, when it answers that message; otherwise its frame gives the height.
            if (Ref<> header = headerViewFor(self, section)) {
                if (!objc::objc_responds(header, OBJC_SEL("preferredHeightForWidth:")))
                    return objc::send<CGRect>(header, OBJC_SEL("frame")).size.height;
                CGFloat width = objc::send<CGRect>(tableView, OBJC_SEL("bounds")).size.width;
                return send<CGFloat>(header, OBJC_SEL("preferredHeightForWidth:"), width);
            }
            Ref<> group = groupAt(self, section);
            // For example, a group with a name gets 44 points, while an unnamed group or the
            // section before any group gets 22.
            return group && send<Ref<>>(group, OBJC_SEL("name")) ? kNamedHeaderHeight : kPlainHeaderHeight;
        });
    b.method("tableView:didSelectRowAtIndexPath:", [](id self, SEL, id tableView, id indexPath) {
        // Deselected first, so the row does not stay highlighted while its action runs or a detail
        // screen opens.
        send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
        selectRow(self, specifierAt(self, indexPath));
    });
    b.build();
}

// The rows of a choice: its values by their titles, in the order of the values.
Ref<> choiceSpecifiers(id controller) {
    // The owner is the specifier this controller was opened for. Its values give the row order,
    // and its titleDictionary maps each value to that row's name.
    Ref<> owner = send<Ref<>>(controller, OBJC_SEL("specifier"));
    Ref<> specifiers =
        ns::mutableArray({send<Ref<>>(objc::objc_getClass("PSSpecifier"), OBJC_SEL("emptyGroupSpecifier"))});
    Ref<> titles = send<Ref<>>(owner, OBJC_SEL("titleDictionary"));
    for (const Ref<>& value : ns::items(send<Ref<>>(owner, OBJC_SEL("values")))) {
        Ref<> title = titles ? ns::get(titles, value) : nullptr;
        // Rows carry no setter, getter, detail or edit class, and their cell type is
        // PSListItemCell. A value with no title is named by its description.
        Ref<> row =
            send<Ref<>>(objc::objc_getClass("PSSpecifier"),
                        OBJC_SEL("preferenceSpecifierNamed:target:set:get:detail:cell:edit:"),
                        title ? title.get() : send<Ref<>>(value, OBJC_SEL("description")).get(), controller,
                        static_cast<SEL>(nullptr), static_cast<SEL>(nullptr), static_cast<Class>(nullptr),
                        NSInteger{PSListItemCell}, static_cast<Class>(nullptr));
        // Each row keeps its value under "value", which the cell and selection methods compare and
        // write.
        send<void>(row, OBJC_SEL("setProperty:forKey:"), value.get(), ns::str("value"));
        ns::add(specifiers, row);
    }
    return specifiers;
}

void installListItemsController(objc::Runtime& rt) {
    ClassBuilder b(rt, "PSListItemsController", "PSListController");
    b.method("specifiers", [](id self, SEL) -> Ref<> {
        // Built on the first request and then kept in _specifiers. A later setSpecifiers: replaces
        // it.
        Ref<> loaded = ivarOf(self, "_specifiers");
        if (!loaded) {
            loaded = choiceSpecifiers(self);
            setIvarOf(self, "_specifiers", loaded);
        }
        return loaded;
    });
    b.method("tableView:cellForRowAtIndexPath:", [](id self, SEL sel, id tableView, id indexPath) -> Ref<> {
        // The superclass makes the cell. This method only adds a checkmark to the row whose value
        // equals the owner's current value, and none when that value is nil.
        Ref<> cell = objc::sendSuper<Ref<>>(uikit::classNamed("PSListItemsController"), self, sel, tableView,
                                            indexPath);
        Ref<> row = specifierAt(self, indexPath);
        Ref<> current = specifierValue(send<Ref<>>(self, OBJC_SEL("specifier")));
        bool chosen = current && ns::equal(specifierProperty(row, "value"), current);
        send<void>(cell, OBJC_SEL("setAccessoryType:"),
                   chosen ? uikit::UITableViewCellAccessoryCheckmark : uikit::UITableViewCellAccessoryNone);
        return cell;
    });
    b.method("tableView:didSelectRowAtIndexPath:", [](id self, SEL, id tableView, id indexPath) {
        send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
        Ref<> row = specifierAt(self, indexPath);
        if (!row)
            return;
        // The owner's value is set through its specifier, and the reload then moves the checkmark
        // to the chosen row.
        setSpecifierValue(send<Ref<>>(self, OBJC_SEL("specifier")), specifierProperty(row, "value"));
        reloadTable(self);
    });
    b.build();
}

} // namespace

// The order matters: each class builds on the one installed before it, so superclasses come first.
void installViewControllerClasses(objc::Runtime& rt) {
    installViewController(rt);
    installListController(rt);
    installListItemsController(rt);
}

} // namespace preferences

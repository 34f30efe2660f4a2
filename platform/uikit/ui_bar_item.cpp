/*
 * Implements UIBarItem, UIBarButtonItem and UINavigationItem as property holders. Setters that
 * change what a bar shows call markNeedsLayout on the view held in the item's weak bar field, so
 * that bar lays itself out again. Setters for the tag, target, action, width and landscape image
 * only store their value. systemItemName and barButtonItemText turn a system item value into a
 * name that can serve as button text.
 */
#include "uikit/ui_bar_item.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

#include <array>

namespace uikit {

namespace {

// Looked up by the system item value, so each name's position is the value it stands for. The 24
// entries also bound the values that initWithBarButtonSystemItem: accepts, so a new system item
// needs its entry here.
constexpr std::array kSystemItemNames{
    "Done",  "Cancel", "Edit",     "Save",      "Add",         "FlexibleSpace", "FixedSpace", "Compose",
    "Reply", "Action", "Organize", "Bookmarks", "Search",      "Refresh",       "Stop",       "Camera",
    "Trash", "Play",   "Pause",    "Rewind",    "FastForward", "Undo",          "Redo",       "PageCurl"};

// Tells the bar that shows an item to lay it out again.
void changed(id barOwner) {
    // A nil owner, or one that is not a view, changes nothing.
    if (auto* v = asView(barOwner))
        markNeedsLayout(v);
}

// The bar is held weakly; when the item sits in no bar, or the bar is gone, the change is only
// stored.
void itemChanged(UIBarItemObject* item) {
    Ref<> bar = item->bar.lock();
    changed(bar.get());
}

void navItemChanged(UINavigationItemObject* item) {
    Ref<> bar = item->bar.lock();
    changed(bar.get());
}

// A nil array becomes an empty list, so setting nil items clears the side.
std::vector<Ref<>> itemsOf(id array) {
    return array ? ns::items(array) : std::vector<Ref<>>{};
}

} // namespace

// Values outside 0 to 23 give an empty string, for example -1 or 24.
const char* systemItemName(NSInteger systemItem) {
    if (systemItem < 0 || systemItem >= static_cast<NSInteger>(kSystemItemNames.size()))
        return "";
    return kSystemItemNames[static_cast<std::size_t>(systemItem)];
}

// A title wins over the system item. Without one, only Done, Cancel, Edit, Save, Undo and Redo
// have text: an item with system item Save and no title gives "Save", while Add, spaces and other
// icon items give an empty string. Objects that are not bar button items also give an empty
// string.
std::string barButtonItemText(id item) {
    auto* b = asBarButtonItem(item);
    if (!b)
        return {};
    if (b->title)
        return textOf(b->title);
    switch (b->systemItem) {
    case UIBarButtonSystemItemDone:
    case UIBarButtonSystemItemCancel:
    case UIBarButtonSystemItemEdit:
    case UIBarButtonSystemItemSave:
    case UIBarButtonSystemItemUndo:
    case UIBarButtonSystemItemRedo:
        return systemItemName(b->systemItem);
    default:
        return {};
    }
}

void installBarItemClasses(Runtime& rt) {
    ClassBuilder item(rt, "UIBarItem", "NSObject");
    item.native<UIBarItemObject>();
    item.method("title", [](UIBarItemObject* self, SEL) { return self->title; });
    item.method("setTitle:", [](UIBarItemObject* self, SEL, id t) {
        self->title = copyOf(t);
        itemChanged(self);
    });
    item.method("image", [](UIBarItemObject* self, SEL) { return self->image; });
    item.method("setImage:", [](UIBarItemObject* self, SEL, id i) {
        self->image = i;
        itemChanged(self);
    });
    item.method("landscapeImagePhone", [](UIBarItemObject* self, SEL) { return self->landscapeImagePhone; });
    // Unlike image, this setter does not ask the bar for a new layout.
    item.method("setLandscapeImagePhone:",
                [](UIBarItemObject* self, SEL, id i) { self->landscapeImagePhone = i; });
    item.method("tag", [](UIBarItemObject* self, SEL) { return self->tag; });
    item.method("setTag:", [](UIBarItemObject* self, SEL, NSInteger t) { self->tag = t; });
    item.method("isEnabled", [](UIBarItemObject* self, SEL) -> BOOL { return self->enabled; });
    item.method("setEnabled:", [](UIBarItemObject* self, SEL, BOOL v) {
        self->enabled = v;
        itemChanged(self);
    });
    // Only the normal state is kept; attributes for any other state are dropped, yet the bar is
    // still marked for layout, and the getter answers nil for every other state.
    item.method("setTitleTextAttributes:forState:",
                [](UIBarItemObject* self, SEL, id attributes, NSUInteger state) {
                    if (state == UIControlStateNormal)
                        self->titleTextAttributes = attributes;
                    itemChanged(self);
                });
    item.method("titleTextAttributesForState:", [](UIBarItemObject* self, SEL, NSUInteger state) -> Ref<> {
        return state == UIControlStateNormal ? self->titleTextAttributes : nullptr;
    });
    item.build();

    ClassBuilder b(rt, "UIBarButtonItem", "UIBarItem");
    b.native<UIBarButtonItemObject>();
    // Each initializer fills its fields and returns self. The target is held weakly, as the target
    // getter's lock() shows, so the item never keeps its target alive.
    b.method("initWithTitle:style:target:action:",
             [](UIBarButtonItemObject* self, SEL, id title, NSInteger style, id target, SEL action) {
                 self->title = copyOf(title);
                 self->style = style;
                 self->target = target;
                 self->action = action;
                 return Ref<>(self);
             });
    b.method("initWithImage:style:target:action:",
             [](UIBarButtonItemObject* self, SEL, id image, NSInteger style, id target, SEL action) {
                 self->image = image;
                 self->style = style;
                 self->target = target;
                 self->action = action;
                 return Ref<>(self);
             });
    b.method("initWithBarButtonSystemItem:target:action:", [](UIBarButtonItemObject* self, SEL,
                                                              NSInteger systemItem, id target, SEL action) {
        // Uses the same bound as systemItemName, so any value that passes has a name in the table.
        if (systemItem < 0 || systemItem >= static_cast<NSInteger>(kSystemItemNames.size()))
            throw objc::Crash(
                "*** -[UIBarButtonItem initWithBarButtonSystemItem:target:action:]: unknown system item " +
                std::to_string(systemItem));
        self->systemItem = systemItem;
        // Only Done gets the Done style; every other system item is Bordered.
        self->style =
            systemItem == UIBarButtonSystemItemDone ? UIBarButtonItemStyleDone : UIBarButtonItemStyleBordered;
        self->target = target;
        self->action = action;
        return Ref<>(self);
    });
    b.method("initWithCustomView:", [](UIBarButtonItemObject* self, SEL, id view) {
        self->customView = view;
        return Ref<>(self);
    });
    b.method("style", [](UIBarButtonItemObject* self, SEL) { return self->style; });
    b.method("setStyle:", [](UIBarButtonItemObject* self, SEL, NSInteger s) {
        self->style = s;
        itemChanged(self);
    });
    b.method("target", [](UIBarButtonItemObject* self, SEL) { return self->target.lock(); });
    b.method("setTarget:", [](UIBarButtonItemObject* self, SEL, id t) { self->target = t; });
    b.method("action", [](UIBarButtonItemObject* self, SEL) { return self->action; });
    b.method("setAction:", [](UIBarButtonItemObject* self, SEL, SEL a) { self->action = a; });
    b.method("customView", [](UIBarButtonItemObject* self, SEL) { return self->customView; });
    b.method("setCustomView:", [](UIBarButtonItemObject* self, SEL, id v) {
        self->customView = v;
        itemChanged(self);
    });
    b.method("tintColor", [](UIBarButtonItemObject* self, SEL) { return self->tintColor; });
    b.method("setTintColor:", [](UIBarButtonItemObject* self, SEL, id c) {
        self->tintColor = c;
        itemChanged(self);
    });
    b.method("width", [](UIBarButtonItemObject* self, SEL) -> CGFloat { return self->width; });
    // The width is stored without marking the bar for layout.
    b.method("setWidth:", [](UIBarButtonItemObject* self, SEL, CGFloat w) { self->width = w; });
    // possibleTitles always answers nil, and its setter discards the value.
    b.method("possibleTitles", [](UIBarButtonItemObject*, SEL) { return Ref<>(); });
    b.method("setPossibleTitles:", [](UIBarButtonItemObject*, SEL, id) {});
    b.build();

    ClassBuilder n(rt, "UINavigationItem", "NSObject");
    n.native<UINavigationItemObject>();
    n.method("initWithTitle:", [](UINavigationItemObject* self, SEL, id title) {
        self->title = copyOf(title);
        return Ref<>(self);
    });
    n.method("title", [](UINavigationItemObject* self, SEL) { return self->title; });
    n.method("setTitle:", [](UINavigationItemObject* self, SEL, id t) {
        self->title = copyOf(t);
        navItemChanged(self);
    });
    n.method("titleView", [](UINavigationItemObject* self, SEL) { return self->titleView; });
    n.method("setTitleView:", [](UINavigationItemObject* self, SEL, id v) {
        self->titleView = v;
        navItemChanged(self);
    });
    n.method("prompt", [](UINavigationItemObject* self, SEL) { return self->prompt; });
    n.method("setPrompt:", [](UINavigationItemObject* self, SEL, id p) {
        self->prompt = copyOf(p);
        navItemChanged(self);
    });
    n.method("backBarButtonItem", [](UINavigationItemObject* self, SEL) { return self->backBarButtonItem; });
    n.method("setBackBarButtonItem:", [](UINavigationItemObject* self, SEL, id i) {
        self->backBarButtonItem = i;
        navItemChanged(self);
    });
    n.method("hidesBackButton",
             [](UINavigationItemObject* self, SEL) -> BOOL { return self->hidesBackButton; });
    n.method("setHidesBackButton:", [](UINavigationItemObject* self, SEL, BOOL v) {
        self->hidesBackButton = v;
        navItemChanged(self);
    });
    // The animated flag is ignored; the change is immediate.
    n.method("setHidesBackButton:animated:", [](UINavigationItemObject* self, SEL, BOOL v, BOOL) {
        self->hidesBackButton = v;
        navItemChanged(self);
    });
    n.method("leftItemsSupplementBackButton",
             [](UINavigationItemObject* self, SEL) -> BOOL { return self->leftItemsSupplementBackButton; });
    n.method("setLeftItemsSupplementBackButton:", [](UINavigationItemObject* self, SEL, BOOL v) {
        self->leftItemsSupplementBackButton = v;
        navItemChanged(self);
    });
    // The single-item accessors are the first of the lists.
    n.method("leftBarButtonItem", [](UINavigationItemObject* self, SEL) {
        return self->leftItems.empty() ? Ref<>() : self->leftItems.front();
    });
    n.method("rightBarButtonItem", [](UINavigationItemObject* self, SEL) {
        return self->rightItems.empty() ? Ref<>() : self->rightItems.front();
    });
    // Forwarded by message send rather than a direct call, so a subclass that overrides the
    // animated setter also sees the plain one.
    n.method("setLeftBarButtonItem:", [](UINavigationItemObject* self, SEL, id i) {
        objc::send<void>(self, OBJC_SEL("setLeftBarButtonItem:animated:"), i, false);
    });
    n.method("setRightBarButtonItem:", [](UINavigationItemObject* self, SEL, id i) {
        objc::send<void>(self, OBJC_SEL("setRightBarButtonItem:animated:"), i, false);
    });
    // The whole list is replaced: a nil item empties it, and a single item drops any extra items
    // set through setLeftBarButtonItems:.
    n.method("setLeftBarButtonItem:animated:", [](UINavigationItemObject* self, SEL, id i, BOOL) {
        self->leftItems.clear();
        if (i)
            self->leftItems.push_back(Ref<>(i));
        navItemChanged(self);
    });
    n.method("setRightBarButtonItem:animated:", [](UINavigationItemObject* self, SEL, id i, BOOL) {
        self->rightItems.clear();
        if (i)
            self->rightItems.push_back(Ref<>(i));
        navItemChanged(self);
    });
    // An empty side answers nil rather than an empty array.
    n.method("leftBarButtonItems", [](UINavigationItemObject* self, SEL) -> Ref<> {
        return self->leftItems.empty() ? nullptr : Ref<>(ns::makeArray(self->leftItems));
    });
    n.method("rightBarButtonItems", [](UINavigationItemObject* self, SEL) -> Ref<> {
        return self->rightItems.empty() ? nullptr : Ref<>(ns::makeArray(self->rightItems));
    });
    // The animated and plain list setters behave alike; the flag has no effect.
    n.method("setLeftBarButtonItems:", [](UINavigationItemObject* self, SEL, id items) {
        self->leftItems = itemsOf(items);
        navItemChanged(self);
    });
    n.method("setRightBarButtonItems:", [](UINavigationItemObject* self, SEL, id items) {
        self->rightItems = itemsOf(items);
        navItemChanged(self);
    });
    n.method("setLeftBarButtonItems:animated:", [](UINavigationItemObject* self, SEL, id items, BOOL) {
        self->leftItems = itemsOf(items);
        navItemChanged(self);
    });
    n.method("setRightBarButtonItems:animated:", [](UINavigationItemObject* self, SEL, id items, BOOL) {
        self->rightItems = itemsOf(items);
        navItemChanged(self);
    });
    n.build();
}

} // namespace uikit

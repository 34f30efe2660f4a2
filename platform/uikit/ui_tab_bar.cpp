/*
 * Registers the tab bar item, tab bar button, tab bar and tab bar controller classes with the
 * runtime and implements their behaviour. The controller keeps its children and a selected index,
 * and syncTabs turns that state into what is on screen: the bar's items and selected item, the
 * chosen child's view in the container, and the bar across the bottom. The bar builds one button
 * per item at each layout. A button tap goes to the bar's delegate, which for a bar made by the
 * controller is the controller itself, so taps come back through setSelectedIndex:. Most setters
 * only mark layout as needed, so buttons change at the next layoutSubviews.
 */
#include "uikit/ui_tab_bar.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/appearance.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Only the selected child counts as visible. An index past the end, such as 0 with no children,
// gives an empty list.
std::vector<UIViewControllerObject*> UITabBarControllerObject::visibleChildren() {
    if (selectedIndex >= children.size())
        return {};
    return {asViewController(children[selectedIndex].get())};
}

namespace {

// Fallback titles indexed by systemItem, used only when an item has no title of its own. The
// bounds check in layoutButtons keeps the index inside these twelve entries.
const char* kTabSystemItemTitles[] = {"More",    "Favorites", "Featured",    "Top Rated",
                                      "Recents", "Contacts",  "History",     "Bookmarks",
                                      "Search",  "Downloads", "Most Recent", "Most Viewed"};

// Throws away the last layout's buttons and makes one button per item, each an equal slice of the
// bar's width. With a 320-wide bar and 4 items each button is 80 wide, and button 2 starts at x
// 160. Buttons sit 1 point below the top and are 2 points shorter than kTabBarHeight.
void layoutButtons(UITabBarObject* self) {
    // Only buttons still inside this bar are removed, so a button moved into another view is left
    // there.
    for (const Ref<>& b : self->buttons)
        if (auto* v = asView(b.get()); v && v->superview == self)
            objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    self->buttons.clear();
    // With no items the bar stays empty, which also keeps the width division below from dividing
    // by zero.
    if (self->items.empty())
        return;
    // Locked into a strong reference once, so every button is compared against the same selected
    // item.
    Ref<> selected = self->selectedItem.lock();
    CGFloat width = self->frame.size.width / static_cast<CGFloat>(self->items.size());
    for (std::size_t i = 0; i < self->items.size(); ++i) {
        // An entry that isn't a tab bar item gets no button but keeps its slot, so the other
        // buttons stay at their index positions.
        auto* item = objc::native_cast<UITabBarItemObject>(self->items[i].get());
        if (!item)
            continue;
        item->bar = self;
        Ref<> button = allocInitWithFrame(
            "UITabBarButton", CGRect{{width * static_cast<CGFloat>(i), 1}, {width, kTabBarHeight - 2}});
        auto* b = objc::native_cast<UITabBarButtonObject>(button.get());
        b->item = item;
        b->enabled = item->enabled;
        // Selection is matched by the identity of the item object, not by index.
        b->selected = self->items[i].get() == selected.get();
        std::string title = textOf(item->title);
        // A negative systemItem (-1 is the field's default) or one past the table leaves the title
        // empty.
        if (title.empty() && item->systemItem >= 0 && item->systemItem < 12)
            title = kTabSystemItemTitles[item->systemItem];
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title), UIControlStateNormal);
        if (item->image)
            objc::send<void>(button, OBJC_SEL("setImage:forState:"), item->image.get(), UIControlStateNormal);
        // The selected title colour is the first one set of: the bar's selectedImageTintColor, its
        // tintColor, or whatever effectiveTintColor gives for the bar. Unselected titles always
        // get a fixed grey.
        Ref<> selectedColor = self->selectedImageTintColor ? self->selectedImageTintColor
                              : self->tintColor            ? self->tintColor
                                                           : effectiveTintColor(self);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), makeColor(0.57, 0.57, 0.57, 1).get(),
                         UIControlStateNormal);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), selectedColor.get(),
                         UIControlStateSelected);
        // Every button reports to _tabButtonTapped: on this bar, which finds the item through the
        // button's weak item link.
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_tabButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(self, OBJC_SEL("addSubview:"), button.get());
        self->buttons.push_back(button);
    }
}

// Replaces the items and drops the selection if the selected item is not among the new ones.
// Buttons are rebuilt at the next layout, not here.
void setTabItems(UITabBarObject* self, std::vector<Ref<>> items) {
    self->items = std::move(items);
    Ref<> selected = self->selectedItem.lock();
    if (std::none_of(self->items.begin(), self->items.end(),
                     [&](const Ref<>& r) { return r.get() == selected.get(); }))
        self->selectedItem = nullptr;
    markNeedsLayout(self);
}

// Shows the selected tab's view in the container, with the tab bar over its bottom.
void syncTabs(UITabBarControllerObject* self) {
    // A controller whose tabBar isn't a UITabBar still shows its selected child; only the bar
    // steps are skipped.
    auto* bar = asTabBar(self->tabBar.get());
    if (bar) {
        std::vector<Ref<>> items;
        // Items are collected by asking each child for tabBarItem in child order, so item i always
        // belongs to child i.
        for (const Ref<>& c : self->children)
            items.push_back(objc::send<Ref<>>(c, OBJC_SEL("tabBarItem")));
        setTabItems(bar, items);
        // Set straight after setTabItems and overrides whatever selection it kept. An out-of-range
        // index leaves no item selected.
        bar->selectedItem = self->selectedIndex < items.size() ? items[self->selectedIndex].get() : nullptr;
    }
    // Before the view is loaded there is nothing to place; loadView calls this again once the view
    // is set.
    auto* container = asView(self->view.get());
    if (!container)
        return;
    // Holds a strong reference to the controller for the rest of the function, across the view
    // messages below.
    Ref<> keep(self);
    UIViewControllerObject* shown = self->selectedIndex < self->children.size()
                                        ? asViewController(self->children[self->selectedIndex].get())
                                        : nullptr;
    // Removes each unselected child's view that is still inside the container; views that sit
    // elsewhere are left alone.
    for (const Ref<>& c : self->children) {
        auto* vc = asViewController(c.get());
        auto* v = vc != shown ? asView(vc->view.get()) : nullptr;
        if (v && v->superview == container)
            objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    }
    if (shown) {
        Ref<> view = viewOf(shown);
        if (auto* v = asView(view.get())) {
            // Frame and superview are changed only when they differ, so repeated syncs send no
            // needless setFrame: or insert messages.
            if (v->frame != container->bounds())
                objc::send<void>(v, OBJC_SEL("setFrame:"), container->bounds());
            // Inserted at index 0 so it stays beneath the tab bar, which is added or raised
            // afterwards.
            if (v->superview != container)
                objc::send<void>(container, OBJC_SEL("insertSubview:atIndex:"), v, NSInteger{0});
        }
    }
    if (bar) {
        // Pins the bar to the container's bottom edge. A 320 by 480 container puts it at y 431
        // with height 49.
        CGRect frame{{0, container->frame.size.height - kTabBarHeight},
                     {container->frame.size.width, kTabBarHeight}};
        if (bar->frame != frame)
            objc::send<void>(bar, OBJC_SEL("setFrame:"), frame);
        // Raising a bar that is already present keeps it above a child view that was just
        // inserted.
        if (bar->superview != container)
            objc::send<void>(container, OBJC_SEL("addSubview:"), bar);
        else
            objc::send<void>(container, OBJC_SEL("bringSubviewToFront:"), bar);
        // Buttons show the new items and selection only after this layout pass runs layoutButtons.
        markNeedsLayout(bar);
    }
}

// Out-of-range indexes are ignored and the selection stays as it was. Otherwise the index is
// stored, the tabs are synced, and updateAppearance(false) runs after the sync.
void selectIndex(UITabBarControllerObject* self, NSUInteger index) {
    if (index >= self->children.size())
        return;
    self->selectedIndex = index;
    syncTabs(self);
    updateAppearance(false);
}

} // namespace

// Builds the four classes in order. Each ClassBuilder collects methods and registers its class
// when build() is called.
void installTabBarClasses(Runtime& rt) {
    ClassBuilder item(rt, "UITabBarItem", "UIBarItem");
    item.native<UITabBarItemObject>();
    item.method("initWithTitle:image:tag:",
                [](UITabBarItemObject* self, SEL, id title, id image, NSInteger tag) {
                    // The title is stored through copyOf; the image is kept as given.
                    self->title = copyOf(title);
                    self->image = image;
                    self->tag = tag;
                    return Ref<>(self);
                });
    item.method("initWithTabBarSystemItem:tag:",
                [](UITabBarItemObject* self, SEL, NSInteger systemItem, NSInteger tag) {
                    self->systemItem = systemItem;
                    self->tag = tag;
                    return Ref<>(self);
                });
    item.method("badgeValue", [](UITabBarItemObject* self, SEL) { return self->badgeValue; });
    item.method("setBadgeValue:", [](UITabBarItemObject* self, SEL, id v) { self->badgeValue = copyOf(v); });
    item.method("finishedSelectedImage", [](UITabBarItemObject* self, SEL) { return self->selectedImage; });
    // The finished unselected image and the plain image share one field, so setting either one
    // replaces the other.
    item.method("finishedUnselectedImage", [](UITabBarItemObject* self, SEL) { return self->image; });
    item.method("setFinishedSelectedImage:withFinishedUnselectedImage:",
                [](UITabBarItemObject* self, SEL, id selected, id unselected) {
                    self->selectedImage = selected;
                    self->image = unselected;
                });
    // These selectors are added only when isIOS7() is true at install time.
    if (isIOS7()) {
        item.method("initWithTitle:image:selectedImage:",
                    [](UITabBarItemObject* self, SEL, id title, id image, id selected) {
                        self->title = copyOf(title);
                        self->image = image;
                        self->selectedImage = selected;
                        return Ref<>(self);
                    });
        item.method("selectedImage", [](UITabBarItemObject* self, SEL) { return self->selectedImage; });
        item.method("setSelectedImage:",
                    [](UITabBarItemObject* self, SEL, id i) { self->selectedImage = i; });
    }
    item.build();

    // A plain UIButton subclass whose native object adds the weak link back to its item.
    ClassBuilder button(rt, "UITabBarButton", "UIButton");
    button.native<UITabBarButtonObject>();
    button.build();

    ClassBuilder b(rt, "UITabBar", "UIView");
    b.native<UITabBarObject>();
    b.method("items", [](UITabBarObject* self, SEL) -> Ref<> {
        // An empty item list reads back as nil, not as an empty array.
        return self->items.empty() ? nullptr : Ref<>(ns::makeArray(self->items));
    });
    b.method("setItems:", [](UITabBarObject* self, SEL, id items) {
        // A nil array clears the items.
        setTabItems(self, items ? ns::items(items) : std::vector<Ref<>>{});
    });
    // The animated flag is ignored, so this behaves like setItems:.
    b.method("setItems:animated:", [](UITabBarObject* self, SEL, id items, BOOL) {
        setTabItems(self, items ? ns::items(items) : std::vector<Ref<>>{});
    });
    b.method("selectedItem", [](UITabBarObject* self, SEL) { return self->selectedItem.lock(); });
    // The item is stored as given. An item that is not among items matches no button at the next
    // layout.
    b.method("setSelectedItem:", [](UITabBarObject* self, SEL, id item) {
        self->selectedItem = item;
        markNeedsLayout(self);
    });
    b.method("delegate", [](UITabBarObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UITabBarObject* self, SEL, id d) { self->delegate = d; });
    b.method("selectedImageTintColor",
             [](UITabBarObject* self, SEL) { return self->selectedImageTintColor; });
    b.method("setSelectedImageTintColor:", [](UITabBarObject* self, SEL, id c) {
        self->selectedImageTintColor = c;
        markNeedsLayout(self);
    });
    b.method("backgroundImage", [](UITabBarObject* self, SEL) { return self->backgroundImage; });
    b.method("setBackgroundImage:", [](UITabBarObject* self, SEL, id i) { self->backgroundImage = i; });
    b.method("selectionIndicatorImage",
             [](UITabBarObject* self, SEL) { return self->selectionIndicatorImage; });
    b.method("setSelectionIndicatorImage:",
             [](UITabBarObject* self, SEL, id i) { self->selectionIndicatorImage = i; });
    // On iOS 7 the bar offers barTintColor and translucency. On earlier versions it offers
    // tintColor, which layoutButtons uses for selected titles.
    if (isIOS7()) {
        b.method("barTintColor", [](UITabBarObject* self, SEL) { return self->barTintColor; });
        b.method("setBarTintColor:", [](UITabBarObject* self, SEL, id c) { self->barTintColor = c; });
        b.method("isTranslucent", [](UITabBarObject* self, SEL) -> BOOL { return self->translucent; });
        b.method("setTranslucent:", [](UITabBarObject* self, SEL, BOOL v) { self->translucent = v; });
    } else {
        b.method("tintColor", [](UITabBarObject* self, SEL) { return self->tintColor; });
        b.method("setTintColor:", [](UITabBarObject* self, SEL, id c) {
            self->tintColor = c;
            markNeedsLayout(self);
        });
    }
    // Buttons are rebuilt on every layout pass, so changes to items, selection or tint appear
    // here.
    b.method("layoutSubviews", [](UITabBarObject* self, SEL) { layoutButtons(self); });
    // A button whose item has been released does nothing. If the delegate implements
    // tabBar:didSelectItem:, the delegate decides the selection; otherwise the bar selects the
    // item itself.
    b.method("_tabButtonTapped:", [](UITabBarObject* self, SEL, id sender) {
        auto* button = objc::native_cast<UITabBarButtonObject>(sender);
        Ref<> item = button ? button->item.lock() : nullptr;
        if (!item)
            return;
        Ref<> delegate = self->delegate.lock();
        if (delegate && objc::objc_responds(delegate, OBJC_SEL("tabBar:didSelectItem:")))
            objc::send<void>(delegate, OBJC_SEL("tabBar:didSelectItem:"), self, item.get());
        else
            self->selectedItem = item.get();
        markNeedsLayout(self);
    });
    b.build();

    ClassBuilder c(rt, "UITabBarController", "UIViewController");
    c.native<UITabBarControllerObject>();
    // After the superclass init, creates a screen-wide tab bar of kTabBarHeight and makes this
    // controller its delegate, so button taps reach tabBar:didSelectItem: below. The bar holds the
    // delegate weakly, so it does not keep the controller alive.
    c.method("initWithNibName:bundle:", [](UITabBarControllerObject* self, SEL sel, id nib, id bundle) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UITabBarController"), self, sel, nib, bundle);
        self->tabBar =
            allocInitWithFrame("UITabBar", CGRect{{0, 0}, {screenBounds().size.width, kTabBarHeight}});
        asTabBar(self->tabBar.get())->delegate = self;
        return me;
    });
    c.method("loadView", [](UITabBarControllerObject* self, SEL) {
        // The container fills the screen; syncTabs then places the selected child's view and the
        // bar inside it.
        Ref<> view = allocInitWithFrame("UILayoutContainerView", screenBounds());
        objc::send<void>(self, OBJC_SEL("setView:"), view.get());
        syncTabs(self);
    });
    c.method("tabBar", [](UITabBarControllerObject* self, SEL) { return self->tabBar; });
    c.method("delegate", [](UITabBarControllerObject* self, SEL) { return self->delegate.lock(); });
    c.method("setDelegate:", [](UITabBarControllerObject* self, SEL, id d) { self->delegate = d; });
    // With no children this returns nil, not an empty array.
    c.method("viewControllers", [](UITabBarControllerObject* self, SEL) -> Ref<> {
        return self->children.empty() ? nullptr : Ref<>(ns::makeArray(self->children));
    });
    c.method("setViewControllers:", [](UITabBarControllerObject* self, SEL, id list) {
        // Forwards with animated set to false.
        objc::send<void>(self, OBJC_SEL("setViewControllers:animated:"), list, false);
    });
    c.method("setViewControllers:animated:", [](UITabBarControllerObject* self, SEL, id list, BOOL) {
        // Old children are all detached first, then the new list is attached in order with each
        // one's index. A controller present in both lists is therefore detached and attached
        // again.
        std::vector<Ref<>> tabs = list ? ns::items(list) : std::vector<Ref<>>{};
        std::vector<Ref<>> old = self->children;
        for (const Ref<>& o : old)
            detachChild(asViewController(o.get()));
        for (std::size_t i = 0; i < tabs.size(); ++i)
            attachChild(self, tabs[i], i);
        // A selection past the new end falls back to the first tab: index 3 with two new children
        // becomes 0. An empty list also leaves the index at 0.
        if (self->selectedIndex >= tabs.size())
            self->selectedIndex = 0;
        syncTabs(self);
        updateAppearance(false);
    });
    c.method("selectedIndex", [](UITabBarControllerObject* self, SEL) { return self->selectedIndex; });
    c.method("setSelectedIndex:",
             [](UITabBarControllerObject* self, SEL, NSUInteger index) { selectIndex(self, index); });
    c.method("selectedViewController", [](UITabBarControllerObject* self, SEL) -> Ref<> {
        return self->selectedIndex < self->children.size() ? self->children[self->selectedIndex] : nullptr;
    });
    c.method("setSelectedViewController:", [](UITabBarControllerObject* self, SEL, id vc) {
        // Matches children by object identity; a controller that is not a child changes nothing.
        auto it = std::find_if(self->children.begin(), self->children.end(),
                               [vc](const Ref<>& r) { return r.get() == vc; });
        if (it != self->children.end())
            selectIndex(self, static_cast<NSUInteger>(it - self->children.begin()));
    });
    // The tab bar's delegate: a tapped tab.
    c.method("tabBar:didSelectItem:", [](UITabBarControllerObject* self, SEL, id, id item) {
        // Looks for the child whose tabBarItem is the tapped item. If no child matches, nothing
        // happens.
        for (std::size_t i = 0; i < self->children.size(); ++i) {
            Ref<> vc = self->children[i];
            if (objc::send<Ref<>>(vc, OBJC_SEL("tabBarItem")).get() != item)
                continue;
            Ref<> delegate = self->delegate.lock();
            SEL should = OBJC_SEL("tabBarController:shouldSelectViewController:");
            // A delegate that answers NO vetoes the selection, and the did-select message is not
            // sent.
            if (delegate && objc::objc_responds(delegate, should) &&
                !objc::send<bool>(delegate, should, self, vc.get()))
                return;
            if (i == self->selectedIndex) {
                // Tapping the selected tab again takes its navigation stack back to the root.
                if (isKindOf(vc, "UINavigationController"))
                    objc::send<Ref<>>(vc, OBJC_SEL("popToRootViewControllerAnimated:"), true);
            } else {
                // Sent as a message rather than a direct selectIndex call, so an override of
                // setSelectedIndex: also sees tab taps.
                objc::send<void>(self, OBJC_SEL("setSelectedIndex:"), static_cast<NSUInteger>(i));
            }
            // The did-select message goes out both for a newly chosen tab and for a second tap on
            // the current one.
            SEL did = OBJC_SEL("tabBarController:didSelectViewController:");
            if (delegate && objc::objc_responds(delegate, did))
                objc::send<void>(delegate, did, self, vc.get());
            return;
        }
    });
    c.build();
}

} // namespace uikit

/*
 * Registers UINavigationBar, which keeps a stack of navigation items and rebuilds its subviews for
 * the top item on each layoutSubviews, and UINavigationButton, the button it makes for bar button
 * items and the back button. Every change to the stack goes through setItems, which gives each
 * navigation item its bar and marks the bar for layout. layoutItems then removes the views it
 * placed last time and places the back button and left items from the left edge, the right items
 * from the right edge, and a title view centred in the space left between them. Each button sends
 * _itemButtonTapped: to the bar, which pops for the back button or sends the item's action through
 * the application.
 */
#include "uikit/ui_navigation_bar.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/text_metrics.h"
#include "uikit/ui_bar_item.h"
#include "uikit/ui_color.h"
#include "uikit/ui_control.h"
#include "uikit/ui_font.h"
#include "uikit/ui_label.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

// The gap at each edge and between placed views, also used as padding inside button widths.
constexpr double kMargin = 8;

// The text colour the bar's title attributes name (iOS 6 and iOS 7 keys), or nil.
Ref<> titleColor(UINavigationBarObject* self) {
    if (!self->titleTextAttributes)
        return nullptr;
    // The iOS 7 foreground colour key is checked before the older text colour key, and the first
    // one present wins.
    for (const char* key : {NSForegroundColorAttributeName, UITextAttributeTextColor})
        if (Ref<> c = ns::get(self->titleTextAttributes, key))
            return c;
    return nullptr;
}

Ref<> itemTintColor(UINavigationBarObject* self, id item) {
    // Order of precedence: the item's own tint, then the bar's tintColor, then on iOS 7 the tint
    // inherited through the view tree, otherwise white.
    if (auto* b = asBarButtonItem(item); b && b->tintColor)
        return b->tintColor;
    if (self->tintColor)
        return self->tintColor;
    return isIOS7() ? effectiveTintColor(self) : makeColor(1, 1, 1, 1);
}

Ref<> makeItemButton(UINavigationBarObject* self, const std::string& text, id item, bool back) {
    // A fresh button on every call; each layout pass builds its buttons anew.
    Ref<> button = allocInitWithFrame("UINavigationButton", CGRectZero);
    auto* b = objc::native_cast<UIBarItemButtonObject>(button.get());
    b->item = item;
    b->isBackButton = back;
    if (auto* bi = asBarButtonItem(item)) {
        b->enabled = bi->enabled;
        if (bi->image)
            b->images[UIControlStateNormal] = bi->image;
        b->tag = bi->tag;
    }
    objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(text), UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), itemTintColor(self, item),
                     UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                     OBJC_SEL("_itemButtonTapped:"), UIControlEventTouchUpInside);
    // The width comes from an estimate at 17 points: text 40 wide gives max(40 + 16, image width +
    // 8, 30) = 56, and an empty title without an image gets the minimum of 30. The height is
    // always 30.
    CGSize text16 = estimatedTextSize(ns::toU16(ns::str(text)), 17);
    CGSize image = b->images.count(UIControlStateNormal)
                       ? objc::send<CGSize>(b->images[UIControlStateNormal], OBJC_SEL("size"))
                       : CGSize{};
    double width = std::max({text16.width + 2 * kMargin, image.width + kMargin, 30.0});
    b->frame = {{0, 0}, {width, 30}};
    return button;
}

// The view for a bar button item: its custom view, or a button.
Ref<> viewForItem(UINavigationBarObject* self, id item) {
    auto* bi = asBarButtonItem(item);
    // Anything that is not a bar button item gives nil, and the layout skips it; a custom view is
    // used with its own frame size.
    if (!bi)
        return nullptr;
    bi->bar = self;
    if (bi->customView)
        return bi->customView;
    std::string text = barButtonItemText(item);
    // The system item's name is used only when the item has neither text nor an image.
    if (text.empty() && !bi->image)
        text = systemItemName(bi->systemItem);
    return makeItemButton(self, text, item, false);
}

void place(UINavigationBarObject* self, const Ref<>& view, CGFloat x, bool fromRight) {
    auto* v = asView(view.get());
    if (!v)
        return;
    CGFloat w = v->frame.size.width, h = v->frame.size.height;
    // Centres the view vertically in the bar's height; with fromRight, x is the right edge, so the
    // view ends at x.
    CGFloat y = (kNavigationBarHeight - h) / 2;
    v->frame = {{fromRight ? x - w : x, y}, {w, h}};
    objc::send<void>(self, OBJC_SEL("addSubview:"), view.get());
    // Recorded so that the next layout removes exactly the views placed here.
    self->contentViews.push_back(view);
}

// Builds the views of the top item anew.
void layoutItems(UINavigationBarObject* self) {
    // Only views still inside this bar are removed; a view that has since moved to another
    // superview is left where it is.
    for (const Ref<>& v : self->contentViews)
        if (auto* view = asView(v.get()); view && view->superview == self)
            objc::send<void>(view, OBJC_SEL("removeFromSuperview"));
    self->contentViews.clear();
    if (self->items.empty())
        return;
    // A top entry that is not a navigation item leaves the bar empty.
    auto* top = asNavigationItem(self->items.back().get());
    if (!top)
        return;
    top->bar = self;
    CGFloat width = self->frame.size.width;
    CGFloat left = kMargin, right = width - kMargin;

    // The back button needs an item below the top one, is dropped when the top item hides it, and
    // is dropped by left items unless they supplement it.
    bool showBack = self->items.size() >= 2 && !top->hidesBackButton &&
                    (top->leftItems.empty() || top->leftItemsSupplementBackButton);
    if (showBack) {
        auto* below = asNavigationItem(self->items[self->items.size() - 2].get());
        // The text is the item below's back button text, else its title, else "Back".
        std::string text = "Back";
        if (below && below->backBarButtonItem)
            text = barButtonItemText(below->backBarButtonItem);
        else if (below && below->title)
            text = textOf(below->title);
        // The button's item may be nil; taps on it are handled by isBackButton before the item is
        // looked at.
        Ref<> back = makeItemButton(self, text, below ? below->backBarButtonItem.get() : nullptr, true);
        place(self, back, left, false);
        left += asView(back.get())->frame.size.width + kMargin;
    }
    for (const Ref<>& item : top->leftItems) {
        Ref<> view = viewForItem(self, item);
        if (!view)
            continue;
        place(self, view, left, false);
        left += asView(view.get())->frame.size.width + kMargin;
    }
    // Right items go inward from the right edge, so the first one in the list ends up rightmost.
    for (const Ref<>& item : top->rightItems) {
        Ref<> view = viewForItem(self, item);
        if (!view)
            continue;
        place(self, view, right, true);
        right -= asView(view.get())->frame.size.width + kMargin;
    }
    Ref<> titleView = top->titleView;
    // A custom title view is used as it is; otherwise a label is made from the title, bold at 17
    // points on iOS 7 and 20 before, with its width capped at the space between the side items and
    // never negative.
    if (!titleView && top->title) {
        titleView = allocInitWithFrame("UILabel", CGRectZero);
        auto* label = asLabel(titleView.get());
        label->text = top->title;
        label->backgroundColor = nullptr;
        label->font = systemFont(isIOS7() ? 17 : 20, true);
        Ref<> color = titleColor(self);
        label->textColor = color ? color : (isIOS7() ? makeColor(0, 0, 0, 1) : makeColor(1, 1, 1, 1));
        label->textAlignment = NSTextAlignmentCenter;
        CGSize size = measuredLabelText(label, 0);
        label->frame = {{0, 0}, {std::min(size.width, std::max(0.0, right - left)), size.height}};
    }
    if (auto* tv = asView(titleView.get())) {
        CGFloat w = tv->frame.size.width;
        // Centres on the whole bar when that fits between the side items, else pushes against
        // them: with width 320 and a 100-wide title, x is 110, but if left has reached 150, x
        // becomes 150. max(left, right - w) keeps the clamp's bounds ordered when the space is too
        // narrow.
        CGFloat x = std::clamp((width - w) / 2, left, std::max(left, right - w));
        place(self, titleView, x, false);
    }
}

void setItems(UINavigationBarObject* self, std::vector<Ref<>> items) {
    // Every navigation item gets its bar before the list is stored; other objects stay in the list
    // without one.
    for (const Ref<>& i : items)
        if (auto* n = asNavigationItem(i.get()))
            n->bar = self;
    self->items = std::move(items);
    markNeedsLayout(self);
}

} // namespace

void installNavigationBarClass(Runtime& rt) {
    ClassBuilder button(rt, "UINavigationButton", "UIButton");
    button.native<UIBarItemButtonObject>();
    if (isIOS7()) {
        // From iOS 7 an item without a tint of its own shows the bar's, and follows it when the
        // bar's tint changes while the button is up.
        button.method("tintColorDidChange", [](UIBarItemButtonObject* self, SEL) {
            // Recolours only while the button sits in a navigation bar; when the item has been
            // freed, itemTintColor falls back to the bar's tint.
            Ref<> item = self->item.lock();
            if (auto* bar = asNavigationBar(self->superview))
                objc::send<void>(self, OBJC_SEL("setTitleColor:forState:"),
                                 itemTintColor(bar, item.get()).get(), UIControlStateNormal);
        });
    }
    button.build();

    ClassBuilder b(rt, "UINavigationBar", "UIView");
    b.native<UINavigationBarObject>();
    b.method("initWithFrame:", [](UINavigationBarObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UINavigationBar"), self, sel, frame);
        // Bars are translucent by default only on iOS 7 profiles.
        self->translucent = isIOS7();
        return me;
    });
    b.method("items", [](UINavigationBarObject* self, SEL) -> Ref<> {
        // An empty stack answers nil rather than an empty array.
        return self->items.empty() ? nullptr : Ref<>(ns::makeArray(self->items));
    });
    b.method("setItems:", [](UINavigationBarObject* self, SEL, id items) {
        // Nil clears the stack; the animated variant below ignores its flag.
        setItems(self, items ? ns::items(items) : std::vector<Ref<>>{});
    });
    b.method("setItems:animated:", [](UINavigationBarObject* self, SEL, id items, BOOL) {
        setItems(self, items ? ns::items(items) : std::vector<Ref<>>{});
    });
    b.method("topItem", [](UINavigationBarObject* self, SEL) {
        return self->items.empty() ? Ref<>() : self->items.back();
    });
    b.method("backItem", [](UINavigationBarObject* self, SEL) {
        return self->items.size() < 2 ? Ref<>() : self->items[self->items.size() - 2];
    });
    b.method("pushNavigationItem:animated:", [](UINavigationBarObject* self, SEL, id item, BOOL) {
        // Anything that is not a navigation item is ignored.
        if (!asNavigationItem(item))
            return;
        // Pushes through setItems so that the new item gets its bar and the bar is marked for
        // layout.
        std::vector<Ref<>> items = self->items;
        items.push_back(Ref<>(item));
        setItems(self, std::move(items));
    });
    b.method("popNavigationItemAnimated:", [](UINavigationBarObject* self, SEL, BOOL) -> Ref<> {
        // The last item can be popped too, leaving the bar empty; an empty stack answers nil.
        if (self->items.empty())
            return nullptr;
        Ref<> top = self->items.back();
        std::vector<Ref<>> items = self->items;
        items.pop_back();
        setItems(self, std::move(items));
        return top;
    });
    b.method("delegate", [](UINavigationBarObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UINavigationBarObject* self, SEL, id d) { self->delegate = d; });
    b.method("barStyle", [](UINavigationBarObject* self, SEL) { return self->barStyle; });
    b.method("setBarStyle:", [](UINavigationBarObject* self, SEL, NSInteger s) { self->barStyle = s; });
    b.method("isTranslucent", [](UINavigationBarObject* self, SEL) -> BOOL { return self->translucent; });
    b.method("setTranslucent:", [](UINavigationBarObject* self, SEL, BOOL v) { self->translucent = v; });
    b.method("titleTextAttributes",
             [](UINavigationBarObject* self, SEL) { return self->titleTextAttributes; });
    b.method("setTitleTextAttributes:", [](UINavigationBarObject* self, SEL, id attributes) {
        self->titleTextAttributes = copyOf(attributes);
        // The title label shows the new colour at once, like the platform's.
        Ref<> color = titleColor(self);
        // Only when the attributes name a colour are existing labels recoloured, a custom title
        // view that is a label included; otherwise the old colour stays until the title is
        // rebuilt.
        for (const Ref<>& v : self->contentViews)
            if (auto* label = asLabel(v.get()); label && color)
                label->textColor = color;
    });
    b.method("setBackgroundImage:forBarMetrics:",
             [](UINavigationBarObject* self, SEL, id image, NSInteger metrics) {
                 // Only the default metrics, 0, are stored; other metrics are ignored here and
                 // answer nil in the getter.
                 if (metrics == 0)
                     self->backgroundImage = image;
             });
    b.method("backgroundImageForBarMetrics:", [](UINavigationBarObject* self, SEL, NSInteger metrics) {
        return metrics == 0 ? self->backgroundImage : Ref<>();
    });
    b.method("shadowImage", [](UINavigationBarObject* self, SEL) { return self->shadowImage; });
    b.method("setShadowImage:",
             [](UINavigationBarObject* self, SEL, id image) { self->shadowImage = image; });
    if (isIOS7()) {
        b.method("barTintColor", [](UINavigationBarObject* self, SEL) { return self->barTintColor; });
        b.method("setBarTintColor:", [](UINavigationBarObject* self, SEL, id c) { self->barTintColor = c; });
    } else {
        // Up to iOS 6 the tint colour is the bar's own colour.
        b.method("tintColor", [](UINavigationBarObject* self, SEL) { return self->tintColor; });
        b.method("setTintColor:", [](UINavigationBarObject* self, SEL, id c) { self->tintColor = c; });
    }
    // Keeps the current width, and the height is always the bar's fixed height.
    b.method("sizeThatFits:", [](UINavigationBarObject* self, SEL, CGSize) {
        return CGSize{self->frame.size.width, kNavigationBarHeight};
    });
    b.method("layoutSubviews", [](UINavigationBarObject* self, SEL) { layoutItems(self); });
    // A tap on one of the bar's buttons: the back button pops, an item sends its action.
    b.method("_itemButtonTapped:", [](UINavigationBarObject* self, SEL, id sender) {
        auto* button = objc::native_cast<UIBarItemButtonObject>(sender);
        if (!button)
            return;
        if (button->isBackButton) {
            // When the bar belongs to a navigation controller, the pop goes through it so the
            // controllers and the bar change together; otherwise the bar pops its own item.
            Ref<> nav = self->navigationController.lock();
            if (nav)
                objc::send<Ref<>>(nav, OBJC_SEL("popViewControllerAnimated:"), true);
            else
                objc::send<Ref<>>(self, OBJC_SEL("popNavigationItemAnimated:"), true);
            return;
        }
        Ref<> item = button->item.lock();
        auto* bi = asBarButtonItem(item.get());
        // A freed item, a disabled item or an item without an action sends nothing; the target may
        // be nil when it was never set or has been freed.
        if (!bi || !bi->enabled || !bi->action)
            return;
        Ref<> target = bi->target.lock();
        sendApplicationAction(bi->action, target.get(), item.get(), nullptr);
    });
    b.build();
}

} // namespace uikit

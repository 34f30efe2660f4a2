/*
 * Implements UIButton on a native object that keeps per-state maps of titles, title colours,
 * shadow colours, images and background images. Every setter, state change and tint change funnels
 * through updateContent, which copies the current state's values into the titleLabel and imageView
 * subviews and marks the button for layout. State setters call the superclass first, so state()
 * already reads the new state when the content is refreshed. layoutSubviews and sizeThatFits:
 * measure the image and the label text the same way, so the reported size matches the layout.
 */
#include "uikit/ui_button.h"

#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/ui_image_view.h"
#include "uikit/ui_label.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Lookup order is the exact state, then the highlighted bit alone, then the selected bit alone,
// then normal. For state 5 (highlighted | selected) with only a selected title stored, keys 5 and
// 1 miss and key 4 hits. A state with neither bit, such as disabled alone, goes from its exact key
// straight to normal.
Ref<> UIButtonObject::forCurrentState(const std::map<NSUInteger, Ref<>>& values) const {
    if (auto it = values.find(state()); it != values.end() && it->second)
        return it->second;
    // Highlighted and selected at once falls back to highlighted, then selected, then normal.
    for (NSUInteger s : {state() & UIControlStateHighlighted, state() & UIControlStateSelected})
        if (s)
            if (auto it = values.find(s); it != values.end() && it->second)
                return it->second;
    // The normal entry is returned as stored; nullptr only when normal has no entry either.
    if (auto it = values.find(UIControlStateNormal); it != values.end())
        return it->second;
    return nullptr;
}

// A receiver that is not a UIButton gives an empty string.
std::string buttonTitle(id button) {
    auto* b = asButton(button);
    return b ? textOf(b->forCurrentState(b->titles)) : std::string();
}

namespace {

// Used when no title colour applies to the current state: white for custom buttons, the effective
// tint on iOS 7 and later, and a fixed blue otherwise.
Ref<> defaultTitleColor(UIButtonObject* self) {
    if (self->buttonType == UIButtonTypeCustom)
        return makeColor(1, 1, 1, 1);
    if (isIOS7())
        return effectiveTintColor(self);
    return makeColor(0.196, 0.31, 0.522, 1); // the rounded-rect button's blue of iOS 6
}

// Shows the current state's values in the title label and image view.
void updateContent(UIButtonObject* self) {
    // The label gets a copy of the stored title; a missing title colour falls back to the default
    // one, so the label always has a colour to show.
    if (auto* label = asLabel(self->titleLabel.get())) {
        label->text = copyOf(self->forCurrentState(self->titles));
        Ref<> color = self->forCurrentState(self->titleColors);
        label->textColor = color ? color : defaultTitleColor(self);
        label->shadowColor = self->forCurrentState(self->titleShadowColors);
    }
    if (auto* iv = objc::native_cast<UIImageViewObject>(self->imageView.get()))
        iv->image = self->forCurrentState(self->images);
    // The new text and image can change sizes, so layoutSubviews must run again.
    markNeedsLayout(self);
}

// A nil value erases the state's entry instead of storing null, which lets forCurrentState fall
// through to the next state.
void setForState(UIButtonObject* self, std::map<NSUInteger, Ref<>>& values, id value, NSUInteger state) {
    if (value)
        values[state] = value;
    else
        values.erase(state);
    updateContent(self);
}

CGSize imageSize(id image) {
    return image ? objc::send<CGSize>(image, OBJC_SEL("size")) : CGSize{};
}

// Image and title sit side by side, so their widths add and the height is the taller of the two.
CGSize contentSize(UIButtonObject* self) {
    CGSize image = imageSize(self->forCurrentState(self->images));
    auto* label = asLabel(self->titleLabel.get());
    CGSize text = label ? measuredLabelText(label, 0) : CGSize{};
    return {image.width + text.width, std::max(image.height, text.height)};
}

} // namespace

void installButtonClass(Runtime& rt) {
    ClassBuilder b(rt, "UIButton", "UIControl");
    b.native<UIButtonObject>();
    // Allocating through self keeps a subclass's class. The type is written before initWithFrame:
    // because that init picks the font and, through updateContent, the default title colour from
    // it.
    b.classMethod("buttonWithType:", [](id self, SEL, NSInteger type) {
        Ref<> button = objc::send<Ref<>>(self, OBJC_SEL("alloc"));
        if (auto* bt = asButton(button.get()))
            bt->buttonType = type;
        return objc::send<Ref<>>(button, OBJC_SEL("initWithFrame:"), CGRectZero);
    });
    b.method("initWithFrame:", [](UIButtonObject* self, SEL sel, CGRect frame) {
        // The superclass init runs first and its result is what this returns; the subviews are
        // then created on self.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UIButton"), self, sel, frame);
        self->opaque = false;
        self->imageView = allocInitWithFrame("UIImageView", CGRectZero);
        self->titleLabel = allocInitWithFrame("UILabel", CGRectZero);
        if (auto* label = asLabel(self->titleLabel.get())) {
            label->backgroundColor = nullptr;
            label->opaque = false;
            label->textAlignment = NSTextAlignmentCenter;
            // Custom buttons, and every button on iOS 7, use the system font at 15 points (iOS 7)
            // or 18; other types before iOS 7 get systemFont(15, true).
            label->font = self->buttonType == UIButtonTypeCustom || isIOS7() ? systemFont(isIOS7() ? 15 : 18)
                                                                             : systemFont(15, true);
        }
        objc::send<void>(self, OBJC_SEL("addSubview:"), self->imageView.get());
        objc::send<void>(self, OBJC_SEL("addSubview:"), self->titleLabel.get());
        // Gives the label the default title colour before any value has been set.
        updateContent(self);
        return me;
    });
    b.method("buttonType", [](UIButtonObject* self, SEL) { return self->buttonType; });
    b.method("titleLabel", [](UIButtonObject* self, SEL) { return self->titleLabel; });
    b.method("imageView", [](UIButtonObject* self, SEL) { return self->imageView; });

    b.method("setTitle:forState:", [](UIButtonObject* self, SEL, id title, NSUInteger state) {
        setForState(self, self->titles, copyOf(title), state);
    });
    // Unlike currentTitle, this checks only the exact state and then normal, with no highlighted
    // or selected fallback.
    b.method("titleForState:", [](UIButtonObject* self, SEL, NSUInteger state) -> Ref<> {
        if (auto it = self->titles.find(state); it != self->titles.end())
            return it->second;
        auto it = self->titles.find(UIControlStateNormal);
        return it != self->titles.end() ? it->second : nullptr;
    });
    b.method("currentTitle", [](UIButtonObject* self, SEL) { return self->forCurrentState(self->titles); });
    b.method("setTitleColor:forState:", [](UIButtonObject* self, SEL, id color, NSUInteger state) {
        setForState(self, self->titleColors, color, state);
    });
    // After the exact state and normal it answers the default title colour rather than nil.
    b.method("titleColorForState:", [](UIButtonObject* self, SEL, NSUInteger state) -> Ref<> {
        if (auto it = self->titleColors.find(state); it != self->titleColors.end())
            return it->second;
        auto it = self->titleColors.find(UIControlStateNormal);
        return it != self->titleColors.end() ? it->second : defaultTitleColor(self);
    });
    b.method("currentTitleColor", [](UIButtonObject* self, SEL) {
        Ref<> c = self->forCurrentState(self->titleColors);
        return c ? c : defaultTitleColor(self);
    });
    b.method("setTitleShadowColor:forState:", [](UIButtonObject* self, SEL, id color, NSUInteger state) {
        setForState(self, self->titleShadowColors, color, state);
    });
    b.method("titleShadowColorForState:", [](UIButtonObject* self, SEL, NSUInteger state) -> Ref<> {
        // Shadow colours have no normal fallback here, although updateContent's forCurrentState
        // path does fall back to normal.
        auto it = self->titleShadowColors.find(state);
        return it != self->titleShadowColors.end() ? it->second : nullptr;
    });
    b.method("setImage:forState:", [](UIButtonObject* self, SEL, id image, NSUInteger state) {
        setForState(self, self->images, image, state);
    });
    b.method("imageForState:", [](UIButtonObject* self, SEL, NSUInteger state) -> Ref<> {
        if (auto it = self->images.find(state); it != self->images.end())
            return it->second;
        auto it = self->images.find(UIControlStateNormal);
        return it != self->images.end() ? it->second : nullptr;
    });
    b.method("currentImage", [](UIButtonObject* self, SEL) { return self->forCurrentState(self->images); });
    b.method("setBackgroundImage:forState:", [](UIButtonObject* self, SEL, id image, NSUInteger state) {
        setForState(self, self->backgroundImages, image, state);
    });
    b.method("backgroundImageForState:", [](UIButtonObject* self, SEL, NSUInteger state) -> Ref<> {
        if (auto it = self->backgroundImages.find(state); it != self->backgroundImages.end())
            return it->second;
        auto it = self->backgroundImages.find(UIControlStateNormal);
        return it != self->backgroundImages.end() ? it->second : nullptr;
    });
    b.method("currentBackgroundImage",
             [](UIButtonObject* self, SEL) { return self->forCurrentState(self->backgroundImages); });
    b.method("adjustsImageWhenHighlighted",
             [](UIButtonObject* self, SEL) -> BOOL { return self->adjustsImageWhenHighlighted; });
    b.method("setAdjustsImageWhenHighlighted:",
             [](UIButtonObject* self, SEL, BOOL v) { self->adjustsImageWhenHighlighted = v; });
    b.method("showsTouchWhenHighlighted",
             [](UIButtonObject* self, SEL) -> BOOL { return self->showsTouchWhenHighlighted; });
    b.method("setShowsTouchWhenHighlighted:",
             [](UIButtonObject* self, SEL, BOOL v) { self->showsTouchWhenHighlighted = v; });

    // State changes show the new state's title, colour and image.
    for (const char* name : {"setHighlighted:", "setSelected:", "setEnabled:"}) {
        // The superclass stores the new state first; calling updateContent before it would show
        // the previous state's content.
        b.method(name, [](UIButtonObject* self, SEL sel, BOOL v) {
            objc::sendSuper<void>(classNamed("UIButton"), self, sel, v);
            updateContent(self);
        });
    }
    if (!isIOS7()) {
        // Before iOS 7 only some views have a tint colour; the button is one of them.
        b.method("tintColor", [](UIButtonObject* self, SEL) { return self->tintColor; });
        // Refreshes content only: before iOS 7, defaultTitleColor does not read this stored
        // colour.
        b.method("setTintColor:", [](UIButtonObject* self, SEL, id c) {
            self->tintColor = c;
            updateContent(self);
        });
    } else {
        // On iOS 7 the default title colour is the effective tint, so a tint change must refresh
        // the title.
        b.method("tintColorDidChange", [](UIButtonObject* self, SEL) { updateContent(self); });
    }

    // The image on the left, the title beside it, the pair centred.
    b.method("layoutSubviews", [](UIButtonObject* self, SEL) {
        CGRect bounds = self->bounds();
        CGSize image = imageSize(self->forCurrentState(self->images));
        auto* label = asLabel(self->titleLabel.get());
        CGSize text = label ? measuredLabelText(label, 0) : CGSize{};
        // The title is narrowed, never below zero, so image and title fit the width. With width
        // 100 and image 20, text 200 becomes 80 with x 0; text 40 gives x = (100 - 20 - 40) / 2 =
        // 20, the image at 20 and the label at 40.
        text.width = std::min(text.width, std::max(0.0, bounds.size.width - image.width));
        CGFloat x = (bounds.size.width - image.width - text.width) / 2;
        if (auto* iv = asView(self->imageView.get()))
            iv->frame = {{x, (bounds.size.height - image.height) / 2}, image};
        if (label)
            label->frame = {{x + image.width, (bounds.size.height - text.height) / 2}, text};
    });
    // The proposed size is ignored. Non-custom buttons add 20 points of width and are at least 30
    // tall, so content of 60 by 18 gives 80 by 30. A custom button reports its content size as is.
    b.method("sizeThatFits:", [](UIButtonObject* self, SEL, CGSize) {
        CGSize c = contentSize(self);
        return CGSize{std::max(c.width + (self->buttonType == UIButtonTypeCustom ? 0 : 20), 0.0),
                      std::max(c.height, self->buttonType == UIButtonTypeCustom ? 0.0 : 30.0)};
    });
    b.build();
}

} // namespace uikit

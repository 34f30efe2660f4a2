#include "uikit/ui_action_sheet.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

constexpr double kRowHeight = 50;

objc::NSInteger addTitle(UIActionSheetObject* self, id title) {
    self->buttonTitles.push_back(copyOf(title));
    return static_cast<objc::NSInteger>(self->buttonTitles.size() - 1);
}

void tellDelegate(UIActionSheetObject* self, SEL callback, objc::NSInteger index) {
    Ref<> delegate = self->delegate.lock();
    if (delegate && objc::objc_responds(delegate, callback))
        objc::send<void>(delegate, callback, self, index);
}

void dismiss(UIActionSheetObject* self, objc::NSInteger index) {
    if (!self->overlay)
        return;
    Ref<> keep(self);
    tellDelegate(self, OBJC_SEL("actionSheet:willDismissWithButtonIndex:"), index);
    Ref<> overlay = std::move(self->overlay);
    objc::send<void>(self, OBJC_SEL("removeFromSuperview"));
    objc::send<void>(overlay, OBJC_SEL("removeFromSuperview"));
    tellDelegate(self, OBJC_SEL("actionSheet:didDismissWithButtonIndex:"), index);
}

void show(UIActionSheetObject* self, id view) {
    if (self->overlay || !asView(view))
        return;
    CGRect bounds = asView(view)->bounds();
    Ref<> overlay = allocInitWithFrame("UIView", bounds);
    asView(overlay.get())->backgroundColor = makeColor(0, 0, 0, 0.4);
    double height = kRowHeight * static_cast<double>(self->buttonTitles.size() + (self->title ? 1 : 0)) + 16;
    objc::send<void>(self, OBJC_SEL("setFrame:"),
                     CGRect{{0, bounds.size.height - height}, {bounds.size.width, height}});
    self->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    for (const Ref<>& v : std::vector<Ref<>>(self->subviews))
        objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    double y = 8;
    if (self->title) {
        Ref<> label = allocInitWithFrame("UILabel", CGRect{{8, y}, {bounds.size.width - 16, kRowHeight - 6}});
        objc::send<void>(label, OBJC_SEL("setText:"), self->title.get());
        objc::send<void>(self, OBJC_SEL("addSubview:"), label.get());
        y += kRowHeight;
    }
    for (std::size_t i = 0; i < self->buttonTitles.size(); ++i) {
        Ref<> button =
            allocInitWithFrame("UIButton", CGRect{{8, y}, {bounds.size.width - 16, kRowHeight - 6}});
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), self->buttonTitles[i].get(),
                         UIControlStateNormal);
        bool destructive = static_cast<objc::NSInteger>(i) == self->destructiveButtonIndex;
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"),
                         (destructive ? makeColor(1, 0.23, 0.19, 1) : makeColor(0, 0.48, 1, 1)).get(),
                         UIControlStateNormal);
        asView(button.get())->tag = static_cast<objc::NSInteger>(i);
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_sheetButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(self, OBJC_SEL("addSubview:"), button.get());
        y += kRowHeight;
    }
    objc::send<void>(overlay, OBJC_SEL("addSubview:"), self);
    objc::send<void>(view, OBJC_SEL("addSubview:"), overlay.get());
    self->overlay = overlay;
}

Ref<> keyWindow() {
    UIKitState* state = processState();
    return state ? state->keyWindow.lock() : nullptr;
}

} // namespace

void installActionSheetClass(Runtime& rt) {
    ClassBuilder b(rt, "UIActionSheet", "UIView");
    b.native<UIActionSheetObject>();
    // The platform's list of other titles ends with nil; the runtime method takes the first one
    // (more are added with addButtonWithTitle:).
    b.method("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:",
             [](UIActionSheetObject* self, SEL, id title, id delegate, id cancel, id destructive, id other) {
                 Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRectZero);
                 self->title = copyOf(title);
                 self->delegate = delegate;
                 if (destructive)
                     self->destructiveButtonIndex = addTitle(self, destructive);
                 if (other)
                     addTitle(self, other);
                 if (cancel)
                     self->cancelButtonIndex = addTitle(self, cancel);
                 return me;
             });
    b.method("title", [](UIActionSheetObject* self, SEL) { return self->title; });
    b.method("setTitle:", [](UIActionSheetObject* self, SEL, id t) { self->title = copyOf(t); });
    b.method("delegate", [](UIActionSheetObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIActionSheetObject* self, SEL, id d) { self->delegate = d; });
    b.method("addButtonWithTitle:", [](UIActionSheetObject* self, SEL, id title) -> objc::NSInteger {
        return addTitle(self, title);
    });
    b.method("numberOfButtons", [](UIActionSheetObject* self, SEL) -> objc::NSInteger {
        return static_cast<objc::NSInteger>(self->buttonTitles.size());
    });
    b.method("buttonTitleAtIndex:", [](UIActionSheetObject* self, SEL, objc::NSInteger i) -> Ref<> {
        if (i < 0 || i >= static_cast<objc::NSInteger>(self->buttonTitles.size()))
            return nullptr;
        return self->buttonTitles[static_cast<std::size_t>(i)];
    });
    b.method("cancelButtonIndex",
             [](UIActionSheetObject* self, SEL) -> objc::NSInteger { return self->cancelButtonIndex; });
    b.method("setCancelButtonIndex:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger i) { self->cancelButtonIndex = i; });
    b.method("destructiveButtonIndex",
             [](UIActionSheetObject* self, SEL) -> objc::NSInteger { return self->destructiveButtonIndex; });
    b.method("setDestructiveButtonIndex:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger i) { self->destructiveButtonIndex = i; });
    b.method("isVisible", [](UIActionSheetObject* self, SEL) -> BOOL { return self->overlay != nullptr; });
    b.method("showInView:", [](UIActionSheetObject* self, SEL, id view) { show(self, view); });
    b.method("showFromRect:inView:animated:",
             [](UIActionSheetObject* self, SEL, CGRect, id view, BOOL) { show(self, view); });
    b.method("showFromBarButtonItem:animated:",
             [](UIActionSheetObject* self, SEL, id, BOOL) { show(self, keyWindow().get()); });
    b.method("showFromToolbar:", [](UIActionSheetObject* self, SEL, id) { show(self, keyWindow().get()); });
    b.method("showFromTabBar:", [](UIActionSheetObject* self, SEL, id) { show(self, keyWindow().get()); });
    b.method("dismissWithClickedButtonIndex:animated:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger index, BOOL) { dismiss(self, index); });
    b.method("_sheetButtonTapped:", [](UIActionSheetObject* self, SEL, id button) {
        objc::NSInteger index = asView(button) ? asView(button)->tag : self->cancelButtonIndex;
        Ref<> keep(self);
        tellDelegate(self, OBJC_SEL("actionSheet:clickedButtonAtIndex:"), index);
        dismiss(self, index);
    });
    b.build();
}

} // namespace uikit

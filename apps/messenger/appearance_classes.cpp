/*
 * Registers the messenger's appearance classes. WATheme is a shared theme with one instance per
 * process that reports the chat text size. _WANoBlurNavigationBar keeps an opaque gray view behind
 * its other subviews. MultilineHeaderView is a title view of three labels, placed by one layout
 * helper after every layout pass. themeFontSize asks the shared theme for its size when the theme
 * answers fontSize, and otherwise returns the same constant, so callers get 17 either way.
 */
#include "appearance_classes.h"

#include "row_screen.h"
#include "standin_class.h"
#include "support/runtime_calls.h"
#include "uikit/ui_calls.h"

#include "device/process.h"

namespace messenger {

using namespace objc;

namespace {

constexpr NSInteger kMessengerFontSize = 17;

// Holds the shared theme for one process; each simulated process has its own copy through
// Process::state.
struct ThemeState {
    Ref<> shared;
};

// The activity label gets the same frame as the second line, because it shows in that line's
// place. In the 44-point header the chat screen makes, the first line spans y 2 to 24 and the
// lower line y 24 to 40.
void layOutHeader(id header) {
    CGRect bounds = ui::boundsOf(header);
    CGFloat w = bounds.size.width;
    ui::setFrame(standin::ivarNamed(header, "_labelFirstLine"), {{0, 2}, {w, 22}});
    ui::setFrame(standin::ivarNamed(header, "_labelSecondLine"), {{0, 24}, {w, 16}});
    ui::setFrame(standin::ivarNamed(header, "_labelActivity"), {{0, 24}, {w, 16}});
}

} // namespace

NSInteger themeFontSize() {
    Ref<> theme = standin::sendIfAnswers<Ref<>>(objc_getClass("WATheme"), OBJC_SEL("sharedTheme"));
    if (!objc_responds(theme, OBJC_SEL("fontSize")))
        return kMessengerFontSize;
    return send<NSInteger>(theme, OBJC_SEL("fontSize"));
}

void installAppearanceClasses(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, "WATheme", "NSObject")
        .classMethod("sharedTheme",
                     [](id self, SEL) {
                         auto& state = sim::currentProcess()->state<ThemeState>();
                         // The theme is created on the first call in a process and returned
                         // unchanged afterwards.
                         if (!state.shared)
                             state.shared =
                                 send<Ref<>>(send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("init"));
                         return state.shared;
                     })
        .method("fontSize", [](id, SEL) -> NSInteger { return kMessengerFontSize; })
        .build();

    StandInClass(rt, build.omit, "_WANoBlurNavigationBar", "UINavigationBar")
        .ivar("_grayBackgroundView")
        .method("layoutSubviews",
                [](id self, SEL sel) {
                    // The superclass lays out its own subviews first; the gray view is then
                    // inserted beneath them.
                    superSend("_WANoBlurNavigationBar", self, sel);
                    Ref<> gray = standin::ivarNamed(self, "_grayBackgroundView");
                    if (!gray) {
                        gray = ui::makeView("UIView", ui::boundsOf(self));
                        ui::setBackgroundColor(gray, ui::color(0.97, 0.97, 0.97));
                        standin::setIvarNamed(self, "_grayBackgroundView", gray);
                        // Index 0 places the gray view behind every other subview of the bar.
                        send<void>(self, OBJC_SEL("insertSubview:atIndex:"), gray.get(), NSInteger{0});
                    }
                    // The frame is reset at every layout, not only at creation, so the gray view
                    // follows later changes in the bar's size.
                    ui::setFrame(gray, ui::boundsOf(self));
                })
        .build();

    StandInClass(rt, build.omit, "MultilineHeaderView", "UIView")
        .ivar("_labelFirstLine")
        .ivar("_labelSecondLine")
        .ivar("_labelActivity")
        .method("initWithFrame:",
                [](id self, SEL sel, CGRect frame) {
                    // The labels are attached to the object the superclass init returns, not to
                    // self.
                    Ref<> me = superSend<Ref<>>("MultilineHeaderView", self, sel, frame);
                    for (const char* name : {"_labelFirstLine", "_labelSecondLine", "_labelActivity"}) {
                        Ref<> label = ui::makeLabel({}, "");
                        send<void>(label, OBJC_SEL("setTextAlignment:"), NSInteger{1}); // centred
                        ui::addSubview(me, label);
                        standin::setIvarNamed(me, name, label);
                    }
                    // The activity label starts hidden, so the second line is what shows at first.
                    ui::setHidden(standin::ivarNamed(me, "_labelActivity"), true);
                    for (const char* name : {"_labelSecondLine", "_labelActivity"})
                        send<void>(
                            standin::ivarNamed(me, name), OBJC_SEL("setFont:"),
                            send<Ref<>>(objc_getClass("UIFont"), OBJC_SEL("systemFontOfSize:"), CGFloat(12)));
                    // Frames are set here so the labels are placed before the first
                    // layoutSubviews.
                    layOutHeader(me);
                    return me;
                })
        .method("layoutSubviews",
                [](id self, SEL sel) {
                    superSend("MultilineHeaderView", self, sel);
                    layOutHeader(self);
                })
        .build();
}

} // namespace messenger

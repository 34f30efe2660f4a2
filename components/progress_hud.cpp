/*
 * Defines ProgressHUD, a UIView subclass used only through class methods that act on one
 * process-wide HUDState. show builds the panel and its three labels on the key window the first
 * time and reuses them afterwards. finish writes the mark and the status and schedules a removal
 * on the main queue. remove takes the panel off and clears the stored texts. A generation counter,
 * bumped by show, finish and dismiss, lets a scheduled removal tell whether anything happened
 * after it was scheduled.
 */
#include "components/progress_hud.h"

#include "common/suite.h"
#include "dispatch/dispatch.h"
#include "dyld/process_static.h"
#include "uikit/geometry.h"

namespace brimolt::components {

namespace {

constexpr const char* kClassName = "ProgressHUD";
constexpr double kWidth = 200;
constexpr double kHeight = 120;

// The indicator of the process.
struct HUDState {
    Ref<> view;       // the panel, while shown
    Ref<> titleLabel; // its labels
    Ref<> statusLabel;
    Ref<> markLabel;
    NSInteger style = ProgressHUDPresentationFade;
    std::string title, status, mark;
    unsigned generation = 0; // a newer show or dismissal makes a waiting removal stale
};

// One state for the whole process; hudState may return null, and each caller then does nothing or
// returns a default.
dyld::ProcessStatic<HUDState> processHUD;

HUDState* hudState() {
    return processHUD.get();
}

Ref<> makeLabel(id parent, CGRect frame) {
    Ref<> label = send<Ref<>>(send<Ref<>>(objc_getClass("UILabel"), OBJC_SEL("alloc")),
                              OBJC_SEL("initWithFrame:"), frame);
    send<void>(label, OBJC_SEL("setTextAlignment:"), NSTextAlignmentCenter);
    send<void>(parent, OBJC_SEL("addSubview:"), label.get());
    return label;
}

Ref<> keyWindow() {
    Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    return send<Ref<>>(app, OBJC_SEL("keyWindow"));
}

void setText(const Ref<>& label, const std::string& text) {
    send<void>(label, OBJC_SEL("setText:"), ns::str(text).get());
}

// Clears the texts along with the view, so title, status and mark read empty once nothing is
// shown.
void remove(HUDState& hud) {
    if (hud.view)
        send<void>(hud.view, OBJC_SEL("removeFromSuperview"));
    hud.view = nullptr;
    hud.title.clear();
    hud.status.clear();
    hud.mark.clear();
}

void show(id cls, const std::string& title, const std::string& status) {
    HUDState* hud = hudState();
    Ref<> window = keyWindow();
    // Without a state or a key window nothing is shown and the generation is left alone, so a
    // removal already waiting still goes ahead.
    if (!hud || !window)
        return;
    // Bumping the counter here cancels any removal that finish has scheduled.
    ++hud->generation;
    if (!hud->view) {
        CGRect bounds = send<CGRect>(window, OBJC_SEL("bounds"));
        // Centred in the window: a 320 by 480 window puts the 200 by 120 panel at (60, 180).
        CGRect frame{{(bounds.size.width - kWidth) / 2, (bounds.size.height - kHeight) / 2},
                     {kWidth, kHeight}};
        // Allocated from the class that received the message, so a subclass gets a panel of its
        // own class.
        hud->view = send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("initWithFrame:"), frame);
        Ref<> colour = send<Ref<>>(objc_getClass("UIColor"), OBJC_SEL("colorWithWhite:alpha:"), 0.0, 0.8);
        send<void>(hud->view, OBJC_SEL("setBackgroundColor:"), colour.get());
        hud->markLabel = makeLabel(hud->view, CGRect{{0, 8}, {kWidth, 40}});
        hud->titleLabel = makeLabel(hud->view, CGRect{{0, 48}, {kWidth, 32}});
        hud->statusLabel = makeLabel(hud->view, CGRect{{0, 80}, {kWidth, 32}});
        send<void>(window, OBJC_SEL("addSubview:"), hud->view.get());
    } else {
        send<void>(window, OBJC_SEL("bringSubviewToFront:"), hud->view.get());
    }
    hud->title = title;
    hud->status = status;
    // A new show drops any mark left over from an earlier finish.
    hud->mark.clear();
    setText(hud->titleLabel, title);
    setText(hud->statusLabel, status);
    setText(hud->markLabel, "");
}

// Shows the mark and the status, then takes the indicator away after the standard delay.
void finish(const std::string& mark, const std::string& status) {
    HUDState* hud = hudState();
    // Finishing while nothing is shown does nothing and schedules no removal.
    if (!hud || !hud->view)
        return;
    hud->mark = mark;
    hud->status = status;
    setText(hud->markLabel, mark);
    setText(hud->statusLabel, status);
    // The block captures this value: if finish sets the counter to 5 and a show bumps it to 6
    // within the delay, the block sees 6 and leaves the panel up.
    unsigned generation = ++hud->generation;
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kProgressHUDDismissDelay * NSEC_PER_SEC)),
        dispatch_get_main_queue(), [generation] {
            HUDState* current = hudState();
            if (current && current->generation == generation)
                remove(*current);
        });
}

// Reads one string field through a member pointer, and gives an empty string when there is no
// state.
Ref<> text(const std::string HUDState::*member) {
    HUDState* hud = hudState();
    return ns::str(hud ? hud->*member : std::string());
}

} // namespace

void defineProgressHUD() {
    Runtime& rt = Runtime::require();
    if (rt.getClass(kClassName))
        return;
    ClassBuilder b(rt, kClassName, "UIView");
    b.classMethod("setPresentationStyle:", [](id, SEL, NSInteger style) {
        if (HUDState* hud = hudState())
            hud->style = style;
    });
    b.classMethod("presentationStyle", [](id, SEL) -> NSInteger {
        HUDState* hud = hudState();
        return hud ? hud->style : ProgressHUDPresentationFade;
    });
    b.classMethod("showWithTitle:status:",
                  [](id cls, SEL, id title, id status) { show(cls, ns::toStd(title), ns::toStd(status)); });
    b.classMethod("dismissWithSuccess:", [](id, SEL, id status) { finish("\u2713", ns::toStd(status)); });
    b.classMethod("dismissWithError:", [](id, SEL, id status) { finish("\u2717", ns::toStd(status)); });
    b.classMethod("dismiss", [](id, SEL) {
        if (HUDState* hud = hudState()) {
            // Bumped so that a removal scheduled by finish does nothing when it fires later.
            ++hud->generation;
            remove(*hud);
        }
    });
    b.classMethod("isVisible", [](id, SEL) -> BOOL {
        HUDState* hud = hudState();
        return hud && hud->view;
    });
    b.classMethod("title", [](id, SEL) { return text(&HUDState::title); });
    b.classMethod("status", [](id, SEL) { return text(&HUDState::status); });
    b.classMethod("mark", [](id, SEL) { return text(&HUDState::mark); });
    b.build();
}

} // namespace brimolt::components

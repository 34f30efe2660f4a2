/*
 * Rebuilds a composer's whole view in code each time it is shown: existing subviews are removed,
 * the background is set to white, and labels and buttons are stacked top to bottom from the
 * content's fields. The top bar is kBarHeight tall with its controls starting 20 points down.
 * Below it come one kLineHeight row per field line, a three-row body and a row per attachment
 * name, and the buttons deliver their selectors to the composer object on touch-up.
 */
#include "messageui/compose_screen.h"

#include "foundation/ns.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

namespace messageui {

using objc::id;
using objc::Ref;
using uikit::CGRect;

namespace {

constexpr double kBarHeight = 64;
constexpr double kLineHeight = 36;

void addLabel(id parent, const std::string& text, CGRect frame, objc::NSInteger lines = 1) {
    Ref<> label = uikit::allocInitWithFrame("UILabel", frame);
    objc::send<void>(label, OBJC_SEL("setText:"), ns::str(text).get());
    objc::send<void>(label, OBJC_SEL("setNumberOfLines:"), lines);
    objc::send<void>(parent, OBJC_SEL("addSubview:"), label.get());
}

void addButton(id parent, id target, const char* title, CGRect frame, objc::SEL action) {
    Ref<> button = uikit::allocInitWithFrame("UIButton", frame);
    objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title).get(),
                     uikit::UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), uikit::makeColor(0, 0.48, 1, 1).get(),
                     uikit::UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target, action,
                     uikit::UIControlEventTouchUpInside);
    objc::send<void>(parent, OBJC_SEL("addSubview:"), button.get());
}

} // namespace

void showComposeScreen(id composer, const ComposeScreenContent& content, objc::SEL cancelAction,
                       objc::SEL sendAction) {
    Ref<> view = objc::send<Ref<>>(composer, OBJC_SEL("view"));
    auto* v = uikit::asView(view.get());
    if (!v)
        return;
    // Iterates over a copy because removeFromSuperview changes the view's subviews list while the
    // loop runs.
    for (const Ref<>& sub : std::vector<Ref<>>(v->subviews))
        objc::send<void>(sub, OBJC_SEL("removeFromSuperview"));
    v->backgroundColor = uikit::makeColor(1, 1, 1, 1);
    double width = v->bounds().size.width;
    // With a width of 320, Cancel spans x 8 to 80, the title 88 to 232 and Send 240 to 312, each
    // 44 tall from y 20.
    addButton(view, composer, "Cancel", CGRect{{8, 20}, {72, kBarHeight - 20}}, cancelAction);
    addLabel(view, content.title, CGRect{{88, 20}, {width - 176, kBarHeight - 20}});
    addButton(view, composer, "Send", CGRect{{width - 80, 20}, {72, kBarHeight - 20}}, sendAction);
    double y = kBarHeight;
    for (const std::string& line : content.fieldLines) {
        addLabel(view, line, CGRect{{12, y}, {width - 24, kLineHeight}});
        y += kLineHeight;
    }
    // The body begins below the field rows: with two field lines it starts at y 136 and is 108
    // tall, so attachments start at y 244.
    addLabel(view, content.body, CGRect{{12, y}, {width - 24, kLineHeight * 3}}, 0);
    y += kLineHeight * 3;
    for (const std::string& name : content.attachmentNames) {
        addLabel(view, name, CGRect{{12, y}, {width - 24, kLineHeight}});
        y += kLineHeight;
    }
}

} // namespace messageui

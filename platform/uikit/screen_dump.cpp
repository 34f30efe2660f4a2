/*
 * Builds the text of a screen dump. describeView turns one view into a line whose fields depend on
 * the view's kind, and dumpTree indents that line by depth and recurses into visible subviews.
 * dumpScreen walks the windows back to front, then lists the controllers on screen and every alert
 * after the first. Every number goes through number(), so formatting noise such as -0 or trailing
 * zeros never changes the text.
 */
#include "uikit/screen_dump.h"

#include "uikit/process_link.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_bar_item.h"
#include "uikit/ui_button.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/ui_image.h"
#include "uikit/ui_image_view.h"
#include "uikit/ui_label.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/ui_slider.h"
#include "uikit/ui_switch.h"
#include "uikit/ui_tab_bar.h"
#include "uikit/ui_table_view.h"
#include "uikit/ui_table_view_cell.h"
#include "uikit/ui_text_field.h"
#include "uikit/ui_view_controller.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace uikit {

namespace {

// Rounds to three decimals, then strips trailing zeros and a bare point: 2.5 prints as "2.500" and
// becomes "2.5", 12.0 becomes "12", and -0.0004 is set to 0 first. The final check turns any
// remaining "-0" into "0".
std::string number(double v) {
    if (std::fabs(v) < 0.0005)
        v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// A frame as "(x,y,w,h)", each part through number, for example (0,20,320,460).
std::string rect(const CGRect& r) {
    return "(" + number(r.origin.x) + "," + number(r.origin.y) + "," + number(r.size.width) + "," +
           number(r.size.height) + ")";
}

// Gives "?" when colorComponents yields no RGBA for the object.
std::string color(id c) {
    auto rgba = colorComponents(c);
    if (!rgba)
        return "?";
    return "rgba(" + number(rgba->red) + "," + number(rgba->green) + "," + number(rgba->blue) + "," +
           number(rgba->alpha) + ")";
}

// Only newlines and double quotes are escaped, so a text stays on one dump line and its closing
// quote is unambiguous. Backslashes and other control characters pass through unchanged.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '\n')
            out += "\\n";
        else if (ch == '"')
            out += "\\\"";
        else
            out += ch;
    }
    return out + "\"";
}

// Empty for a nil image, so the caller adds no field. Otherwise it gives the file name when
// imageFileName has one, else the size in the form <40x30>.
std::string imageText(id image) {
    if (!image)
        return {};
    std::string name = imageFileName(image);
    if (!name.empty())
        return name;
    CGSize s = objc::send<CGSize>(image, OBJC_SEL("size"));
    return "<" + number(s.width) + "x" + number(s.height) + ">";
}

// A nil colour adds nothing, so unset colours leave no key in the line.
void addColor(std::string& line, const char* key, id c) {
    if (c)
        line += std::string(" ") + key + "=" + color(c);
}

} // namespace

// Anything that is not a view gives "nil". Fields come in a fixed order: class and frame; then
// general flags only where they differ from their defaults; then the fields of the first kind in
// the chain below that matches; and last the background and tint.
std::string describeView(id obj) {
    auto* v = asView(obj);
    if (!v)
        return "nil";
    std::string line = objc::object_getClassName(obj);
    line += " " + rect(v->frame);
    if (Ref<> vc = v->viewController.lock())
        line += std::string(" controller=") + objc::object_getClassName(vc);
    if (v->hidden)
        line += " hidden";
    if (v->alpha != 1)
        line += " alpha=" + number(v->alpha);
    // Labels and image views never get the noninteractive flag, whatever their
    // userInteractionEnabled says.
    if (!v->userInteractionEnabled && !asLabel(v) && !objc::native_cast<UIImageViewObject>(v))
        line += " noninteractive";
    if (v->tag)
        line += " tag=" + std::to_string(v->tag);
    if (v->boundsOrigin != CGPoint{})
        line += " offset=(" + number(v->boundsOrigin.x) + "," + number(v->boundsOrigin.y) + ")";
    if (auto* alert = asAlertView(v)) {
        line += " title=" + quote(textOf(alert->title));
        if (alert->message)
            line += " message=" + quote(textOf(alert->message));
    } else if (auto* label = asLabel(v)) {
        // A label whose superview is a button gets no text field; the button's own line carries
        // the title.
        if (!(v->superview && asButton(v->superview)))
            line += " text=" + quote(textOf(label->text));
        addColor(line, "color", label->textColor);
        line += " font=" + number(fontPointSize(label->font));
    } else if (auto* button = asButton(v)) {
        std::string title = buttonTitle(v);
        if (!title.empty())
            line += " title=" + quote(title);
        addColor(line, "titleColor", objc::send<Ref<>>(v, OBJC_SEL("currentTitleColor")).get());
        std::string image = imageText(button->forCurrentState(button->images));
        if (!image.empty())
            line += " image=" + image;
        if (button->selected)
            line += " selected";
        if (!button->enabled)
            line += " disabled";
    } else if (auto* sw = objc::native_cast<UISwitchObject>(v)) {
        line += sw->on ? " on" : " off";
        addColor(line, "onTint", sw->onTintColor);
    } else if (auto* slider = asSlider(v)) {
        line += " value=" + number(slider->value) + " range=" + number(slider->minimumValue) + ".." +
                number(slider->maximumValue);
        if (!slider->continuous)
            line += " notContinuous";
    } else if (auto* field = asTextField(v)) {
        // The text is read through the runtime's text method. A secure field instead shows one
        // asterisk for each element of field->text, so the typed characters never appear in the
        // dump.
        std::string text = textOf(objc::send<Ref<>>(v, OBJC_SEL("text")));
        if (field->secureTextEntry)
            text = std::string(field->text.size(), '*');
        line += " text=" + quote(text);
        if (field->placeholder)
            line += " placeholder=" + quote(textOf(field->placeholder));
        if (field->secureTextEntry)
            line += " secure";
        if (field->editing)
            line += " editing";
    } else if (auto* iv = objc::native_cast<UIImageViewObject>(v)) {
        std::string image = imageText(iv->image);
        if (!image.empty())
            line += " image=" + image;
    } else if (auto* cell = asCell(v)) {
        // The accessory type is printed as its raw number and left out when it is zero.
        if (cell->accessoryType)
            line += " accessory=" + std::to_string(cell->accessoryType);
        if (cell->selected)
            line += " selected";
        if (cell->editing)
            line += " editing";
        if (cell->showingDeleteConfirmation)
            line += " showingDelete";
    } else if (auto* popover = asPopoverView(v)) {
        line += std::string(" arrow=") + popoverArrowName(popover->arrowDirection) +
                " anchor=" + rect(popover->anchor);
    } else if (auto* bar = asNavigationBar(v)) {
        addColor(line, "barTint", bar->barTintColor);
    } else if (auto* tabs = asTabBar(v)) {
        addColor(line, "barTint", tabs->barTintColor);
        addColor(line, "selectedImageTint", tabs->selectedImageTintColor);
    }
    addColor(line, "bg", v->backgroundColor);
    addColor(line, "tint", v->tintColor);
    return line;
}

namespace {

// Indents two spaces per depth level. A hidden view still gets its own line, but its subviews are
// not visited.
void dumpTree(UIViewObject* v, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << describeView(v) << '\n';
    if (v->hidden)
        return;
    auto* button = asButton(v);
    for (const Ref<>& s : v->subviews) {
        // A button's own title label and image view read in the button's line.
        if (button && (s.get() == button->titleLabel.get() || s.get() == button->imageView.get()))
            continue;
        if (auto* sub = asView(s.get()))
            dumpTree(sub, depth + 1, out);
    }
}

// Counts parent links up to the root controller: 0 for a root, 2 for a child of a child.
int containmentDepth(UIViewControllerObject* vc) {
    int d = 0;
    for (UIViewControllerObject* p = vc->parent; p; p = p->parent)
        ++d;
    return d;
}

} // namespace

std::string dumpScreen() {
    UIKitState* state = processState();
    std::ostringstream out;
    if (!state)
        return "no UIKit in this process\n";
    if (state->statusBarHidden)
        out << "status bar hidden\n";
    // The list comes front to back and is walked in reverse, so the back window is printed first.
    // Entries that are not windows are skipped.
    std::vector<Ref<>> windows = windowsFrontToBack();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* w = asWindow(it->get());
        if (!w)
            continue;
        std::string head = describeView(w);
        // The key mark compares against the target of the weak keyWindow reference; if that window
        // is gone, no line is marked.
        if (state->keyWindow.lock().get() == w)
            head += " key";
        out << head << '\n';
        // Unlike dumpTree, this loop visits a window's subviews even when the window itself is
        // hidden.
        for (const Ref<>& s : w->subviews)
            if (auto* sub = asView(s.get()))
                dumpTree(sub, 1, out);
    }
    out << "controllers:\n";
    for (const Ref<>& r : state->controllersOnScreen) {
        auto* vc = asViewController(r.get());
        // Indentation is two spaces per containment level plus two, so root controllers sit one
        // step inside the heading.
        out << std::string(static_cast<std::size_t>(containmentDepth(vc)) * 2 + 2, ' ')
            << objc::object_getClassName(vc);
        if (Ref<> presenter = vc->presenting.lock())
            out << " presented by " << objc::object_getClassName(presenter);
        if (vc->title)
            out << " title=" << quote(textOf(vc->title));
        out << '\n';
    }
    // Only alerts from index 1 on are listed here, by title.
    if (state->alerts.size() > 1) {
        out << "alerts waiting:\n";
        for (std::size_t i = 1; i < state->alerts.size(); ++i)
            out << "  " << quote(textOf(asAlertView(state->alerts[i].get())->title)) << '\n';
    }
    return out.str();
}

} // namespace uikit

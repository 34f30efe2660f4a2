/*
 * Drives a running app's interface from outside: the Driver finds views by query, touches them,
 * types into fields and reads alerts, share sheets and the controllers on screen. Each Driver call
 * does its work inside the process through runAsProcess, which carries an AutomationError back
 * out, and most calls that act then run settle, which lets the device idle and moves its clock
 * through pending transition ends. Queries match visible views in front-to-back order, and an
 * index picks among matches. Touches go through the same hit testing as real input; when one ends
 * the app, the result is rebuilt from what the hit observer recorded.
 */
#include "uikit/automation.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/screen_dump.h"
#include "uikit/touch_delivery.h"
#include "uikit/transition.h"
#include "uikit/ui_activity.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_button.h"
#include "uikit/ui_image.h"
#include "uikit/ui_image_view.h"
#include "uikit/ui_label.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/ui_scroll_view.h"
#include "uikit/ui_slider.h"
#include "uikit/ui_switch.h"
#include "uikit/ui_table_view_cell.h"
#include "uikit/ui_text_field.h"
#include "uikit/ui_view_controller.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit::automation {

namespace {

// The text a query's text must equal: a label's text, except inside a button, which reads as its
// title; a button's title; a text field's text or, when that is empty, its placeholder. Other
// views have none.
std::string viewText(UIViewObject* v) {
    if (auto* label = asLabel(v)) {
        if (v->superview && asButton(v->superview))
            return {}; // the button reads as its title
        return textOf(label->text);
    }
    if (asButton(v))
        return buttonTitle(v);
    if (auto* field = asTextField(v)) {
        std::string text = textOf(objc::send<Ref<>>(v, OBJC_SEL("text")));
        return text.empty() ? textOf(field->placeholder) : text;
    }
    return {};
}

// An image view's image file name, or the button's image for its current state; other views have
// none.
std::string viewImage(UIViewObject* v) {
    if (auto* iv = objc::native_cast<UIImageViewObject>(v))
        return imageFileName(iv->image);
    if (auto* b = asButton(v))
        return imageFileName(b->forCurrentState(b->images));
    return {};
}

// Every criterion that is set must hold, and a query with no criterion matches nothing rather than
// everything. A set tag counts as a criterion even when it is 0.
bool matches(UIViewObject* v, const ViewQuery& q) {
    if (!q.className.empty() && !isKindOf(v, q.className.c_str()))
        return false;
    if (q.tag && v->tag != *q.tag)
        return false;
    if (!q.imageName.empty() && viewImage(v) != q.imageName)
        return false;
    if (!q.text.empty() && viewText(v) != q.text)
        return false;
    return !q.className.empty() || q.tag || !q.imageName.empty() || !q.text.empty();
}

// Reverse painting order: what lies in front comes first.
void collectFrontToBack(UIViewObject* v, std::vector<UIViewObject*>& out) {
    // Hidden or nearly transparent views are skipped with everything under them. Subviews are
    // visited last to first and before their parent. Example: window W with subviews A then B
    // gives B's tree, A's tree, then W.
    if (v->hidden || v->alpha < 0.01)
        return;
    for (auto it = v->subviews.rbegin(); it != v->subviews.rend(); ++it)
        if (auto* sub = asView(it->get()))
            collectFrontToBack(sub, out);
    out.push_back(v);
}

std::vector<UIViewObject*> viewsFrontToBack() {
    std::vector<UIViewObject*> out;
    for (const Ref<>& w : windowsFrontToBack())
        if (auto* window = asView(w.get()))
            collectFrontToBack(window, out);
    return out;
}

std::vector<Ref<>> findAllNow(const ViewQuery& q) {
    std::vector<Ref<>> found;
    for (UIViewObject* v : viewsFrontToBack())
        if (matches(v, q))
            found.push_back(Ref<>(v));
    return found;
}

Ref<> findNow(const ViewQuery& q) {
    std::vector<Ref<>> all = findAllNow(q);
    // index counts matches in front-to-back order; when it is out of range, the error says how
    // many were found.
    if (q.index >= all.size())
        throw AutomationError("no view " + q.describe() + " on screen (" + std::to_string(all.size()) +
                              " found)");
    return all[q.index];
}

// Scrolls the scroll views that hold a view so that it shows.
void scrollIntoView(UIViewObject* v) {
    // Each enclosing scroll view, innermost first, is asked to show v's bounds converted into its
    // own coordinates.
    for (UIViewObject* s = v->superview; s; s = s->superview)
        if (auto* scroll = asScrollView(s))
            scrollRectToVisible(scroll, convertRect(v, v->bounds(), scroll));
}

CGPoint screenCentre(UIViewObject* v) {
    CGRect b = v->bounds();
    return convertPoint(v, {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr);
}

// Either view may contain the other, so a hit on a label inside the target button still counts, as
// does a hit on a container of the target.
bool reaches(UIViewObject* hit, UIViewObject* target) {
    return hit && target && (hit->isDescendantOf(target) || target->isDescendantOf(hit));
}

// Where a finger landed, as text, learnt before the touch is delivered: what is left of a
// touch that ended the app.
struct Landing {
    bool reachedTarget = false;
    std::string hitDescription;
};

// Tries the windows that contain the point, front to back, and answers the first delivery that hit
// a view, or an empty outcome. With landing given, the observer writes down the hit as text as
// soon as hit testing finds it, before the touch reaches app code. swipe sends a left swipe
// instead of a tap.
TouchOutcome touchAt(CGPoint screen, bool swipe, UIViewObject* target = nullptr, Landing* landing = nullptr) {
    HitObserver onHit;
    if (landing)
        onHit = [&](id hitView) {
            auto* hit = asView(hitView);
            if (!hit)
                return;
            landing->reachedTarget = reaches(hit, target);
            landing->hitDescription = describeView(hit);
        };
    for (const Ref<>& w : windowsFrontToBack()) {
        auto* window = asWindow(w.get());
        if (!window || !CGRectContainsPoint(window->frame, screen))
            continue;
        CGPoint local = convertPoint(nullptr, screen, window);
        TouchOutcome outcome =
            swipe ? swipeInWindow(window, local, UISwipeGestureRecognizerDirectionLeft, onHit)
                  : tapInWindow(window, local, onHit);
        if (outcome.hitView)
            return outcome;
    }
    return {};
}

// A finger dragged from one screen point to another, in the window in front that has the first.
TouchOutcome dragAt(CGPoint from, CGPoint to) {
    // The same front-to-back choice as touchAt, with both points converted into the chosen
    // window's coordinates.
    for (const Ref<>& w : windowsFrontToBack()) {
        auto* window = asWindow(w.get());
        if (!window || !CGRectContainsPoint(window->frame, from))
            continue;
        TouchOutcome outcome =
            dragInWindow(window, convertPoint(nullptr, from, window), convertPoint(nullptr, to, window), 4);
        if (outcome.hitView)
            return outcome;
    }
    return {};
}

// reachedTarget is false when there is no target; with no hit the description reads "nothing".
TapResult resultOf(const TouchOutcome& outcome, UIViewObject* target) {
    TapResult r;
    r.hitView = outcome.hitView;
    r.recognizer = outcome.recognizer;
    auto* hit = asView(outcome.hitView.get());
    r.reachedTarget = reaches(hit, target);
    r.hitDescription = hit ? describeView(hit) : "nothing";
    return r;
}

TapResult touchView(UIViewObject* v, bool swipe, Landing* landing = nullptr) {
    // The strong reference keeps v alive for the whole touch, even if the app releases it during
    // delivery.
    Ref<> keep(v);
    scrollIntoView(v);
    return resultOf(touchAt(screenCentre(v), swipe, v, landing), v);
}

// The result of a touch whose delivery ended the app (its code unwound before the result was
// made): where it landed, without the views, which went with the app.
TapResult landedOnly(const Landing& landing) {
    TapResult r;
    r.reachedTarget = landing.reachedTarget;
    r.hitDescription = landing.hitDescription.empty() ? "nothing" : landing.hitDescription;
    return r;
}

void replaceText(UITextFieldObject* field, std::string_view text) {
    // Deletes backward up to the starting length, stopping once the field is empty, so the old
    // text goes through the same path as the keyboard's delete key.
    std::size_t n = field->text.size();
    for (std::size_t i = 0; i < n && !field->text.empty(); ++i)
        objc::send<void>(field, OBJC_SEL("deleteBackward"));
    // One code point at a time, as the keyboard types.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        // Length from the UTF-8 lead byte: "é" is 0xC3 0xA9, and 0xC3 ≥ 0xC0 gives two bytes sent
        // in one insertText:. ASCII and stray continuation bytes are sent one byte at a time.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        objc::send<void>(field, OBJC_SEL("insertText:"), ns::str(text.substr(i, len)).get());
        i += len;
    }
}

// The share sheet on screen: the front-most presented activity view controller.
UIActivityViewControllerObject* visibleSheet() {
    auto* state = processState();
    if (!state)
        return nullptr;
    // Searches from the end of the on-screen list and skips sheets that have finished.
    for (auto it = state->controllersOnScreen.rbegin(); it != state->controllersOnScreen.rend(); ++it)
        if (auto* sheet = asActivitySheet(it->get()); sheet && !sheet->finished)
            return sheet;
    return nullptr;
}

UIAlertViewObject* requireAlert() {
    Ref<> alert = visibleAlert();
    if (!alert)
        throw AutomationError("no alert on screen");
    return asAlertView(alert.get());
}

} // namespace

// Example: text "OK", class UIButton, index 1 reads text "OK", class UIButton #1; index 0 is left
// out.
std::string ViewQuery::describe() const {
    std::string d;
    if (!text.empty())
        d += "text \"" + text + "\"";
    if (!className.empty())
        d += (d.empty() ? "" : ", ") + std::string("class ") + className;
    if (!imageName.empty())
        d += (d.empty() ? "" : ", ") + std::string("image ") + imageName;
    if (tag)
        d += (d.empty() ? "" : ", ") + std::string("tag ") + std::to_string(*tag);
    if (index)
        d += " #" + std::to_string(index);
    return d.empty() ? "(empty query)" : d;
}

Driver::Driver(sim::Process& process) : process_(process) {}

void Driver::requireRunning() const {
    if (!process_.isRunning())
        throw AutomationError("process " + process_.name() + " is not running" +
                              (process_.crashReason().empty() ? "" : " (" + process_.crashReason() + ")"));
}

// Runs work as the process; an AutomationError raised by the work is carried out of the
// process's run (which would otherwise take it for a crash of the app) and raised here.
void Driver::runAsProcess(const std::function<void()>& work) {
    requireRunning();
    std::optional<AutomationError> error;
    // Only AutomationError is caught here; any other exception is left to the process's run.
    process_.run([&] {
        try {
            work();
        } catch (const AutomationError& e) {
            error = e;
        }
    });
    if (error)
        throw *error;
}

// Alternates running the device until idle with jumping the clock to the next transition end, so
// did-appear callbacks and completion blocks have run before the call returns. It stops when
// nothing is pending, when the app has stopped, or after 10000 rounds; an end that already lies in
// the past advances by zero.
void Driver::settle() {
    sim::Device& device = process_.device();
    for (int i = 0; i < 10000; ++i) {
        device.runUntilIdle();
        if (!process_.isRunning())
            return;
        auto* state = process_.existingState<UIKitState>();
        auto end = state ? nextTransitionEnd(*state) : std::nullopt;
        if (!end)
            return;
        device.advance(std::max(0.0, *end - device.now()));
    }
}

bool Driver::exists(const ViewQuery& query) {
    return !findAll(query).empty() && findAll(query).size() > query.index;
}

Ref<> Driver::find(const ViewQuery& query) {
    Ref<> found;
    runAsProcess([&] { found = findNow(query); });
    return found;
}

std::vector<Ref<>> Driver::findAll(const ViewQuery& query) {
    std::vector<Ref<>> found;
    runAsProcess([&] { found = findAllNow(query); });
    return found;
}

std::string Driver::dump() {
    std::string text;
    runAsProcess([&] { text = dumpScreen(); });
    return text;
}

std::optional<AlertInfo> Driver::alert() {
    std::optional<AlertInfo> info;
    runAsProcess([&] {
        Ref<> a = visibleAlert();
        auto* alert = asAlertView(a.get());
        // No alert on screen leaves the optional empty.
        if (!alert)
            return;
        AlertInfo i;
        i.title = textOf(alert->title);
        i.message = textOf(alert->message);
        for (const Ref<>& t : alert->buttonTitles)
            i.buttons.push_back(textOf(t));
        i.textFields = alert->textFields.size();
        i.waiting = queuedAlerts().size() - 1;
        info = i;
    });
    return info;
}

std::vector<std::string> Driver::controllersOnScreen() {
    std::vector<std::string> names;
    runAsProcess([&] {
        if (auto* state = process_.existingState<UIKitState>())
            for (const Ref<>& c : state->controllersOnScreen)
                names.push_back(objc::object_getClassName(c));
    });
    return names;
}

TapResult Driver::tap(const ViewQuery& query) {
    // result is set only when the work returned. When the touch ended the app it stays empty, and
    // the landing recorded by the hit observer is reported instead.
    std::optional<TapResult> result;
    Landing landing;
    runAsProcess([&] { result = touchView(asView(findNow(query).get()), false, &landing); });
    // settle lets the transitions the tap started finish before the call returns.
    settle();
    return result ? *result : landedOnly(landing);
}

TapResult Driver::tapAt(CGPoint screenPoint) {
    std::optional<TapResult> result;
    Landing landing;
    // With no target, reachedTarget is always false here; only the landing's description is
    // informative.
    runAsProcess([&] { result = resultOf(touchAt(screenPoint, false, nullptr, &landing), nullptr); });
    settle();
    return result ? *result : landedOnly(landing);
}

void Driver::typeText(const ViewQuery& query, std::string_view text) {
    runAsProcess([&] {
        Ref<> v = findNow(query);
        auto* field = asTextField(v.get());
        if (!field)
            throw AutomationError("view " + query.describe() + " is not a text field");
        // A field that is not yet editing is tapped first; if the tap does not start editing, the
        // call fails instead of typing into nothing.
        if (!field->editing)
            touchView(field, false);
        if (!field->editing)
            throw AutomationError("text field " + query.describe() + " did not begin editing");
        replaceText(field, text);
    });
    settle();
}

void Driver::pressReturn(const ViewQuery& query) {
    runAsProcess([&] {
        Ref<> v = findNow(query);
        auto* field = asTextField(v.get());
        if (!field || !field->editing)
            throw AutomationError("text field " + query.describe() + " is not being edited");
        // Return is sent as a newline through insertText:, the same path as the keyboard's key.
        objc::send<void>(field, OBJC_SEL("insertText:"), ns::str("\n").get());
    });
    settle();
}

void Driver::toggleSwitch(const ViewQuery& query) {
    ViewQuery q = query;
    // Without a class the query is narrowed to switches, so a label with the same text is not
    // tapped.
    if (q.className.empty())
        q.className = "UISwitch";
    tap(q);
}

void Driver::setSwitch(const ViewQuery& query, bool on) {
    ViewQuery q = query;
    if (q.className.empty())
        q.className = "UISwitch";
    bool current = false;
    runAsProcess([&] {
        auto* sw = objc::native_cast<UISwitchObject>(findNow(q).get());
        if (!sw)
            throw AutomationError("view " + q.describe() + " is not a switch");
        // The state is read in one run and the tap made in another, and the tap happens only when
        // the state differs: setting an on switch to on does nothing.
        current = sw->on;
    });
    if (current != on)
        tap(q);
}

void Driver::setSlider(const ViewQuery& query, double value) {
    ViewQuery q = query;
    if (q.className.empty())
        q.className = "UISlider";
    runAsProcess([&] {
        Ref<> v = findNow(q);
        auto* slider = asSlider(v.get());
        if (!slider)
            throw AutomationError("view " + q.describe() + " is not a slider");
        // A value outside the slider's range fails before any touch is made.
        if (value < slider->minimumValue || value > slider->maximumValue)
            throw AutomationError("the slider " + q.describe() + " takes values from " +
                                  std::to_string(slider->minimumValue) + " to " +
                                  std::to_string(slider->maximumValue));
        scrollIntoView(slider);
        // Drags from the thumb's position for the current value to the position for the target
        // value, both in screen coordinates; the drag has to start on the slider itself.
        CGPoint from = convertPoint(slider, sliderPointForValue(slider, slider->value), nullptr);
        CGPoint to = convertPoint(slider, sliderPointForValue(slider, value), nullptr);
        TouchOutcome outcome = dragAt(from, to);
        auto* hit = asView(outcome.hitView.get());
        if (hit != slider)
            throw AutomationError("the finger on the slider's thumb landed on " +
                                  (hit ? describeView(hit) : std::string("nothing")));
    });
    settle();
}

void Driver::tapOutsidePopover() {
    runAsProcess([&] {
        auto* state = processState();
        auto* popover =
            state && !state->popovers.empty() ? asPopoverController(state->popovers.back().get()) : nullptr;
        auto* panel = popover ? asView(popover->popoverView.get()) : nullptr;
        // The last popover in the state's list is used; it needs both its panel and its window.
        if (!panel || !popover->window)
            throw AutomationError("no popover on screen");
        // The first corner of the window's usable part that the panel leaves free.
        CGRect b = popover->window->bounds();
        CGRect p = panel->frame;
        // Tries four points inset from the window's corners, bottom ones first, and taps the first
        // one the panel's frame does not cover, converted from window to screen coordinates.
        for (CGPoint corner : {CGPoint{b.origin.x + 5, b.origin.y + b.size.height - 5},
                               CGPoint{b.origin.x + b.size.width - 5, b.origin.y + b.size.height - 5},
                               CGPoint{b.origin.x + 5, b.origin.y + 25},
                               CGPoint{b.origin.x + b.size.width - 5, b.origin.y + 25}}) {
            if (CGRectContainsPoint(p, corner))
                continue;
            touchAt(convertPoint(popover->window, corner, nullptr), false);
            return;
        }
        throw AutomationError("the popover leaves no room to tap outside it");
    });
    settle();
}

void Driver::pressAlertButton(std::string_view title) {
    runAsProcess([&] {
        UIAlertViewObject* alert = requireAlert();
        std::string names;
        // Buttons are compared with the exact title in order; on no match, the error lists every
        // title seen.
        for (const Ref<>& b : alert->buttons) {
            std::string t = buttonTitle(b.get());
            if (t == title) {
                touchView(asView(b.get()), false);
                return;
            }
            names += (names.empty() ? "" : ", ") + ("\"" + t + "\"");
        }
        throw AutomationError("the alert \"" + textOf(alert->title) + "\" has no button \"" +
                              std::string(title) + "\" (it has " + names + ")");
    });
    settle();
}

void Driver::typeInAlert(std::size_t fieldIndex, std::string_view text) {
    runAsProcess([&] {
        UIAlertViewObject* alert = requireAlert();
        if (fieldIndex >= alert->textFields.size())
            throw AutomationError("the alert \"" + textOf(alert->title) + "\" has no text field " +
                                  std::to_string(fieldIndex));
        auto* field = asTextField(alert->textFields[fieldIndex].get());
        // Editing is started with becomeFirstResponder rather than a tap on the field.
        if (!field->editing)
            objc::send<bool>(field, OBJC_SEL("becomeFirstResponder"));
        if (!field->editing)
            throw AutomationError("the alert's text field did not begin editing");
        replaceText(field, text);
    });
    settle();
}

TapResult Driver::swipeLeft(const ViewQuery& query) {
    std::optional<TapResult> result;
    Landing landing;
    runAsProcess([&] { result = touchView(asView(findNow(query).get()), true, &landing); });
    settle();
    return result ? *result : landedOnly(landing);
}

void Driver::swipeRow(std::string_view text) {
    runAsProcess([&] {
        Ref<> v = findNow(ViewQuery::withText(std::string(text)));
        UIViewObject* cell = asView(v.get());
        // Climbs from the matching view to its enclosing table cell; the swipe goes to the cell's
        // centre.
        while (cell && !asCell(cell))
            cell = cell->superview;
        if (!cell)
            throw AutomationError("\"" + std::string(text) + "\" is not in a table row");
        touchView(cell, true);
    });
    settle();
}

void Driver::confirmDelete() {
    // Taps the confirmation button that a row's swipe shows.
    tap(ViewQuery::ofClass("UITableViewCellDeleteConfirmationButton"));
}

void Driver::deleteRow(std::string_view text) {
    // swipeRow has already settled, so the confirmation button has had time to appear before it is
    // looked for.
    swipeRow(text);
    confirmDelete();
}

void Driver::tapRow(std::string_view text) {
    runAsProcess([&] {
        Ref<> v = findNow(ViewQuery::withText(std::string(text)));
        UIViewObject* cell = asView(v.get());
        // The climb only checks that the view lies in a cell; the tap goes to the matching view
        // itself.
        while (cell && !asCell(cell))
            cell = cell->superview;
        if (!cell)
            throw AutomationError("\"" + std::string(text) + "\" is not in a table row");
        touchView(asView(v.get()), false);
    });
    settle();
}

void Driver::tapBarButton(std::string_view name) {
    runAsProcess([&] {
        // Navigation buttons are searched before tab bar buttons; the front-most match of the
        // first class that has any is tapped.
        for (const char* cls : {"UINavigationButton", "UITabBarButton"}) {
            ViewQuery q{std::string(name), cls, {}, {}, 0};
            std::vector<Ref<>> found = findAllNow(q);
            if (!found.empty()) {
                touchView(asView(found.front().get()), false);
                return;
            }
        }
        throw AutomationError("no bar button \"" + std::string(name) + "\" on screen");
    });
    settle();
}

void Driver::goBack() {
    runAsProcess([&] {
        // Taps the front-most navigation button flagged as a back button.
        for (const Ref<>& b : findAllNow(ViewQuery::ofClass("UINavigationButton")))
            if (auto* button = objc::native_cast<UIBarItemButtonObject>(b.get());
                button && button->isBackButton) {
                touchView(button, false);
                return;
            }
        throw AutomationError("no back button on screen");
    });
    settle();
}

std::vector<Driver::OfferedActivity> Driver::offeredActivities() {
    std::vector<OfferedActivity> list;
    runAsProcess([&] {
        // With no sheet on screen the list is empty.
        if (auto* sheet = visibleSheet())
            for (const Ref<>& a : sheet->offered)
                list.push_back({activityTypeOf(a), activityTitleOf(a)});
    });
    return list;
}

void Driver::chooseActivity(std::string_view name) {
    runAsProcess([&] {
        auto* sheet = visibleSheet();
        if (!sheet)
            throw AutomationError("no share sheet on screen");
        std::string title(name);
        // name may be an activity type or a title; a match becomes the title the buttons show, the
        // last matching activity winning. An unmatched name is kept as a title, so the cancel
        // button can be chosen by its own title.
        for (const Ref<>& a : sheet->offered)
            if (activityTypeOf(a) == name || activityTitleOf(a) == name)
                title = activityTitleOf(a);
        // Only activity and cancel buttons inside this sheet's view count, front-most first.
        for (UIViewObject* v : viewsFrontToBack())
            if ((isKindOf(v, "UIActivityButton") || isKindOf(v, "UIActivityCancelButton")) &&
                v->isDescendantOf(asView(sheet->view.get())) && buttonTitle(v) == title) {
                touchView(v, false);
                return;
            }
        throw AutomationError("the share sheet offers no activity \"" + std::string(name) + "\"");
    });
    settle();
}

} // namespace uikit::automation

#pragma once
// Driving an app's screen from outside, for tests and the simulator: one API that finds views
// on the frontmost screen and acts on them as a finger would.
//
// Every action runs as the process (Process::run), goes through UIKit's touch delivery (hit
// testing at the view's centre in window coordinates, gesture recognizers, control events) and
// then settles the device: it runs the work that is due and lets transitions in flight end
// (moving the device clock as far as the last of them), so the effects are visible on return.
// An action that cannot start (no such view, no alert up, the process not running) throws
// AutomationError; what the app then does (a crash included) is the app's affair: see
// Driver::process().
#include "device/process.h"
#include "runtime/runtime.h"
#include "uikit/geometry.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace uikit::automation {

class AutomationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which view: every given criterion must hold. Views are searched front to back (alerts first,
// then the key window's topmost screen); hidden views and views inside hidden ones are skipped.
struct ViewQuery {
    std::string text;      // a label's text, a button's title, a text field's text or placeholder
    std::string className; // the view's class or a superclass
    std::string imageName; // file name of the image an image view or button shows
    std::optional<objc::NSInteger> tag;
    std::size_t index = 0; // the n-th match, front to back

    static ViewQuery withText(std::string text) { return {std::move(text), {}, {}, {}, 0}; }
    static ViewQuery ofClass(std::string className) { return {{}, std::move(className), {}, {}, 0}; }
    static ViewQuery withImage(std::string imageName) { return {{}, {}, std::move(imageName), {}, 0}; }
    ViewQuery& inClass(std::string c) {
        className = std::move(c);
        return *this;
    }
    ViewQuery& nth(std::size_t i) {
        index = i;
        return *this;
    }
    std::string describe() const;
};

struct TapResult {
    objc::Ref<> hitView;        // what the finger hit; nil when nothing
    objc::Ref<> recognizer;     // the gesture recognizer that took the tap, if any
    bool reachedTarget = false; // the hit view is the target, inside it, or holds it
    std::string hitDescription; // the hit view's line of the screen dump
};

struct AlertInfo {
    std::string title;
    std::string message;
    std::vector<std::string> buttons; // in index order
    std::size_t textFields = 0;
    std::size_t waiting = 0; // alerts queued behind it
};

class Driver {
  public:
    explicit Driver(sim::Process& process);

    sim::Process& process() const { return process_; }
    bool running() const { return process_.isRunning(); }

    // ---- reading the screen -------------------------------------------------------------------
    bool exists(const ViewQuery& query);
    objc::Ref<> find(const ViewQuery& query); // throws when nothing matches
    std::vector<objc::Ref<>> findAll(const ViewQuery& query);
    std::string dump();
    std::optional<AlertInfo> alert(); // the visible alert
    // The classes of the controllers on screen, parents first.
    std::vector<std::string> controllersOnScreen();

    // ---- acting -------------------------------------------------------------------------------
    TapResult tap(const ViewQuery& query);
    TapResult tap(std::string_view text) { return tap(ViewQuery::withText(std::string(text))); }
    TapResult tapAt(CGPoint screenPoint);
    // Types into a text field, replacing its text, character by character (the delegate is asked
    // about each change).
    void typeText(const ViewQuery& field, std::string_view text);
    void pressReturn(const ViewQuery& field);
    // Taps a switch; setSwitch taps it only when it is not already in the wanted state.
    void toggleSwitch(const ViewQuery& query);
    void setSwitch(const ViewQuery& query, bool on);
    // Drags a slider's thumb to the place of a value (within its range), as a finger does.
    void setSlider(const ViewQuery& query, double value);
    // Taps the window outside the popover on screen (which closes it).
    void tapOutsidePopover();
    void pressAlertButton(std::string_view title);
    void typeInAlert(std::size_t fieldIndex, std::string_view text);
    // A swipe to the left over a view (a table row shows its edit options).
    TapResult swipeLeft(const ViewQuery& query);
    // Swipes the row showing `text`, then taps its delete confirmation.
    void swipeRow(std::string_view text);
    void confirmDelete();
    void deleteRow(std::string_view text);
    void tapRow(std::string_view text);
    // A navigation bar's button by title, or a system item by name ("Compose", "Done").
    void tapBarButton(std::string_view titleOrSystemItem);
    void goBack();

    // ---- share sheets -------------------------------------------------------------------------
    struct OfferedActivity {
        std::string type; // "" for an application activity without one
        std::string title;
    };
    // The activities the share sheet on screen offers, in order; empty without a sheet.
    std::vector<OfferedActivity> offeredActivities();
    // Taps the sheet's button of the activity with this title or type; "Cancel" cancels.
    void chooseActivity(std::string_view titleOrType);

    // Runs what is due on the device and lets transitions in flight end.
    void settle();

  private:
    void runAsProcess(const std::function<void()>& work);
    void requireRunning() const;
    sim::Process& process_;
};

} // namespace uikit::automation

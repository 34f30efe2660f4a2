// Commands that act as a person does: touching the app in front, and the outside world
// reaching the device (messages from the server, bulletins to SpringBoard).
#include "command_table.h"
#include "screen_view.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include "delivery.h"
#include "springboard_client.h"

namespace brimoltsim {
namespace {

using uikit::automation::Driver;
using uikit::automation::TapResult;
using uikit::automation::ViewQuery;

// A tap that landed on another view than the one meant (something lies over it) is told.
void reportTap(Session& s, const TapResult& result) {
    // A tap that hit its target prints nothing. Only a miss is reported, together with the view
    // that took the tap.
    if (!result.reachedTarget)
        s.out().result("the tap landed on " + result.hitDescription);
}

void runTap(Session& s, const Arguments& a) {
    // Each screen command hands a lambda to actOnScreen, which supplies the Driver. Failures
    // thrown inside the lambda leave through actOnScreen.
    actOnScreen(s, [&](Driver& d) { reportTap(s, d.tap(a[0])); });
}

void runTapButton(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) { d.tapBarButton(a[0]); });
}

void runTapRow(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) { d.tapRow(a[0]); });
}

// type <text> [into <field text or placeholder>]: an alert's first field when an alert with
// fields is up, else the named field, else the first text field on screen.
void checkType(const Arguments& a) {
    // One word is the text alone, and "type hi into" (two words) is rejected for naming no field.
    // A third word is allowed only after "into".
    if (a.size() == 2 || (a.size() == 3 && a[1] != "into"))
        throw StepFailure("after the text comes into <field>");
}

void runType(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) {
        // A named field comes first. After that, an alert's first field is used if the alert has
        // any fields, and only then the first UITextField on screen.
        if (a.size() == 3)
            return d.typeText(ViewQuery::withText(a[2]), a[0]);
        if (auto alert = d.alert(); alert && alert->textFields > 0)
            return d.typeInAlert(0, a[0]);
        d.typeText(ViewQuery::ofClass("UITextField"), a[0]);
    });
}

void runPressReturn(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) {
        // Without a word, return is pressed in the first UITextField. With a word, it is pressed
        // in the field showing that text.
        d.pressReturn(a.empty() ? ViewQuery::ofClass("UITextField") : ViewQuery::withText(a[0]));
    });
}

void runAlert(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) {
        // The alert's title and message are printed before its button is pressed, so the output
        // records what was answered.
        auto alert = d.alert();
        if (!alert)
            throw StepFailure("no alert is showing in " + d.process().name());
        std::string shown = alert->title.empty() ? "(no title)" : quoteWord(alert->title);
        if (!alert->message.empty())
            shown += ": " + quoteWord(alert->message);
        s.out().result("alert " + shown);
        d.pressAlertButton(a[0]);
    });
}

void runSwipeRow(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) { d.swipeRow(a[0]); });
}

void runDeleteRow(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) { d.deleteRow(a[0]); });
}

void runBack(Session& s, const Arguments&) {
    actOnScreen(s, [&](Driver& d) { d.goBack(); });
}

// deliver-message <bundle id> <from> <text> [voice]
void checkDeliverMessage(const Arguments& a) {
    // The optional fourth word can only be "voice", which asks for a voice message.
    if (a.size() == 4 && a[3] != "voice")
        throw StepFailure("\"" + a[3] + "\" is not \"voice\"");
}

void runDeliverMessage(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    // The app must be installed before delivery is tried. An empty message id then means the
    // server has no copy of that bundle.
    if (!device.findApp(a[0]))
        throw StepFailure("no app " + a[0] + " is installed");
    const std::string id = messenger::deliverMessage(device, a[0], a[1], a[2], a.size() == 4);
    if (id.empty())
        throw StepFailure("the server knows no copy " + a[0]);
    // The session is settled after delivery and before the result is printed.
    s.settle();
    s.out().result("message " + id + " from " + a[1] + " to " + a[0]);
}

// deliver-bulletin <section> <publisher bulletin id>|nil <title> <message> [to <observer class>...]
void checkDeliverBulletin(const Arguments& a) {
    // With four words there are no observers. A fifth word must be "to", and exactly five words is
    // "to" with no observer, which is rejected.
    if (a.size() > 4 && a[4] != "to")
        throw StepFailure("after the message comes to and the observers");
    if (a.size() == 5)
        throw StepFailure("\"to\" names at least one observer");
}

void runDeliverBulletin(Session& s, const Arguments& a) {
    sim::Device& device = s.device();
    // springboard() may be null, so it is tested before isRunning is asked.
    if (!device.springboard() || !device.springboard()->isRunning())
        throw StepFailure("SpringBoard is not running");
    // The four words fill the section, publisher bulletin id, title and message in that order.
    springboard::Bulletin bulletin{a[0], a[1], a[2], a[3]};
    // nil clears the id and sets the flag, so the bulletin carries no id and "bulletins" prints
    // nil for it.
    if (a[1] == "nil") {
        bulletin.publisherBulletinID.clear();
        bulletin.withoutPublisherBulletinID = true;
    }
    // The profile's default order is used unless observers are named after "to". Named ones
    // replace it completely and are each checked before anything is delivered.
    std::vector<std::string> observers = springboard::defaultObserverOrder(device.profile());
    if (a.size() > 5) {
        observers.assign(a.begin() + 5, a.end());
        for (const std::string& observer : observers)
            if (!springboard::hasBulletinObserver(device, observer))
                throw StepFailure("SpringBoard has no bulletin observer " + observer);
    }
    // Each observer's count of shown bulletins is taken before delivery, so "shown" below means
    // the count grew during this step.
    std::vector<size_t> before;
    for (const std::string& observer : observers)
        before.push_back(springboard::shownBulletins(device, observer).size());
    // A false result from deliverBulletin is reported the same way as SpringBoard not running.
    if (!springboard::deliverBulletin(device, bulletin, observers))
        throw StepFailure("SpringBoard is not running");
    // Settling happens before the counts are read again.
    s.settle();
    for (size_t i = 0; i < observers.size(); ++i) {
        const bool shown = springboard::shownBulletins(device, observers[i]).size() > before[i];
        s.out().result(observers[i] + (shown ? ": shown" : ": not shown"));
    }
}

} // namespace

void addInteractionCommands(CommandTable& t) {
    t.add({
        .name = "tap",
        .usage = "<text>",
        .summary = "taps the view showing the text (a label, a button's title, a field)",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runTap,
    });
    t.add({
        .name = "tap-button",
        .usage = "<title>",
        .summary = "taps a navigation bar or tab bar button by title (or system item: Compose, Done)",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runTapButton,
    });
    t.add({
        .name = "tap-row",
        .usage = "<text>",
        .summary = "taps the table row showing the text",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runTapRow,
    });
    t.add({
        .name = "type",
        .usage = "<text> [into <field>]",
        .summary = "types into an alert's field, the field showing <field> (text or placeholder), or the "
                   "first field",
        .minArgs = 1,
        .maxArgs = 3,
        .check = checkType,
        .run = runType,
    });
    t.add({
        .name = "press-return",
        .usage = "[<field>]",
        .summary = "presses the keyboard's return key in a text field",
        .minArgs = 0,
        .maxArgs = 1,
        .run = runPressReturn,
    });
    t.add({
        .name = "alert",
        .usage = "<button>",
        .summary = "answers the alert that is showing with one of its buttons",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runAlert,
    });
    t.add({
        .name = "swipe-row",
        .usage = "<text>",
        .summary = "swipes the table row showing the text to the left (its options show)",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runSwipeRow,
    });
    t.add({
        .name = "delete-row",
        .usage = "<text>",
        .summary = "swipes the row showing the text and confirms its deletion",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runDeleteRow,
    });
    t.add({
        .name = "back",
        .summary = "taps the navigation bar's back button",
        .run = runBack,
    });
    t.add({
        .name = "deliver-message",
        .usage = "<bundle id> <from> <text> [voice]",
        .summary = "the server hands a copy of the messenger a message (a voice message with voice)",
        .minArgs = 3,
        .maxArgs = 4,
        .check = checkDeliverMessage,
        .run = runDeliverMessage,
    });
    // maxArgs -1 lets any number of observers follow "to". checkDeliverBulletin enforces the word
    // "to" and at least one observer.
    t.add({
        .name = "deliver-bulletin",
        .usage = "<section> <publisher bulletin id>|nil <title> <message> [to <observer class>...]",
        .summary = "SpringBoard receives a bulletin request (nil: without a publisher bulletin id); its "
                   "observers get "
                   "it in the usual order, or those named after to in that order; tells which showed it",
        .example = "deliver-bulletin net.whatsapp.WhatsApp nil Ada Hi to SBBulletinBannerController",
        .minArgs = 4,
        .maxArgs = -1,
        .check = checkDeliverBulletin,
        .run = runDeliverBulletin,
    });
}

} // namespace brimoltsim

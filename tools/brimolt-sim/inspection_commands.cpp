// Commands that show what a person would see or look up: the screen, the syslog, files and
// folders, the receipts that left the device, the bulletins SpringBoard showed, badges, and
// captions of the script's own.
#include "command_table.h"
#include "file_view.h"
#include "screen_view.h"
#include "script_error.h"
#include "session.h"
#include "shown_bulletins.h"

#include "delivery.h"
#include "springboard_client.h"

namespace brimoltsim {
namespace {

// Prints the view tree of whichever process the session has in front.
void runScreen(Session& s, const Arguments&) {
    s.out().result(screenText(s.frontProcess()));
}

// The only word allowed is "all".
void checkSyslog(const Arguments& a) {
    if (!a.empty() && a[0] != "all")
        throw StepFailure("\"" + a[0] + "\" is neither nothing nor \"all\"");
}

void runSyslog(Session& s, const Arguments& a) {
    // Passing true, which happens only with "all", asks takeSyslog for every line. Otherwise it
    // gives the lines written since the last printing.
    const std::vector<std::string> lines = s.takeSyslog(!a.empty());
    if (lines.empty())
        s.out().result("(nothing new in the syslog)");
    for (const std::string& line : lines)
        s.out().result(line);
}

void runCat(Session& s, const Arguments& a) {
    auto view = viewDeviceFile(s.device(), a[0]);
    if (!view)
        throw StepFailure("no file " + a[0] + " on the device");
    s.out().result(*view);
}

void runLs(Session& s, const Arguments& a) {
    auto listing = listDeviceFolder(s.device(), a[0]);
    if (!listing)
        throw StepFailure("no folder " + a[0] + " on the device");
    s.out().result(listing->empty() ? "(empty)" : *listing);
}

void runReceipts(Session& s, const Arguments& a) {
    // Without a bundle id, an empty view is passed on.
    const auto receipts =
        messenger::sentReceipts(s.device(), a.empty() ? std::string_view{} : std::string_view(a[0]));
    if (receipts.empty())
        s.out().result("no receipts have left the device");
    for (const messenger::SentReceipt& r : receipts)
        s.out().result(r.bundleId + "  " + std::string(messenger::receiptKindName(r.kind)) + "  " +
                       r.messageId + "  (" + r.selector + ")");
}

void runBulletins(Session& s, const Arguments&) {
    bool any = false;
    for (const ObserverBulletins& shown : shownBulletinsByObserver(s.device())) {
        for (const springboard::Bulletin& b : shown.bulletins) {
            // A bulletin delivered with nil shows "nil" in place of an id, so it can be told apart
            // from one whose id is empty.
            s.out().result(shown.observer + ": [" + b.section + "] " + b.title + ": " + b.message + "  (" +
                           (b.withoutPublisherBulletinID ? std::string("nil") : b.publisherBulletinID) + ")");
            any = true;
        }
    }
    if (!any)
        s.out().result("no bulletins have been shown");
}

void runBadge(Session& s, const Arguments& a) {
    auto badge = springboard::iconBadge(s.device(), a[0]);
    if (!badge)
        throw StepFailure("SpringBoard has no icon for " + a[0]);
    // An empty badge string is reported as "no badge", not as an empty badge.
    s.out().result(a[0] + ": " + (badge->empty() ? "no badge" : "badge " + *badge));
}

void runEcho(Session& s, const Arguments& a) {
    std::string text;
    // Joins the words with single spaces, so echo with no words prints an empty caption.
    for (const std::string& word : a)
        text += (text.empty() ? "" : " ") + word;
    s.out().caption(text);
}

void runHelp(Session& s, const Arguments& a) {
    const CommandTable& table = scenarioCommands();
    for (const Command* c : table.all()) {
        // rfind at position 0 is a prefix test, so "help expect" lists every command whose name
        // begins with "expect".
        if (!a.empty() && c->name.rfind(a[0], 0) != 0)
            continue;
        s.out().plain(helpText(*c) + "\n");
    }
}

} // namespace

void addInspectionCommands(CommandTable& t) {
    t.add({
        .name = "screen",
        .summary = "prints the screen of the app in front (its view tree)",
        .run = runScreen,
    });
    t.add({
        .name = "syslog",
        .usage = "[all]",
        .summary = "prints the syslog lines written since it was last printed (all of them with all)",
        .minArgs = 0,
        .maxArgs = 1,
        .check = checkSyslog,
        .run = runSyslog,
    });
    t.add({
        .name = "cat",
        .usage = "<device path>",
        .summary = "prints a file of the device",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runCat,
    });
    t.add({
        .name = "ls",
        .usage = "<device path>",
        .summary = "lists a folder of the device",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runLs,
    });
    t.add({
        .name = "receipts",
        .usage = "[<bundle id>]",
        .summary = "prints the receipts that left the device (of one copy)",
        .minArgs = 0,
        .maxArgs = 1,
        .run = runReceipts,
    });
    t.add({
        .name = "bulletins",
        .summary = "prints the bulletins each SpringBoard observer showed",
        .run = runBulletins,
    });
    t.add({
        .name = "badge",
        .usage = "<bundle id>",
        .summary = "prints the badge of an app's icon",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runBadge,
    });
    // maxArgs -1 appears only where the usage allows any number of words.
    t.add({
        .name = "echo",
        .usage = "<caption>...",
        .summary = "prints a caption",
        .minArgs = 0,
        .maxArgs = -1,
        .run = runEcho,
    });
    t.add({
        .name = "help",
        .usage = "[<command>]",
        .summary = "lists the commands",
        .minArgs = 0,
        .maxArgs = 1,
        .run = runHelp,
    });
}

} // namespace brimoltsim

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

void runScreen(Session& s, const Arguments&) {
    s.out().result(screenText(s.frontProcess()));
}

void checkSyslog(const Arguments& a) {
    if (!a.empty() && a[0] != "all")
        throw StepFailure("\"" + a[0] + "\" is neither nothing nor \"all\"");
}

void runSyslog(Session& s, const Arguments& a) {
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
    s.out().result(a[0] + ": " + (badge->empty() ? "no badge" : "badge " + *badge));
}

void runEcho(Session& s, const Arguments& a) {
    std::string text;
    for (const std::string& word : a)
        text += (text.empty() ? "" : " ") + word;
    s.out().caption(text);
}

void runHelp(Session& s, const Arguments& a) {
    const CommandTable& table = scenarioCommands();
    for (const Command* c : table.all()) {
        if (!a.empty() && c->name.rfind(a[0], 0) != 0)
            continue;
        s.out().plain(helpText(*c) + "\n");
    }
}

} // namespace

void addInspectionCommands(CommandTable& t) {
    t.add({"screen", "", "prints the screen of the app in front (its view tree)", 0, 0, {}, runScreen});
    t.add({"syslog", "[all]",
           "prints the syslog lines written since it was last printed (all of them with all)", 0, 1,
           checkSyslog, runSyslog});
    t.add({"cat", "<device path>", "prints a file of the device", 1, 1, {}, runCat});
    t.add({"ls", "<device path>", "lists a folder of the device", 1, 1, {}, runLs});
    t.add({"receipts",
           "[<bundle id>]",
           "prints the receipts that left the device (of one copy)",
           0,
           1,
           {},
           runReceipts});
    t.add({"bulletins", "", "prints the bulletins each SpringBoard observer showed", 0, 0, {}, runBulletins});
    t.add({"badge", "<bundle id>", "prints the badge of an app's icon", 1, 1, {}, runBadge});
    t.add({"echo", "<caption>...", "prints a caption", 0, -1, {}, runEcho});
    t.add({"help", "[<command>]", "lists the commands", 0, 1, {}, runHelp});
}

} // namespace brimoltsim

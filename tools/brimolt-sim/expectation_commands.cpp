// Expectations: steps that check what the device shows or holds and fail the script, naming
// what was found instead, when it is not so.
#include "command_table.h"
#include "file_view.h"
#include "plist_lookup.h"
#include "screen_view.h"
#include "script.h"
#include "script_error.h"
#include "session.h"
#include "shown_bulletins.h"

#include "delivery.h"
#include "springboard_client.h"

#include "plist/reader.hpp"

#include <charconv>
#include <filesystem>
#include <span>

namespace brimoltsim {
namespace {

// Reads the whole text as a decimal count. Empty text, a sign, trailing characters or a value too
// large for size_t give nothing. For example "12" gives 12, while "12x" and "" give nothing.
std::optional<size_t> count(const std::string& text) {
    size_t n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first non-digit, so the end pointer must reach the end of the text
    // for the whole word to count.
    if (error != std::errc() || end != text.data() + text.size())
        return {};
    return n;
}

// Any verb but these two is rejected here, so the run functions can treat everything that is not
// "contains" as "lacks".
void checkContainsOrLacks(const Arguments& a) {
    if (a[0] != "contains" && a[0] != "lacks")
        throw StepFailure("\"" + a[0] + "\" is neither contains nor lacks");
}

// Checks `haystack` for the text; `what` names the thing looked at ("the screen of WhatsApp").
void expectText(const std::string& verb, const std::string& text, const std::string& haystack,
                const std::string& what, bool showWhole) {
    const bool found = haystack.find(text) != std::string::npos;
    // The step passes when the text is found and the verb is "contains", or when it is not found
    // and the verb is "lacks".
    if (found == (verb == "contains"))
        return;
    // The message states the opposite of what the verb wanted, for example "the screen of X holds
    // "secret"" for a lacks that failed.
    std::string message = what + (found ? " holds " : " does not hold ") + quoteWord(text);
    // With showWhole the whole haystack follows, so the failure shows what was there instead.
    if (showWhole)
        message += "; it holds:\n" + haystack;
    throw StepFailure(message);
}

void runExpectScreen(Session& s, const Arguments& a) {
    sim::Process& front = s.frontProcess();
    // The whole screen is always appended to a failure, whatever its size.
    expectText(a[0], a[1], screenText(front), "the screen of " + front.name(), true);
}

void runExpectSyslog(Session& s, const Arguments& a) {
    // The lines are joined with newlines so a single find covers the whole syslog.
    std::string log;
    for (const std::string& line : s.device().syslog())
        log += line + "\n";
    const bool found = log.find(a[1]) != std::string::npos;
    if (found == (a[0] == "contains"))
        return;
    // A failed "contains" has no line to point at, so only the text is named.
    if (!found)
        throw StepFailure("no syslog line holds " + quoteWord(a[1]));
    // A failed "lacks" names the first syslog line that holds the text.
    for (const std::string& line : s.device().syslog())
        if (line.find(a[1]) != std::string::npos)
            throw StepFailure("the syslog holds " + quoteWord(a[1]) + ":\n" + line);
}

// expect file <path> exists | missing | contains <text> | lacks <text> | equals <text> |
//                    plist <key path> <value>
void checkExpectFile(const Arguments& a) {
    // a[1] exists because the command takes at least two words; this only checks how many words
    // follow each verb.
    const std::string& verb = a[1];
    if (verb == "exists" || verb == "missing") {
        if (a.size() != 2)
            throw StepFailure("\"" + verb + "\" takes nothing after it");
    } else if (verb == "contains" || verb == "lacks" || verb == "equals") {
        if (a.size() != 3)
            throw StepFailure("\"" + verb + "\" takes one text after it");
    } else if (verb == "plist") {
        if (a.size() != 4)
            throw StepFailure("\"plist\" takes a key path and a value after it");
    } else {
        throw StepFailure("\"" + verb + "\" is none of exists, missing, contains, lacks, equals, plist");
    }
}

// The file's whole bytes, as the device's root account reads them.
std::string deviceFileBytes(const sim::Device& device, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(device.hostPath(path), error))
        throw StepFailure("no file " + path + " on the device");
    return device.readFile(path);
}

void expectEquals(const sim::Device& device, const std::string& path, const std::string& expected) {
    const std::string bytes = deviceFileBytes(device, path);
    if (bytes == expected)
        return;
    // Only the first 400 bytes are quoted. A 1000-byte file shows 400 bytes followed by " ...
    // (1000 bytes)", and a file of 400 bytes or fewer is quoted whole with no count.
    constexpr size_t kShown = 400;
    std::string shown = quoteWord(bytes.substr(0, kShown));
    if (bytes.size() > kShown)
        shown += " ... (" + std::to_string(bytes.size()) + " bytes)";
    throw StepFailure(path + " holds " + shown + ", not " + quoteWord(expected));
}

// Parses the raw file bytes as a property list, follows the key path, and compares the value's
// text form from describePlistValue with the expected word. A parse failure, a lookup failure and
// a mismatch each give a different message.
void expectPlistValue(const sim::Device& device, const std::string& path, const std::string& keyPath,
                      const std::string& expected) {
    const std::string bytes = deviceFileBytes(device, path);
    plist::ParseResult parsed = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!parsed)
        throw StepFailure(path + " does not read as a property list");
    const PlistLookup found = lookUpKeyPath(*parsed.value, keyPath);
    // An empty found.value means the lookup failed, and found.failure says why.
    if (!found.value)
        throw StepFailure(path + ": " + found.failure);
    const std::string value = describePlistValue(*found.value);
    if (value != expected)
        throw StepFailure(path + ": " + keyPath + " is " + plistKindName(found.value->kind()) + " " +
                          quoteWord(value) + ", not " + quoteWord(expected));
}

void runExpectFile(Session& s, const Arguments& a) {
    const sim::Device& device = s.device();
    const std::string& path = a[0];
    const std::string& verb = a[1];
    // exists and missing use device.exists, so a folder counts as existing here even though the
    // other verbs need a regular file.
    if (verb == "exists" || verb == "missing") {
        if (device.exists(path) != (verb == "exists"))
            throw StepFailure(path + (verb == "exists" ? " does not exist" : " exists"));
        return;
    }
    // equals and plist work on the raw bytes, while contains and lacks below search the cat view.
    // A binary plist is therefore searched in its XML form.
    if (verb == "equals")
        return expectEquals(device, path, a[2]);
    if (verb == "plist")
        return expectPlistValue(device, path, a[2], a[3]);
    auto view = viewDeviceFile(device, path);
    if (!view)
        throw StepFailure("no file " + path + " on the device");
    // The whole view is appended to a failure only when it is shorter than 4000 characters.
    expectText(verb, a[2], *view, path, view->size() < 4000);
}

// Because later matches overwrite earlier ones, the result is the last process in allProcesses
// order whose name or bundle identifier matches. It is null when none matches.
const sim::Process* latestProcess(const sim::Device& device, const std::string& nameOrBundle) {
    const sim::Process* latest = nullptr;
    for (const sim::Process* p : device.allProcesses())
        if (p->name() == nameOrBundle || p->bundleIdentifier() == nameOrBundle)
            latest = p;
    return latest;
}

void checkExpectProcess(const Arguments& a) {
    if (a[1] != "running" && a[1] != "ended" && a[1] != "crashed")
        throw StepFailure("\"" + a[1] + "\" is none of running, ended, crashed");
}

void runExpectProcess(Session& s, const Arguments& a) {
    const sim::Process* p = latestProcess(s.device(), a[0]);
    if (!p)
        throw StepFailure("no process " + a[0] + " has run on the device");
    // The state is named by indexing with its underlying value, so this table's order must match
    // the enumerators of sim::ProcessState.
    const char* states[] = {"running", "ended", "crashed"};
    const std::string state = states[static_cast<int>(p->state())];
    if (state == a[1])
        return;
    std::string message = p->name() + "[" + std::to_string(p->pid()) + "] is " + state + ", not " + a[1];
    // A crashed process's reason is appended so the failure shows why it crashed.
    if (p->state() == sim::ProcessState::Crashed)
        message += " (" + p->crashReason() + ")";
    throw StepFailure(message);
}

// expect receipts <count> [<kind>] [<bundle id>]
void checkExpectReceipts(const Arguments& a) {
    // The count is validated here, so the run functions dereference count(a[0]) without checking
    // it again.
    if (!count(a[0]))
        throw StepFailure("\"" + a[0] + "\" is no count");
    if (a.size() > 1 && a[1] != "any" && !messenger::receiptKindNamed(a[1]))
        throw StepFailure("\"" + a[1] + "\" is no kind of receipt (ack, delivery, read, played, any)");
}

void runExpectReceipts(Session& s, const Arguments& a) {
    // The kind defaults to "any". When no bundle is given, an empty identifier is passed to
    // sentReceipts.
    const std::string kind = a.size() > 1 ? a[1] : "any";
    const std::string bundle = a.size() > 2 ? a[2] : "";
    size_t found = 0;
    for (const messenger::SentReceipt& r : messenger::sentReceipts(s.device(), bundle))
        if (kind == "any" || messenger::receiptKindName(r.kind) == kind)
            ++found;
    if (found == *count(a[0]))
        return;
    // An example message is "2 read receipt(s) left the device from X, not 3". The kind and the
    // bundle appear only when the script gave them.
    throw StepFailure(std::to_string(found) + (kind == "any" ? "" : " " + kind) +
                      " receipt(s) left the device" + (bundle.empty() ? "" : " from " + bundle) + ", not " +
                      a[0]);
}

// expect bulletins <count> [<observer class>]
void checkExpectBulletins(const Arguments& a) {
    if (!count(a[0]))
        throw StepFailure("\"" + a[0] + "\" is no count");
}

void runExpectBulletins(Session& s, const Arguments& a) {
    size_t found = 0;
    // When no observer is named, any result is accepted. When one is named, it must appear among
    // SpringBoard's observers, even if it showed nothing, or the step fails with a different
    // message.
    bool knownObserver = a.size() < 2;
    for (const ObserverBulletins& shown : shownBulletinsByObserver(s.device())) {
        if (a.size() > 1 && shown.observer != a[1])
            continue;
        knownObserver = true;
        found += shown.bulletins.size();
    }
    if (!knownObserver)
        throw StepFailure("SpringBoard has no bulletin observer " + a[1]);
    if (found == *count(a[0]))
        return;
    throw StepFailure(std::to_string(found) + " bulletin(s) shown" + (a.size() > 1 ? " by " + a[1] : "") +
                      ", not " + a[0]);
}

void runExpectBadge(Session& s, const Arguments& a) {
    // Nothing means SpringBoard has no icon for the app, and an empty string means the icon has no
    // badge. An expected "" therefore matches an icon without a badge.
    auto badge = springboard::iconBadge(s.device(), a[0]);
    if (!badge)
        throw StepFailure("SpringBoard has no icon for " + a[0]);
    if (*badge != a[1])
        throw StepFailure("the badge of " + a[0] + " is " + (badge->empty() ? "empty" : quoteWord(*badge)) +
                          ", not " + (a[1].empty() ? "empty" : quoteWord(a[1])));
}

} // namespace

// Each entry pairs an optional argument check with a run function. The run functions index
// arguments as the declared minArgs and maxArgs and the checks allow, so changing one means
// changing the other.
void addExpectationCommands(CommandTable& t) {
    t.add({
        .name = "expect screen",
        .usage = "contains|lacks <text>",
        .summary = "checks the screen of the app in front",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkContainsOrLacks,
        .run = runExpectScreen,
    });
    t.add({
        .name = "expect syslog",
        .usage = "contains|lacks <text>",
        .summary = "checks the whole syslog",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkContainsOrLacks,
        .run = runExpectSyslog,
    });
    t.add({
        .name = "expect file",
        .usage = "<device path> exists|missing|contains <text>|lacks <text>|equals <text>|plist <key path> "
                 "<value>",
        .summary =
            "checks a file of the device: contains and lacks as cat shows it, equals byte for byte (escapes "
            "as "
            "in write-file), plist one value as the property-list reader sees it (key path: keys and array "
            "indices joined by dots; values: true, false, numbers, text)",
        .example =
            "expect file /var/mobile/Library/Preferences/com.dorvanel.hushmark.plist plist readMark false",
        .minArgs = 2,
        .maxArgs = 4,
        .check = checkExpectFile,
        .run = runExpectFile,
    });
    t.add({
        .name = "expect process",
        .usage = "<name|bundle id> running|ended|crashed",
        .summary = "checks the latest process of that executable name or bundle identifier",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkExpectProcess,
        .run = runExpectProcess,
    });
    t.add({
        .name = "expect receipts",
        .usage = "<count> [ack|delivery|read|played|any] [<bundle id>]",
        .summary = "checks how many receipts left the device",
        .minArgs = 1,
        .maxArgs = 3,
        .check = checkExpectReceipts,
        .run = runExpectReceipts,
    });
    t.add({
        .name = "expect bulletins",
        .usage = "<count> [<observer class>]",
        .summary = "checks how many bulletins SpringBoard showed",
        .minArgs = 1,
        .maxArgs = 2,
        .check = checkExpectBulletins,
        .run = runExpectBulletins,
    });
    // There is no check, so any two words are accepted and the badge is compared as plain text.
    t.add({
        .name = "expect badge",
        .usage = "<bundle id> <badge>",
        .summary = "checks the badge of an app's icon (\"\" for none)",
        .minArgs = 2,
        .maxArgs = 2,
        .run = runExpectBadge,
    });
}

} // namespace brimoltsim

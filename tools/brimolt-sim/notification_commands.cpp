// Commands that show and check the notifications posted on the device: the Darwin ones, which
// cross processes, and those a process posts to its own notification centres.
#include "command_table.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include <algorithm>

namespace brimoltsim {
namespace {

// Gives a poster name as name[pid], or "(outside any process)" when the poster is empty, followed
// by the kind and the quoted notification name.
std::string describePost(const sim::PostedNotification& post) {
    const std::string poster = post.poster.empty() ? std::string("(outside any process)")
                                                   : post.poster + "[" + std::to_string(post.pid) + "]";
    const char* kind = post.kind == sim::PostedNotification::Kind::Darwin ? "Darwin" : "in-process";
    return poster + ": " + kind + " " + quoteWord(post.name);
}

void runNotifications(Session& s, const Arguments&) {
    // Takes the posts, so the next look starts after them.
    const std::vector<sim::PostedNotification> posts = s.takeNotifications();
    if (posts.empty())
        s.out().result("(no notification posted since the last look)");
    for (const sim::PostedNotification& post : posts)
        s.out().result(describePost(post));
}

void checkPostedOrNot(const Arguments& a) {
    if (a[1] != "posted" && a[1] != "not-posted")
        throw StepFailure("\"" + a[1] + "\" is neither posted nor not-posted");
}

// Reads the posts since the last notifications command without taking them. A post matches only
// when its name equals the argument exactly.
void runExpectNotification(Session& s, const Arguments& a) {
    const std::vector<sim::PostedNotification> posts = s.newNotifications();
    const auto found = std::find_if(posts.begin(), posts.end(),
                                    [&](const sim::PostedNotification& post) { return post.name == a[0]; });
    const bool posted = found != posts.end();
    // The expectation is met when "posted" agrees with whether a match was found. A miss lists
    // every post seen, to show what came instead.
    if (posted == (a[1] == "posted"))
        return;
    if (posted)
        throw StepFailure("it was posted: " + describePost(*found));
    std::string message = quoteWord(a[0]) + " was not posted since the last notifications";
    if (!posts.empty()) {
        message += "; these were:";
        for (const sim::PostedNotification& post : posts)
            message += "\n" + describePost(post);
    }
    throw StepFailure(message);
}

} // namespace

void addNotificationCommands(CommandTable& t) {
    t.add({
        .name = "notifications",
        .summary = "prints the notifications posted since it last ran (Darwin and in-process), each with the "
                   "process "
                   "that posted it",
        .example = "notifications",
        .run = runNotifications,
    });
    t.add({
        .name = "expect notification",
        .usage = "<name> posted|not-posted",
        .summary =
            "checks whether a notification of that name was posted since notifications last ran (since boot "
            "before that)",
        .example = "expect notification WallpaperDidChangeNotification not-posted",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkPostedOrNot,
        .run = runExpectNotification,
    });
}

} // namespace brimoltsim

// Commands for views found by class or image and for the share sheet: tapping the n-th view of a
// class (a grid cell has no text to find it by) or a view showing an image file, setting the
// n-th slider, listing what the sheet on screen offers, choosing one of its activities.
#include "command_table.h"
#include "screen_view.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include <charconv>

namespace brimoltsim {
namespace {

using uikit::automation::Driver;
using uikit::automation::ViewQuery;

std::size_t viewIndex(const Arguments& a) {
    if (a.size() < 2)
        return 0;
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
    if (ec != std::errc() || end != a[1].data() + a[1].size() || n == 0)
        throw StepFailure("\"" + a[1] + "\" is no position (1 is the first)");
    return n - 1;
}

void checkTapView(const Arguments& a) {
    viewIndex(a);
}

// tap-view <class> [<n>]: views in the order they were added (back to front), the first by default.
void runTapView(Session& s, const Arguments& a) {
    std::size_t n = viewIndex(a);
    actOnScreen(s, [&](Driver& d) {
        std::size_t count = d.findAll(ViewQuery::ofClass(a[0])).size();
        if (n >= count)
            throw StepFailure("there are " + std::to_string(count) + " views of class " + a[0] +
                              " on screen");
        auto result = d.tap(ViewQuery::ofClass(a[0]).nth(count - 1 - n));
        if (!result.reachedTarget)
            s.out().result("the tap landed on " + result.hitDescription);
    });
}

// tap-image <file name>: the view showing that image file; the frontmost where several do.
void runTapImage(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) {
        auto result = d.tap(ViewQuery::withImage(a[0]));
        if (!result.reachedTarget)
            s.out().result("the tap landed on " + result.hitDescription);
    });
}

std::size_t sliderIndex(const Arguments& a) {
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
    if (ec != std::errc() || end != a[0].data() + a[0].size() || n == 0)
        throw StepFailure("\"" + a[0] + "\" is no position (1 is the first)");
    return n - 1;
}

double sliderValue(const Arguments& a) {
    double value = 0;
    auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), value);
    if (ec != std::errc() || end != a[1].data() + a[1].size())
        throw StepFailure("\"" + a[1] + "\" is no number");
    return value;
}

void checkSetSlider(const Arguments& a) {
    sliderIndex(a);
    sliderValue(a);
}

// set-slider <n> <value>: sliders in the order they were added (back to front), as tap-view.
void runSetSlider(Session& s, const Arguments& a) {
    std::size_t n = sliderIndex(a);
    actOnScreen(s, [&](Driver& d) {
        std::size_t count = d.findAll(ViewQuery::ofClass("UISlider")).size();
        if (n >= count)
            throw StepFailure("there are " + std::to_string(count) + " sliders on screen");
        d.setSlider(ViewQuery::ofClass("UISlider").nth(count - 1 - n), sliderValue(a));
    });
}

void runShareSheet(Session& s, const Arguments&) {
    actOnScreen(s, [&](Driver& d) {
        auto offered = d.offeredActivities();
        if (offered.empty())
            return s.out().result("no share sheet on screen");
        for (const auto& activity : offered)
            s.out().result(activity.title + (activity.type.empty() ? "" : "  (" + activity.type + ")"));
    });
}

void runChooseActivity(Session& s, const Arguments& a) {
    actOnScreen(s, [&](Driver& d) { d.chooseActivity(a[0]); });
}

} // namespace

void addShareCommands(CommandTable& t) {
    t.add({
        .name = "tap-view",
        .usage = "<class> [<n>]",
        .summary = "taps the n-th view of a class on screen, in the order they were added",
        .minArgs = 1,
        .maxArgs = 2,
        .check = checkTapView,
        .run = runTapView,
    });
    t.add({
        .name = "tap-image",
        .usage = "<file name>",
        .summary = "taps the view showing the image file (the frontmost one where several do)",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runTapImage,
    });
    t.add({
        .name = "set-slider",
        .usage = "<n> <value>",
        .summary = "drags the thumb of the n-th slider on screen (in the order they were added) to the value",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkSetSlider,
        .run = runSetSlider,
    });
    t.add({
        .name = "share-sheet",
        .summary = "lists the activities the share sheet on screen offers",
        .run = runShareSheet,
    });
    t.add({
        .name = "choose-activity",
        .usage = "<title|type|Cancel>",
        .summary = "chooses an activity of the share sheet on screen",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runChooseActivity,
    });
}

} // namespace brimoltsim

// Commands that look into a running app through its object runtime: the methods a class has
// of its own (and which of them a hook replaced), and how many views of a class the screen in
// front shows.
#include "command_table.h"
#include "screen_view.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include "runtime/runtime.h"
#include "runtime/runtime_internals.h" // whether a hook replaced a method

#include <charconv>

namespace brimoltsim {
namespace {

using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// The running process of that executable name or bundle identifier, the latest started.
sim::Process& runningProcess(Session& s, const std::string& nameOrBundle) {
    sim::Process* found = nullptr;
    for (sim::Process* p : s.device().processes())
        if (p->name() == nameOrBundle || p->bundleIdentifier() == nameOrBundle)
            found = p;
    if (!found)
        throw StepFailure("no process " + nameOrBundle + " is running");
    return *found;
}

void listMethods(Session& s, objc::Class cls, char prefix) {
    for (objc::Method m : objc::class_copyMethodList(cls)) {
        std::string line =
            std::string(1, prefix) + objc::sel_getName(objc::method_getName(m)) + "  " + objc::method_getTypeEncoding(m);
        if (m->replacedByHook)
            line += "  (replaced by a hook)";
        s.out().result(line);
    }
}

// show-methods <bundle id|process name> <class>
void runShowMethods(Session& s, const Arguments& a) {
    sim::Process& p = runningProcess(s, a[0]);
    bool known = false;
    p.run([&] {
        objc::Class cls = p.runtime().getClass(a[1]);
        if (!cls)
            return;
        known = true;
        std::lock_guard lock(p.runtime().state().mutex); // the hook marks are read under the runtime's lock
        listMethods(s, objc::object_getClass(cls), '+');
        listMethods(s, cls, '-');
    });
    if (!known)
        throw StepFailure(p.name() + "[" + std::to_string(p.pid()) + "] has no class " + a[1]);
}

std::optional<size_t> viewCount(const std::string& text) {
    size_t n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

void checkExpectViews(const Arguments& a) {
    if (!viewCount(a[1]))
        throw StepFailure("\"" + a[1] + "\" is no count");
}

// expect views <class> <count>: views of the class (or a subclass) that the screen shows.
void runExpectViews(Session& s, const Arguments& a) {
    sim::Process& front = s.frontProcess();
    if (!front.hasRuntime() || !front.runtime().getClass(a[0]))
        throw StepFailure(front.name() + " has no class " + a[0]);
    size_t shown = 0;
    actOnScreen(s, [&](Driver& d) { shown = d.findAll(ViewQuery::ofClass(a[0])).size(); });
    if (shown != *viewCount(a[1]))
        throw StepFailure("the screen of " + front.name() + " shows " + std::to_string(shown) +
                          " view(s) of class " + a[0] + ", not " + a[1]);
}

} // namespace

void addRuntimeCommands(CommandTable& t) {
    t.add({
        .name = "show-methods",
        .usage = "<bundle id|process name> <class>",
        .summary = "prints a class's own methods in a running process (+ class, - instance) with their type "
                   "strings, marking those a hook replaced",
        .example = "show-methods net.whatsapp.WhatsApp ChatViewController",
        .minArgs = 2,
        .maxArgs = 2,
        .run = runShowMethods,
    });
    t.add({
        .name = "expect views",
        .usage = "<class> <count>",
        .summary = "checks how many views of a class (or its subclasses) the screen in front shows",
        .example = "expect views BRTPhotoGridCell 12",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkExpectViews,
        .run = runExpectViews,
    });
}

} // namespace brimoltsim

// WASwitchTableCell: a switch row whose switch's on-tint colour is named by the row's
// identifier (exact, case-sensitive; the names are the rows' own, "turquoise" giving magenta and
// "emerlad" green). Any other identifier keeps the system's colour.
#include "prefpane/pane_classes.h"
#include "prefpane/runtime_helpers.h"

#include "common/suite.h"

#include <array>
#include <string>
#include <utility>

namespace brimolt::prefpane {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 8> kOnTintColors{{
    {"black", "blackColor"},
    {"yellow", "yellowColor"},
    {"turquoise", "magentaColor"},
    {"emerlad", "greenColor"},
    {"alizarin", "redColor"},
    {"amethyst", "purpleColor"},
    {"wetasphalt", "blueColor"},
    {"sphalt", "darkGrayColor"},
}};

} // namespace

void defineSwitchCellClass() {
    Runtime& rt = Runtime::require();
    if (rt.getClass("WASwitchTableCell"))
        return;
    ClassBuilder(rt, "WASwitchTableCell", "PSSwitchTableCell")
        .method("initWithStyle:reuseIdentifier:specifier:",
                [](id self, SEL sel, NSInteger style, id reuseIdentifier, id specifier) -> Ref<> {
                    Ref<> me =
                        superSend<Ref<>>("WASwitchTableCell", self, sel, style, reuseIdentifier, specifier);
                    if (!me)
                        return nullptr;
                    Ref<> identifier = send<Ref<>>(specifier, OBJC_SEL("identifier"));
                    std::string name = ns::isString(identifier) ? ns::toStd(identifier) : std::string();
                    for (const auto& [rowIdentifier, colorSelector] : kOnTintColors) {
                        if (name != rowIdentifier)
                            continue;
                        Ref<> color = send<Ref<>>(objc_getClass("UIColor"), sel_registerName(colorSelector));
                        send<void>(send<Ref<>>(me, OBJC_SEL("control")), OBJC_SEL("setOnTintColor:"),
                                   color.get());
                        break;
                    }
                    return me;
                })
        .build();
}

} // namespace brimolt::prefpane

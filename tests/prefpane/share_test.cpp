// The panes' Share button: the tweet composer where the platform has one that can send, the
// share sheet otherwise.
#include "pane_device.h"

#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/ui_activity.h"

#include <gtest/gtest.h>

namespace prefpane_test {
namespace {

// The text both panes share, whichever controller is presented.
constexpr const char* kShareText = "I like #Brimolt by @dorvanel the most wanted features for WhatsApp!";

// A tweet composer for the process, as the Twitter framework offers it; it keeps the text given.
void defineTweetComposer(bool canSend) {
    // Registers the composer class inside the calling process, with an ivar that keeps the text it
    // is given. canSendTweet answers the fixed value captured here. It must be defined in Settings
    // before the pane's Share button looks for it.
    objc::ClassBuilder(objc::Runtime::require(), "TWTweetComposeViewController", "UIViewController")
        .ivar("_initialText")
        .classMethod("canSendTweet", [canSend](objc::id, objc::SEL) -> objc::BOOL { return canSend; })
        .method("setInitialText:",
                [](objc::id self, objc::SEL, objc::id text) {
                    objc::object_setIvar(
                        self, objc::class_getInstanceVariable(objc::object_getClass(self), "_initialText"),
                        text);
                })
        .build();
}

// What the controller presented over the pane's navigation controller shares.
std::vector<std::string> presentedItems(PaneDevice& d, std::string& presentedClass) {
    // Walks from the key window's root navigation controller to the controller presented over it.
    // A share sheet yields its activity items. Any other controller yields its _initialText ivar
    // if it has one, and only the composer does. presentedClass is empty when nothing is
    // presented.
    std::vector<std::string> items;
    d.runInSettings([&] {
        objc::Ref<> app =
            objc::send<objc::Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        objc::Ref<> window = objc::send<objc::Ref<>>(app, OBJC_SEL("keyWindow"));
        objc::Ref<> navigation = objc::send<objc::Ref<>>(window, OBJC_SEL("rootViewController"));
        objc::Ref<> presented = objc::send<objc::Ref<>>(navigation, OBJC_SEL("presentedViewController"));
        presentedClass = presented ? objc::object_getClassName(presented) : "";
        if (auto* sheet = uikit::asActivitySheet(presented)) {
            for (const objc::Ref<>& item : sheet->activityItems)
                items.push_back(ns::toStd(item));
        } else if (presented) {
            objc::Ivar ivar =
                objc::class_getInstanceVariable(objc::object_getClass(presented), "_initialText");
            if (ivar)
                items.push_back(ns::toStd(objc::object_getIvar(presented, ivar)));
        }
    });
    return items;
}

struct ShareCase {
    const char* name;
    bool hasComposer;
    bool canSend;
    const char* presented;
};

TEST(PaneShare, SharesTheTextThroughTheComposerWhenItCanSendElseTheShareSheet) {
    // The composer is used only when it both exists and can send. Having the class without an
    // account falls back to the share sheet, just as having no class does.
    const ShareCase cases[] = {
        {"no composer", false, false, "UIActivityViewController"},
        {"composer without an account", true, false, "UIActivityViewController"},
        {"composer that can send", true, true, "TWTweetComposeViewController"},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaneDevice d;
        // The class is defined before the pane opens, so the Share button finds it on its first
        // tap.
        if (c.hasComposer)
            d.runInSettings([&] { defineTweetComposer(c.canSend); });
        auto driver = d.openFirstPane();
        driver.tapBarButton("Share");
        std::string presentedClass;
        EXPECT_EQ(presentedItems(d, presentedClass), std::vector<std::string>{kShareText});
        EXPECT_EQ(presentedClass, c.presented);
    }
}

TEST(PaneShare, TheSecondPaneSharesTheSameText) {
    PaneDevice d;
    auto driver = d.openSecondPane();
    driver.tapBarButton("Share");
    // No composer is defined here, so a non-empty list of offered activities shows that the share
    // sheet was presented.
    EXPECT_FALSE(driver.offeredActivities().empty());
    std::string presentedClass;
    EXPECT_EQ(presentedItems(d, presentedClass), std::vector<std::string>{kShareText});
}

} // namespace
} // namespace prefpane_test

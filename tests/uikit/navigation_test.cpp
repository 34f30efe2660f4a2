// A navigation controller's bar and content as the device shows them: from iOS 7 a tint set on
// the bar reaches the bar's buttons at once, and the content lies under the bar (scroll views
// kept clear of it by insets); up to iOS 6 the content lies below the opaque bar.
#include "uikit_test_support.h"

#include "substrate/substrate.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"

#include <memory>

namespace uikit::testing {
namespace {

class NavigationTest : public AppTest {
  protected:
    explicit NavigationTest(const char* profile = "iphone5-ios7") : AppTest(profile) {}

    // A navigation controller whose root screen has a right item "Broadcast Lists", a left item
    // with a tint of its own, and a button at the top of its view; `contentClass` is its view's
    // class.
    void launchWith(const char* contentClass = "UIView") {
        std::string viewClass = contentClass;
        run([&, viewClass] {
            objc::ClassBuilder s(rt(), "ListScreen", "UIViewController");
            s.method("loadView", [viewClass](id self, SEL) {
                Ref<> view =
                    objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(viewClass.c_str()), "alloc"),
                                      "initWithFrame:", screenBounds());
                objc::send<void>(self, "setView:", view.get());
            });
            s.build();
            objc::ClassBuilder d(rt(), "NavigationAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                root = makeController("ListScreen", "Chats");
                Ref<> item = objc::send<Ref<>>(objc::objc_getClass("UIBarButtonItem"), "alloc");
                item = objc::send<Ref<>>(
                    item, "initWithTitle:style:target:action:", ns::str("Broadcast Lists").get(),
                    NSInteger{0}, nullptr, static_cast<SEL>(nullptr));
                Ref<> own = objc::send<Ref<>>(objc::objc_getClass("UIBarButtonItem"), "alloc");
                own = objc::send<Ref<>>(own, "initWithTitle:style:target:action:", ns::str("Edit").get(),
                                        NSInteger{0}, nullptr, static_cast<SEL>(nullptr));
                objc::send<void>(own, "setTintColor:", makeColor(0, 1, 0, 1).get());
                Ref<> navItem = objc::send<Ref<>>(root, "navigationItem");
                objc::send<void>(navItem, "setRightBarButtonItem:", item.get());
                objc::send<void>(navItem, "setLeftBarButtonItem:", own.get());
                button = objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", NSInteger{0});
                objc::send<void>(button, "setFrame:", objc::CGRectMake(100, 10, 120, 50));
                objc::send<void>(button, "setTitle:forState:", ns::str("Connected").get(), NSUInteger{0});
                objc::send<void>(objc::send<Ref<>>(root, "view"), "addSubview:", button.get());
                nav = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), "alloc"),
                    "initWithRootViewController:", root.get());
                objc::send<void>(window, "setRootViewController:", nav.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("NavigationAppDelegate");
    }
    void TearDown() override { window = nav = root = button = nullptr; }

    std::optional<Rgba> titleColorOf(const char* title) {
        std::optional<Rgba> color;
        Ref<> b = driver().find(ViewQuery::withText(title).inClass("UINavigationButton"));
        run([&] { color = colorComponents(objc::send<Ref<>>(b, "currentTitleColor")); });
        return color;
    }
    CGRect contentFrame() {
        CGRect frame{};
        run([&] { frame = objc::send<CGRect>(objc::send<Ref<>>(root, "view"), "frame"); });
        return frame;
    }

    Ref<> window, nav, root, button;
};

// The theme's way: every layout of a bar tints it after the bar has made its buttons.
TEST_F(NavigationTest, ATintSetOnTheBarReachesItsButtonsAtOnce) {
    run([&] {
        auto original = std::make_shared<objc::IMP>(nullptr);
        objc::IMP replacement = objc::imp_make([original](id self, SEL sel) {
            objc::imp_call<void>(*original, self, sel);
            objc::send<void>(self, "setTintColor:", makeColor(1, 1, 0, 1).get());
        });
        objc::MSHookMessageEx(objc::objc_getClass("UINavigationBar"),
                              objc::sel_registerName("layoutSubviews"), replacement, original.get());
    });
    launchWith();
    EXPECT_EQ(titleColorOf("Broadcast Lists"), (Rgba{1, 1, 0, 1})) << "the first screen, before any push";
    EXPECT_EQ(titleColorOf("Edit"), (Rgba{0, 1, 0, 1})) << "an item's own tint stays";
    run([&] {
        objc::send<void>(objc::send<Ref<>>(nav, "navigationBar"),
                         "setTintColor:", makeColor(1, 0, 0, 1).get());
    });
    EXPECT_EQ(titleColorOf("Broadcast Lists"), (Rgba{1, 0, 0, 1}));
}

struct LayoutCase {
    const char* profile;
    CGRect content;       // the root screen's view
    bool buttonTappable;  // a tap on the button at the top of the view reaches it
    double tableInsetTop; // a table that is the screen's view is kept clear of the bars by this
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.profile; }
};

class NavigationLayout : public NavigationTest, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    NavigationLayout() : NavigationTest(GetParam().profile) {}
};

TEST_P(NavigationLayout, ContentLiesBelowTheBarUpToIOS6AndUnderItFromIOS7) {
    const LayoutCase& c = GetParam();
    launchWith();
    EXPECT_EQ(contentFrame(), c.content);
    automation::TapResult tap = driver().tap("Connected");
    EXPECT_EQ(tap.reachedTarget, c.buttonTappable) << tap.hitDescription;

    // Hiding the bar gives the content the room up to the status bar (iOS 6) or changes nothing.
    run([&] { objc::send<void>(nav, "setNavigationBarHidden:", true); });
    CGRect hidden = c.content;
    if (c.content.origin.y > 0) {
        hidden.origin.y = 20;
        hidden.size.height = c.content.size.height + 44;
    }
    EXPECT_EQ(contentFrame(), hidden);
}

TEST_P(NavigationLayout, ATableAsTheScreensViewIsInsetOnlyWhereTheBarsLieOverIt) {
    launchWith("UITableView");
    UIEdgeInsets inset{};
    run([&] { inset = objc::send<UIEdgeInsets>(objc::send<Ref<>>(root, "view"), "contentInset"); });
    EXPECT_EQ(inset.top, GetParam().tableInsetTop);
}

INSTANTIATE_TEST_SUITE_P(Versions, NavigationLayout,
                         ::testing::Values(LayoutCase{"iphone4s-ios6", {{0, 64}, {320, 416}}, true, 0},
                                           LayoutCase{"iphone5-ios7", {{0, 0}, {320, 568}}, false, 64}),
                         [](const auto& info) {
                             std::string p = info.param.profile;
                             return p.substr(p.size() - 4);
                         });

} // namespace
} // namespace uikit::testing

// UISlider: a float within its range; a finger on the thumb drags it, telling value-changed at
// every move while continuous and once at the end when not; a touch beside the thumb moves
// nothing; the screen dump shows its value and range.
#include "uikit_test_support.h"

#include "uikit/constants.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

class SliderTest : public AppTest {
  protected:
    void SetUp() override {
        run([&] {
            auto record = recorder();
            objc::ClassBuilder t(rt(), "SliderRecorder", "NSObject");
            t.method("changed:", [record](id, SEL, id slider) {
                record(std::to_string(objc::send<CGFloat>(slider, "value")));
            });
            t.build();
            objc::ClassBuilder d(rt(), "SliderAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                controller = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
                objc::send<void>(window, "setRootViewController:", controller.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("SliderAppDelegate");
        run([&] {
            target =
                objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("SliderRecorder"), "alloc"), "init");
            slider = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UISlider"), "alloc"),
                                       "initWithFrame:", objc::CGRectMake(10, 200, 228, 34));
            objc::send<void>(slider, "setMinimumValue:", CGFloat{-1});
            objc::send<void>(slider, "setMaximumValue:", CGFloat{3});
            objc::send<void>(slider, "addTarget:action:forControlEvents:", target.get(),
                             objc::sel_registerName("changed:"), UIControlEventValueChanged);
            objc::send<void>(objc::send<Ref<>>(controller, "view"), "addSubview:", slider.get());
        });
    }
    void TearDown() override { window = controller = target = slider = nullptr; }

    double value() {
        double v = 0;
        run([&] { v = objc::send<CGFloat>(slider, "value"); });
        return v;
    }

    Ref<> window, controller, target, slider;
};

TEST_F(SliderTest, KeepsAFloatWithinItsRangeAndSendsNothingWhenSetByTheApp) {
    EXPECT_EQ(value(), 0);
    run([&] { objc::send<void>(slider, "setValue:", CGFloat{0.1}); });
    EXPECT_EQ(value(), static_cast<double>(0.1f)) << "a float, as on the device";
    run([&] { objc::send<void>(slider, "setValue:animated:", CGFloat{7}, true); });
    EXPECT_EQ(value(), 3);
    run([&] { objc::send<void>(slider, "setMaximumValue:", CGFloat{2}); });
    EXPECT_EQ(value(), 2) << "a narrower range takes the value in";
    EXPECT_TRUE(events.empty());
    EXPECT_NE(driver().dump().find("UISlider (10,200,228,34) value=2 range=-1..2"), std::string::npos)
        << driver().dump();
}

TEST_F(SliderTest, DraggingTheThumbTellsEveryValueWhileContinuous) {
    driver().setSlider(ViewQuery::ofClass("UISlider"), 2);
    EXPECT_EQ(value(), 2);
    // Four moves from 0 to 2, then the lift where the last move left it.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0.500000", "1.000000", "1.500000", "2.000000"}));

    run([&] { objc::send<void>(slider, "setContinuous:", false); });
    driver().setSlider(ViewQuery::ofClass("UISlider"), -1);
    EXPECT_EQ(value(), -1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"-1.000000"})) << "once, as the finger lifts";
    EXPECT_NE(driver().dump().find("value=-1 range=-1..3 notContinuous"), std::string::npos);
}

TEST_F(SliderTest, ATouchBesideTheThumbMovesNothing) {
    // The thumb stands at 0, a quarter of the way; the far end of the track is not it.
    driver().tapAt({10 + 220, 200 + 17});
    EXPECT_EQ(value(), 0);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace uikit::testing

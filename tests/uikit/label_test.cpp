// Labels measure and draw their text through the string's own drawing methods: a text that is
// not a string ends the app when the label is measured or shown, as on the device, and only
// then.
#include "uikit_test_support.h"

#include "uikit/ui_screen.h"

#include <cmath>

namespace uikit::testing {
namespace {

class LabelTest : public AppTest {
  protected:
    void SetUp() override {
        run([&] {
            objc::ClassBuilder d(rt(), "LabelAppDelegate", "UIResponder");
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
        launch("LabelAppDelegate");
    }
    void TearDown() override { window = controller = label = nullptr; }

    // A label with a number for its text, in the root view unless told otherwise.
    void addNumberLabel(bool hidden, bool inWindow = true) {
        run([&] {
            label = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UILabel"), "alloc"),
                                      "initWithFrame:", objc::CGRectMake(10, 100, 200, 30));
            objc::send<void>(label, "setText:", ns::num(42).get());
            objc::send<void>(label, "setHidden:", hidden);
            if (inWindow)
                objc::send<void>(objc::send<Ref<>>(controller, "view"), "addSubview:", label.get());
        });
    }
    // Nothing of the app may outlive it: the test lets go of its references before it ends it.
    void letGo() { window = controller = label = nullptr; }
    void expectEndedMeasuringANumber(const char* selector) {
        EXPECT_FALSE(app().isRunning());
        EXPECT_EQ(app().crashReason(),
                  std::string("-[NSNumber ") + selector + "]: unrecognized selector sent to instance");
    }

    Ref<> window, controller, label;
};

TEST_F(LabelTest, AStringIsMeasuredAndShown) {
    run([&] {
        Ref<> l = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UILabel"), "alloc"),
                                    "initWithFrame:", objc::CGRectMake(10, 100, 200, 30));
        objc::send<void>(l, "setText:", ns::str("Lunch\nat one").get());
        objc::send<void>(l, "setNumberOfLines:", NSInteger{0});
        objc::send<void>(objc::send<Ref<>>(controller, "view"), "addSubview:", l.get());
        CGSize size = objc::send<CGSize>(l, "sizeThatFits:", CGSize{200, 1000});
        // Two lines of 17-point text: 1.2 times the point size each, 0.55 of it per character.
        EXPECT_EQ(size, (CGSize{std::ceil(6 * 17 * 0.55), 2 * std::ceil(17 * 1.2)}));
    });
    device().runUntilIdle();
    EXPECT_TRUE(app().isRunning());
    EXPECT_TRUE(driver().exists(ViewQuery::withText("Lunch\nat one")));
}

TEST_F(LabelTest, ANumberEndsTheAppWhenTheLabelIsShown) {
    addNumberLabel(false);
    EXPECT_TRUE(app().isRunning()) << "setting the text is not yet showing it";
    letGo();
    device().runUntilIdle();
    expectEndedMeasuringANumber("drawInRect:withFont:lineBreakMode:alignment:");
}

TEST_F(LabelTest, ANumberEndsTheAppWhenTheLabelIsMeasured) {
    addNumberLabel(true, false);
    app().run([&] {
        Ref<> loose = std::exchange(label, nullptr);
        letGo();
        objc::send<void>(loose, "sizeToFit");
    });
    expectEndedMeasuringANumber("sizeWithFont:constrainedToSize:lineBreakMode:");
}

TEST_F(LabelTest, AHiddenLabelKeepsItsNumberUnnoticedUntilItShows) {
    addNumberLabel(true);
    device().runUntilIdle();
    EXPECT_TRUE(app().isRunning());
    app().run([&] {
        objc::send<void>(label, "setHidden:", false);
        letGo();
    });
    device().runUntilIdle();
    expectEndedMeasuringANumber("drawInRect:withFont:lineBreakMode:alignment:");
}

} // namespace
} // namespace uikit::testing

// RippleButton: its defaults, the tap circle it grows (where from, how large, clipped or not),
// the circle's life on the device clock, and the UIButton target-action beneath it.
#include "component_host.h"
#include "components/ripple_button.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/ui_color.h"

#include <gtest/gtest.h>

namespace brimolt::components::testing {
namespace {

using objc::BOOL;
using objc::CGFloat;
using objc::CGPoint;
using objc::CGRect;
using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;

// Bit 6 is the UIKit touch-up-inside control event. The tests register their actions for it, so a
// tap that lifts inside the button sends them.
constexpr objc::NSUInteger kTouchUpInside = 1 << 6;

// Each helper does its work inside run() and returns the Ref that its closure filled in through a
// by-reference capture.
class RippleButtonTest : public ComponentHost {
  protected:
    // A RippleButton in the key window.
    Ref<> makeButton(CGRect frame, bool raised) {
        objc::id w = window();
        Ref<> button;
        run([&] {
            // The class is defined before objc_getClass looks it up. makeButton runs once per case
            // in the loops below, so it defines the class again for every button.
            defineRippleButton();
            button = send<Ref<>>(send<Ref<>>(objc::objc_getClass("RippleButton"), OBJC_SEL("alloc")),
                                 OBJC_SEL("initWithFrame:raised:"), frame, raised);
            // The button goes straight into the window, so its frame origin is its offset within
            // the window.
            send<void>(w, OBJC_SEL("addSubview:"), button);
        });
        return button;
    }

    // The view holding the tap circle (a plain UIView among the button's subviews), or nil.
    Ref<> rippleContainer(id button) {
        Ref<> found;
        run([&] {
            // Only views whose class is exactly UIView match, so subclasses among the subviews are
            // skipped. If several match, the last one wins. With no match the result stays nil,
            // which the tests use to tell whether a ripple is present.
            for (const Ref<>& view : ns::items(send<Ref<>>(button, OBJC_SEL("subviews"))))
                if (objc::object_getClass(view) == objc::objc_getClass("UIView"))
                    found = view;
        });
        return found;
    }

    Ref<> circleIn(id container) {
        Ref<> circle;
        // The circle is taken to be the container's first subview.
        run([&] { circle = ns::at(send<Ref<>>(container, OBJC_SEL("subviews")), 0); });
        return circle;
    }

    // Touch points are given in button coordinates and converted to window coordinates before the
    // tap.
    void tapButton(id button, CGPoint pointInButton) { tap(pointInWindow(button, pointInButton)); }
};

TEST_F(RippleButtonTest, NewButtonsHaveTheDefaultsAndOnlyRaisedOnesCastAShadow) {
    // Each style gets a fresh button, and SCOPED_TRACE labels any failure with the style.
    for (bool raised : {true, false}) {
        SCOPED_TRACE(raised ? "raised" : "flat");
        Ref<> button = makeButton(objc::CGRectMake(10, 10, 120, 40), raised);
        run([&] {
            EXPECT_DOUBLE_EQ(send<CGFloat>(button, OBJC_SEL("cornerRadius")), 1.5);
            // A negative diameter is the default, and means the button picks the circle's size
            // itself.
            EXPECT_LT(send<CGFloat>(button, OBJC_SEL("tapCircleDiameter")), 0);
            EXPECT_TRUE(send<BOOL>(button, OBJC_SEL("rippleFromTapLocation")));
            EXPECT_FALSE(send<BOOL>(button, OBJC_SEL("rippleBeyondBounds")));
            EXPECT_EQ(send<BOOL>(button, OBJC_SEL("isRaised")), raised);
            Ref<> layer = send<Ref<>>(button, OBJC_SEL("layer"));
            EXPECT_DOUBLE_EQ(send<CGFloat>(layer, OBJC_SEL("cornerRadius")), 1.5);
            // Any positive shadow opacity counts as a shadow, and raised buttons must have one
            // while flat buttons must not.
            EXPECT_EQ(send<CGFloat>(layer, OBJC_SEL("shadowOpacity")) > 0, raised);
        });
    }
}

TEST_F(RippleButtonTest, SettingTheCornerRadiusRoundsTheButton) {
    Ref<> button = makeButton(objc::CGRectMake(116, 300, 86, 86), true);
    run([&] {
        // 43 is half of the 86-point side, so the square button becomes a circle.
        send<void>(button, OBJC_SEL("setCornerRadius:"), CGFloat(43));
        EXPECT_DOUBLE_EQ(send<CGFloat>(send<Ref<>>(button, OBJC_SEL("layer")), OBJC_SEL("cornerRadius")), 43);
    });
}

// Each row describes one tap scenario. Touch, centre and diameter are all in button coordinates.
struct CircleCase {
    const char* name;
    CGRect frame;
    bool fromTapLocation;
    bool beyondBounds;
    CGFloat diameterSet; // below zero: left to the button
    CGPoint touch;       // in the button's coordinates
    CGPoint centre;      // where the circle is centred
    CGFloat diameter;    // what it grows to
};

TEST_F(RippleButtonTest, TheTapCircleGrowsFromTheTouchOrTheCentreClippedOrNot) {
    // In the rows with their own diameter it equals the larger side: 120 for 120x40 and 90 for
    // 40x90. From the centre, the touch is ignored, so 86x86 gives (43, 43) and 40x90 gives (20,
    // 45).
    const CircleCase cases[] = {
        {"from the touch, own diameter, clipped",
         {{95, 225}, {120, 40}},
         true,
         false,
         -1,
         {10, 12},
         {10, 12},
         120},
        {"from the touch, set diameter", {{95, 225}, {120, 40}}, true, false, 156, {100, 30}, {100, 30}, 156},
        {"from the centre, beyond the bounds",
         {{116, 300}, {86, 86}},
         false,
         true,
         111.8,
         {5, 70},
         {43, 43},
         111.8},
        {"from the centre, tall button, own diameter",
         {{20, 100}, {40, 90}},
         false,
         false,
         -1,
         {35, 5},
         {20, 45},
         90},
    };
    // The first two rows share a frame. Removing each button at the end of its row keeps it from
    // sitting under the next row's tap.
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<> button = makeButton(c.frame, true);
        Ref<> circleColor;
        run([&] {
            circleColor = uikit::makeColor(1.0, 0.0, 1.0, 0.6);
            send<void>(button, OBJC_SEL("setTapCircleColor:"), circleColor);
            send<void>(button, OBJC_SEL("setRippleFromTapLocation:"), c.fromTapLocation);
            send<void>(button, OBJC_SEL("setRippleBeyondBounds:"), c.beyondBounds);
            send<void>(button, OBJC_SEL("setTapCircleDiameter:"), c.diameterSet);
        });
        // No container exists before the tap, because the ripple view is created by the touch.
        ASSERT_FALSE(rippleContainer(button));
        tapButton(button, c.touch);

        Ref<> container = rippleContainer(button);
        ASSERT_TRUE(container);
        Ref<> circle = circleIn(container);
        run([&] {
            // The container clips exactly when the ripple may not spread beyond the bounds.
            EXPECT_EQ(send<BOOL>(container, OBJC_SEL("clipsToBounds")), !c.beyondBounds);
            // The container covers the button's bounds, so its coordinates match the button's.
            // That lets the circle's frame be compared directly with the row's points.
            EXPECT_EQ(send<CGRect>(container, OBJC_SEL("frame")), send<CGRect>(button, OBJC_SEL("bounds")));
            // CGFloat is a float on the 32-bit processor of the default device.
            constexpr CGFloat tolerance = 1e-4;
            CGRect f = send<CGRect>(circle, OBJC_SEL("frame"));
            EXPECT_NEAR(f.size.width, c.diameter, tolerance);
            EXPECT_NEAR(f.size.height, c.diameter, tolerance);
            // The centre is the origin plus half the size. For example, a 120-wide circle centred
            // at x 10 has its origin at x -50, reaching past the button's edge where the container
            // clips it.
            EXPECT_NEAR(f.origin.x + f.size.width / 2, c.centre.x, tolerance);
            EXPECT_NEAR(f.origin.y + f.size.height / 2, c.centre.y, tolerance);
            // A corner radius of half the diameter makes the square circle view round.
            EXPECT_NEAR(send<CGFloat>(send<Ref<>>(circle, OBJC_SEL("layer")), OBJC_SEL("cornerRadius")),
                        c.diameter / 2, tolerance);
            // Colours are compared by their components, because the circle's background need not
            // be the same object that was set.
            EXPECT_EQ(uikit::colorComponents(send<Ref<>>(circle, OBJC_SEL("backgroundColor"))),
                      uikit::colorComponents(circleColor));
        });
        run([&] { send<void>(button, OBJC_SEL("removeFromSuperview")); });
    }
}

TEST_F(RippleButtonTest, TheCircleFadesOnTheDeviceClockAndTheButtonStillSendsItsAction) {
    Ref<> button = makeButton(objc::CGRectMake(95, 225, 120, 40), true);
    // The counter lives in a shared_ptr captured by value, so the method block registered with the
    // runtime keeps it alive independently of this stack frame.
    auto presses = std::make_shared<int>(0);
    Ref<> target;
    run([&] {
        objc::Runtime& rt = objc::Runtime::require();
        // Each test registers a target class under its own name.
        objc::ClassBuilder(rt, "RipplePressCounter", "NSObject")
            .method("pressed:", [presses](id, SEL, id) { ++*presses; })
            .build();
        target = send<Ref<>>(send<Ref<>>(objc::objc_getClass("RipplePressCounter"), OBJC_SEL("alloc")),
                             OBJC_SEL("init"));
        // The target stays referenced by the local Ref for the whole test. Only its raw id is
        // handed to the button.
        send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target.get(), OBJC_SEL("pressed:"),
                   kTouchUpInside);
    });

    // (60, 20) is the centre of the 120x40 button.
    tapButton(button, {60, 20});
    // The action has already been sent when the tap returns, before any clock advance.
    EXPECT_EQ(*presses, 1);
    Ref<> container = rippleContainer(button);
    ASSERT_TRUE(container);
    Ref<> circle = circleIn(container);

    // At 0.1 s on the device clock the circle is still at full alpha.
    advance(0.1); // still growing: fully visible
    run([&] { EXPECT_DOUBLE_EQ(send<CGFloat>(circle, OBJC_SEL("alpha")), 1); });
    // After 1.1 s in all, the container is gone. The local Ref still holds the circle, so its
    // final alpha of 0 can be read.
    advance(1.0); // grown, faded, gone
    EXPECT_FALSE(rippleContainer(button));
    run([&] { EXPECT_DOUBLE_EQ(send<CGFloat>(circle, OBJC_SEL("alpha")), 0); });

    // A second tap after the first ripple ended sends the action again and creates a new
    // container.
    tapButton(button, {60, 20});
    EXPECT_EQ(*presses, 2);
    EXPECT_TRUE(rippleContainer(button));
}

TEST_F(RippleButtonTest, AnActionItsTargetDoesNotAnswerIsNotSent) {
    Ref<> button = makeButton(objc::CGRectMake(100, 10, 120, 50), true);
    auto presses = std::make_shared<int>(0);
    Ref<> target;
    run([&] {
        objc::ClassBuilder(objc::Runtime::require(), "RipplePartialTarget", "NSObject")
            .method("pressed:", [presses](id, SEL, id) { ++*presses; })
            .build();
        target = send<Ref<>>(send<Ref<>>(objc::objc_getClass("RipplePartialTarget"), OBJC_SEL("alloc")),
                             OBJC_SEL("init"));
        // The class does not implement updateConnectionStatus, and it is registered first. So the
        // later pressed: registration shows that dispatch continues past it.
        send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target.get(),
                   OBJC_SEL("updateConnectionStatus"), kTouchUpInside);
        send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target.get(), OBJC_SEL("pressed:"),
                   kTouchUpInside);
    });
    tapButton(button, {60, 25});
    // This checks that the tap left the process running. crashReason explains if it did not.
    EXPECT_TRUE(process().isRunning()) << process().crashReason();
    EXPECT_EQ(*presses, 1) << "the action the target answers is still sent";
    EXPECT_TRUE(rippleContainer(button));
}

} // namespace
} // namespace brimolt::components::testing

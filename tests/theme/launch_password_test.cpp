// The password asked at launch while Pass-Key is on: the alert, the right password in either
// stored form letting the interface load once, and refusals ending the messenger half a second
// later on the device clock. A probe beneath the theme logs the calls that reach the
// messenger's own loadApplicationUI and setupRootViewController.
#include "theme_device.h"

#include "common/salted_secret.h"
#include "foundation/ns.h"
#include "uikit/constants.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_text_field.h"

#include <gtest/gtest.h>

namespace brimolt::theme::testing {
namespace {

using objc::Ref;
using objc::send;

// Half a second from the end of the alert's dismissal to the messenger's end;
// expectEndsHalfASecondAfter checks 0.01 s on either side of it.
constexpr double kKillDelay = 0.5;

// Salts a password the way the stored form is made; if salting fails, the test gets a non-fatal
// failure and the case goes on with an empty stored string instead of aborting.
std::string salted(std::string_view password) {
    std::optional<std::string> stored = saltSecret(password);
    if (!stored)
        ADD_FAILURE() << "no salted form";
    return stored.value_or("");
}

// A device with the probe and the theme, copy 0 served, and this colour file.
struct LaunchFixture {
    // The order matters: the serve switch, the colour file and the messenger must all be in place
    // before launch, because the tests expect the launch alert to depend on them.
    explicit LaunchFixture(const ColorFile& file, const char* running = kCopy0,
                           std::string_view profile = "iphone5-ios7")
        : d(profile) {
        // The probe goes in before the library so that, as the header states, its hooks lie
        // beneath the theme's and log only calls that reach the messenger's own implementations.
        d.installLaunchProbe();
        d.installLibrary();
        d.serveCopies({"WHATSAPP"});
        d.writeColorFile(file);
        d.installMessenger(running);
        // launch lets the app settle, so any launch alert is already up when the constructor
        // returns.
        p = &d.launch(running);
    }
    // Each counter counts this process's syslog lines holding the text, so counts build up over
    // the fixture's life. For example, with Pass-Key off setupRootViewController is logged once at
    // launch and once inside loadApplicationUI, giving 2.
    std::size_t reachedLoadUI() const { return d.logLines(*p, "probe: loadApplicationUI"); }
    std::size_t reachedSetupRoot() const { return d.logLines(*p, "probe: setupRootViewController"); }
    std::size_t interfaceLoads() const { return d.logLines(*p, "WhatsApp interface loaded"); }
    // Types into the password alert and answers it; answers the moment its dismissal ended
    // (the delegate hears of it then).
    double answer(std::string_view typed, std::string_view button) {
        auto screen = d.driver(*p);
        screen.typeInAlert(0, typed);
        // The clock is read before the press, so the result does not depend on how far
        // pressAlertButton moves the device clock.
        const double pressed = d.device().now();
        screen.pressAlertButton(button);
        // Pressed at t, the dismissal callback runs at t plus the animated transition, and the
        // kill delay is measured from that moment.
        return pressed + uikit::kAnimatedTransitionSeconds;
    }
    // Whether the messenger still runs just before the half second after `from` has passed, and
    // has ended just after it.
    void expectEndsHalfASecondAfter(double from) {
        // Precondition: the deadline must still lie ahead. If answering already ran past from +
        // 0.49, the before-check would prove nothing, so the test aborts.
        ASSERT_TRUE(p->isRunning());
        ASSERT_LT(d.device().now(), from + kKillDelay - 0.01);
        // Advances to exactly 0.01 s before the deadline. For example, dismissed at 1.3 and now at
        // 1.35, it advances 0.44 to 1.79; the next 0.02 reaches 1.81, just past 1.8.
        d.device().advance(from + kKillDelay - 0.01 - d.device().now());
        EXPECT_TRUE(p->isRunning()) << "ended before the half second";
        d.device().advance(0.02);
        EXPECT_FALSE(p->isRunning()) << "still running after the half second";
    }

    ThemeDevice d;
    sim::Process* p = nullptr;
};

// Builds a colour file with Pass-Key on; nullopt leaves the Password key out entirely, which the
// wrong-password cases use for "no password stored".
ColorFile passwordOn(std::optional<std::string> password) {
    ColorFile file{{"Pass-Key", plist::Value(true)}};
    if (password)
        file.emplace("Password", plist::Value(*password));
    return file;
}

// With Pass-Key off the stored password is ignored: no alert appears, and the messenger's
// loadApplicationUI runs once.
TEST(LaunchPassword, WithPassKeyOffTheInterfaceLoadsUntouched) {
    LaunchFixture f({{"Pass-Key", plist::Value(false)}, {"Password", plist::Value("1234")}});
    EXPECT_FALSE(f.d.driver(*f.p).alert());
    EXPECT_EQ(f.reachedLoadUI(), 1u);
    EXPECT_EQ(f.reachedSetupRoot(), 2u); // at launch and inside loadApplicationUI
    EXPECT_EQ(f.interfaceLoads(), 1u);
}

// While the alert is up, neither the probe nor the interface log shows that loadApplicationUI
// reached the messenger.
TEST(LaunchPassword, TheAlertHoldsTheInterfaceBackAndAsksWithAHiddenField) {
    LaunchFixture f(passwordOn("1234"));
    auto alert = f.d.driver(*f.p).alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Authentication Required");
    EXPECT_EQ(alert->message, "A password is required to launch WhatsApp");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Cancel", "Launch"}));
    EXPECT_EQ(alert->textFields, 1u);
    EXPECT_EQ(f.reachedLoadUI(), 0u);
    EXPECT_EQ(f.interfaceLoads(), 0u);
    // The field is read inside the app's process, through the visible alert's first text field;
    // its properties are compared with the integer values the field object stores.
    runIn(*f.p, [&] {
        Ref<uikit::UITextFieldObject> field = objc::native_cast<uikit::UITextFieldObject>(
            send<Ref<>>(uikit::visibleAlert(), OBJC_SEL("textFieldAtIndex:"), objc::NSInteger{0}));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->secureTextEntry);
        EXPECT_EQ(field->clearButtonMode, 1);
        EXPECT_EQ(field->keyboardType, 2);
        EXPECT_EQ(field->keyboardAppearance, 1);
        EXPECT_EQ(field->autocorrectionType, 1);
        EXPECT_EQ(ns::toStd(field->placeholder), "Password");
        EXPECT_TRUE(field->text.empty());
    });
}

// Both stored forms, an empty password, a 64-bit profile and iOS 6 must each let the interface
// load exactly once after Launch.
TEST(LaunchPassword, TheRightPasswordLoadsTheInterfaceOnceWithoutSettingUpTheRootAgain) {
    const std::string saltedSecret = salted("Sesame 42");
    struct Case {
        const char* what;
        std::string stored;
        const char* typed;
        const char* profile = "iphone5-ios7"; // 32-bit
    } cases[] = {
        {"salted", saltedSecret, "Sesame 42"},
        {"as typed by an earlier pane", "Sesame 42", "Sesame 42"},
        {"an empty password, salted", salted(""), ""},
        {"an empty password, as typed", "", ""},
        {"salted, on a 64-bit device", saltedSecret, "Sesame 42", "iphone5s-ios7"},
        {"as typed, on iOS 6", "Sesame 42", "Sesame 42", "iphone4s-ios6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture f(passwordOn(c.stored), kCopy0, c.profile);
        ASSERT_TRUE(f.d.driver(*f.p).alert());
        // setupRootViewController has reached the messenger once, at launch; the count stays 1
        // after a correct answer, so the theme's load skips a second root setup.
        EXPECT_EQ(f.reachedSetupRoot(), 1u);
        f.answer(c.typed, "Launch");
        EXPECT_EQ(f.interfaceLoads(), 1u);
        EXPECT_EQ(f.reachedLoadUI(), 1u);
        EXPECT_EQ(f.reachedSetupRoot(), 1u); // passed over while the interface loaded
        EXPECT_FALSE(f.d.driver(*f.p).alert());
        EXPECT_TRUE(f.d.driver(*f.p).exists(uikit::automation::ViewQuery::withText("Alice")));
        // Nothing ends it later.
        f.d.device().advance(5);
        ASSERT_TRUE(f.p->isRunning());

        // A later call by the messenger asks again.
        runIn(*f.p, [&] {
            Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            send<void>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("loadApplicationUI"));
        });
        // runUntilIdle lets the alert's presentation finish before the driver looks for it.
        f.d.device().runUntilIdle();
        EXPECT_TRUE(f.d.driver(*f.p).alert());
        EXPECT_EQ(f.reachedLoadUI(), 1u);
    }
}

// Every wrong answer shows the failure alert and then ends the process; this includes typing the
// salted string itself and an empty field with no password stored.
TEST(LaunchPassword, AWrongPasswordIsToldAndEndsTheMessengerHalfASecondLater) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        const char* typed;
    } cases[] = {
        {"letter case differs, salted", salted("Sesame"), "sesame"},
        {"letter case differs, as typed", "Sesame", "sesame"},
        {"a prefix", "Sesame", "Sesam"},
        {"an empty field", salted("Sesame"), ""},
        {"the salted form typed in", salted("Sesame"), nullptr},
        {"no password stored", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture f(passwordOn(c.stored));
        // A null typed entry means the stored string itself is typed; only the "salted form typed
        // in" case uses it, and that case always has a stored value.
        const double dismissed = f.answer(c.typed ? c.typed : c.stored->c_str(), "Launch");
        auto failed = f.d.driver(*f.p).alert();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->title, "Authentication Failed");
        EXPECT_EQ(failed->message, "Incorrect Password.");
        EXPECT_EQ(failed->buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(f.interfaceLoads(), 0u);
        // No interface load before the end and no probe line after it show that the messenger's
        // loadApplicationUI never ran.
        f.expectEndsHalfASecondAfter(dismissed);
        EXPECT_EQ(f.reachedLoadUI(), 0u);
    }
}

// Cancel ends the process on the same half-second schedule but shows no failure alert, even though
// the typed text is correct.
TEST(LaunchPassword, CancelEndsTheMessengerHalfASecondLaterWithoutASecondAlert) {
    LaunchFixture f(passwordOn(salted("Sesame")));
    const double dismissed = f.answer("Sesame", "Cancel");
    EXPECT_FALSE(f.d.driver(*f.p).alert());
    f.expectEndsHalfASecondAfter(dismissed);
    EXPECT_EQ(f.interfaceLoads(), 0u);
}

TEST(LaunchPassword, OnlyTheNewestPasswordAlertCounts) {
    LaunchFixture f(passwordOn("Sesame"));
    // The messenger asks for its interface again while the first alert is up: a second alert
    // waits behind it.
    runIn(*f.p, [&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        send<void>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("loadApplicationUI"));
    });
    auto first = f.d.driver(*f.p).alert();
    ASSERT_TRUE(first);
    // waiting counts the alerts queued behind the visible one; the second loadApplicationUI call
    // adds exactly one.
    EXPECT_EQ(first->waiting, 1u);
    // Cancelling the older alert ends nothing.
    f.answer("", "Cancel");
    // Two seconds, four times the kill delay, confirm that cancelling the older alert scheduled no
    // end; the queued alert then takes the right password.
    f.d.device().advance(2);
    ASSERT_TRUE(f.p->isRunning());
    f.answer("Sesame", "Launch");
    EXPECT_EQ(f.interfaceLoads(), 1u);
    f.d.device().advance(2);
    EXPECT_TRUE(f.p->isRunning());
}

// The dismissal method the theme adds to the delegate class encodes its index as a processor-sized
// signed integer: "i" on the 32-bit profile, "q" on the 64-bit one.
TEST(LaunchPassword, TheAddedDismissalMethodTakesTheProcessorsSignedIndex) {
    struct Case {
        const char* profile;
        const char* types;
    } cases[] = {
        {"iphone5-ios7", "v@:@i"},  // 32-bit
        {"iphone5s-ios7", "v@:@q"}, // 64-bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        LaunchFixture f(passwordOn("Sesame"), kCopy0, c.profile);
        std::string types;
        runIn(*f.p, [&] {
            objc::Method m = objc::class_getInstanceMethod(objc::objc_getClass("WhatsAppAppDelegate"),
                                                           OBJC_SEL("alertView:didDismissWithButtonIndex:"));
            // When no such method exists, the empty string makes the comparison fail instead of
            // passing a null method on.
            types = m ? objc::method_getTypeEncoding(m) : "";
        });
        EXPECT_EQ(types, c.types);
    }
}

// With only another serve switch on and no probe, the library does not act on this copy: no alert
// appears and the interface loads once.
TEST(LaunchPassword, ACopyTheThemeDoesNotServeNeverAsks) {
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP1"});
    d.writeColorFile(passwordOn("Sesame"));
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    EXPECT_FALSE(d.driver(p).alert());
    EXPECT_EQ(d.logLines(p, "WhatsApp interface loaded"), 1u);
}

} // namespace
} // namespace brimolt::theme::testing

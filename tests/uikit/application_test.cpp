// The application: UIApplicationMain's errors, URLs opened through the installed apps'
// schemes, and the status bar.
#include "uikit_test_support.h"

#include "uikit/constants.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

// Fixture: a second app whose manifest declares one URL scheme is installed before launch, and an
// empty app delegate is launched. The helper open sends openURL: or canOpenURL: to the shared
// application and hands back its answer.
class UIApplicationTest : public AppTest {
  protected:
    void SetUp() override {
        sim::AppManifest messenger;
        messenger.bundleIdentifier = "net.whatsapp.WhatsApp";
        messenger.version = "2.11.8";
        messenger.executableName = "WhatsApp";
        messenger.urlSchemes = {"whatsapp"};
        device().installApp({}, messenger);
        // The delegate class has no methods; launching it only sets up the application object.
        run([&] { objc::ClassBuilder(rt(), "EmptyAppDelegate", "UIResponder").build(); });
        launch("EmptyAppDelegate");
    }
    bool open(const char* url, const char* selector = "openURL:") {
        bool opened = false;
        run([&] {
            Ref<> app = objc::send<Ref<>>(objc::objc_getClass("UIApplication"), "sharedApplication");
            // The result is copied out of the run lambda through the captured `opened`.
            opened = objc::send<bool>(app, selector, ns::url(url).get());
        });
        return opened;
    }
};

// canOpenURL: answers yes without launching anything. openURL: then launches the other app. A
// mixed-case scheme still matches, and opening again reuses the same running process, which is the
// same pointer.
TEST_F(UIApplicationTest, OpeningAURLLaunchesTheAppOfItsScheme) {
    EXPECT_TRUE(open("whatsapp://", "canOpenURL:"));
    EXPECT_EQ(device().findRunning("net.whatsapp.WhatsApp"), nullptr) << "asking does not launch";
    EXPECT_TRUE(open("whatsapp://"));
    sim::Process* messenger = device().findRunning("net.whatsapp.WhatsApp");
    ASSERT_NE(messenger, nullptr);
    EXPECT_TRUE(open("WhatsApp://send?text=hi")) << "schemes compare without regard to case";
    EXPECT_EQ(device().findRunning("net.whatsapp.WhatsApp"), messenger)
        << "the running app is brought forward";
}

// A file: URL fails through both selectors even though the file exists, an unknown scheme fails
// too, and the other app is never started.
TEST_F(UIApplicationTest, NothingOpensFileURLsOrUnknownSchemes) {
    device().writeFile("/var/mobile/Library/Brimolt/BRTMusic/Song.mp3", "ID3");
    EXPECT_FALSE(open("file:///var/mobile/Library/Brimolt/BRTMusic/Song.mp3"));
    EXPECT_FALSE(open("file:///var/mobile/Library/Brimolt/BRTMusic/Song.mp3", "canOpenURL:"));
    EXPECT_FALSE(open("unknownscheme://x"));
    EXPECT_EQ(device().findRunning("net.whatsapp.WhatsApp"), nullptr);
}

TEST_F(UIApplicationTest, StatusBarHidingShortensTheApplicationFrame) {
    run([&] {
        Ref<> app = objc::send<Ref<>>(objc::objc_getClass("UIApplication"), "sharedApplication");
        Ref<> screen = objc::send<Ref<>>(objc::objc_getClass("UIScreen"), "mainScreen");
        // On this 320 by 568 screen the 20-point status bar pushes the application frame down to y
        // 20 and shortens it to 548; hiding the status bar gives back the full 568.
        EXPECT_EQ(objc::send<objc::CGRect>(screen, "applicationFrame"), objc::CGRectMake(0, 20, 320, 548));
        objc::send<void>(app, "setStatusBarHidden:withAnimation:", true, UIStatusBarAnimationNone);
        EXPECT_TRUE(objc::send<bool>(app, "isStatusBarHidden"));
        EXPECT_EQ(objc::send<objc::CGRect>(screen, "applicationFrame"), objc::CGRectMake(0, 0, 320, 568));
    });
    // rfind with start position 0 only matches at the beginning, so this checks that the dump
    // opens with the hidden-status-bar line.
    EXPECT_EQ(driver().dump().rfind("status bar hidden\n", 0), 0u);
}

// A second UIApplicationMain in the same process fails with the one-instance reason. A fresh
// process given a delegate class that does not exist fails with a reason naming that class.
TEST_F(UIApplicationTest, SecondLaunchOrAMissingDelegateClassEndsTheProcess) {
    EXPECT_FALSE(app().run([] { UIApplicationMain(0, nullptr, nullptr, "EmptyAppDelegate"); }));
    EXPECT_EQ(app().crashReason(), "There can only be one UIApplication instance.");

    // Another app is installed and launched so the second check runs in a process that has no
    // application object yet.
    device().installApp({}, "com.brimolt.other", "1.0", "Other");
    sim::Process* other = device().launch("com.brimolt.other");
    EXPECT_FALSE(other->run([] { UIApplicationMain(0, nullptr, nullptr, "NoSuchDelegate"); }));
    EXPECT_NE(other->crashReason().find("No class named NoSuchDelegate"), std::string::npos);
}

} // namespace
} // namespace uikit::testing

// What depends on the device: methods that came with iOS 7, the screen, UIDevice, and the size
// a screen's view gets.
#include "uikit_test_support.h"

#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

// One simulated device. The fields are whether it runs iOS 7, its screen size in points, and the
// values UIDevice should report.
struct Profile {
    const char* key;
    bool ios7;
    double width, height;
    NSInteger idiom;
    const char* model;
    const char* systemVersion;
};

class UIKitProfileTest : public AppTest, public ::testing::WithParamInterface<Profile> {
  protected:
    // Passes the profile key to AppTest, so each parameter runs on its own device.
    UIKitProfileTest() : AppTest(GetParam().key) {}
};

TEST_P(UIKitProfileTest, MethodsOfIOS7ExistOnlyThere) {
    struct Method {
        const char* cls;
        const char* sel;
        bool sinceIOS7;
    };
    const Method methods[] = {
        {"UIViewController", "edgesForExtendedLayout", true},
        {"UIViewController", "setEdgesForExtendedLayout:", true},
        {"UINavigationBar", "setBarTintColor:", true},
        {"UITabBar", "setBarTintColor:", true},
        {"UITabBar", "setTranslucent:", true},
        {"UIView", "setTintColor:", true},
        {"UILabel", "tintColor", true},
        // Older than iOS 7, so on both.
        {"UINavigationBar", "setTintColor:", false},
        {"UINavigationBar", "setTranslucent:", false},
        {"UITabBar", "setTintColor:", false},
        {"UITabBar", "setSelectedImageTintColor:", false},
        {"UIButton", "setTintColor:", false},
        {"UISwitch", "setOnTintColor:", false},
        {"UIViewController", "presentViewController:animated:completion:", false},
    };
    run([&] {
        for (const Method& m : methods) {
            // Creates a fresh instance of each class and asks respondsToSelector: on the instance.
            Ref<> obj = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(m.cls), "alloc"), "init");
            // A method is expected everywhere unless it came with iOS 7. For example
            // setBarTintColor: must be absent on iphone4s-ios6.
            bool expected = !m.sinceIOS7 || GetParam().ios7;
            EXPECT_EQ(objc::send<bool>(obj, "respondsToSelector:", objc::sel_registerName(m.sel)), expected)
                << m.cls << " " << m.sel << " on " << GetParam().key;
        }
    });
}

TEST_P(UIKitProfileTest, ScreenDeviceAndAScreensViewFollowTheProfile) {
    const Profile& p = GetParam();
    run([&] {
        Ref<> screen = objc::send<Ref<>>(objc::objc_getClass("UIScreen"), "mainScreen");
        EXPECT_EQ(objc::send<objc::CGRect>(screen, "bounds"), objc::CGRectMake(0, 0, p.width, p.height));
        // Scale 2.0 is expected on all three profiles.
        EXPECT_EQ(objc::send<objc::CGFloat>(screen, "scale"), 2.0);
        Ref<> device = objc::send<Ref<>>(objc::objc_getClass("UIDevice"), "currentDevice");
        EXPECT_EQ(objc::send<NSInteger>(device, "userInterfaceIdiom"), p.idiom);
        EXPECT_EQ(ns::toStd(objc::send<Ref<>>(device, "model")), p.model);
        EXPECT_EQ(ns::toStd(objc::send<Ref<>>(device, "systemVersion")), p.systemVersion);
        Ref<> vc =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
        // The view's height equals the whole screen height, for example 568 on iphone5-ios7.
        EXPECT_EQ(objc::send<objc::CGRect>(objc::send<Ref<>>(vc, "view"), "frame").size.height, p.height);
    });
}

TEST_P(UIKitProfileTest, NamedColoursHaveThePlatformValues) {
    run([&] {
        auto rgba = [](const char* sel) {
            return *colorComponents(objc::send<Ref<>>(objc::objc_getClass("UIColor"), sel).get());
        };
        EXPECT_EQ(rgba("purpleColor"), (Rgba{0.5, 0, 0.5, 1}));
        EXPECT_EQ(rgba("brownColor"), (Rgba{0.6, 0.4, 0.2, 1}));
        EXPECT_EQ(rgba("darkGrayColor"), (Rgba{1.0 / 3, 1.0 / 3, 1.0 / 3, 1}));
        EXPECT_EQ(rgba("clearColor"), (Rgba{0, 0, 0, 0}));
        Rgba group = rgba("groupTableViewBackgroundColor");
        // Only the red component is checked: 239/255 on the iOS 7 profiles and 197/255 on
        // iphone4s-ios6.
        EXPECT_EQ(group.red, GetParam().ios7 ? 239.0 / 255 : 197.0 / 255);
    });
}

// Runs the three profiles; idiom 0 is the phone and 1 the iPad.
INSTANTIATE_TEST_SUITE_P(Devices, UIKitProfileTest,
                         ::testing::Values(Profile{"iphone4s-ios6", false, 320, 480, 0, "iPhone", "6.1.3"},
                                           Profile{"iphone5-ios7", true, 320, 568, 0, "iPhone", "7.0.4"},
                                           Profile{"ipad-ios7", true, 768, 1024, 1, "iPad", "7.1"}),
                         [](const auto& info) {
                             std::string name = info.param.key;
                             // Googletest parameter names may hold only letters, digits and
                             // underscores, so "iphone5-ios7" becomes "iphone5ios7".
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace uikit::testing

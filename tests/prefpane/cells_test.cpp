// The bundle's cells: the group header views with the bundle's images, and the switch cell whose
// switch takes the colour its row's identifier names.
#include "pane_device.h"

#include "foundation/ns.h"
#include "preferences/loadable_bundle.h"
#include "uikit/ui_color.h"
#include "uikit/ui_image.h"
#include "uikit/ui_view.h"

#include <gtest/gtest.h>

#include <optional>

namespace prefpane_test {
namespace {

using objc::Ref;
using objc::send;

// Holds what a test reads from a header view: its preferred height, its image views' file names
// and frame widths, and whether the _imageView ivar is the topmost of them. It also holds the
// background colour, which stays nullopt when colorComponents yields none.
struct HeaderLook {
    double height = 0;
    std::vector<std::string> images; // image file names of the image views, bottom to top
    // Widths come from each image view's frame, in the same order as images.
    std::vector<double> imageWidths;
    bool imageViewIsTopmost = false;
    std::optional<uikit::Rgba> background;
};

// The header view the pane on screen shows for its first group.
HeaderLook headerOnScreen(PaneDevice& d, const char* headerClass) {
    HeaderLook look;
    // The lambda runs inside the Settings process. An ASSERT that fails in it returns from the
    // lambda only, leaving look partly filled for the checks that follow.
    d.runInSettings([&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> navigation =
            send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
        Ref<> pane = send<Ref<>>(navigation, OBJC_SEL("topViewController"));
        Ref<> table = send<Ref<>>(pane, OBJC_SEL("table"));
        // Asks the pane, acting as the table's delegate, for the header of section 0.
        Ref<> header =
            send<Ref<>>(pane, OBJC_SEL("tableView:viewForHeaderInSection:"), table.get(), objc::NSInteger{0});
        ASSERT_TRUE(header);
        ASSERT_STREQ(objc::object_getClassName(header), headerClass);
        // The height is asked for at a width of 320 points.
        look.height = send<objc::CGFloat>(header, OBJC_SEL("preferredHeightForWidth:"), objc::CGFloat{320});
        Ref<> last;
        // Subviews are listed back to front, so after skipping other views, images runs bottom to
        // top.
        for (const Ref<>& sub : ns::items(send<Ref<>>(header, OBJC_SEL("subviews")))) {
            if (!objc::object_isKindOfClass(sub, objc::objc_getClass("UIImageView")))
                continue;
            Ref<> image = send<Ref<>>(sub, OBJC_SEL("image"));
            look.images.push_back(uikit::imageFileName(image));
            look.imageWidths.push_back(send<objc::CGRect>(sub, OBJC_SEL("frame")).size.width);
            // After the loop, last is the topmost image view, or null when there is none.
            last = sub;
        }
        objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(header), "_imageView");
        // This is false when the class has no _imageView ivar or when the header holds no image
        // view.
        look.imageViewIsTopmost = ivar && last && objc::object_getIvar(header, ivar) == last;
        look.background = uikit::colorComponents(send<Ref<>>(header, OBJC_SEL("backgroundColor")));
    });
    return look;
}

// Each profile gets a fresh device. Phones show two images at 192 points high, and the pad shows
// only the banner at 384.
TEST(HeaderCells, PhonesShowTheHeaderUnderTheBannerPadsOnlyTheBanner) {
    struct Case {
        const char* profile;
        double height;
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {"iphone5-ios7", 192, {"BrimoltHeader.png", "banner.png"}},
        {"iphone4s-ios6", 192, {"BrimoltHeader.png", "banner.png"}},
        {"ipad-ios7", 384, {"banner.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        PaneDevice d(c.profile);
        d.openFirstPane();
        HeaderLook look = headerOnScreen(d, "BrimoltBannerCell");
        EXPECT_EQ(look.height, c.height);
        EXPECT_EQ(look.images, c.images);
        EXPECT_TRUE(look.imageViewIsTopmost);
    }
}

TEST(HeaderCells, OnlyTheFirstPanesHeaderIsDarkPurple) {
    PaneDevice d;
    d.openFirstPane();
    HeaderLook first = headerOnScreen(d, "BrimoltBannerCell");
    ASSERT_TRUE(first.background);
    // The expected components go through float first, so they compare exactly with float-precision
    // values. 0.369 times 255 is about 94, the 0x5E the picker test reaches for this purple.
    EXPECT_EQ(*first.background, (uikit::Rgba{double(0.369f), double(0.169f), double(0.361f), 1.0}));

    // From the first pane, this tap opens the second pane, whose header class differs.
    d.settings().tapRow("Copies and features");
    HeaderLook second = headerOnScreen(d, "BannerCellTwo");
    EXPECT_EQ(second.images, (std::vector<std::string>{"BrimoltHeader.png", "banner.png"}));
    // An absent background also counts as different here, since nullopt is unequal to the first
    // pane's colour.
    EXPECT_NE(second.background, first.background);
}

TEST(HeaderCells, AMissingImageLeavesAnEmptyImageView) {
    PaneDevice d;
    // The banner is deleted from the bundle on the host side before Settings opens the pane.
    std::filesystem::remove(d.device().hostPath(std::string(kBundlePath) + "/banner.png"));
    d.openFirstPane();
    HeaderLook look = headerOnScreen(d, "BrimoltBannerCell");
    // The image view for the missing file stays in place with an empty file name and zero width,
    // and it remains on top.
    EXPECT_EQ(look.images, (std::vector<std::string>{"BrimoltHeader.png", ""}));
    ASSERT_EQ(look.imageWidths.size(), 2u);
    EXPECT_GT(look.imageWidths[0], 0);
    EXPECT_EQ(look.imageWidths[1], 0);
    EXPECT_TRUE(look.imageViewIsTopmost);
}

// The on-tint colour a switch row gets for an identifier (nullopt: none of its own).
std::optional<uikit::Rgba> switchTint(PaneDevice& d, const char* identifier) {
    std::optional<uikit::Rgba> tint;
    d.runInSettings([&] {
        // The bundle's code is loaded first so that WASwitchTableCell exists in Settings.
        ASSERT_TRUE(preferences::loadBundleCode(kBundlePath));
        // The specifier has no target, accessors or classes, so only its name "Row" and the
        // optional identifier below can bear on the colour.
        Ref<> spec = send<Ref<>>(objc::objc_getClass("PSSpecifier"),
                                 OBJC_SEL("preferenceSpecifierNamed:target:set:get:detail:cell:edit:"),
                                 ns::str("Row"), nullptr, static_cast<objc::SEL>(nullptr),
                                 static_cast<objc::SEL>(nullptr), static_cast<objc::Class>(nullptr),
                                 objc::NSInteger{6}, static_cast<objc::Class>(nullptr));
        // With a null identifier no setIdentifier: is sent; the table's last row tests that case.
        if (identifier)
            send<void>(spec, OBJC_SEL("setIdentifier:"), ns::str(identifier));
        Ref<> cell = send<Ref<>>(send<Ref<>>(objc::objc_getClass("WASwitchTableCell"), OBJC_SEL("alloc")),
                                 OBJC_SEL("initWithStyle:reuseIdentifier:specifier:"), objc::NSInteger{0},
                                 ns::str("Switch"), spec.get());
        ASSERT_TRUE(cell);
        // The tint is read from the cell's control, which is the switch.
        tint = uikit::colorComponents(
            send<Ref<>>(send<Ref<>>(cell, OBJC_SEL("control")), OBJC_SEL("onTintColor")));
    });
    return tint;
}

TEST(SwitchCell, TheRowIdentifierNamesTheSwitchColour) {
    using uikit::Rgba;
    // The grey for "sphalt" puts a third in each of the three channels.
    const double third = 1.0 / 3.0;
    const std::pair<const char*, std::optional<Rgba>> cases[] = {
        {"black", Rgba{0, 0, 0, 1}},
        {"yellow", Rgba{1, 1, 0, 1}},
        {"turquoise", Rgba{1, 0, 1, 1}}, // magenta, whatever the name says
        {"emerlad", Rgba{0, 1, 0, 1}},
        {"alizarin", Rgba{1, 0, 0, 1}},
        {"amethyst", Rgba{0.5, 0, 0.5, 1}},
        {"wetasphalt", Rgba{0, 0, 1, 1}},
        {"sphalt", Rgba{third, third, third, 1}},
        {"emerald", std::nullopt}, // the table's spelling is "emerlad"
        {"Black", std::nullopt},   // compared case-sensitively
        {nullptr, std::nullopt},   // no identifier: the label "Row" names no colour
    };
    // One device serves every case. Each switchTint call builds a new specifier and cell, so no
    // case inherits a cell from another.
    PaneDevice d;
    for (const auto& [identifier, expected] : cases) {
        SCOPED_TRACE(identifier ? identifier : "(none)");
        EXPECT_EQ(switchTint(d, identifier), expected);
    }
}

} // namespace
} // namespace prefpane_test

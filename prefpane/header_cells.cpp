// The group header views of the panes: the bundle's header image (phones only) with the banner
// over it. BrimoltBannerCell lays them on a dark purple; BannerCellTwo keeps the cell's own
// background.
#include "prefpane/pane_classes.h"
#include "prefpane/pane_settings.h"
#include "prefpane/runtime_helpers.h"

#include "common/suite.h"

namespace brimolt::prefpane {

namespace {

constexpr CGFloat kPhoneHeight = 192.0;
constexpr CGFloat kOtherHeight = 384.0;

// A device that cannot tell its idiom is taken for a phone.
bool isPhone() {
    Ref<> device = send<Ref<>>(objc_getClass("UIDevice"), OBJC_SEL("currentDevice"));
    if (!objc_responds(device, OBJC_SEL("userInterfaceIdiom")))
        return true;
    return send<NSInteger>(device, OBJC_SEL("userInterfaceIdiom")) == UIUserInterfaceIdiomPhone;
}

// An image view of a png of the bundle, at the view's top left in the image's own size; empty
// when the bundle lacks the image.
Ref<> bundleImageView(const char* name) {
    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("bundleWithPath:"), ns::str(kBundlePath));
    Ref<> path = send<Ref<>>(bundle, OBJC_SEL("pathForResource:ofType:"), ns::str(name), ns::str("png"));
    Ref<> image =
        path ? send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"), path.get())
             : nullptr;
    return send<Ref<>>(alloc("UIImageView"), OBJC_SEL("initWithImage:"), image.get());
}

void defineHeaderCell(const char* className, bool purpleBackground) {
    Runtime& rt = Runtime::require();
    if (rt.getClass(className))
        return;
    ClassBuilder b(rt, className, "PSTableCell");
    b.ivar("_imageView", "@", IvarOwnership::Weak);
    b.method("initWithSpecifier:", [className, purpleBackground](id self, SEL, id specifier) -> Ref<> {
        Ref<> me = superSend<Ref<>>(className, self, OBJC_SEL("initWithStyle:reuseIdentifier:specifier:"),
                                    UITableViewCellStyleDefault, ns::str("headerCell"), specifier);
        if (!me)
            return nullptr;
        if (purpleBackground) {
            Ref<> purple = ui::color(0.369f, 0.169f, 0.361f, 1.0f);
            send<void>(me, OBJC_SEL("setBackgroundColor:"), purple.get());
        }
        if (isPhone())
            send<void>(me, OBJC_SEL("addSubview:"), bundleImageView("BrimoltHeader").get());
        Ref<> banner = bundleImageView("banner");
        MSHookIvar<id>(me, "_imageView") = banner;
        send<void>(me, OBJC_SEL("addSubview:"), banner.get());
        return me;
    });
    b.method("preferredHeightForWidth:",
             [](id, SEL, CGFloat) { return isPhone() ? kPhoneHeight : kOtherHeight; });
    b.build();
}

} // namespace

void defineHeaderCellClasses() {
    defineHeaderCell("BrimoltBannerCell", true);
    defineHeaderCell("BannerCellTwo", false);
}

} // namespace brimolt::prefpane

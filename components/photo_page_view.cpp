/*
 * Defines the pager's page view class and the layout math it uses. Setting a photo stores it and
 * fetches its full image, starting a load when the image is missing. It puts the image in the
 * image view, shows the failure label only for a photo without an image, and then lays out the
 * page. Layout also runs on layoutSubviews and whenever zoom to fill changes. Each layout
 * recomputes the stored zoom scale and fill flag from the image view's current image and the page
 * bounds through layOutImage.
 */
#include "components/photo_page_view.h"

#include "common/suite.h"

#include <algorithm>

namespace brimolt::components {

namespace {

constexpr const char* kPhoto = "_photo";
constexpr const char* kImageView = "_imageView";
constexpr const char* kFailureLabel = "_failureLabel";
constexpr const char* kZoomPhotosToFill = "_zoomPhotosToFill";
constexpr const char* kZoomScale = "_zoomScale";
constexpr const char* kFilled = "_filled";
constexpr CGFloat kFailureLabelHeight = 30;

// The photo's full image, loading it when it is not there yet; nil when it has none.
Ref<> fullImageOf(id photo) {
    Ref<> image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
    // A load that completes synchronously is picked up by the second underlyingImage call.
    // Otherwise the page shows the failure label.
    if (!image && objc_responds(photo, OBJC_SEL("loadUnderlyingImageAndNotify"))) {
        send<void>(photo, OBJC_SEL("loadUnderlyingImageAndNotify"));
        image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
    }
    return image;
}

// Reads the image back from the image view instead of the photo, so the layout matches what is
// actually displayed.
void layOutPage(id page) {
    Ref<> imageView = MSHookIvar<id>(page, kImageView);
    CGRect bounds = ui::boundsOf(page);
    Ref<> image = send<Ref<>>(imageView, OBJC_SEL("image"));
    PageZoom zoom = layOutImage(ui::imageSize(image), bounds.size, MSHookIvar<BOOL>(page, kZoomPhotosToFill));
    MSHookIvar<CGFloat>(page, kZoomScale) = zoom.scale;
    MSHookIvar<BOOL>(page, kFilled) = zoom.fills;
    ui::setFrame(imageView, zoom.imageFrame);
    // The label is a full-width strip centered vertically: in a page 480 points tall it sits at y
    // = 225.
    ui::setFrame(MSHookIvar<id>(page, kFailureLabel),
                 CGRectMake(0, (bounds.size.height - kFailureLabelHeight) / 2, bounds.size.width,
                            kFailureLabelHeight));
}

void showPhoto(id page, id photo) {
    MSHookIvar<id>(page, kPhoto) = photo;
    Ref<> image = photo ? fullImageOf(photo) : nullptr;
    send<void>(MSHookIvar<id>(page, kImageView), OBJC_SEL("setImage:"), image);
    // The label is shown only for a photo that has no image. An empty page and a loaded photo both
    // hide it.
    ui::setHidden(MSHookIvar<id>(page, kFailureLabel), !photo || image);
    layOutPage(page);
}

} // namespace

PageZoom layOutImage(CGSize image, CGSize page, bool zoomToFill) {
    PageZoom zoom;
    // For an empty image or an empty page, the image frame covers the page, the scale stays 1 and
    // fills stays false.
    if (image.width <= 0 || image.height <= 0 || page.width <= 0 || page.height <= 0) {
        zoom.imageFrame = {{0, 0}, page};
        return zoom;
    }
    CGFloat xScale = page.width / image.width;
    CGFloat yScale = page.height / image.height;
    // Capping at 1 means a fitted image is never enlarged. For example, 2000×1000 on a 320×480
    // page picks 0.16, giving 320×160 at y = 160.
    zoom.scale = std::min({xScale, yScale, CGFloat(1)});
    if (zoomToFill) {
        CGFloat proportion = (image.width / image.height) / (page.width / page.height);
        // This compares aspect ratios in either direction. For 1500×2000 (0.75) on 320×480 (about
        // 0.667), the proportion is 1.125, which is within 1.2, so the scale becomes max(0.213,
        // 0.24) = 0.24. The filling scale is not capped at 1.
        if (std::max(proportion, 1 / proportion) <= 1 + kFillTolerance) {
            zoom.scale = std::max(xScale, yScale);
            zoom.fills = true;
        }
    }
    CGSize shown{image.width * zoom.scale, image.height * zoom.scale};
    // When filling, the origin can be negative, as with 360×480 at x = −20 in the example above.
    // The page clips its bounds, so the overflow is cut off.
    zoom.imageFrame = {{(page.width - shown.width) / 2, (page.height - shown.height) / 2}, shown};
    return zoom;
}

void definePhotoPageViewClass(Runtime& rt) {
    if (rt.getClass("BRTPhotoPageView"))
        return;
    ClassBuilder b(rt, "BRTPhotoPageView", "UIView");
    Class cls = b.cls();
    b.ivar(kPhoto);
    b.ivar(kImageView);
    b.ivar(kFailureLabel);
    b.ivar<BOOL>(kZoomPhotosToFill);
    b.ivar<CGFloat>(kZoomScale);
    b.ivar<BOOL>(kFilled);

    b.method("initWithFrame:", [cls](id self, SEL cmd, CGRect frame) -> Ref<> {
        Ref<> page = sendSuper<Ref<>>(cls, self, cmd, frame);
        if (!page)
            return page;
        ui::setBackgroundColor(page, ui::namedColor("blackColor"));
        ui::setClipsToBounds(page, true);
        ui::setAutoresizingMask(page, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        // The scale starts at 1 so that it has a value before any photo is laid out.
        MSHookIvar<CGFloat>(page, kZoomScale) = 1;

        Ref<> imageView = ui::makeView("UIImageView", ui::boundsOf(page));
        ui::addSubview(page, imageView);
        MSHookIvar<id>(page, kImageView) = imageView;

        // The label is created with an empty frame; the layOutPage call below gives it its
        // centered strip.
        Ref<> failure = ui::makeLabel({}, kFailedToLoadText);
        send<void>(failure, OBJC_SEL("setTextAlignment:"), NSTextAlignmentCenter);
        send<void>(failure, OBJC_SEL("setTextColor:"), ui::namedColor("lightGrayColor"));
        ui::setBackgroundColor(failure, ui::namedColor("clearColor"));
        ui::setAutoresizingMask(
            failure, UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                         UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
        ui::setHidden(failure, true);
        ui::addSubview(page, failure);
        MSHookIvar<id>(page, kFailureLabel) = failure;
        layOutPage(page);
        return page;
    });
    b.method("photo", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kPhoto); });
    b.method("setPhoto:", [](id self, SEL, id photo) { showPhoto(self, photo); });
    b.method("zoomPhotosToFill",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kZoomPhotosToFill); });
    b.method("setZoomPhotosToFill:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kZoomPhotosToFill) = on;
        // The page is laid out again at once, so isFilled and zoomScale reflect the new setting.
        layOutPage(self);
    });
    b.method("zoomScale", [](id self, SEL) -> CGFloat { return MSHookIvar<CGFloat>(self, kZoomScale); });
    b.method("isFilled", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kFilled); });
    b.method("displaysFailure",
             [](id self, SEL) -> BOOL { return !ui::isHidden(MSHookIvar<id>(self, kFailureLabel)); });
    b.method("imageView", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kImageView); });
    b.method("failureLabel", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kFailureLabel); });
    b.method("layoutSubviews", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        layOutPage(self);
    });
    b.build();
}

} // namespace brimolt::components

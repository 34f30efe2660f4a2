#pragma once
// BRTPhotoPageView, one page of the photo browser's pager: shows one photo's full image,
// fitted to the page, or filling it when zoom to fill is on and the image's proportions are
// close to the page's. A photo without image shows as failed ("Failed to load"); no photo
// leaves the page empty.
//
//   - setPhoto:(id) photo                  the item shown (nil: empty)
//   - setZoomPhotosToFill:(BOOL)
//   - zoomScale                            image points per page point, as laid out
//   - isFilled                             zoomed to fill the page
//   - displaysFailure                      a photo is shown that has no image
//   - imageView, failureLabel
#include "common/suite.h"

namespace brimolt::components {

inline constexpr const char* kFailedToLoadText = "Failed to load";

// How an image of `image` points is laid out on a page of `page` points.
struct PageZoom {
    CGFloat scale = 1;
    bool fills = false;
    CGRect imageFrame{};
};
// Fitted whole (never enlarged beyond its own size), or scaled to fill the page when
// `zoomToFill` is on and the two aspect ratios differ by at most kFillTolerance.
inline constexpr CGFloat kFillTolerance = 0.2;
PageZoom layOutImage(CGSize image, CGSize page, bool zoomToFill);

void definePhotoPageViewClass(Runtime& rt);

} // namespace brimolt::components

// How the pager lays a photo out: fitted whole and never enlarged, or filling the page when
// zoom to fill is on and the proportions are within a fifth of the page's.
#include "components/photo_page_view.h"

#include <gtest/gtest.h>

namespace brimolt::components {
namespace {

struct ZoomCase {
    const char* name;
    objc::CGSize image;
    bool zoomToFill;
    bool fills;
    objc::CGFloat scale;
    objc::CGRect frame;
};

TEST(PageZoom, FitsOrFillsByTheProportionsOfImageAndPage) {
    const objc::CGSize page{320, 568};
    const ZoomCase cases[] = {
        {"screen-shaped, fill on", {640, 1136}, true, true, 0.5, {{0, 0}, {320, 568}}},
        {"screen-shaped, fill off", {640, 1136}, false, false, 0.5, {{0, 0}, {320, 568}}},
        {"close to the screen's shape fills, overflowing sideways",
         {600, 1000},
         true,
         true,
         0.568,
         {{-10.4, 0}, {340.8, 568}}},
        {"square is too far from the screen's shape",
         {1000, 1000},
         true,
         false,
         0.32,
         {{0, 124}, {320, 320}}},
        {"small and close in shape is enlarged to fill",
         {100, 160},
         true,
         true,
         3.55,
         {{-17.5, 0}, {355, 568}}},
        {"small and fitted stays its own size", {100, 100}, false, false, 1, {{110, 234}, {100, 100}}},
        {"no image", {0, 0}, true, false, 1, {{0, 0}, {320, 568}}},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageZoom zoom = layOutImage(c.image, page, c.zoomToFill);
        EXPECT_EQ(zoom.fills, c.fills);
        EXPECT_NEAR(zoom.scale, c.scale, 1e-9);
        EXPECT_NEAR(zoom.imageFrame.origin.x, c.frame.origin.x, 1e-9);
        EXPECT_NEAR(zoom.imageFrame.origin.y, c.frame.origin.y, 1e-9);
        EXPECT_NEAR(zoom.imageFrame.size.width, c.frame.size.width, 1e-9);
        EXPECT_NEAR(zoom.imageFrame.size.height, c.frame.size.height, 1e-9);
    }
}

} // namespace
} // namespace brimolt::components

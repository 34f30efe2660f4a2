/*
 * Defines the thumbnail grid's two runtime classes and the arithmetic that places its cells.
 * gridMetrics turns the view's width into a column count and a square cell size. tile applies
 * those metrics on every layout pass and every content-offset change: it sizes the scrollable
 * content, removes cells whose rows left the bounds or whose index reached the count, and creates
 * cells for rows that came into view. Each new cell is given the browser's thumbnail item through
 * setPhoto:, which may start loading its image. A tap sets the browser's current index and then
 * asks it to hide the grid. The grid's subviews are its only record of which cells exist.
 */
#include "components/photo_grid_view.h"

#include "common/suite.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brimolt::components {

namespace {

constexpr CGFloat kTargetCellSize = 75;
constexpr CGFloat kSpacing = 4;
// At narrow widths there are still three columns; the cells simply shrink below the 75-point
// target.
constexpr NSUInteger kMinimumColumns = 3;

constexpr const char* kGridClass = "BRTPhotoGridView";
constexpr const char* kCellClass = "BRTPhotoGridCell";

// Grid
constexpr const char* kBrowser = "_browser";
// Cell
constexpr const char* kIndex = "_index";
constexpr const char* kPhoto = "_photo";
constexpr const char* kImageView = "_imageView";
constexpr const char* kFailed = "_failed";

// Filters the scroll view's subviews so that only cells are indexed.
bool isCell(id view) {
    return object_isKindOfClass(view, objc_getClass(kCellClass));
}

// Rebuilt from the subviews on every call. If two subviews carry the same index, the later one in
// subview order replaces the earlier one in the map.
std::map<NSUInteger, Ref<>> cellsByIndex(id grid) {
    std::map<NSUInteger, Ref<>> cells;
    for (const Ref<>& view : ns::items(ui::subviews(grid)))
        if (isCell(view))
            cells[MSHookIvar<NSUInteger>(view, kIndex)] = view;
    return cells;
}

// A thumbnail's image, loading it when it is not there yet.
Ref<> thumbnailImageOf(id photo) {
    Ref<> image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
    // underlyingImage is asked for again right after the load call. A photo that loads
    // synchronously therefore shows at once; one that finishes later leaves the cell empty and
    // flagged as failed.
    if (!image && objc_responds(photo, OBJC_SEL("loadUnderlyingImageAndNotify"))) {
        send<void>(photo, OBJC_SEL("loadUnderlyingImageAndNotify"));
        image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
    }
    return image;
}

Ref<> makeCell(id grid, NSUInteger index, CGRect frame) {
    Ref<> cell = ui::makeView(kCellClass, frame);
    MSHookIvar<NSUInteger>(cell, kIndex) = index;
    // Copies the grid's browser into the cell so that a tap can reach the browser without going
    // through the grid.
    MSHookIvar<id>(cell, kBrowser) = MSHookIvar<id>(grid, kBrowser);
    return cell;
}

// Makes the cells of the rows in view (each asks for its thumbnail as it comes) and lets the
// others go.
void tile(id grid) {
    if (ui::isHidden(grid))
        return; // a hidden grid shows no cell, so none asks for its thumbnail
    Ref<> browser = MSHookIvar<id>(grid, kBrowser);
    // With no browser the count is 0, so every cell is removed and no cell is made.
    NSUInteger count = browser ? send<NSUInteger>(browser, OBJC_SEL("numberOfPhotos")) : 0;
    CGRect bounds = ui::boundsOf(grid);
    GridMetrics metrics = gridMetrics(bounds.size.width);
    send<void>(grid, OBJC_SEL("setContentSize:"),
               CGSizeMake(bounds.size.width, metrics.contentHeight(count)));

    // The bounds origin is the content offset, so the visible band moves with scrolling. A cell
    // whose edge only touches the band counts as outside it.
    CGFloat top = bounds.origin.y, bottom = bounds.origin.y + bounds.size.height;
    std::map<NSUInteger, Ref<>> cells = cellsByIndex(grid);
    for (auto& [index, cell] : cells) {
        CGRect f = metrics.cellFrame(index);
        if (index >= count || f.origin.y >= bottom || f.origin.y + f.size.height <= top)
            ui::removeFromSuperview(cell);
    }
    // Rows grow downward, so the first cell below the band ends the walk. For example, at a width
    // of 320 there are 4 columns of 75. In a band from 0 to 480, row 6 starts at 478 and is shown,
    // while row 7 starts at 557 and stops the loop.
    for (NSUInteger index = 0; index < count; ++index) {
        CGRect f = metrics.cellFrame(index);
        if (f.origin.y >= bottom)
            break;
        if (f.origin.y + f.size.height <= top)
            continue;
        // A cell removed in the first pass is still in the map but has no superview, so a new cell
        // is made for that index instead of reusing it.
        if (auto found = cells.find(index); found != cells.end() && ui::superview(found->second)) {
            ui::setFrame(found->second, f);
            continue;
        }
        Ref<> cell = makeCell(grid, index, f);
        ui::addSubview(grid, cell);
        send<void>(cell, OBJC_SEL("setPhoto:"), send<Ref<>>(browser, OBJC_SEL("thumbPhotoAtIndex:"), index));
    }
}

void defineCellClass(Runtime& rt) {
    ClassBuilder b(rt, kCellClass, "UIView");
    Class cls = b.cls();
    b.ivar<NSUInteger>(kIndex);
    b.ivar(kPhoto);
    b.ivar(kImageView);
    b.ivar(kBrowser, "@", IvarOwnership::Weak);
    b.ivar<BOOL>(kFailed);

    // The image view fills the cell and follows its size. The tap recognizer targets the cell
    // itself, which then forwards to its weakly held browser.
    b.method("initWithFrame:", [cls](id self, SEL cmd, CGRect frame) -> Ref<> {
        Ref<> cell = sendSuper<Ref<>>(cls, self, cmd, frame);
        if (!cell)
            return cell;
        ui::setBackgroundColor(cell, ui::color(0.2, 0.2, 0.2, 1));
        ui::setClipsToBounds(cell, true);
        Ref<> imageView = ui::makeView("UIImageView", ui::boundsOf(cell));
        send<void>(imageView, OBJC_SEL("setContentMode:"), UIViewContentModeScaleAspectFill);
        ui::setAutoresizingMask(imageView,
                                UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        ui::addSubview(cell, imageView);
        MSHookIvar<id>(cell, kImageView) = imageView;
        Ref<> tap = alloc("UITapGestureRecognizer");
        tap = send<Ref<>>(tap, OBJC_SEL("initWithTarget:action:"), cell.get(), OBJC_SEL("cellTapped:"));
        send<void>(cell, OBJC_SEL("addGestureRecognizer:"), tap);
        return cell;
    });
    b.method("index", [](id self, SEL) -> NSUInteger { return MSHookIvar<NSUInteger>(self, kIndex); });
    b.method("photo", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kPhoto); });
    b.method("imageView", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kImageView); });
    b.method("displaysFailure", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kFailed); });
    // A nil photo clears both the image and the failure flag. A photo whose image is still missing
    // after the load call sets the failure flag.
    b.method("setPhoto:", [](id self, SEL, id photo) {
        MSHookIvar<id>(self, kPhoto) = photo;
        Ref<> image = photo ? thumbnailImageOf(photo) : nullptr;
        send<void>(MSHookIvar<id>(self, kImageView), OBJC_SEL("setImage:"), image);
        MSHookIvar<BOOL>(self, kFailed) = photo && !image;
    });
    // Opens the cell's photo in the pager.
    b.method("cellTapped:", [](id self, SEL, id) {
        Ref<> browser = MSHookIvar<id>(self, kBrowser);
        if (!browser)
            return;
        // The index is set before hideGrid is sent, so the pager opens on the tapped photo.
        send<void>(browser, OBJC_SEL("setCurrentPhotoIndex:"), MSHookIvar<NSUInteger>(self, kIndex));
        send<void>(browser, OBJC_SEL("hideGrid"));
    });
    b.build();
}

void defineGridClass(Runtime& rt) {
    ClassBuilder b(rt, kGridClass, "UIScrollView");
    Class cls = b.cls();
    // The browser is held weakly, so the grid never keeps its browser alive.
    b.ivar(kBrowser, "@", IvarOwnership::Weak);

    b.method("initWithFrame:", [cls](id self, SEL cmd, CGRect frame) -> Ref<> {
        Ref<> grid = sendSuper<Ref<>>(cls, self, cmd, frame);
        if (!grid)
            return grid;
        ui::setBackgroundColor(grid, ui::namedColor("blackColor"));
        ui::setAutoresizingMask(grid, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        return grid;
    });
    b.method("browser", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kBrowser); });
    b.method("setBrowser:", [](id self, SEL, id browser) { MSHookIvar<id>(self, kBrowser) = browser; });
    // Drops every cell, including those in view, so that each rebuilt cell asks the browser for
    // its thumbnail again.
    b.method("reloadData", [](id self, SEL) {
        for (auto& [index, cell] : cellsByIndex(self))
            ui::removeFromSuperview(cell);
        tile(self);
    });
    b.method("visibleCells", [](id self, SEL) -> Ref<> {
        Ref<> cells = ns::mutableArray();
        for (auto& [index, cell] : cellsByIndex(self))
            ns::add(cells, cell);
        return cells;
    });
    b.method("layoutSubviews", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        // Runs after the superclass so that tiling sees the bounds that layout settled on.
        tile(self);
    });
    // Scrolling brings other rows into view.
    b.method("setContentOffset:", [cls](id self, SEL cmd, CGPoint offset) {
        sendSuper<void>(cls, self, cmd, offset);
        tile(self);
    });
    b.build();
}

} // namespace

// Index 5 with 4 columns gives row 1, column 1, so the frame origin is (4 + 79, 4 + 79) = (83,
// 83).
CGRect GridMetrics::cellFrame(NSUInteger index) const {
    NSUInteger row = index / columns, column = index % columns;
    return CGRectMake(spacing + column * (cellSize + spacing), spacing + row * (cellSize + spacing), cellSize,
                      cellSize);
}

CGFloat GridMetrics::contentHeight(NSUInteger count) const {
    // This is ceiling division: 7 photos in 4 columns need 2 rows, for a height of 4 + 2 × 79 =
    // 162. With 0 photos the height is just the 4-point top margin.
    NSUInteger rows = (count + columns - 1) / columns;
    return spacing + rows * (cellSize + spacing);
}

GridMetrics gridMetrics(CGFloat width) {
    GridMetrics m;
    m.spacing = kSpacing;
    // A negative width is clamped to zero fitting columns. Width 200 fits floor(196 / 79) = 2,
    // which is raised to 3 columns of (200 − 16) / 3 ≈ 61.3 points. Width 0 yields 3 columns of
    // size 0.
    auto fitting = static_cast<NSUInteger>(
        std::max<CGFloat>(0, std::floor((width - kSpacing) / (kTargetCellSize + kSpacing))));
    m.columns = std::max(kMinimumColumns, fitting);
    m.cellSize = std::max<CGFloat>(0, (width - kSpacing * (m.columns + 1)) / m.columns);
    return m;
}

void definePhotoGridClasses(Runtime& rt) {
    // Each class is only defined when the runtime does not yet know it, so this can be called
    // repeatedly.
    if (!rt.getClass(kCellClass))
        defineCellClass(rt);
    if (!rt.getClass(kGridClass))
        defineGridClass(rt);
}

} // namespace brimolt::components

#pragma once
// The photo browser's grid of thumbnails.
//
// BRTPhotoGridView lays its cells out in rows of equal squares. Only the cells of the rows in
// view exist: a cell is made when its row comes into view, and it then asks the browser for
// its thumbnail (which asks the data source the first time); cells that leave the view go.
//   - initWithFrame:, setBrowser:(id) (not owned), browser
//   - reloadData                 drops every cell and lays the grid out again
//   - visibleCells               the cells in view, by index
//
// BRTPhotoGridCell shows one thumbnail (none: the cell stays empty); a tap on it opens that
// photo in the browser's pager.
//   - index, photo, imageView, displaysFailure
#include "common/suite.h"

namespace brimolt::components {

struct GridMetrics {
    NSUInteger columns = 1;
    CGFloat cellSize = 0;
    CGFloat spacing = 0;
    CGRect cellFrame(NSUInteger index) const;
    CGFloat contentHeight(NSUInteger count) const;
};
// Squares of about 75 points, at least three to a row, 4 points apart and from the edges.
GridMetrics gridMetrics(CGFloat width);

void definePhotoGridClasses(Runtime& rt);

} // namespace brimolt::components

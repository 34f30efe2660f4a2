#pragma once
// BRTPhotoToolbar, the bar at the foot of the photo browser: it shows bar button items as
// buttons in a row. An item without a title and without an action is a flexible space; the
// spaces share what the buttons leave of the bar's width. A tap on a button sends its item's
// action to the item's target, with the item as sender, as the platform sends a bar button
// item's action; a disabled item's button is disabled.
//   - initWithFrame:, items, setItems:, setItems:animated:
//   - buttonForItem:(id)          the button showing an item (nil for spaces)
#include "common/suite.h"

namespace brimolt::components {

inline constexpr CGFloat kToolbarButtonWidth = 72;

void definePhotoToolbarClass(Runtime& rt);

} // namespace brimolt::components

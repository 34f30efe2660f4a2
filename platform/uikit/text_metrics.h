#pragma once
// The size text takes on screen, estimated: nothing is rendered, so widths come from the number
// of characters (0.55 of the point size each, a common average for the system fonts) and
// heights from the line height (1.2 times the point size). Deterministic, so frames that
// sizeToFit gives are the same on every run.
#include "uikit/geometry.h"

#include <string>

namespace uikit {

CGSize estimatedTextSize(const std::u16string& text, double pointSize, objc::NSInteger numberOfLines = 1,
                         double maxWidth = 0);

} // namespace uikit

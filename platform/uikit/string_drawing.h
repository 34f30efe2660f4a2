#pragma once
// UIKit's drawing additions to NSString, as far as labels use them to lay out and draw their
// text: sizeWithFont:constrainedToSize:lineBreakMode: and
// drawInRect:withFont:lineBreakMode:alignment:. Sizes are the estimates of text_metrics.h
// (nothing is rendered). They belong to strings alone: a label whose text is another kind of
// object (a number, say) ends the app when it measures or draws it, with the unrecognised-
// selector crash, as on the device.
#include "runtime/runtime.h"

namespace uikit {

// A width or height at least this large does not constrain the text (the platform passes
// CGFLOAT_MAX).
inline constexpr double kUnconstrainedTextExtent = 1e6;

void installStringDrawingAdditions(objc::Runtime& rt);

} // namespace uikit

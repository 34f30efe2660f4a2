#pragma once
// RippleButton: a raised UIButton that grows a tap circle when touched.
//
//   - initWithFrame:(CGRect) raised:(BOOL)   a raised button casts a shadow
//   - setTapCircleColor:(UIColor)           colour of the circle grown from a touch
//   - setTapCircleDiameter:(CGFloat)        below zero: the larger of width and height
//   - setRippleFromTapLocation:(BOOL)       from the touch point (YES) or the centre
//   - setRippleBeyondBounds:(BOOL)          may spread past the edges (YES) or is clipped
//   - setCornerRadius:(CGFloat)
//   - isRaised / setRaised:, and a getter for each setting
// A new button has corner radius 1.5, tap-circle diameter below zero, ripple from the touch
// point on, ripple beyond the bounds off. Title, colours, targets and frame are UIButton's; an
// action that its target does not answer is not sent (the tap does nothing).
#include "common/suite.h"

namespace brimolt::components {

// Defines RippleButton in the current runtime unless it exists.
void defineRippleButton();

} // namespace brimolt::components

#pragma once
// Rectangle and point arithmetic of the platform's geometry functions (CGRectContainsPoint and
// friends), on the runtime's CGRect, CGPoint and CGSize.
#include "runtime/encoding.h"
#include "runtime/types.h"

#include <algorithm>

namespace uikit {
// The insets of a scroll view's content and of a button's title and image.
struct UIEdgeInsets {
    objc::CGFloat top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};
inline UIEdgeInsets UIEdgeInsetsMake(objc::CGFloat top, objc::CGFloat left, objc::CGFloat bottom,
                                     objc::CGFloat right) {
    return {top, left, bottom, right};
}
} // namespace uikit

namespace objc {
namespace enc {
inline constexpr char insets32[] = "{UIEdgeInsets=ffff}", insets64[] = "{UIEdgeInsets=dddd}";
}
template <> struct Encoding<uikit::UIEdgeInsets> : EncodingPair<enc::insets32, enc::insets64> {};
} // namespace objc

namespace uikit {

using objc::CGFloat;
using objc::CGPoint;
using objc::CGRect;
using objc::CGSize;

inline constexpr CGRect CGRectZero{};

inline CGFloat CGRectGetMinX(const CGRect& r) {
    return std::min(r.origin.x, r.origin.x + r.size.width);
}
inline CGFloat CGRectGetMinY(const CGRect& r) {
    return std::min(r.origin.y, r.origin.y + r.size.height);
}
inline CGFloat CGRectGetMaxX(const CGRect& r) {
    return std::max(r.origin.x, r.origin.x + r.size.width);
}
inline CGFloat CGRectGetMaxY(const CGRect& r) {
    return std::max(r.origin.y, r.origin.y + r.size.height);
}
inline CGFloat CGRectGetMidX(const CGRect& r) {
    return r.origin.x + r.size.width / 2;
}
inline CGFloat CGRectGetMidY(const CGRect& r) {
    return r.origin.y + r.size.height / 2;
}
inline CGFloat CGRectGetWidth(const CGRect& r) {
    return r.size.width < 0 ? -r.size.width : r.size.width;
}
inline CGFloat CGRectGetHeight(const CGRect& r) {
    return r.size.height < 0 ? -r.size.height : r.size.height;
}

inline bool CGRectIsEmpty(const CGRect& r) {
    return r.size.width == 0 || r.size.height == 0;
}

// A point on the right or bottom edge is outside, as on the platform.
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) &&
           p.y < CGRectGetMaxY(r);
}

inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}

inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

// The common part of two rectangles; an empty rectangle at the origin when they do not meet.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    if (x1 <= x0 || y1 <= y0)
        return CGRectZero;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    return !CGRectIsEmpty(CGRectIntersection(a, b));
}

} // namespace uikit

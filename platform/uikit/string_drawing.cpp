#include "uikit/string_drawing.h"

#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/text_metrics.h"
#include "uikit/ui_font.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <cmath>

namespace uikit {

namespace {

// The text's size within a box: lines as many as the height holds (any number when it is
// unconstrained), wrapped at the width unless that is unconstrained.
CGSize sizeWithin(id string, id font, CGSize box) {
    double pointSize = fontPointSize(font);
    double lineHeight = std::ceil(pointSize * 1.2);
    NSInteger lines = 0;
    if (box.height < kUnconstrainedTextExtent && lineHeight > 0)
        lines = std::max<NSInteger>(1, static_cast<NSInteger>(std::floor(box.height / lineHeight)));
    double maxWidth = box.width < kUnconstrainedTextExtent ? box.width : 0;
    return estimatedTextSize(text16Of(string), pointSize, lines, maxWidth);
}

} // namespace

void installStringDrawingAdditions(Runtime& rt) {
    ClassBuilder b(rt, rt.getClass("NSString"));
    b.method("sizeWithFont:constrainedToSize:lineBreakMode:",
             [](id self, SEL, id font, CGSize box, NSInteger) { return sizeWithin(self, font, box); });
    b.method("drawInRect:withFont:lineBreakMode:alignment:",
             [](id self, SEL, CGRect rect, id font, NSInteger, NSInteger) {
                 return sizeWithin(self, font, rect.size);
             });
    b.build();
}

} // namespace uikit

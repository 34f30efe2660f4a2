/*
 * Estimates a text's size from characters per line: it splits at newlines, wraps a line at
 * maxWidth unless numberOfLines is 1, then caps the line count and width.
 */
#include "uikit/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace uikit {

// For 10-point text, "hello world" has 11 characters at 5.5 each, giving 60.5. With maxWidth 30
// and numberOfLines 0 it wraps to ceil(60.5/30) = 3 lines, giving 30 by 3*12 = 36. A value of 0 or
// less means no line cap, and a trailing newline adds an empty line.
CGSize estimatedTextSize(const std::u16string& text, double pointSize, objc::NSInteger numberOfLines,
                         double maxWidth) {
    if (text.empty())
        return {0, 0};
    double charWidth = pointSize * 0.55;
    double lineHeight = std::ceil(pointSize * 1.2);
    // Explicit line breaks first, then wrapping at maxWidth.
    double widest = 0;
    long lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        double width = static_cast<double>(end - start) * charWidth;
        long wrapped = 1;
        if (maxWidth > 0 && width > maxWidth && numberOfLines != 1) {
            wrapped = static_cast<long>(std::ceil(width / maxWidth));
            width = maxWidth;
        }
        widest = std::max(widest, width);
        lines += wrapped;
        if (end == text.size())
            break;
        start = end + 1;
    }
    if (numberOfLines > 0)
        lines = std::min<long>(lines, numberOfLines);
    if (maxWidth > 0)
        widest = std::min(widest, maxWidth);
    return {std::ceil(widest), lineHeight * static_cast<double>(lines)};
}

} // namespace uikit

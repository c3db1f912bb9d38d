/*
 * Supplies the default measure_size: the text is cut at each break character, every piece goes
 * through `measure`, and the first error ends the whole request.
 */
#include "src-pptx-com-addin/engine/text/text_measurer.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/text/line_metrics.h"

namespace kg::chart::text {

Result<TextSize> TextMeasurer::measure_size(std::string_view text, const FontSpec& font) {
    TextSize size;
    size.lines = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(text.find_first_of("\r\n\v", at), text.size());
        auto width = measure(text.substr(at, end - at), font);
        if (!width) return std::move(width).error();
        size.width = std::fmax(size.width, *width);
        ++size.lines;
        // Tested after measuring, so an empty text counts one line and "a\n" counts two.
        if (end == text.size()) break;
        at = end + 1;
    }
    // The line height rule works in pixels (one pixel is 0.75 point).
    size.height = double(size.lines) * text_line_height(font.size_pt / 0.75, font.family) * 0.75;
    return size;
}

}  // namespace kg::chart::text

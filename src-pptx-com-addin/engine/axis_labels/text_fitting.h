// Fitting one label text into a width: word wrapping with a line limit, and
// shortening with "...". Widths come from the build's TextMetrics chain.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The lines of `text` wrapped at `width`:
//   - line feeds split paragraphs; each is trimmed, an empty one is one empty line;
//   - words split at Unicode white space, and after runs of hyphens
//     ("-", U+2010..U+2015) into pieces that join without a space;
//   - a piece wider than the width is cut into the longest chunks that fit
//     (at least one character each);
//   - lines fill greedily; a line's first piece is not measured.
// When the text needs more than `limit` lines the rest is dropped and line
// `limit` is shortened with "...". An empty text, a width <= 0 or a limit of 0
// give the text as its only line.
std::vector<std::string> wrap_text_lines(const text::TextMetrics& metrics, std::string_view text, double width,
                                         double px, std::string_view family, std::size_t limit);

// The longest prefix of `text` that fits `width` with "..." after it; a
// prefix never ends in white space. "..." alone for an empty text, a width
// below that of "...", or when no prefix fits. The full text gets "..." too.
std::string ellipsize_text(const text::TextMetrics& metrics, std::string_view text, double width, double px,
                           std::string_view family);

// A label text as drawn: measured, and cut with "..." (ellipsize_text) when
// it is wider than `max_width`; with its width. Whoever claims room for a
// label measures it through the same call as whoever draws it.
struct FittedText {
    std::string text;
    double width = 0;
    bool cut = false;  // shortened with "..."
};
FittedText fit_text_to_width(const text::TextMetrics& metrics, std::string text, double max_width, double px,
                             std::string_view family);

// A value axis label as drawn: the decimal its tick stands for
// (`tick_decimal` over the axis' step: 0.3, not 0.30000000000000004; 2.4e100,
// not its binary neighbour) written under `format`, fitted to `max_width`.
// The labels beside, under and above a plot, and the room claimed for them
// past the plot's ends, all take their texts from here.
FittedText fitted_value_label(const text::TextMetrics& metrics, double value, double step, const Json& format,
                              double max_width, double px, std::string_view family);

}  // namespace kg::chart

// Breaking a text into lines no wider than a limit, for the measurer's
// wrapped measuring. Paragraphs end at line feeds; lines break between the
// engine's wrap segments (a segment keeps the spaces after its word) and, for
// a word wider than the limit, inside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/text/measure_types.h"

namespace kg::addin::text {

// The width of a text, or the error that ends the wrapping.
using WidthOf = std::function<MeasureResult<double>(std::string_view)>;

// Lines of `text` whose widths are at most `limit` + 0.000001, where
// possible: a single character wider than the limit stands on a line of its
// own. Lines carry no trailing white space; an empty paragraph is one empty
// line. Any measuring error ends the wrapping with that error.
MeasureResult<std::vector<std::string>> wrap_text_lines(std::string_view text, double limit, const WidthOf& width);

}  // namespace kg::addin::text

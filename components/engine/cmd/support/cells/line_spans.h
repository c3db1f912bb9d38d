// Row and column lists typed as text ("2:4,7", "A2:A4,B7"): the `rows` and
// `cols` arguments of the line commands.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

using LineSpanPair = std::pair<std::uint32_t, std::uint32_t>;

// The text split at every ","; each piece read as a range and giving its
// (first, last) row, or with `by_columns` its (first, last) column. The
// first piece that is no range ends the reading with the invalid-parameters
// error of `parameter`, "not a range: <piece>". "A2:A4,B7" gives (1, 3) and
// (6, 6) as rows.
kg::Result<std::vector<LineSpanPair>, CmdError> parse_line_spans(std::string_view text, std::string_view parameter,
                                                                 bool by_columns);

// The same list with each pair written (smaller, larger).
std::vector<LineSpanPair> order_span_bounds(std::vector<LineSpanPair> spans);

}  // namespace kg::sheet

/*
 * Reads a comma-separated list of ranges into pairs of row or column indexes, and can put each
 * pair in ascending order as a separate step.
 */
#include "components/engine/cmd/support/cells/line_spans.h"

#include <string>
#include <utility>

#include "components/core/cell_ref.h"

namespace kg::sheet {

kg::Result<std::vector<LineSpanPair>, CmdError> parse_line_spans(std::string_view text, std::string_view parameter,
                                                                 bool by_columns) {
    std::vector<LineSpanPair> spans;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma the count is npos, so the piece is all the remaining text. A trailing
        // comma still leaves an empty last piece to parse.
        const std::string_view piece = text.substr(0, comma);
        const std::optional<RangeRef> range = parse_range_ref(piece);
        if (!range) return CmdError::invalid_params_owned(parameter, "not a range: " + std::string(piece));
        spans.emplace_back(by_columns ? range->start.col : range->start.row, by_columns ? range->end.col : range->end.row);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return spans;
}

std::vector<LineSpanPair> order_span_bounds(std::vector<LineSpanPair> spans) {
    for (LineSpanPair& span : spans) {
        // (6, 2) becomes (2, 6); the order of the pairs and any overlaps between them stay.
        if (span.second < span.first) std::swap(span.first, span.second);
    }
    return spans;
}

}  // namespace kg::sheet

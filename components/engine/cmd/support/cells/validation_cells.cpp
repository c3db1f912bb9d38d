#include "components/engine/cmd/support/cells/validation_cells.h"

#include "components/engine/rewrite/map_expr_refs.h"
#include "components/engine/rewrite/reference_rewrites.h"

namespace kg::sheet {
namespace {

// The parts of `from` outside `cut`: up to four rectangles (above, below,
// left and right of the overlap).
void subtract(const RangeRef& from, const RangeRef& cut, std::vector<RangeRef>& out) {
    const std::optional<RangeRef> overlap = range_intersection(from, cut);
    if (!overlap) {
        out.push_back(from);
        return;
    }
    if (overlap->start.row > from.start.row)
        out.push_back(RangeRef{from.start, {overlap->start.row - 1, from.end.col}});
    if (overlap->end.row < from.end.row) out.push_back(RangeRef{{overlap->end.row + 1, from.start.col}, from.end});
    if (overlap->start.col > from.start.col)
        out.push_back(RangeRef{{overlap->start.row, from.start.col}, {overlap->end.row, overlap->start.col - 1}});
    if (overlap->end.col < from.end.col)
        out.push_back(RangeRef{{overlap->start.row, overlap->end.col + 1}, {overlap->end.row, from.end.col}});
}

}  // namespace

void remove_validation_cells(std::vector<Validation>& validations, std::span<const RangeRef> ranges) {
    for (Validation& v : validations) {
        for (const RangeRef& cut : ranges) {
            std::vector<RangeRef> kept;
            for (const RangeRef& r : v.ranges) subtract(r, cut, kept);
            v.ranges = std::move(kept);
        }
    }
    std::erase_if(validations, [](const Validation& v) { return v.ranges.empty(); });
}

std::string shift_validation_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                                     std::uint32_t to_row, std::uint32_t to_col) {
    const std::int64_t dr = std::int64_t{to_row} - from_row;
    const std::int64_t dc = std::int64_t{to_col} - from_col;
    if (dr == 0 && dc == 0) return std::string(text);
    return rewrite_formula_text(text, [&](Expr tree) { return offset_relative_refs(std::move(tree), dr, dc); });
}

}  // namespace kg::sheet

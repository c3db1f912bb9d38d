/*
 * Reads row, column and count members of range objects by name, converts them to 32-bit positions
 * and builds inclusive addresses from them. The mark order rests on those addresses: each mark
 * gets a boolean key, and a stable sort moves the marks with a false key to the front. Clipping is
 * plain arithmetic and touches no object.
 */
#include "src-pptx-com-addin/excel-link/range_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace kg::addin::excel {
namespace {

// Members arrive as doubles: the fraction is cut, NaN becomes 0 and values beyond the 32-bit range
// stop at its ends.
std::int32_t to_i32(double v) { return std::isnan(v) ? 0 : saturating_cast<std::int32_t>(std::trunc(v)); }

std::optional<std::int32_t> read_i32(IDispatch* object, std::string_view member) {
    auto v = dispatch_get_f64(object, member);
    if (!v) return std::nullopt;
    return to_i32(*v);
}

// Two calls, the collection and then its Count; a failure of either gives none.
std::optional<std::int32_t> read_count_of(IDispatch* range, std::string_view member) {
    auto collection = dispatch_get_object(range, member);
    if (!collection) return std::nullopt;
    auto count = range_count(collection->get());
    if (!count) return std::nullopt;
    return to_i32(*count);
}

}  // namespace

ComResult<double> range_count(IDispatch* collection) { return dispatch_get_f64(collection, "Count"); }

ComResult<ComPtr<IDispatch>> range_item_first(IDispatch* collection) {
    // Item counts from 1, so 1 is the first element.
    return dispatch_call_object(collection, "Item", {platform::com::make_i4(1)});
}

ComResult<double> range_height(IDispatch* range) { return dispatch_get_f64(range, "Height"); }
ComResult<double> range_width(IDispatch* range) { return dispatch_get_f64(range, "Width"); }

std::optional<CellPosition> range_top_left(IDispatch* range) {
    const auto row = read_i32(range, "Row");
    if (!row) return std::nullopt;
    const auto column = read_i32(range, "Column");
    if (!column) return std::nullopt;
    return CellPosition{*row, *column};
}

std::optional<RangeAddress> range_address(IDispatch* range) {
    const auto top_left = range_top_left(range);
    if (!top_left) return std::nullopt;
    const auto rows = read_count_of(range, "Rows");
    if (!rows) return std::nullopt;
    const auto columns = read_count_of(range, "Columns");
    if (!columns) return std::nullopt;
    // Computed in double so that the sum cannot overflow; first row 3 with 4 rows ends at 6.
    auto last = [](std::int32_t first, std::int32_t count) {
        return saturating_cast<std::int32_t>(double(first) + double(count) - 1.0);
    };
    return RangeAddress{top_left->row, top_left->column, last(top_left->row, *rows), last(top_left->column, *columns)};
}

bool excel_mark_order_key(const std::optional<CellPosition>& active_cell,
                          const std::optional<std::string>& preferred_name, const RangeMark& mark) {
    // Without an active cell the range is not read at all. Both ends of the address are inclusive.
    if (active_cell && mark.range) {
        if (const auto a = range_address(mark.range.get())) {
            if (a->first_row <= active_cell->row && active_cell->row <= a->last_row &&
                a->first_column <= active_cell->column && active_cell->column <= a->last_column)
                return false;
        }
    }
    return !(preferred_name && *preferred_name == mark.name);
}

void sort_range_marks(std::vector<RangeMark>& marks, const std::optional<CellPosition>& active_cell,
                      const std::optional<std::string>& preferred_name) {
    // The key reads the object model: once per mark, not once per comparison.
    std::vector<std::pair<bool, std::size_t>> keys;
    for (std::size_t i = 0; i < marks.size(); ++i) keys.emplace_back(excel_mark_order_key(active_cell, preferred_name, marks[i]), i);
    // Only the key is compared, so a mark under the active cell and the preferred mark are equals
    // and keep their incoming order: of A (preferred), B and C (active), the result is A, C, B.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RangeMark> sorted;
    // Each index occurs once in the keys, so no mark is moved from twice.
    for (const auto& [key, i] : keys) sorted.push_back(std::move(marks[i]));
    marks = std::move(sorted);
}

std::optional<Segment> clip_segment(const Bounds& b, const Segment& s) {
    // Written as negated comparisons so that NaN bounds are refused too; std::clamp below also
    // needs minimum <= maximum.
    if (!(b.min_x <= b.max_x) || !(b.min_y <= b.max_y)) return std::nullopt;
    const bool horizontal = s.start.y == s.end.y;
    // Only the start is tested on the fixed axis, which relies on the segment being axis-parallel.
    const bool inside = horizontal ? (b.min_y <= s.start.y && s.start.y <= b.max_y)
                                   : (b.min_x <= s.start.x && s.start.x <= b.max_x);
    if (!inside) return std::nullopt;
    auto cx = [&](float x) { return std::clamp<double>(x, b.min_x, b.max_x); };
    auto cy = [&](float y) { return std::clamp<double>(y, b.min_y, b.max_y); };
    const double x1 = cx(s.start.x), x2 = cx(s.end.x), y1 = cy(s.start.y), y2 = cy(s.end.y);
    // With x bounds 0 to 100, an edge from 120 to 150 clamps to 100 at both ends, leaves no length
    // and gives none.
    if (!(std::fabs(x2 - x1) + std::fabs(y2 - y1) > 0)) return std::nullopt;
    return Segment{{float(x1), float(y1)}, {float(x2), float(y2)}};
}

}  // namespace kg::addin::excel

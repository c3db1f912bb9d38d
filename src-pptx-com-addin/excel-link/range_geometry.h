// Where a linked range lies in a spreadsheet application's window, read
// through its object model by member name: the range's rows and columns,
// its first cell and first area's size, the order in which the marks of
// several linked ranges are drawn (those under the active cell, then the
// preferred one, first), and a mark's edge clipped to the visible part of
// the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin::excel {

// 1-based, as the spreadsheet counts.
struct RangeAddress {
    std::int32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
    friend bool operator==(const RangeAddress&, const RangeAddress&) = default;
};

struct CellPosition {
    std::int32_t row = 0, column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// A linked range's mark: its defined name and its Range object.
struct RangeMark {
    std::string name;
    ComPtr<IDispatch> range;
};

struct Point32 {
    float x = 0, y = 0;
    friend bool operator==(const Point32&, const Point32&) = default;
};
struct Segment {
    Point32 start, end;
    friend bool operator==(const Segment&, const Segment&) = default;
};
struct Bounds {
    double min_y = 0, max_y = 0, min_x = 0, max_x = 0;
};

ComResult<double> range_count(IDispatch* collection);
ComResult<ComPtr<IDispatch>> range_item_first(IDispatch* collection);
ComResult<double> range_height(IDispatch* range);
ComResult<double> range_width(IDispatch* range);
std::optional<CellPosition> range_top_left(IDispatch* range);
// Row, Column, Rows.Count and Columns.Count, read in that order; none at the
// first that fails.
std::optional<RangeAddress> range_address(IDispatch* range);

// The sort key of a mark, false first: false when the active cell lies in
// the mark's range, else when the mark carries the preferred name; true
// otherwise. A range that cannot be read is ordered by its name alone.
bool excel_mark_order_key(const std::optional<CellPosition>& active_cell,
                          const std::optional<std::string>& preferred_name, const RangeMark& mark);
// A stable sort of the marks by that key.
void sort_range_marks(std::vector<RangeMark>& marks, const std::optional<CellPosition>& active_cell,
                      const std::optional<std::string>& preferred_name);

// An axis-parallel segment clipped to the bounds; none when it lies outside
// or nothing of it is left. Bounds with a minimum above their maximum hold
// nothing.
std::optional<Segment> clip_segment(const Bounds& bounds, const Segment& segment);

}  // namespace kg::addin::excel

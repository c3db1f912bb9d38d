// The chart data grid: a chart's seriesData shown as a sheet. Row 0 holds
// labels (the series names or categories) and, for every chart but scatter,
// so does column 0; the other cells are values. Pure functions of the
// document; none of them fails.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::sheet::link {

// One grid cell: empty, a number or a non-empty text.
struct DataCell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;

    static DataCell empty() { return {}; }
    static DataCell of_number(double v) { return {Kind::Number, v, {}}; }
    static DataCell of_text(std::string t) { return {Kind::Text, 0, std::move(t)}; }
    friend bool operator==(const DataCell&, const DataCell&) = default;
};

enum class ChartKind { General, Pie, Scatter, BarMekko };

struct ChartGrid {
    std::vector<std::vector<DataCell>> rows;
    bool transposed = true;  // grid row j is seriesData column j
    ChartKind kind = ChartKind::General;
};

ChartKind chart_kind_of(const Json& chart_type);
// Whether a grid cell names a series or a category rather than holding a
// value: row 0, and column 0 of every chart but scatter.
bool is_label_place(ChartKind kind, std::size_t row, std::size_t column);
// The text a number in a label place becomes in seriesData: a whole number
// as an integer, another as a plain decimal; "" when not finite.
std::string label_text_of_number(double v);
DataCell cell_from_json(const Json& value);
ChartGrid grid_from_document(const Json& document);

// The largest data grid a chart takes, as the chart engine bounds a
// document's `seriesData` (its check of documents refuses the same): at
// most 1,000 categories (the header row's cells after the first), 1,000
// series (the rows after it) and 2,000 value cells (4,000 for the points
// of a scatter or bubble chart). The data sheet refuses a larger open
// before it builds a grid, whose ragged rows it would pad. Errors:
// "data_too_large", "seriesData holds N <what>; a chart takes at most M".
inline constexpr std::size_t kMaxGridCategories = 1'000;
inline constexpr std::size_t kMaxGridSeries = 1'000;
inline constexpr std::size_t kMaxGridValueCells = 2'000;
inline constexpr std::size_t kMaxGridPointCells = 4'000;
Result<void> check_chart_grid_size(const Json& document);
// The most cells a chart's grid spans on the data sheet: the rectangle from
// A1 to the sheet's last used cell. A chart's own grid is a few thousand
// cells at most (the bounds above); this leaves room for the blank rows a
// user leaves between its rows, and keeps one cell typed far away
// (XFD1048576) from being read as a grid of billions.
inline constexpr std::size_t kMaxSheetGridCells = 250'000;
// The document's orientation and kind with the given rows, padded to the
// longest one (and at least one cell); no rows stay no rows.
ChartGrid grid_with_cells(const Json& document, std::vector<std::vector<DataCell>> rows);
// The lines of a grid that its seriesData keeps: row 0 and every other row
// holding a cell, and the columns up to the last one holding a cell (none
// when no cell holds anything; the data is then [[]]). Whatever travels
// beside the data cell by cell (a linked range's fills) is trimmed by the
// same lines, so that it stays beside the cells it belongs to.
struct KeptLines {
    std::vector<std::size_t> rows;  // ascending
    std::size_t columns = 0;
};
KeptLines kept_grid_lines(const std::vector<std::vector<DataCell>>& rows);
Json series_data_from_grid(const ChartGrid& grid);
Json series_data_from_cells(const Json& document, std::vector<std::vector<DataCell>> rows);

}  // namespace kg::sheet::link

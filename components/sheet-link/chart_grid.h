// The chart data grid: a chart's seriesData shown as a sheet. Row 0 holds
// labels (the series names or categories) and, for every chart but scatter,
// so does column 0; the other cells are values. Pure functions of the
// document; none of them fails.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"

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
DataCell cell_from_json(const Json& value);
ChartGrid grid_from_document(const Json& document);
// The document's orientation and kind with the given rows, padded to the
// longest one (and at least one cell); no rows stay no rows.
ChartGrid grid_with_cells(const Json& document, std::vector<std::vector<DataCell>> rows);
Json series_data_from_grid(const ChartGrid& grid);
Json series_data_from_cells(const Json& document, std::vector<std::vector<DataCell>> rows);

}  // namespace kg::sheet::link

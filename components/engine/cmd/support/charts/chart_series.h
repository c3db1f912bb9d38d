// What the chart commands of several modules share: the range a chart (or a
// table) is made from, chart kinds from the type words of the commands, the
// series cut from a range, and the lookup of a command's target chart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

// Charts and chart recommendations read at most this many cells.
inline constexpr std::uint64_t kMaxChartCells = 1'000'000;

// "range" when the arguments have that key (its reader's errors unchanged);
// else the selection's primary range, or the current region around the
// active cell when that range is one cell.
kg::Result<RangeRef, CmdError> chart_source_range(const Engine& engine, const kg::Json& args);

// Exact words: "column"/"bar" with "stacked" or "stacked100", "line" with
// "markers" or "stacked", "area" with "stacked", "scatter" with "lines", the
// single-kind types; everything else is a clustered column chart.
ChartKind chart_kind_from_type(std::string_view type, std::string_view subtype);

// "Sheet1!$B$2:$B$13": both corners always written, the sheet name as given
// (already quoted where needed).
std::string series_range_text(std::string_view quoted_sheet, const RangeRef& range);

// The series of a chart over `range` of the sheet: a header row and a header
// column are detected from the cells' kinds; by_rows runs the series along
// rows. Never empty.
std::vector<Series> build_chart_series(const Sheet& sheet, const RangeRef& range, bool by_rows);

// Scatter charts of two or more series whose first has no categories: the
// first series becomes the X values of the others.
void scatter_first_series_as_x(ChartKind kind, std::vector<Series>& series);

// The chart a chart command works on, on the active sheet: the one whose id
// is "chart", else the sheet's last one; none fails with `message` for the
// argument "chart". (sheet index, chart index).
kg::Result<std::pair<std::uint32_t, std::size_t>, CmdError> find_sheet_chart(const Engine& engine,
                                                                             const kg::Json& args,
                                                                             std::string_view message);

// A copy of the arguments (an empty object when they are not one) with the key set.
kg::Json args_with_key(const kg::Json& args, std::string_view key, kg::Json value);

}  // namespace kg::sheet

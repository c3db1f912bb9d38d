// The routines of the insert module's commands (named in insert_catalog.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

// One recommended chart as insert.chartRecommendations lists it.
struct ChartRecommendationText {
    std::string_view type;
    std::string_view subtype;
    std::string_view label;
};
// {"type", "subtype", "label"} per entry, in order.
kg::Json chart_recommendations_to_json(std::span<const ChartRecommendationText> entries);

// Tables.
// Whether a new table's range has a header row: `header` when given; else
// when the sheet exists, the range has two rows or more and every cell of
// its first row holds text.
bool detect_table_headers(std::optional<bool> given, const Sheet* sheet, const RangeRef& range);
// The `name` argument, else the first free "Table<n>".
std::string table_name_or_default(std::optional<std::string_view> given, const Workbook& workbook);
// Whether a header row inserted above the range would push down a table of
// the sheet: one ending at or below the range's first row across its columns.
bool tables_in_shift_path(const Sheet& sheet, const RangeRef& range);

CmdResult cmd_insert_table(Engine& engine, kg::Json args);
CmdResult cmd_table_total_row(Engine& engine, kg::Json args);
CmdResult cmd_table_banded_rows(Engine& engine, kg::Json args);
CmdResult cmd_table_banded_columns(Engine& engine, kg::Json args);
CmdResult cmd_table_header_row(Engine& engine, kg::Json args);
CmdResult cmd_table_first_column(Engine& engine, kg::Json args);
CmdResult cmd_table_last_column(Engine& engine, kg::Json args);
CmdResult cmd_table_style(Engine& engine, kg::Json args);
CmdResult cmd_table_rename(Engine& engine, kg::Json args);
CmdResult cmd_table_convert_to_range(Engine& engine, kg::Json args);
CmdResult cmd_table_total_function(Engine& engine, kg::Json args);

// (sheet index, table index) of a table command's table: "table" by name on
// any sheet, else the active sheet's first table holding the active cell.
kg::Result<std::pair<std::uint32_t, std::size_t>, CmdError> resolve_target_table(const Engine& engine,
                                                                                 const kg::Json& args);
// (Re)writes the cells of the table's total row when it is on.
void write_total_row(Sheet& sheet, std::size_t table_index);

// Charts.
// Everything insert.chart needs, read against the active workbook as it
// stands: (target sheet index, the chart it would insert). Changes nothing.
kg::Result<std::pair<std::uint32_t, Chart>, CmdError> read_insert_chart_args(const Engine& engine,
                                                                                    const kg::Json& args);
CmdResult cmd_insert_chart(Engine& engine, kg::Json args);
CmdResult cmd_insert_recommended_charts(Engine& engine, kg::Json args);
CmdResult cmd_insert_chart_recommendations(Engine& engine, kg::Json args);
CmdResult cmd_chart_set(Engine& engine, kg::Json args);
CmdResult cmd_chart_switch_row_column(Engine& engine, kg::Json args);
CmdResult cmd_chart_delete(Engine& engine, kg::Json args);

// Sparklines.
CmdResult cmd_insert_sparkline(Engine& engine, kg::Json args);

}  // namespace kg::sheet

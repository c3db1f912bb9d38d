// Putting a PivotTable's report on its sheet: where it lands, what stops
// it, the cells with styles from the PivotTable style, column widths, the
// recorded report range and the series of the charts bound to the
// PivotTable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "components/engine/cmd/pivot/pivot_report.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Header fill, header font colour, border colour, filter fill.
struct PivotStyleColors {
    Color header_fill;
    Color header_font;
    Color border;
    Color filter_fill;
};
// "PivotStyleLight16", "PivotStyleMedium9", "PivotStyleDark1", ...; other
// names get the light fallback.
PivotStyleColors pivot_style_colors(std::string_view name);

// Builds the report and writes it at the PivotTable's anchor; the range
// written, or the message shown to the user. Without `replace` other data
// in the way stops the write. A failure changes nothing.
kg::Result<RangeRef, std::string> write_pivot_report(Workbook& workbook, std::uint32_t sheet, std::size_t index,
                                                     bool replace);
// Removes the cells and pictures of the last report and forgets its range.
void clear_pivot_last_range(Workbook& workbook, std::uint32_t sheet, std::size_t index);

// "Sheet1!PivotTable1": what a PivotChart stores to follow its PivotTable.
std::string pivot_source_ref_text(std::string_view sheet_name, std::string_view pivot_name);
// The first cell in row-major order inside `area` that holds a value or a
// formula, passing over the cells of `old_area` (the report's previous
// place): what a report written there would overwrite.
std::optional<CellRef> first_blocking_cell(const Sheet& sheet, const RangeRef& area, const std::optional<RangeRef>& old_area);
// A chart's `pivot` text as (sheet name, PivotTable name): trimmed, a leading
// "[book]" skipped, cut at the last "!", the sheet part unquoted; none when
// either part is empty.
std::optional<std::pair<std::string, std::string>> split_sheet_and_name(std::string_view pivot_text);
// Whether a chart's `pivot` text names the PivotTable `pivot_name` on sheet
// `sheet_name` (both ASCII case-insensitive).
bool chart_binds_pivot(std::string_view pivot_text, std::string_view sheet_name, std::string_view pivot_name);
// Whether a chart's optional `pivot` text names the PivotTable (a chart
// without one follows none).
bool ref_names_table(const std::optional<std::string>& pivot_text, std::string_view sheet_name,
                     std::string_view pivot_name);
// Whether some chart of the list follows the PivotTable.
bool sheet_refs_table(std::span<const Chart> charts, std::string_view sheet_name, std::string_view pivot_name);
// One report column over the given report rows ("Sheet1!$C$8:$C$12" or
// "(Sheet1!$C$8:$C$12,Sheet1!$C$14)"); none for no rows.
std::optional<std::string> rows_ref_text(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                         std::uint32_t offset, const std::vector<std::size_t>& rows);
// One series of a pivot chart from one value column of the report: its
// label as a string literal, the report rows of that column as values, the
// shared categories; none when the values reference cannot be formed.
std::optional<Series> pivot_chart_series(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                         std::uint32_t column, std::string_view label, const std::vector<std::size_t>& rows,
                                         const std::optional<std::string>& categories);
// The series a chart of the report draws, its top-left cell at (top, left).
std::vector<Series> pivot_chart_series_refs(std::string_view quoted_sheet, std::uint32_t top, std::uint32_t left,
                                            const PivotReport& report);
// Gives every chart bound to the PivotTable the report's series.
void refresh_pivot_charts(Workbook& workbook, std::string_view sheet_name, std::string_view pivot_name,
                          std::uint32_t top, std::uint32_t left, const PivotReport& report);

}  // namespace kg::sheet

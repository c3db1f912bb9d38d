// Resolving a sheet chart's series texts (references, formulas, quoted
// literals, parenthesised unions) into plot data. Reads the workbook, never
// changes it, never fails: what cannot be resolved becomes empty or default.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "components/chart/plot_data.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"

namespace kg::sheet {
struct Workbook;
struct Theme;
}  // namespace kg::sheet

namespace kg::sheet::chart {

PlotData resolve_chart_series(const Workbook& workbook, std::size_t sheet, const Chart& chart);
// At most 100,000 values; unions split at up to four levels.
std::vector<Value> evaluate_series_text(const Workbook& workbook, std::size_t sheet, std::string_view text,
                                        int depth = 0);
std::vector<std::optional<double>> series_numbers(const Workbook& workbook, std::size_t sheet, std::string_view text);
std::optional<std::pair<std::size_t, RangeRef>> locate_series_reference(const Workbook& workbook,
                                                                       std::size_t default_sheet,
                                                                       std::string_view text);
std::string value_plain_text(const Value& value);
// The chart's kept fonts by text, colours resolved against the theme: an
// automatic colour, an empty face and a size that is not finite count as
// not set; a size is held to 1..200 points.
KeptTextFonts kept_text_fonts(const ChartFonts& fonts, const Theme& theme);
// Accent (index mod 6) + 1 tinted by 0, 0.4, -0.25, 0.6, -0.5, 0.2 in turn.
ChartColor series_palette_color(const Theme& theme, std::size_t index);

}  // namespace kg::sheet::chart

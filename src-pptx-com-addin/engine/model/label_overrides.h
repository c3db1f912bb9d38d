// Per-label overrides of data and total labels, and the text colour that
// stays readable on a coloured background.
//
//   reader                      chart types                 object read
//   segment_label_override      "mekko", "barMekko",        <chartType>.overrides[c][s].dataLabel
//                               "waterfall"
//                               "stackedArea(100)"          area.dataLabels.overrides[s][c]
//                               all others                  bar.series[s].overrides[c].dataLabel
//   line_label_override         line series                 line.dataLabels.overrides[s][c]
//   waterfall_label_visible     waterfall                   waterfall.overrides[c][key].dataLabel.visible
//
// Keys are indexes as decimal text; "total" keys a column's total, asked for
// with kTotalSeries in place of a series index. Missing steps give null.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/totals_options.h"

namespace kg::chart {

struct ChartContext;

// The series index that stands for a column's total ("total" key).
inline constexpr std::size_t kTotalSeries = std::numeric_limits<std::size_t>::max();

const Json& segment_label_override(const ChartContext& context, std::size_t category, std::size_t series);
// The override's `textLabel` when a text.
std::optional<std::string_view> segment_label_free_text(const ChartContext& context, std::size_t category,
                                                        std::size_t series);
const Json& line_label_override(const ChartContext& context, std::size_t series, std::size_t category);
// The boolean at the path; none when it is absent or not a boolean.
std::optional<bool> waterfall_label_visible(const ChartContext& context, std::size_t column, std::string_view key);

// The total labels' text style (`annotations.totals`) with the label's own
// font from `overrides[i]` (or `overrides[i][j]`) put over it.
Json total_label_style(const ChartContext& context, std::size_t i, std::optional<std::size_t> j = std::nullopt);
// That own font; none when the label takes the totals' style unchanged.
const TotalFontPatch* total_label_font_patch(const ChartContext& context, std::size_t i,
                                             std::optional<std::size_t> j = std::nullopt);

// The total label of category i was moved by hand: its
// `manualPlacement` has a finite `dxRatio` or `dyRatio`, or finite `dx` and `dy`.
bool total_has_manual_placement(const ChartContext& context, std::size_t i);

// "#000000" (black text) on light colours, "#FFFFFF" on dark ones, by the
// weighted sum 0.299 R + 0.587 G + 0.114 B > 150. An unusable colour gives black.
std::string contrast_text_color(std::string_view color);

}  // namespace kg::chart

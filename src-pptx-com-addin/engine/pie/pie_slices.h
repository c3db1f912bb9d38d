// The slices of a pie chart read from its data rows, and the small per-slice
// readers beside them: the explode offset, the colour, which data labels
// remain after a deletion, and the pie's label area.
//
// Rows: `seriesData` after its header; blank rows are dropped, every other
// row takes the next row number. A row becomes a slice unless
// `seriesVisibility.overrides.<row number>` is false, when its second cell
// gives a value above 0 (a number, a boolean as 0 or 1, or a text holding a
// number). Slice k starts where slice k - 1 ends; the slices share the full
// circle in proportion to their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/model/pie_rows.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"

namespace kg::chart {

// A document with more rows draws its first this many slices, so that no
// document can make the pie's label layout run for long.
inline constexpr std::size_t kMaxPieSlices = 1'000;

// One drawn row: its name and its value (> 0).
struct PieRowValue {
    std::string name;
    double value = 0;
};

// The row's value and name when the row is drawn; none for a hidden row or
// one without a value above 0.
std::optional<PieRowValue> pie_row_value(const PieDataRow& row, bool hidden);

// Slice k from row k and its angle pair; percents of `total`.
std::vector<PieSlice> pie_slice_records(const std::vector<PieRowValue>& rows,
                                        const std::vector<std::pair<double, double>>& angles, double total);

std::vector<PieSlice> pie_slices(std::span<const PieDataRow> rows, const PieOptions& pie);
// The same from a document's rows and options.
std::vector<PieSlice> pie_slices(const Json& document);

// 20 x `pie.explode`[index] along the slice's middle direction; (0, 0) when
// that is no finite number other than 0.
std::pair<double, double> pie_explode_offset(const PieOptions& pie, std::uint32_t index, double start, double end);

// `legend.colors`[index] when a text (even empty), else "#333333".
std::string pie_slice_color(const LegendOptions& legend, std::uint32_t index);

// The rectangle inside the named chart paddings of a canvas of the given
// size: each side ends at the inner edge of its "leftChartPadding",
// "rightChartPadding", "topChartPadding" or "bottomChartPadding" (0 when the
// side has none).
Rect named_padding_box(double width, double height, const ChartPaddings& paddings);

// The slice shows a data label whose id "dataLabel-0-<index>" is not in `ids`.
bool pie_data_label_kept(const PieOptions& pie, const DataLabelOptions& data_labels, const PieNumberFormats& formats,
                         std::span<const std::string> ids, const PieSlice& slice);

// In slice order, the index of every slice that shows a data label whose id
// "dataLabel-0-<index>" is not one of `ids` (compared as exact texts).
std::vector<std::uint32_t> kept_pie_label_slices(std::span<const PieSlice> slices, const PieOptions& pie,
                                                 const DataLabelOptions& data_labels,
                                                 const PieNumberFormats& formats, std::span<const std::string> ids);

// The slice indices, in order, whose data labels remain after the elements
// `ids` are deleted.
std::vector<std::uint32_t> remaining_pie_data_labels(const Json& document, std::span<const std::string> ids);

}  // namespace kg::chart

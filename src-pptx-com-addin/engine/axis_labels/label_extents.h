// Label extents that the plot edges reserve room for, and the measuring steps
// behind them:
//   - the widest left-axis category label of a horizontal chart, as the
//     labels will be drawn (wrapped at 20 % of the canvas, or cut at half
//     the canvas width);
//   - the height of the bottom category labels at a fit and angle;
//   - the height of the secondary value axis labels on the top axis, and the
//     sample texts of the secondary value axis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;
struct ChartModel;

// Width of each text at a size and family, through the width chain.
std::vector<double> label_widths(const text::TextMetrics& metrics, const std::vector<std::string>& texts,
                                 double px, std::string_view family);

// One label as a Cut fit draws it on the left axis: shortened with "..." to
// half the canvas width when the canvas width is above 0 and the label is
// wider; else unchanged. Measured with the `axes.left` labels' font.
std::string truncated_wide_label(const text::TextMetrics& metrics, const std::string& label);

// The widest line of the category names a horizontal chart draws left of a
// plot `plot_height` pixels tall, set as left_category_names sets them over
// its category bands (wrapped at 0.2 x the canvas width onto the lines a
// band holds when they wrap, cut with "..." for "none", else whole, in the
// `axes.left` labels' font); names the drawing leaves out
// (category_names_shown: hidden by overrides, or crowded out) count for
// nothing; 0 without names.
double left_category_label_width(const text::TextMetrics& metrics, double plot_height);

// The band step the names of a horizontal chart fit their lines to: from
// the start of the first category band to the next, the whole `length`
// the bands were laid over with fewer than two.
double left_category_band_step(const std::vector<CategoryBand>& bands, double length);

// A Mekko column of no width (no value, or a width of 0 or less) draws no
// bar and its segments and data labels are hidden; its name would sit on
// the edge of its neighbour, over the neighbour's name.
bool zero_width_mekko_column(const ChartModel& model, const CategoryBand& band);

// Whether a horizontal chart leaves out the name of category i (override
// key `key`, category_label_key) in its band: its `labels.overrides.byValue`
// entry hides it, or its Mekko column has no width.
bool left_category_name_hidden(const ChartModel& model, std::size_t i, std::string_view key, const CategoryBand& band);

// Whether a vertical chart leaves out the name of a category under (or over)
// the plot in its band: the `labels.overrides.byIndex` entry of `index` (the
// index of category_label_key) hides it, or its Mekko column has no width.
bool bottom_category_name_hidden(const ChartModel& model, std::size_t index, const CategoryBand& band);

// How a horizontal chart sets its category names left of the plot, with the
// `axes.left` labels' font (px = fontSize x 1.333, 12 without one): wrapped
// at 0.2 x the canvas width when the fit wraps (`fitMechanism` "wrap" or
// none) and some name is wider, on as many lines of `line_step` as a category
// band `band_step` tall holds (1 to 6; left_category_band_step); cut with
// "..." for "none"; else on one line. Only the names `shown` flags (one flag
// per category; empty: every name) decide whether they wrap. The drawing,
// the room beside the plot and the room claimed past the plot ends all set
// the names through it.
struct LeftCategoryNames {
    double px = 0;
    std::string family;
    bool wrap = false;
    bool cut = false;
    double limit = 0;      // the wrap width
    double line_step = 0;  // (`lineHeight` when above 0, else 1.2) x px
    std::size_t max_lines = 1;
};
LeftCategoryNames left_category_names(const text::TextMetrics& metrics, double band_step,
                                      const std::vector<bool>& shown = {});
// The lines of category `category`'s name as the names are set (a wrapped
// name starts a line at each of its own line breaks); never empty.
std::vector<std::string> left_category_name_lines(const text::TextMetrics& metrics, const LeftCategoryNames& names,
                                                  std::size_t category);
// How much taller than one line the name's block is: its lines past the
// first, at the line step, when the names wrap; else 0.
double left_category_name_extra(const LeftCategoryNames& names, std::size_t line_count);

// The recorded height of a label text at a size in pixels: by (text, round(size
// x 10)), else by (text, any size); none when not recorded.
std::optional<double> recorded_label_height(const ChartTextBoxes& regions, const std::string& text, double size);

// Height of the bottom category labels at a fit (with its angle) when each
// category has `space_per_category` pixels; names the drawing leaves out
// take no room: with `shown` flags (one per category, as
// category_names_shown gives them) the names not flagged, without them
// those bottom_category_name_hidden leaves out. Wrapped names wrap at
// `budgets` (one per category, as category_names_shown gives them; empty:
// axis_label_width_budgets for `shown`) in at most `line_limit` lines. A
// name takes at least the box the drawing sets its lines in
// (bottom_category_name_height, at the drawing's size). A scatter chart's continuous
// axis measures the texts of its range ends instead (none under a
// `line_limit` of 0: labels left out). `value_range` is the (min, max)
// of the value axis when the bottom axis is one ("primaryRange" or
// "secondaryRange"); ignored otherwise.
double category_label_height_at_angle(const text::TextMetrics& metrics, double space_per_category,
                                      const LabelFit& fit,
                                      std::optional<std::pair<double, double>> value_range = std::nullopt,
                                      const std::vector<bool>& shown = {},
                                      const std::vector<double>& budgets = {},
                                      std::size_t line_limit = SIZE_MAX);

// The height a bottom category name of `lines` wrapped lines takes, as
// category_label_height_at_angle measures it without recorded heights: the
// larger of the lines' steps and the box the drawing sets them in.
double wrapped_bottom_name_height(const ChartContext& context, std::size_t lines);

// Height of the end labels of the given secondary scale on the top axis; 0
// without one.
double secondary_top_axis_label_height(const ChartContext& context, const std::optional<AxisScale>& scale);

// The override key of a category label: on Mekko charts with columns the
// column's rank along the axis and its centre in percent ("25" for the
// column 0..0.5); else the category index and its label text.
struct CategoryLabelKey {
    std::size_t index = 0;
    std::string value;
    friend bool operator==(const CategoryLabelKey&, const CategoryLabelKey&) = default;
};
// The Mekko columns of a chart (none on other charts) and their starts in
// ascending order, read once for all its labels.
struct MekkoLabelColumns {
    std::optional<std::vector<MekkoColumn>> columns;
    std::vector<double> sorted_starts;
};
CategoryLabelKey mekko_label_key(const MekkoLabelColumns& columns, std::size_t i, const std::string& label);
// The key of every category label, in category order.
std::vector<CategoryLabelKey> mekko_label_keys(const ChartModel& model);

}  // namespace kg::chart

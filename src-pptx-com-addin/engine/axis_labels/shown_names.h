// Which category names an axis shows, decided once for the layout and the
// drawing alike.
//
// Names too many for their axis would stand on each other: in category
// order, a name that would meet one already shown goes out unshown, so the
// names left show evenly spread, and readable. A name left out by its
// label overrides, or standing on a Mekko column of no width, is not shown
// either. The fit (rotation, wrap, levels) is chosen for the shown names
// only, and the room beside the plot is measured from them: a hidden name
// shapes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;
struct ChartTextBoxes;

// Vertical charts whose `axes.bottom.labels.position` is exactly "chart-top"
// or "top" show the category labels above the plot; never horizontal ones.
bool bottom_labels_on_top(const ChartContext& context);

struct CategoryNames {
    LabelFit fit;             // chosen for the shown names
    std::vector<bool> shown;  // per category
    // Per category, the width its name wraps at under a Wrap fit: a shown
    // name's slot with the unshown names' beside it (axis_label_width_budgets),
    // as its shape was crowded with.
    std::vector<double> budgets;
    StackedLabels stacked;    // the levels of an Alternating fit; else every name on level 0
    // The most lines a name under the plot wraps into: fewer than its
    // wrapMaxLines where the room across the axis holds no more.
    std::size_t line_limit = SIZE_MAX;
    LeftCategoryNames left;   // horizontal charts: how the names left of the plot are set
};

// The names of the category axis over an axis `length` pixels long (the
// plot's width under a vertical chart, its height beside a horizontal one).
//
// The fit decides how the names stand, and the names shown decide the fit,
// so the two are settled in rounds: the fit is chosen for the names still
// shown, the names are set at that fit, and those that meet one shown before
// them go out; the next round chooses the fit again for the names left.
// Names only ever go out, so the rounds end; after a few the last fit stays
// and its crowding is final, so the shown names never meet at the fit
// returned. When every name shows in the first round, the fit is the one
// chosen for every name. A name that wraps wraps at the room its shown
// neighbours leave it, not at its own slot: where every third name shows,
// each has three slots to wrap in.
//
// When the axis draws no names, every name counts and the fit is the one
// chosen for all of them.
//
// A wrapped name under an upright plot takes at most `line_limit` lines
// (the padding pass's category_name_lines), its last one cut with "...";
// a limit of 0 shows no name under it (the room there holds none).
CategoryNames category_names_shown(const text::TextMetrics& metrics, double length,
                                   std::size_t line_limit = SIZE_MAX);

// The most lines a wrapped name under the plot may take and keep within
// `depth` px across the axis, as the band under the plot measures them: at
// least one, at most its wrapMaxLines.
std::size_t bottom_name_line_limit(const ChartContext& context, double depth);

// The height of a bottom category name's box: one line's height, or for n
// lines (n - 1) x 1.2 px below the first line's recorded height (else
// round(1.07 px)).
double bottom_category_name_height(const ChartTextBoxes& regions, const std::vector<std::string>& lines, double px,
                                   std::string_view family);

// The height of a left category name's first line: its recorded height,
// else the family's line height.
double left_category_name_height(const ChartTextBoxes& regions, const std::string& first_line, double px,
                                 std::string_view family);

// The pixel size and family the category names under (or over) a vertical
// chart's plot are drawn in: `axes.bottom` fontSize (12 without one, at
// least 1) x 1.333.
double bottom_category_name_px(const AxisLabelOptions& labels);

}  // namespace kg::chart

// How the category axis labels are fitted to the room each category gets.
//
//   chart       fitMechanism              decision
//   horizontal  "none"                    Cut: labels wider than half the canvas end in "..."
//   horizontal  "wrap" or missing         Wrap when a label is wider than 20 % of the canvas
//   vertical    "wrap"                    Wrap when a label is wider than its budget
//   vertical    "rotation"                Rotate by -round(min(v, 1)^2.5 (max - min) + min)
//   vertical    anything else             Alternating levels
//
// v is the largest overlap of neighbouring labels; v <= 0.005 fits (None).
// The budget of a label is effectivePaddingFactor x maxWidthPaddingFactor x
// its slot (L / n, or the Mekko column's width); a shown name's slot takes
// in the unshown names' beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

// "none", "rotate", "wrap", "alternating", "cut".
const char* label_fit_name(LabelFitKind kind);

double axis_label_width_budget(const ChartContext& context, const CategoryLabelOptions& labels, double length,
                               std::size_t category);
// The budget of every category, computing the Mekko columns once. With
// `shown` flags (one per category; empty: every name shows) a shown name's
// slot reaches over the unshown names beside it: on each side up to the
// next shown name, the narrower side deciding; an unshown name keeps its
// own slot's budget.
std::vector<double> axis_label_width_budgets(const ChartContext& context, const CategoryLabelOptions& labels,
                                             double length, const std::vector<bool>& shown = {});

// `shown` (one flag per category; empty: every category) picks the names
// the fit is chosen for: a name left unshown shapes neither the fit nor the
// levels of the others.

// Largest overlap ratio of neighbouring shown labels along the axis; 0 when
// none. Two shown names with unshown ones between them are as far apart as
// the steps between them.
double category_label_overlap(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown = {});

LabelFit choose_label_rotation(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown = {});

// The lines of one category label under a fit: wrapped at its budget for
// Wrap (its entry of `budgets` when it has one, as axis_label_width_budgets
// gives them for the names shown; else its own slot's), a line started at
// each of the name's own line breaks; for Cut on a
// horizontal chart the label shortened with "..." to half the canvas width
// when wider (as the left band is sized); else the label. A wrapped name
// takes at most `line_limit` lines, and never more than its wrapMaxLines.
std::vector<std::string> category_label_lines(const text::TextMetrics& metrics, double length, const LabelFit& fit,
                                              std::size_t category, const std::vector<double>& budgets = {},
                                              std::size_t line_limit = SIZE_MAX);

struct StackedLabels {
    std::vector<std::size_t> levels;  // per category
    double level_offset = 0;          // pixels between levels
};

// Staggered levels: along the axis, each label takes the first level whose
// last label ends at least max(0.35 px, 4) before it starts; when none has
// room, the level that ends first.
// A name not shown takes no level (it keeps level 0).
StackedLabels stack_axis_labels(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown = {});

// The category axis `labels` options of the chart.
CategoryLabelOptions category_label_options(const ChartContext& context);

}  // namespace kg::chart

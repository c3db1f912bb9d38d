/*
 * Decides how category names are fitted along an axis and works out the widths, lines and levels
 * that follow. Each call builds a short-lived LabelAxis from the chart and an axis length in
 * pixels. choose_label_rotation picks the fit by comparing text widths with budgets or through
 * category_label_overlap; category_label_lines then gives the lines of one name and
 * stack_axis_labels the level of each. An empty `shown` mask counts every name.
 */
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

bool mekko_like(const ChartModel& model) { return model.is_mekko || model.mekko_widths.has_value(); }

// The per-axis facts that every label question needs, computed once.
struct LabelAxis {
    // Held by reference, so a LabelAxis must not outlive the context it was built from.
    const ChartContext& context;
    CategoryLabelOptions labels;
    double length;
    std::optional<std::vector<MekkoColumn>> columns;

    LabelAxis(const ChartContext& ctx, double axis_length)
        : context(ctx), labels(category_label_options(ctx)), length(axis_length) {
        if (mekko_like(ctx.model)) columns = mekko_column_widths(ctx.model);
    }

    std::size_t count() const { return context.model.category_count(); }

    // Pixels of the axis that belong to category i: a Mekko column from 0.25 to 0.75 on a 400 px
    // axis gets 200, while four plain categories get 100 each. A Mekko category without a column
    // gets 0, which callers treat as no room.
    double slot(std::size_t i) const {
        if (mekko_like(context.model)) {
            if (!columns || i >= columns->size()) return 0;
            return length * ((*columns)[i].end - (*columns)[i].start);
        }
        return length / static_cast<double>(std::max<std::size_t>(count(), 1));
    }

    // Both padding factors scale the room: 100 px with factors 0.9 and 0.8 leaves 72 px for text.
    // Negative room counts as 0.
    double budget_of_room(double room) const {
        return labels.effective_padding_factor * (labels.max_width_padding_factor * std::max(room, 0.0));
    }

    double budget(std::size_t i) const { return budget_of_room(slot(i)); }

    std::vector<double> budgets(const std::vector<bool>& shown) const;

    // Measures hidden names too, so that the result can be indexed by category.
    std::vector<double> widths(const text::TextMetrics& metrics) const {
        std::vector<double> out;
        out.reserve(count());
        for (const std::string& label : context.model.category_labels)
            out.push_back(metrics.measure_width(label, labels.px, labels.family));
        return out;
    }
};

double round_half_away(double x) { return std::round(x); }

// Whether category i counts: every one with no mask.
bool counts(const std::vector<bool>& shown, std::size_t i) { return shown.empty() || (i < shown.size() && shown[i]); }

// A name centred on its category may take, on either side, the slots up to
// the next name shown there: the unshown names between take no room. It
// takes the narrower of its two sides' rooms (a side with no shown name does
// not limit it; a name shown alone has the whole axis), so two shown
// neighbours, each within its room, never reach past each other: with every
// name shown each keeps its own slot.
std::vector<double> LabelAxis::budgets(const std::vector<bool>& shown) const {
    const std::size_t n = count();
    std::vector<double> slots(n);
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        slots[i] = slot(i);
        // Names that are not shown keep this budget of their own slot; only shown ones are widened
        // below.
        out[i] = budget_of_room(slots[i]);
    }
    if (shown.empty()) return out;
    std::vector<std::size_t> order = category_order_along_axis(context.model);
    // The order's entries index `slots` and `out`, so those past the category count are dropped
    // first.
    std::erase_if(order, [n](std::size_t c) { return c >= n; });
    std::vector<std::size_t> kept;  // places along the axis of the names shown
    for (std::size_t k = 0; k < order.size(); ++k)
        if (counts(shown, order[k])) kept.push_back(k);
    // The slots of the places [from, to) along the axis, added in order.
    const auto room = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t k = from; k < to; ++k) sum += std::max(slots[order[k]], 0.0);
        return sum;
    };
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const std::size_t k = kept[j];
        std::optional<double> narrowest;
        // Both rooms include the name's own slot. With five 50 px slots and the names at places 0,
        // 3 and 4 shown, place 0 gets 150 (places 0 to 2), while place 3 has 150 on its left but
        // only 50 on its right and gets 50.
        if (j > 0) narrowest = room(kept[j - 1] + 1, k + 1);
        if (j + 1 < kept.size()) narrowest = std::min(narrowest.value_or(INFINITY), room(k, kept[j + 1]));
        out[order[k]] = budget_of_room(narrowest.value_or(room(0, order.size())));
    }
    return out;
}

}  // namespace

const char* label_fit_name(LabelFitKind kind) {
    switch (kind) {
        case LabelFitKind::None: return "none";
        case LabelFitKind::Rotate: return "rotate";
        case LabelFitKind::Wrap: return "wrap";
        case LabelFitKind::Alternating: return "alternating";
        case LabelFitKind::Cut: return "cut";
    }
    return "none";
}

CategoryLabelOptions category_label_options(const ChartContext& context) {
    return category_axis_options(context.model).labels.category;
}

double axis_label_width_budget(const ChartContext& context, const CategoryLabelOptions& labels, double length,
                               std::size_t category) {
    LabelAxis axis(context, length);
    // The caller's options replace those the constructor read from the chart, so the font and
    // padding factors may belong to another axis.
    axis.labels = labels;
    return axis.budget(category);
}

std::vector<double> axis_label_width_budgets(const ChartContext& context, const CategoryLabelOptions& labels,
                                             double length, const std::vector<bool>& shown) {
    LabelAxis axis(context, length);
    axis.labels = labels;
    return axis.budgets(shown);
}

// Gives the worst overlap between neighbouring names as a share of their spacing: widths 80 and 60
// at a spacing of 50 overlap by 70 - 50 = 20, hence 0.4. It is 0 when all names fit or fewer than
// two count.
double category_label_overlap(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown) {
    const LabelAxis axis(*metrics.context, length);
    const ChartModel& model = axis.context.model;
    const std::size_t n = axis.count();
    if (n < 2) return 0;
    const std::vector<double> widths = axis.widths(metrics);
    const std::vector<double> positions = category_positions(model);
    const std::vector<std::size_t> order = category_order_along_axis(model);
    double line_spacing = 0;
    if (model.line_or_area) {
        // Centred points divide the axis into n steps, others into n - 1 because they reach both
        // ends: five names on 400 px are 80 or 100 px apart before the padding factors.
        const double divisor = category_alignment_center(model) ? static_cast<double>(n) : static_cast<double>(n - 1);
        line_spacing = length / std::max(divisor, 1.0) * axis.labels.max_width_padding_factor *
                       axis.labels.effective_padding_factor;
    }
    // Neighbours are the names that count, next to each other along the
    // axis; names left out between two stretch their spacing by the steps
    // they span (one step between names side by side).
    double largest = 0;
    std::size_t k = 0;
    while (k < n && !counts(shown, order[k])) ++k;
    for (std::size_t next = k + 1; k < n && next < n; ++next) {
        if (!counts(shown, order[next])) continue;
        const std::size_t h = order[k];
        const std::size_t m = order[next];
        const double steps = static_cast<double>(next - k);
        // Moved on before the checks below, so a skipped pair still makes this name the left
        // neighbour of the next one. `steps` needs the old k and is taken first.
        k = next;
        const double budget_h = axis.budget(h);
        const double budget_m = axis.budget(m);
        // A category without room, such as a Mekko column of no width, is not compared with its
        // neighbours.
        if (!(budget_h > 0) || !(budget_m > 0)) continue;
        double spacing = (budget_h + budget_m) / 2 * steps;
        // Columns differ in width, so the real distance between positions is used; it already
        // spans any names left out and is not multiplied by the steps.
        if (mekko_like(model)) spacing = (positions[m] - positions[h]) * length;
        else if (model.line_or_area) spacing = line_spacing * steps;
        if (!(spacing > 0)) continue;
        const double overlap = std::max((widths[h] + widths[m]) / 2 - spacing, 0.0) / spacing;
        if (overlap > largest) largest = overlap;  // a NaN overlap never wins
    }
    return largest;
}

LabelFit choose_label_rotation(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown) {
    const LabelAxis axis(*metrics.context, length);
    const ChartModel& model = axis.context.model;
    const std::optional<std::string>& fit = axis.labels.fit_mechanism;
    if (model.horizontal) {
        if (fit == "none") return {LabelFitKind::Cut, 0};
        if (fit && *fit != "wrap") return {};
        // The same limit and strict comparison as in left_category_names, so the fit chosen here
        // agrees with how the names are set there: a 960 px canvas wraps names wider than 192 px.
        const double limit = 0.2 * model.canvas_width;
        if (!(limit > 0)) return {};
        const std::vector<double> widths = axis.widths(metrics);
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (counts(shown, i) && widths[i] > limit) return {LabelFitKind::Wrap, 0};
        return {};
    }
    if (axis.count() == 0) return {};
    if (fit == "wrap") {
        const std::vector<double> widths = axis.widths(metrics);
        const std::vector<double> budgets = axis.budgets(shown);
        for (std::size_t i = 0; i < widths.size() && i < budgets.size(); ++i) {
            // One shown name wider than its budget makes the whole axis wrap. A budget of 0 is
            // passed over, since a category without room says nothing about the others.
            if (counts(shown, i) && budgets[i] > 0 && budgets[i] < widths[i]) return {LabelFitKind::Wrap, 0};
        }
        return {};
    }
    const double v = category_label_overlap(metrics, length, shown);
    // An overlap of up to half a percent of the spacing is tolerated. Beyond it "rotation" turns
    // the names, and any other mechanism left at this point, or none, stacks them.
    if (v <= 0.005) return {};
    if (fit == "rotation") {
        const double lo = axis.labels.min_rotation;
        const double hi = axis.labels.max_rotation;
        // The power keeps the angle near the minimum for small overlaps: with limits 30 and 90, an
        // overlap of 0.25 gives 0.03125 x 60 + 30 = 31.875, so -32. From an overlap of 1 the angle
        // stays at the maximum.
        return {LabelFitKind::Rotate, -round_half_away(std::pow(std::min(v, 1.0), 2.5) * (hi - lo) + lo)};
    }
    return {LabelFitKind::Alternating, 0};
}

std::vector<std::string> category_label_lines(const text::TextMetrics& metrics, double length, const LabelFit& fit,
                                              std::size_t category, const std::vector<double>& budgets,
                                              std::size_t line_limit) {
    const ChartModel& model = metrics.context->model;
    if (category >= model.category_count()) return {};
    const std::string& label = model.category_labels[category];
    // Only horizontal charts shorten a name; a Cut fit on a vertical chart falls through to the
    // next test and returns the label whole.
    if (fit.kind == LabelFitKind::Cut && model.horizontal) return {truncated_wide_label(metrics, label)};
    if (fit.kind != LabelFitKind::Wrap) return {label};
    const LabelAxis axis(*metrics.context, length);
    // Without a given budget the name wraps within its own slot, ignoring room freed by hidden
    // neighbours.
    const double budget = category < budgets.size() ? budgets[category] : axis.budget(category);
    return wrap_text_lines(metrics, model.written_category_label(category), budget, axis.labels.px, axis.labels.family,
                           std::min(axis.labels.wrap_max_lines, line_limit));
}

// Places the names greedily along the axis, each on the lowest level where it clears the name
// before it. With a gap of 5, names 100 px wide centred at 50, 110 and 170 take levels 0, 1 and 0:
// the second starts at 60, before 105, and the third at 120, after it.
StackedLabels stack_axis_labels(const text::TextMetrics& metrics, double length, const std::vector<bool>& shown) {
    const LabelAxis axis(*metrics.context, length);
    const ChartModel& model = axis.context.model;
    const std::vector<double> widths = axis.widths(metrics);
    const std::vector<double> positions = category_positions(model);
    const double gap = std::max(0.35 * axis.labels.px, 4.0);
    // The last occupied pixel of each level; minus infinity lets the first name fit wherever it
    // starts.
    std::vector<double> right_ends(axis.labels.stacking_levels, -std::numeric_limits<double>::infinity());
    StackedLabels result{std::vector<std::size_t>(axis.count(), 0), axis.labels.stacking_offset};
    for (std::size_t c : category_order_along_axis(model)) {
        // A hidden name keeps level 0 in the result and occupies nothing, so callers must skip it
        // when they look for the highest level.
        if (!counts(shown, c)) continue;
        const double centre = positions[c] * length;
        const double half = widths[c] / 2;
        std::size_t level = right_ends.size();
        for (std::size_t k = 0; k < right_ends.size() && level == right_ends.size(); ++k)
            if (right_ends[k] + gap <= centre - half) level = k;
        // When no level is free, the one whose last name ends furthest left is taken, which keeps
        // the overlap smallest.
        if (level == right_ends.size())
            level = static_cast<std::size_t>(std::min_element(right_ends.begin(), right_ends.end()) - right_ends.begin());
        right_ends[level] = centre + half;
        result.levels[c] = level;
    }
    return result;
}

}  // namespace kg::chart

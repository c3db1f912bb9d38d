#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"

namespace kg::chart {
namespace {

// Rounds of fit and crowding before the last fit is kept (each round after
// the first follows one that put names out).
constexpr int kFitRounds = 4;

struct Span {
    double lo = 0, hi = 0;
};

bool spans_overlap(const Span& a, const Span& b) { return a.lo < b.hi && b.lo < a.hi; }

// A name set along the axis, as two spans across which it stands: for a
// box, its x and y extents; for a turned name, its extents along the text
// and across it (all names of an axis turn alike, so these are the only
// directions that part them). A name of no extent covers nothing.
struct NameShape {
    Span first, second;
    bool covers = false;
};

bool shapes_meet(const NameShape& a, const NameShape& b) {
    return a.covers && b.covers && spans_overlap(a.first, b.first) && spans_overlap(a.second, b.second);
}

// Puts out, in category order, every shown name that meets one kept
// before it; true when any went out.
bool crowd_out(const std::vector<NameShape>& shapes, std::vector<bool>& shown) {
    std::vector<const NameShape*> kept;
    bool any = false;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!shown[i]) continue;
        const NameShape& shape = shapes[i];
        const auto meets = [&](const NameShape* k) { return shapes_meet(shape, *k); };
        if (std::any_of(kept.begin(), kept.end(), meets)) {
            shown[i] = false;
            any = true;
            continue;
        }
        kept.push_back(&shape);
    }
    return any;
}

double widest(const text::TextMetrics& metrics, const std::vector<std::string>& lines, double px,
              std::string_view family) {
    double out = 0;
    for (const std::string& line : lines) out = std::max(out, metrics.measure_width(line, px, family));
    return out;
}

// The width of the widest word of a text (words split at white space).
double widest_word(const text::TextMetrics& metrics, std::string_view text, double px, std::string_view family) {
    double out = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size()) {
            std::size_t next = end;
            if (is_unicode_white_space(next_scalar(text, next))) break;
            end = next;
        }
        if (end > pos) out = std::max(out, metrics.measure_width(text.substr(pos, end - pos), px, family));
        pos = end;
        while (pos < text.size()) {
            std::size_t next = pos;
            if (!is_unicode_white_space(next_scalar(text, next))) break;
            pos = next;
        }
    }
    return out;
}

// A name under the plot at a fit, its anchor at `centre` on the axis line:
// turned about its right end for a Rotate fit of more than a degree, else a
// box centred on it, lifted by its level.
NameShape bottom_name_shape(const text::TextMetrics& metrics, const CategoryNames& names, double length, double centre,
                            std::size_t i, double px, std::string_view family) {
    const ChartModel& model = metrics.context->model;
    const std::string& text = model.category_labels[i];
    NameShape shape;
    if (names.fit.kind == LabelFitKind::Rotate && std::fabs(names.fit.angle) > 1) {
        const double g = metrics.measure_width(text, px, family);
        const double l = recorded_label_height(metrics.context->text_boxes, text, px).value_or(std::floor(1.07 * px + 0.5));
        // Names over the plot turn the other way about their anchors.
        const double angle = bottom_labels_on_top(*metrics.context) ? -names.fit.angle : names.fit.angle;
        const double theta = angle * std::numbers::pi / 180;
        const double along = centre * std::cos(theta);
        const double across = -centre * std::sin(theta);
        shape.first = {along - g, along};
        shape.second = {across, across + l};
        shape.covers = g > 0 && l > 0;
        return shape;
    }
    const std::vector<std::string> lines =
        category_label_lines(metrics, length, names.fit, i, names.budgets, names.line_limit);
    double width = widest(metrics, lines, px, family);
    // A wrapped name needs the room of its widest word: one cut into pieces
    // to fit a narrower room ("Nor" over "th") reads as no name, so it is
    // set, among its neighbours, as wide as its word, and a name it meets
    // goes out and leaves it that room.
    if (names.fit.kind == LabelFitKind::Wrap)
        width = std::max(width, widest_word(metrics, model.written_category_label(i), px, family));
    const double height = bottom_category_name_height(metrics.context->text_boxes, lines, px, family);
    const std::size_t level = i < names.stacked.levels.size() ? names.stacked.levels[i] : 0;
    const double lift = static_cast<double>(level) * names.stacked.level_offset;
    shape.first = {centre - width / 2, centre + width / 2};
    shape.second = {lift, lift + height};
    shape.covers = width > 0 && height > 0;
    return shape;
}

// A name left of the plot, right-aligned at the plot's edge and centred on
// its band.
NameShape left_name_shape(const text::TextMetrics& metrics, const LeftCategoryNames& names, double centre,
                          std::size_t category) {
    const std::vector<std::string> lines = left_category_name_lines(metrics, names, category);
    const double width = widest(metrics, lines, names.px, names.family);
    const double extra = left_category_name_extra(names, lines.size());
    const double height = left_category_name_height(metrics.context->text_boxes, lines.front(), names.px, names.family) + extra;
    NameShape shape;
    shape.first = {-width, 0};
    shape.second = {centre - extra / 2, centre - extra / 2 + height};
    shape.covers = width > 0 && height > 0;
    return shape;
}

}  // namespace

bool bottom_labels_on_top(const ChartContext& context) {
    if (context.model.horizontal) return false;
    const std::optional<std::string>& position = context.model.axes.sides[Side::Bottom].labels.position;
    return position == "chart-top" || position == "top";
}

double bottom_category_name_px(const AxisLabelOptions& labels) {
    return std::max(labels.font_size.value_or(12), 1.0) * kLabelPxPerPoint;
}

double bottom_category_name_height(const ChartTextBoxes& regions, const std::vector<std::string>& lines, double px,
                                   std::string_view family) {
    if (lines.size() < 2) return text::text_line_height(px, family);
    const std::optional<double> first = recorded_label_height(regions, lines.front(), px);
    return static_cast<double>(lines.size() - 1) * px * 1.2 + first.value_or(std::floor(1.07 * px + 0.5));
}

double left_category_name_height(const ChartTextBoxes& regions, const std::string& first_line, double px,
                                 std::string_view family) {
    return recorded_label_height(regions, first_line, px).value_or(text::text_line_height(px, family));
}

std::size_t bottom_name_line_limit(const ChartContext& context, double depth) {
    const std::size_t most = context.model.axes.sides[Side::Bottom].labels.category.wrap_max_lines;
    std::size_t lines = 1;
    while (lines < most && wrapped_bottom_name_height(context, lines + 1) <= depth) ++lines;
    return lines;
}

CategoryNames category_names_shown(const text::TextMetrics& metrics, double length, std::size_t line_limit) {
    const ChartModel& model = metrics.context->model;
    const bool horizontal = model.horizontal;
    const bool drawn = horizontal ? left_category_names_shown(model)
                                  : bottom_axis_labels(model) == AxisLabelsDrawn::Categories &&
                                        model.axes.sides[Side::Bottom].labels_shown();
    const std::vector<CategoryBand> bands = category_bands_px(model, 0, length);
    const std::vector<CategoryLabelKey> keys = mekko_label_keys(model);
    const std::size_t n = model.category_count();
    const std::size_t count = std::min(n, bands.size());
    const double step = left_category_band_step(bands, length);
    CategoryNames names;
    if (!horizontal && !bottom_labels_on_top(*metrics.context)) names.line_limit = line_limit;
    names.shown.assign(n, false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& label = model.category_labels[i];
        names.shown[i] = horizontal ? !left_category_name_hidden(model, i, i < keys.size() ? keys[i].value : label, bands[i])
                                    : !bottom_category_name_hidden(model, i < keys.size() ? keys[i].index : i, bands[i]);
    }
    // A limit of no lines: the room under the plot holds no name.
    if (names.line_limit == 0) names.shown.assign(n, false);
    const CategoryLabelOptions options = category_label_options(*metrics.context);
    if (!drawn) {
        // Nothing stands on the axis to crowd: the fit is every name's.
        names.fit = choose_label_rotation(metrics, horizontal ? 0 : length);
        names.budgets = axis_label_width_budgets(*metrics.context, options, length);
        names.stacked = names.fit.kind == LabelFitKind::Alternating ? stack_axis_labels(metrics, length)
                                                                   : StackedLabels{std::vector<std::size_t>(n, 0), 0};
        if (horizontal) names.left = left_category_names(metrics, step);
        return names;
    }
    const AxisLabelOptions& bottom = model.axes.sides[Side::Bottom].labels;
    const double px = bottom_category_name_px(bottom);
    const std::string family = bottom.family();

    std::vector<NameShape> shapes(count);
    for (int round = 1;; ++round) {
        names.fit = choose_label_rotation(metrics, horizontal ? 0 : length, names.shown);
        // The names of this round wrap in the room the names still shown
        // leave them; those crowded out below go, and the others keep it.
        names.budgets = axis_label_width_budgets(*metrics.context, options, length, names.shown);
        names.stacked = names.fit.kind == LabelFitKind::Alternating
                            ? stack_axis_labels(metrics, length, names.shown)
                            : StackedLabels{std::vector<std::size_t>(n, 0), 0};
        if (horizontal) names.left = left_category_names(metrics, step, names.shown);
        for (std::size_t i = 0; i < count; ++i) {
            if (!names.shown[i]) continue;
            const double centre = bands[i].start + bands[i].width * 0.5;
            shapes[i] = horizontal ? left_name_shape(metrics, names.left, centre, i)
                                   : bottom_name_shape(metrics, names, length, centre, i, px, family);
        }
        std::vector<bool> crowded(names.shown.begin(), names.shown.begin() + static_cast<std::ptrdiff_t>(count));
        const bool out = crowd_out(shapes, crowded);
        std::copy(crowded.begin(), crowded.end(), names.shown.begin());
        if (!out || round == kFitRounds) return names;
    }
}

}  // namespace kg::chart

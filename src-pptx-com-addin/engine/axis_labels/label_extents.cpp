#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/numbers.h"
#include "base/rounding.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/scatter_domain.h"

namespace kg::chart {
namespace {

const CategoryLabelOptions& left_labels(const ChartModel& model) {
    return model.axes.sides[Side::Left].labels.category;
}

// The larger of the recorded heights of two texts (else round(1.07 x size)).
double end_label_height(const ChartTextBoxes& regions, const std::string& low, const std::string& high, double size,
                        bool clamp_low) {
    const double fallback = round_half_up(1.07 * size);
    double low_height = recorded_label_height(regions, low, size).value_or(fallback);
    if (clamp_low) low_height = std::max(low_height, 0.0);
    return std::max(low_height, recorded_label_height(regions, high, size).value_or(fallback));
}

}  // namespace

std::vector<double> label_widths(const text::TextMetrics& metrics, const std::vector<std::string>& texts,
                                 double px, std::string_view family) {
    std::vector<double> widths;
    widths.reserve(texts.size());
    for (const std::string& text : texts) widths.push_back(metrics.measure_width(text, px, family));
    return widths;
}

std::string truncated_wide_label(const text::TextMetrics& metrics, const std::string& label) {
    const ChartModel& model = metrics.context->model;
    const CategoryLabelOptions& labels = left_labels(model);
    const double half = model.canvas_width / 2;
    if (model.canvas_width > 0 && metrics.measure_width(label, labels.px, labels.family) > half)
        return ellipsize_text(metrics, label, half, labels.px, labels.family);
    return label;
}

LeftCategoryNames left_category_names(const text::TextMetrics& metrics, double band_step,
                                      const std::vector<bool>& shown) {
    const ChartModel& model = metrics.context->model;
    const AxisLabelOptions& labels = model.axes.sides[Side::Left].labels;
    LeftCategoryNames names;
    names.px = std::max(labels.font_size.value_or(12), 1.0) * kLabelPxPerPoint;
    names.family = labels.family();
    const std::optional<std::string>& fit = labels.category.fit_mechanism;
    names.cut = fit == "none";
    names.limit = 0.2 * model.canvas_width;
    if ((!fit || *fit == "wrap") && names.limit > 0) {
        for (std::size_t i = 0; i < model.category_labels.size() && !names.wrap; ++i)
            names.wrap = (shown.empty() || (i < shown.size() && shown[i])) &&
                         metrics.measure_width(model.category_labels[i], names.px, names.family) > names.limit;
    }
    const std::optional<double> factor = labels.line_height;
    names.line_step = (factor && *factor > 0 ? *factor : 1.2) * names.px;
    if (names.wrap) {
        const double fitting = std::floor(std::max(band_step - 2, 0.0) / names.line_step);
        names.max_lines = fitting >= 6 ? 6 : fitting >= 1 ? static_cast<std::size_t>(fitting) : 1;
    }
    return names;
}

std::vector<std::string> left_category_name_lines(const text::TextMetrics& metrics, const LeftCategoryNames& names,
                                                  std::size_t category) {
    const ChartModel& model = metrics.context->model;
    std::vector<std::string> lines;
    if (category >= model.category_count()) lines = {};
    else if (names.wrap)
        lines = wrap_text_lines(metrics, model.written_category_label(category), names.limit, names.px, names.family,
                                names.max_lines);
    else {
        const std::string& label = model.category_labels[category];
        lines = {names.cut ? truncated_wide_label(metrics, label) : label};
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

double left_category_name_extra(const LeftCategoryNames& names, std::size_t line_count) {
    if (!names.wrap || line_count < 2) return 0;
    return static_cast<double>(line_count - 1) * names.line_step;
}

double left_category_band_step(const std::vector<CategoryBand>& bands, double length) {
    return bands.size() >= 2 ? bands[1].start - bands[0].start : length;
}

bool zero_width_mekko_column(const ChartModel& model, const CategoryBand& band) {
    return (model.is_mekko || model.mekko_widths) && !(band.width > 0);
}

bool left_category_name_hidden(const ChartModel& model, std::size_t i, std::string_view key, const CategoryBand& band) {
    return model.axes.sides[Side::Left].labels.tick_hidden(true, i, key) || zero_width_mekko_column(model, band);
}

bool bottom_category_name_hidden(const ChartModel& model, std::size_t index, const CategoryBand& band) {
    return model.axes.sides[Side::Bottom].labels.tick_hidden(false, index, "") || zero_width_mekko_column(model, band);
}

double left_category_label_width(const text::TextMetrics& metrics, double plot_height) {
    const ChartModel& model = metrics.context->model;
    // The names the drawing shows beside a plot this tall, set as it sets
    // them (their font, their wrap or cut, its wrap width, the lines a band
    // holds), whichever axis the fit of the category axis was chosen for; a
    // name the drawing leaves out takes no room.
    const CategoryNames names = category_names_shown(metrics, plot_height);
    double widest = 0;
    for (std::size_t i = 0; i < model.category_count(); ++i) {
        if (!names.shown[i]) continue;
        const std::vector<std::string> lines = left_category_name_lines(metrics, names.left, i);
        for (double width : label_widths(metrics, lines, names.left.px, names.left.family))
            widest = std::max(widest, width);
    }
    return widest;
}

std::optional<double> recorded_label_height(const ChartTextBoxes& regions, const std::string& text, double size) {
    const std::int64_t key = std::isnan(size) ? 0 : saturating_cast<std::int64_t>(std::round(size * 10));
    if (auto it = regions.label_heights.find({text, key}); it != regions.label_heights.end()) return it->second;
    if (auto it = regions.label_heights.find({text, -1}); it != regions.label_heights.end()) return it->second;
    return std::nullopt;
}

double category_label_height_at_angle(const text::TextMetrics& metrics, double space_per_category,
                                      const LabelFit& fit, std::optional<std::pair<double, double>> value_range,
                                      const std::vector<bool>& shown, const std::vector<double>& budgets_shown,
                                      std::size_t line_limit) {
    const ChartContext& context = *metrics.context;
    const ChartModel& model = context.model;
    const AxisOptions& bottom = model.axes.sides[Side::Bottom];
    const CategoryLabelOptions& labels = bottom.labels.category;
    const std::optional<double> points = bottom.labels.font_size;
    const double box_size = points ? *points * 4 / 3 : 16;

    // A continuous category axis (scatter points): the end labels of its range,
    // the low end widened down to 0; labels left no line (a limit of none)
    // keep no room.
    if (model.scatter_series) {
        if (line_limit == 0) return 0;
        const auto [low, high] = scatter_axis_range(model, true);
        const Json& format = bottom.labels.number_format;
        return end_label_height(context.text_boxes, format_number(std::fmin(low, 0.0), format),
                                format_number(high, format), box_size, true);
    }

    // The labels measured are the ones drawn under the plot: none, the value
    // labels (their end labels), or the category names below.
    const AxisLabelsDrawn drawn = bottom_axis_labels(model);
    if (drawn == AxisLabelsDrawn::None) return 0;
    if (drawn == AxisLabelsDrawn::Values && value_range) {
        const Json& format = bottom.labels.number_format;
        return end_label_height(context.text_boxes, format_number(value_range->first, format),
                                format_number(value_range->second, format), box_size, false);
    }

    std::vector<std::string> texts = model.category_labels;
    const bool sample = texts.empty();
    if (sample) texts.push_back("1234567890");
    const double line_step = std::floor(1.1 * labels.px + 0.5);
    // The box the drawing sets a name's lines in, at the size it draws them.
    const double name_px = bottom_category_name_px(bottom.labels);
    const auto drawn_height = [&](const std::vector<std::string>& lines) {
        return bottom_category_name_height(context.text_boxes, lines, name_px, labels.family);
    };
    // The wrap budgets and the stacking share the axis out among the
    // categories themselves, as the drawing does over the plot width: they
    // take the whole axis, not one category's share of it.
    const double axis_length =
        space_per_category * static_cast<double>(std::max<std::size_t>(model.category_count(), 1));
    // A name the drawing leaves out takes no room; the sample text of a chart
    // without categories stands for names still to come.
    const std::vector<CategoryBand> bands = category_bands_px(model, 0, axis_length);
    const std::vector<CategoryLabelKey> keys = mekko_label_keys(model);
    const auto hidden = [&](std::size_t i) {
        if (sample) return false;
        if (!shown.empty()) return i >= shown.size() || !shown[i];
        if (i >= bands.size()) return false;
        return bottom_category_name_hidden(model, i < keys.size() ? keys[i].index : i, bands[i]);
    };
    double height = 0;
    switch (fit.kind) {
        case LabelFitKind::Rotate: {
            const double radians = std::round(fit.angle) * (M_PI / 180);
            const std::vector<double> widths = label_widths(metrics, texts, labels.px, labels.family);
            for (std::size_t i = 0; i < widths.size(); ++i) {
                if (hidden(i)) continue;
                height =
                    std::max(height, widths[i] * std::fabs(std::sin(radians)) + std::fabs(std::cos(radians)) * line_step);
            }
            return height;
        }
        case LabelFitKind::Wrap: {
            // The names shown wrap in the room the unshown ones leave them.
            const std::vector<double> budgets = budgets_shown.size() == model.category_count()
                                                    ? budgets_shown
                                                    : axis_label_width_budgets(context, labels, axis_length, shown);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (hidden(i)) continue;
                // The sample text of a chart without categories gets the whole axis.
                const double budget = i < budgets.size() ? budgets[i]
                                                         : axis_label_width_budget(context, labels, axis_length, i);
                const std::vector<std::string> lines =
                    wrap_text_lines(metrics, sample ? texts[i] : model.written_category_label(i), budget, labels.px,
                                    labels.family, std::min(labels.wrap_max_lines, line_limit));
                height = std::max(height, static_cast<double>(lines.size()) * line_step);
                // A name takes the box the drawing sets its lines in: the
                // family's line height for one line (27 px at 18 pt, where
                // the line step here is 26), and for several a 1.2 px line
                // step that outgrows the line step here: five lines of 18 pt
                // would end below the canvas.
                if (!lines.empty() && labels.px > 0) height = std::max(height, drawn_height(lines));
            }
            return height;
        }
        case LabelFitKind::Alternating: {
            if (model.category_count() == 0) return line_step;
            // The levels are set over the names shown, as the drawing sets
            // them; only the names drawn raise the height.
            const StackedLabels stacked = stack_axis_labels(metrics, axis_length, shown);
            std::size_t top = 0;
            bool any = false;
            for (std::size_t i = 0; i < stacked.levels.size(); ++i) {
                if (hidden(i)) continue;
                any = true;
                top = std::max(top, stacked.levels[i]);
            }
            // The highest level's names stand in their drawn one-line boxes.
            const double line = labels.px > 0 ? std::max(line_step, drawn_height({texts.front()})) : line_step;
            return any ? line + stacked.level_offset * static_cast<double>(top) : 0;
        }
        case LabelFitKind::None:
        case LabelFitKind::Cut:
            break;
    }
    // A name set as it stands takes the one-line box the drawing sets it in,
    // or the height recorded for its text when that is taller.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (hidden(i)) continue;
        const double recorded = recorded_label_height(context.text_boxes, texts[i], box_size).value_or(0);
        height = std::max({height, drawn_height({texts[i]}), recorded});
    }
    return height;
}

double wrapped_bottom_name_height(const ChartContext& context, std::size_t lines) {
    const AxisLabelOptions& bottom = context.model.axes.sides[Side::Bottom].labels;
    const double px = bottom.category.px;
    const double height = static_cast<double>(lines) * std::floor(1.1 * px + 0.5);
    if (lines < 1 || !(px > 0)) return height;
    const ChartTextBoxes no_recorded_heights;
    return std::max(height, bottom_category_name_height(no_recorded_heights, std::vector<std::string>(lines),
                                                        bottom_category_name_px(bottom), bottom.category.family));
}

double secondary_top_axis_label_height(const ChartContext& context, const std::optional<AxisScale>& scale) {
    if (!scale) return 0;
    const AxisLabelOptions& top = context.model.axes.sides[Side::Top].labels;
    const double px = top.font_size ? *top.font_size * 4 / 3 : 16;
    const Json format = number_format_for_value(axis_number_format(top), scale->step);
    return end_label_height(context.text_boxes, format_number(scale->min, format), format_number(scale->max, format),
                            px, false);
}

CategoryLabelKey mekko_label_key(const MekkoLabelColumns& columns, std::size_t i, const std::string& label) {
    if (!columns.columns || i >= columns.columns->size()) return {i, label};
    const MekkoColumn& column = (*columns.columns)[i];
    // Rank = number of columns starting strictly before this one.
    const auto rank = std::lower_bound(columns.sorted_starts.begin(), columns.sorted_starts.end(), column.start) -
                      columns.sorted_starts.begin();
    const double centre = (column.start + column.end) / 2 * 100;
    return {static_cast<std::size_t>(rank), centre == 0 ? std::string("0") : plain_number_text(centre)};
}

std::vector<CategoryLabelKey> mekko_label_keys(const ChartModel& model) {
    MekkoLabelColumns columns;
    if (model.is_mekko || model.mekko_widths.has_value()) columns.columns = mekko_column_widths(model);
    if (columns.columns) {
        for (const MekkoColumn& column : *columns.columns) columns.sorted_starts.push_back(column.start);
        std::sort(columns.sorted_starts.begin(), columns.sorted_starts.end());
    }
    const std::size_t n = model.category_count();
    std::vector<CategoryLabelKey> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back(mekko_label_key(columns, i, model.category_labels[i]));
    return keys;
}

}  // namespace kg::chart

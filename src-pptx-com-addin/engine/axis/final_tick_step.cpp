#include "engine/axis/final_tick_step.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/axis/axis_options.h"
#include "engine/axis/tick_steps.h"
#include "engine/axis/tick_values.h"
#include "engine/axis/value_range.h"
#include "engine/format/number_format.h"
#include "engine/json/json_read.h"
#include "engine/model/chart_model.h"
#include "engine/model/scale_link_range.h"

namespace kg::engine {
namespace {

// Pixel size of axis labels: 12 pt when the axis has no numeric size.
double label_px(const Json& labels) {
    auto size = json_number(json_member(labels, "fontSize"));
    return size ? *size * 1.3333 : 15.9996;
}

std::string label_family(const Json& labels) {
    return std::string(json_text(json_member(labels, "fontFamily")).value_or("Arial"));
}

double widest(const std::vector<std::string>& texts, double px, const std::string& family,
              const MeasureWidth& measure) {
    double m = 0;
    for (const std::string& t : texts) m = std::fmax(m, measure(t, px, family));
    return m;
}

}  // namespace

std::vector<std::string> secondary_tick_label_texts(const ChartModel& model) {
    std::vector<std::string> texts;
    const Json* options = secondary_axis_options(model);
    auto scale = secondary_axis_scale(model);
    if (!options || !scale) return texts;
    Json format = number_format_for_value(axis_number_format(*options), scale->step);
    const std::uint64_t n = tick_count(*scale);
    for (std::uint64_t i = 0; i < n; ++i) {
        texts.push_back(format_number(static_cast<double>(i) * scale->step + scale->min, format));
    }
    return texts;
}

double choose_final_tick_step(ChartModel& model, const ChartPaddingStarts& paddings,
                              const MeasureWidth& measure, std::optional<double> previous_step) {
    StackTotals totals = category_stack_totals(model);
    if (auto link = read_scale_link_range(model.document)) {
        bool pct = model.stacking_mode == StackingMode::HundredPercent;
        double data_min = pct ? 0 : totals.min;
        double data_max = pct ? 100 : totals.max;
        if (data_min >= link->min && link->max >= data_max) return link->interval;
    }

    const Json& labels = axis_labels(primary_axis_options(model));
    const double px = label_px(labels);
    const double lo = totals.min;
    const double hi = totals.max;

    double length;
    double extent;
    if (!model.horizontal) {
        length = model.canvas_height - paddings.top - paddings.bottom;
        extent = px;
    } else {
        const Json& format = json_member(labels, "numberFormat");
        std::vector<std::string> samples{format_number(lo, format),
                                         format_number((lo + hi) * 0.5, format),
                                         format_number(hi, format)};
        double m = widest(samples, px, label_family(labels), measure);
        length = model.canvas_width - paddings.left - paddings.right;
        extent = m > 0 ? m : px;
        if (const Json* secondary = secondary_axis_options(model)) {
            const Json& labels2 = axis_labels(*secondary);
            double px2 = label_px(labels2);
            double m2 = widest(secondary_tick_label_texts(model), px2, label_family(labels2), measure);
            double extent2 = m2 > 0 ? m2 : px2;
            cache_secondary_tick_step(model, length, 1.2 * extent2);
        }
    }
    extent = 1.2 * extent;

    OptionalInterval preferred;
    if (auto p = json_number(json_member(labels, "preferredTickInterval")); p && *p > 0) {
        preferred = {true, *p};
    }
    OptionalInterval previous{previous_step.has_value(), previous_step.value_or(0)};
    ChartTypeFlags flags = chart_type_flags(model.document);

    CustomBounds bounds = primary_custom_bounds(model);
    if (bounds.min_set || bounds.max_set) {
        return choose_tick_step(bounds.min_set ? bounds.min : lo, bounds.max_set ? bounds.max : hi,
                                length, extent, bounds.min_set, bounds.max_set, preferred,
                                previous, flags.scatter_like, flags.hundred_percent_scaled);
    }
    return choose_tick_step_from_data(lo, hi, length, extent, preferred, previous,
                                      flags.scatter_like, flags.hundred_percent_scaled);
}

}  // namespace kg::engine

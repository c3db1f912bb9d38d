/*
 * Turns a laid-out chart into the pixel geometry that shaded regions are resolved against, then
 * resolves regions on it. shaded_region_context gathers bands, value mappings, level lines and
 * snap candidates once; the two resolve functions then turn single edges into canvas pixels, and
 * shaded_region_rect joins their results into an ordered rectangle. Here x is the category or
 * scatter axis and y the value axis in either orientation, so the swap to screen directions waits
 * until the end of shaded_region_rect. An edge that cannot be resolved travels up as an empty
 * optional and drops the whole region.
 */
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"

namespace kg::chart::shaded_regions {
namespace {

// Chart types whose categories regions may span.
bool region_category_type(std::string_view type) {
    // Charts of other types get a context only through scatter data.
    return type == "line" || type == "combo" || type == "waterfall" || type == "stackedBar" ||
           type == "stackedArea" || type == "clusteredBar" || type == "stackedBar100" || type == "stackedArea100";
}

// The sign of step records the direction of the categories: on 0 to 200 with centres 150 and 50,
// step is -100, start_px is 200 and end_px is 0. A single band has no neighbour to measure
// against, so its step is the whole extent b - a.
CategoryBands region_category_bands(const ChartModel& model, double a, double b) {
    CategoryBands bands;
    for (const CategoryBand& band : category_bands_px(model, a, b)) bands.centres.push_back(band.start + band.width * 0.5);
    bands.step = bands.centres.size() >= 2 ? bands.centres[1] - bands.centres[0] : b - a;
    bands.start_px = bands.step >= 0 ? a : b;
    bands.end_px = bands.step >= 0 ? b : a;
    return bands;
}

// An axis whose enabled flag is unset counts as enabled.
bool secondary_axis_enabled(const ChartModel& model) {
    const AxisOptions* axis = model.axes.secondary_axis();
    return axis != nullptr && axis->enabled.value_or(true);
}

// Fills the lists that snap_on_mapping searches when an edge is dragged near a data value.
// Duplicates are harmless there, since the first of several equally near values wins.
void collect_region_candidates(const ChartModel& model, const std::string_view type, bool has_secondary,
                               ShadedRegionContext& out) {
    const bool combo = type == "combo";
    for (std::size_t s = 0; s < model.series_count(); ++s) {
        // A series goes to the secondary list only in a combo with a usable secondary mapping;
        // otherwise its values are offered on the primary axis.
        const bool secondary = combo && has_secondary && model.line_series &&
                               s < model.line_series->secondary_line.size() && model.line_series->secondary_line[s];
        std::vector<double>& to = secondary ? out.secondary_candidates : out.primary_candidates;
        const bool line = model.line_series && s < model.line_series->is_line.size() && model.line_series->is_line[s];
        // Line points replace the category grid for this series. A line series without a row in
        // line_values falls through to the grid below.
        if (line && s < model.line_series->line_values.size()) {
            for (const auto& v : model.line_series->line_values[s]) {
                if (v && std::isfinite(*v)) to.push_back(*v);
            }
            continue;
        }
        for (std::size_t c = 0; c < model.category_count(); ++c) {
            const double v = model.value_at(s, c);
            if (!model.missing_at(s, c) && std::isfinite(v)) to.push_back(v);
        }
    }
    // Stacked bars end at column totals rather than at single values, so the totals join the raw
    // values. Positive and negative parts add up apart: 3, -2 and 4 give the candidates 7 and -2.
    // A NaN fails both comparisons and adds nothing.
    if (model.stacking_mode == StackingMode::Stacked && !model.is_area && !combo) {
        for (std::size_t c = 0; c < model.category_count(); ++c) {
            double positive = 0, negative = 0;
            for (std::size_t s = 0; s < model.series_count(); ++s) {
                const double v = model.value_at(s, c);
                if (v >= 0) positive += v;
                if (v < 0) negative += v;
            }
            out.primary_candidates.push_back(positive);
            out.primary_candidates.push_back(negative);
        }
    }
}

}  // namespace

double AxisPixelMapping::lo() const { return std::fmin(scale.min, scale.max); }
double AxisPixelMapping::hi() const { return std::fmax(scale.min, scale.max); }

// Works by the fraction t of the pixel span covered. With a vertical domain of 0 to 100, start 300
// and length 200, the span is -200, so pixel 250 gives t = 0.25 and the value 25.
double AxisPixelMapping::offset_to_value(double pixel) const {
    double a = lo(), b = hi();
    // The negated comparison also catches NaN ends, which a >= b would let through.
    if (!(a < b)) return a;
    // The signed pixel span from the domain start to its end.
    const double span = scale.horizontal ? scale.length : -scale.length;
    // A zero span would divide by zero in the next step.
    if (span == 0 || std::isnan(span)) return a;
    double t = (pixel - scale.start) / span;
    // std::clamp passes NaN through, so NaN is replaced first and a NaN pixel ends at the domain
    // start.
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0);
    if (scale.breaks.empty()) return a + (b - a) * t;
    const double target = std::fabs(span) * t;
    // With breaks there is no single slope to invert, so the value is found by halving [a, b]
    // until its offset meets the target. This needs offsets that do not fall as values rise; 60
    // halvings shrink the interval by a factor of 2^60.
    for (int i = 0; i < 60; ++i) {
        const double mid = (a + b) / 2;
        double measured = mid;
        for (const AxisBreak& br : scale.breaks) {
            // Values strictly inside a break all count as its start. A target past the start's
            // offset but short of the end's therefore converges on the break's end.
            if (br.start < mid && mid < br.end) measured = br.start;
        }
        if (scale.value_to_offset(measured, std::fabs(span)) < target) {
            a = mid;
        } else {
            b = mid;
        }
    }
    return (a + b) / 2;
}

std::optional<ShadedRegionContext> shaded_region_context(const ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    const std::string_view type = model.chart_type;
    // Charts with mekko column widths are excluded, because one common step cannot describe
    // columns of different widths.
    const bool categories = region_category_type(type) && !mekko_column_widths(model);
    const bool scatter = model.scatter_series.has_value();
    if (!categories && !scatter) return std::nullopt;
    // Also rejects a domain with a NaN end. Later code can rely on the primary mapping being set
    // and its domain having a positive length.
    if (!(layout.value_scale.min < layout.value_scale.max)) return std::nullopt;

    ShadedRegionContext out;
    const Rect plot = layout.plot_frame();
    out.plot_left = plot.x;
    out.plot_top = plot.y;
    out.plot_right = plot.x + plot.width;
    out.plot_bottom = plot.y + plot.height;
    out.horizontal = model.horizontal;
    out.primary = AxisPixelMapping{scale_with_pixel_extent<AxisScale>(layout.value_scale, out.horizontal, plot)};
    // The secondary mapping needs both an enabled axis and a scale in the layout. Without it,
    // regions on the secondary axis resolve to nothing.
    if (secondary_axis_enabled(model)) {
        if (const std::optional<ValueScale>& scale = layout.secondary_scale)
            out.secondary = AxisPixelMapping{scale_with_pixel_extent<AxisScale>(*scale, out.horizontal, plot)};
    }
    if (categories && model.category_count() > 0) {
        // Categories run down the plot in a horizontal chart and across it otherwise, so the band
        // extent follows the orientation.
        out.category_bands = out.horizontal ? region_category_bands(model, out.plot_top, out.plot_bottom)
                                            : region_category_bands(model, out.plot_left, out.plot_right);
    }
    // The scatter x scale is laid along the plot's width whatever the chart's orientation, hence
    // the fixed true.
    if (scatter && layout.paddings.scatter_scale) {
        out.x_scale = AxisPixelMapping{scale_with_pixel_extent(nice_axis_scale(*layout.paddings.scatter_scale), true, plot)};
    }
    out.level_lines = collect_level_line_anchors(model.annotations.level_lines);
    out.category_labels = model.category_labels;
    // Must follow the setting of out.secondary, which decides the list that secondary series go
    // to.
    if (categories) collect_region_candidates(model, type, out.secondary.has_value(), out);
    if (scatter) {
        // Points go in unfiltered; snap_on_mapping later skips candidates that are NaN or outside
        // the domain.
        for (const ScatterPoint& point : model.scatter_series->points) {
            out.x_candidates.push_back(point.x);
            out.primary_candidates.push_back(point.y);
        }
    }
    return out;
}

// Category bands take precedence over the scatter scale. Each axis accepts its own kind of edge
// plus the axis ends: a ValueEdge on bands, or a CategoryEdge on a scatter scale, gives none.
std::optional<double> resolve_region_x_edge(const ShadedRegionContext& context, const RegionXEdge& edge) {
    if (const auto& bands = context.category_bands) {
        if (const auto* category = std::get_if<CategoryEdge>(&edge)) {
            // Must come before size() - 1, which would wrap around on an empty list.
            if (bands->centres.empty()) return std::nullopt;
            const auto last = static_cast<std::int64_t>(bands->centres.size() - 1);
            // An index that no longer fits is held to the nearest category: 9 among five
            // categories means the last, and a negative index the first.
            const double centre = bands->centres[static_cast<std::size_t>(std::clamp<std::int64_t>(category->index, 0, last))];
            // The signed step makes Before and After follow the category direction. A centre of
            // 150 with step 100 gives 100 and 200; with step -100 they swap.
            if (category->at == CategoryAt::Before) return centre - bands->step * 0.5;
            if (category->at == CategoryAt::After) return centre + bands->step * 0.5;
            return centre;
        }
        if (const auto* end = std::get_if<EndEdge>(&edge)) return end->at_end ? bands->end_px : bands->start_px;
        return std::nullopt;
    }
    if (const auto& scale = context.x_scale) {
        if (const auto* value = std::get_if<ValueEdge>(&edge)) {
            return scale->pixel_of(std::fmin(std::fmax(value->value, scale->lo()), scale->hi()));
        }
        if (const auto* end = std::get_if<EndEdge>(&edge)) return scale->pixel_of(end->at_end ? scale->hi() : scale->lo());
    }
    return std::nullopt;
}

std::optional<double> resolve_region_y_edge(const ShadedRegionContext& context, const RegionYEdge& edge,
                                            bool on_secondary) {
    const auto& mapping = on_secondary ? context.secondary : context.primary;
    if (!mapping) return std::nullopt;
    double value = 0;
    if (const auto* v = std::get_if<ValueEdge>(&edge)) {
        value = v->value;
    } else if (const auto* end = std::get_if<EndEdge>(&edge)) {
        value = end->at_end ? mapping->hi() : mapping->lo();
    } else {
        const std::string& id = std::get<LevelLineEdge>(edge).id;
        // The key alone is not enough: the line must lie on the axis being resolved, or its value
        // would be read on the wrong scale. Without a match the edge is unresolved.
        const auto line = std::find_if(context.level_lines.begin(), context.level_lines.end(), [&](const LevelLineAnchor& a) {
            return a.key == id && a.on_secondary == on_secondary;
        });
        if (line == context.level_lines.end()) return std::nullopt;
        value = line->value;
    }
    // Needed before the clamp, because fmax and fmin ignore a NaN operand and would turn it into
    // the domain start.
    if (std::isnan(value)) return std::nullopt;
    return mapping->pixel_of(std::fmin(std::fmax(value, mapping->lo()), mapping->hi()));
}

std::optional<std::pair<double, double>> ordered_pixel_span(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || !std::isfinite(*a) || !std::isfinite(*b)) return std::nullopt;
    const double lo = std::min(*a, *b), hi = std::max(*a, *b);
    // Pixels 100 and 100.4 give none, while 100 and 100.5 pass.
    if (!(hi - lo >= 0.5)) return std::nullopt;
    return std::pair{lo, hi};
}

std::optional<RegionRect> shaded_region_rect(const ShadedRegionContext& context, const ShadedRegion& region) {
    RegionRect rect;
    // Both directions start at the full plot, so a region without one span covers that whole
    // direction, and a region with neither covers the plot.
    std::pair<double, double> category = context.horizontal ? std::pair{context.plot_top, context.plot_bottom}
                                                            : std::pair{context.plot_left, context.plot_right};
    std::pair<double, double> value = context.horizontal ? std::pair{context.plot_left, context.plot_right}
                                                         : std::pair{context.plot_top, context.plot_bottom};
    if (region.x) {
        // These keep the region's own from and to order; only the span derived from them is
        // sorted.
        rect.x_from = resolve_region_x_edge(context, region.x->from);
        rect.x_to = resolve_region_x_edge(context, region.x->to);
        const auto span = ordered_pixel_span(rect.x_from, rect.x_to);
        if (!span) return std::nullopt;
        category = *span;
    }
    if (region.y) {
        const bool secondary = region.y->range_axis == RangeAxis::Secondary;
        rect.y_from = resolve_region_y_edge(context, region.y->from, secondary);
        rect.y_to = resolve_region_y_edge(context, region.y->to, secondary);
        const auto span = ordered_pixel_span(rect.y_from, rect.y_to);
        if (!span) return std::nullopt;
        value = *span;
    }
    // In a horizontal chart a category span of 40 to 90 and a value span of 100 to 300 become y 40
    // to 90 and x 100 to 300.
    const auto& [across, down] = context.horizontal ? std::pair{value, category} : std::pair{category, value};
    rect.x0 = across.first;
    rect.x1 = across.second;
    rect.y0 = down.first;
    rect.y1 = down.second;
    return rect;
}

}  // namespace kg::chart::shaded_regions

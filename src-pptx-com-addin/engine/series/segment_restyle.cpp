/*
 * Turns one seed segment into its final bar by rewriting the element in place. Waterfall charts
 * leave early for a branch of their own, where an element without a series is a total bar. The
 * remaining charts share the id, fill and stroke lookup and then part: Mekko segments take the
 * stroke as found, while other bars also get a rounded end and a capped outline. Element sizes are
 * in points and option widths in pixels, so each width is converted on assignment.
 */
#include "src-pptx-com-addin/engine/series/segment_restyle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/drawing/element_ids.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/series/seed_restyle.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/fill_style.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"

namespace kg::chart {
namespace {

constexpr double kMinStrokedExtent = 2;  // px along the value axis

std::string segment_index_text(std::uint64_t v) { return std::to_string(v); }

// A stroke colour text: set (possibly unusable) or none for no stroke.
using SegmentStrokeText = std::optional<std::string>;

void restyle_waterfall_segment(const ChartContext& context, DrawElement& e) {
    std::uint32_t c = 0;
    if (e.category) {
        c = *e.category;
    } else {
        const std::size_t first = e.id.find(':');
        if (first != std::string::npos) {
            const std::size_t second = e.id.find(':', first + 1);
            const std::string_view piece = std::string_view(e.id).substr(
                first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            // For "seg:3:1" the colons sit at 3 and 5, so the piece is "3" and c becomes 3;
            // without a second colon the piece runs to the end of the id. Text that is no number
            // gives category 0. This has to happen before e.id is overwritten below.
            c = parse_id_number(piece).value_or(0);
        }
    }
    e.category = c;
    const bool total = !e.series;
    const std::string t = total ? "total" : segment_index_text(*e.series);
    e.id = total ? element_id::segment_total(c) : element_id::segment(c, *e.series);
    const ChartModel& model = context.model;
    e.fill = match_palette_color(total ? waterfall_bar_color(model.waterfall_colors, c)
                                       : waterfall_segment_color(model.waterfall_colors, model.legend, c, *e.series));

    const SegmentOwnStroke& o = context.model.segment_overrides.stroke_at(segment_index_text(c), t);
    const WaterfallSegmentStrokes& strokes = context.model.waterfall_strokes;
    SegmentStrokeText color;
    // The given flags separate an override that is present from one that is absent. A colour that
    // is given but holds nothing leaves `color` empty and so suppresses the stroke, instead of
    // falling through to the series entry or to white.
    if (o.color_given) {
        color = o.color;
    } else if (const auto entry = strokes.colors.find(t); entry != strokes.colors.end()) {
        color = entry->second;
    } else {
        color = "#ffffff";
    }
    double width = 1;
    // An entry that is present but holds no number counts as 1 px; 0.5 px applies only when
    // neither the override nor the series has an entry.
    if (o.width_given) {
        width = o.width.value_or(1);
    } else if (const auto entry = strokes.widths.find(t); entry != strokes.widths.end()) {
        width = entry->second.value_or(1);
    } else {
        width = 0.5;
    }
    const double extent = (context.model.horizontal ? e.width : e.height) / kPointsPerPixel;
    // The negated comparison also returns for a NaN extent. A segment of exactly 2 px returns too,
    // and its stroke fields stay as they arrived.
    if (!(extent > kMinStrokedExtent) || !color) return;
    if (auto stroke = match_palette_color(*color)) {
        e.stroke = std::move(stroke);
        e.stroke_width = width * kPointsPerPixel;
    }
}

// The stroke of a bar or Mekko segment from its override `o` over the bar
// block's per-series arrays.
struct SegmentStroke {
    SegmentStrokeText color;
    double width = 1;  // px
    std::optional<std::vector<double>> dash;
};

// The width is settled before the dash because parse_dash_array takes the final width as its
// second argument.
SegmentStroke segment_stroke(const BarSegmentStrokes& bar, const SegmentOwnStroke& o, std::size_t s) {
    SegmentStroke out;
    out.color = o.color ? o.color : bar.color(s);
    if (o.width) out.width = *o.width;
    else if (const std::optional<double> width = entry_at(bar.widths, s)) out.width = *width;
    // Held outside the branch below because `dash` only views this text, which must live until
    // parse_dash_array has read it.
    const std::optional<std::string> own_dash = entry_at(bar.dash_arrays, s);
    std::optional<std::string_view> dash;
    if (o.dash_array) dash = *o.dash_array;
    else if (own_dash) dash = *own_dash;
    out.dash = parse_dash_array(dash, out.width);
    return out;
}

// An outline is drawn centred on the edges, so one as wide as the bar would
// cover all of its fill (a thousand categories make bars of 0.7 px under a
// 1 px outline, which then show only the outline's colour): it is held to
// half the bar's narrower side, and half of the fill stays in view.
double outline_width_within(double width_pt, const DrawElement& e) {
    // A bar 0.6 pt wide with a 0.75 pt outline gets 0.3 pt. When the narrower side is not
    // positive, the width passes through unchanged.
    const double narrower = std::fmin(e.width, e.height);
    return narrower > 0 && width_pt > narrower / 2 ? narrower / 2 : width_pt;
}

// Walks from the outer end of the stack inwards and stops at the first series with a finite,
// nonzero value; s is outermost only if it is that one. In Stacked mode each sign forms its own
// stack: values 5, 3, -2 make series 1 the end of the positive part and series 2 the end of the
// negative part. In the 100 % mode signs are not compared.
bool outermost_in_stack(const ChartModel& model, std::size_t s, std::size_t c, double v) {
    const std::size_t n = model.series_count();
    const bool stacked = model.stacking_mode == StackingMode::Stacked;
    for (std::size_t k = n; k-- > 0;) {
        const std::size_t candidate = model.reverse_stack_order ? n - 1 - k : k;
        const double w = model.value_at(candidate, c);
        if (!std::isfinite(w) || w == 0) continue;
        if (stacked && (w < 0) != (v < 0)) continue;
        return candidate == s;
    }
    return false;
}

void set_rounded_end(const ChartContext& context, double radius_pt, std::size_t s, std::size_t c, DrawElement& e) {
    // Cleared first, so that each early return below leaves a square bar whatever the seed
    // carried.
    e.rounded_end.reset();
    e.rounded_end_radius = 0;
    const ChartModel& model = context.model;
    if (!(radius_pt > 0) || s >= model.series_count() || c >= model.series_values[s].size()) return;
    const double v = model.series_values[s][c];
    const StackingMode mode = model.stacking_mode;
    if (mode == StackingMode::Stacked || mode == StackingMode::HundredPercent) {
        if (!std::isfinite(v) || v == 0 || !outermost_in_stack(model, s, c, v)) return;
    } else if (mode == StackingMode::Clustered) {
        if (v == 0) return;
    } else {
        return;
    }
    // A radius of 6 pt on a bar of 20 by 8 pt is cut to 4 pt, half the shorter side.
    const double r = std::min({radius_pt, e.width / 2, e.height / 2});
    if (!(r > 0)) return;
    // In the 100 % mode the rounded side does not depend on the sign of the value; in the other
    // modes negative values round at the left or bottom.
    if (mode == StackingMode::HundredPercent) e.rounded_end = model.horizontal ? Side::Right : Side::Top;
    else if (model.horizontal) e.rounded_end = v >= 0 ? Side::Right : Side::Left;
    else e.rounded_end = v >= 0 ? Side::Top : Side::Bottom;
    e.rounded_end_radius = r;
}

}  // namespace

void restyle_segment(const ChartContext& context, double corner_radius_pt, DrawElement& e) {
    const ChartModel& model = context.model;
    if (model.stacking_mode == StackingMode::Waterfall) {
        restyle_waterfall_segment(context, e);
        return;
    }
    const std::size_t c = e.category.value_or(0);
    const std::size_t s = e.series.value_or(0);
    e.id = element_id::segment(c, s);
    e.fill.reset();
    // The legend colour is a fallback: it stays only when the series fill colour on the next line
    // gives no usable fill.
    if (const std::optional<std::string>& legend = model.legend.color(s)) e.fill = match_palette_color(*legend);
    if (auto fill = match_palette_color(series_fill_color(model, c, s))) e.fill = std::move(fill);

    if (model.is_mekko || model.mekko_widths) {
        const SegmentOwnStroke& o = model.segment_overrides.stroke_at(segment_index_text(c), segment_index_text(s));
        SegmentStroke stroke = segment_stroke(model.bar_strokes, o, s);
        // Assigned without a check, so an absent or unusable colour removes a stroke the seed had.
        // The bars further down differ: without a usable colour they keep their stroke fields as
        // they were.
        e.stroke = stroke.color ? match_palette_color(*stroke.color) : std::nullopt;
        e.stroke_width = stroke.width * kPointsPerPixel;
        e.dash = std::move(stroke.dash);
        return;
    }
    set_rounded_end(context, corner_radius_pt, s, c, e);
    const SegmentOwnStroke& o = model.segment_overrides.stroke_at(segment_index_text(c), segment_index_text(s));
    SegmentStroke stroke = segment_stroke(model.bar_strokes, o, s);
    if (!stroke.color) return;
    if (auto color = match_palette_color(*stroke.color)) {
        e.stroke = std::move(color);
        e.stroke_width = outline_width_within(stroke.width * kPointsPerPixel, e);
        e.dash = std::move(stroke.dash);
    }
}

}  // namespace kg::chart

/*
 * Turns pointer movement on a pie into document values. A begin function copies what it needs from
 * the geometry and document into a drag record, the update function recomputes the value from each
 * pointer position, and the writes function compares the result with the state at the press. The
 * drag record holds no pointer to the geometry or document, so either may change while the drag
 * runs. Values come from projecting the pointer onto the slice's middle direction, while label
 * drags keep both coordinates.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/pie_drags.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/number_text.h"
#include "src-pptx-com-addin/engine/pie/pie_geometry.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_angle.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"

namespace kg::addin::overlay {

namespace {

constexpr double kPieExplodePx = 20;  // one unit of `pie.explode`

// Matches on the stored slice index, not the position in the list, since the two may differ. The
// pointer lives only as long as the geometry's slices stay unchanged.
const PieSliceSpan* pie_drag_slice(const PieGeometry& g, std::uint64_t index) {
    for (const PieSliceSpan& s : g.slices)
        if (s.slice_index == index) return &s;
    return nullptr;
}

const Json* pie_drag_member(const Json& v, const char* key) {
    if (!v.is_object()) return nullptr;
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

// A JSON number as a double; none for anything else or a non-finite value.
std::optional<double> pie_drag_number(const Json* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

const Json* pie_drag_option(const Json& document, const char* key) {
    const Json* pie = pie_drag_member(document, "pie");
    return pie ? pie_drag_member(*pie, key) : nullptr;
}

// A missing list, a list too short for the slice or an entry that is no finite number all count as
// 0. The value is not clamped here.
double pie_drag_explode(const Json& document, std::uint64_t index) {
    const Json* list = pie_drag_option(document, "explode");
    if (!list || !list->is_array() || index >= list->size()) return 0;
    return pie_drag_number(&(*list)[index]).value_or(0);
}

}  // namespace

std::optional<PieGeometry> pie_geometry_for_overlay(const chart::ChartLayout& layout) {
    const chart::ChartContext& context = layout.context;
    if (!context.model.pie_like) return std::nullopt;
    const chart::text::TextMetrics metrics{&context, nullptr, nullptr};
    const chart::PieSlicesAndLabels pie = chart::pie_slices_and_labels(metrics, layout.paddings);
    // The negated comparison also turns away a NaN radius, which a plain <= 0 test would let
    // through.
    if (!(pie.geometry.outer_radius > 0) || pie.slices.empty()) return std::nullopt;
    const double w = context.model.canvas_width, h = context.model.canvas_height;
    const chart::Rect inner = chart::named_padding_box(w, h, layout.paddings);
    PieGeometry g;
    g.center_x = pie.geometry.cx;
    g.center_y = pie.geometry.cy;
    g.outer_radius = pie.geometry.outer_radius;
    g.inner_radius = pie.geometry.inner_radius;
    g.max_radius = 0.5 * std::min(inner.width, inner.height);
    // The label offsets are ratios of the same area the engine divides by.
    const auto& bands = layout.paddings.bands;
    g.area_width = w - bands.left.total - bands.right.total;
    g.area_height = h - bands.top.total - bands.bottom.total;
    for (const chart::PieSlice& s : pie.slices)
        g.slices.push_back({s.index, s.start, s.end, chart::series_label_angle(context.model.pie, s.index, s.start, s.end)});
    return g;
}

std::optional<std::vector<PieHandlePoint>> pie_handle_points(const PieGeometry& g, const Json& document,
                                                             std::uint64_t slice_index) {
    const PieSliceSpan* s = pie_drag_slice(g, slice_index);
    if (!s) return std::nullopt;
    const double m = (s->start_angle + s->end_angle) / 2;
    const double e = pie_drag_explode(document, slice_index) * kPieExplodePx;
    // The y term is negated because screen y grows downwards. At an angle of 0 the slice moves
    // straight up by e, and at π/2 straight right.
    const double ex = e * chart::js_sin(m), ey = -e * chart::js_cos(m);
    const double mid_r = (g.inner_radius + g.outer_radius) / 2;
    constexpr double c = kPieHandleSeparation;
    // The angle to turn an edge handle by so that it stays c from the explode handle.
    const auto turn = [&](double r) {
        // No turn is needed when the two radii already differ by at least c. The r > 0 test keeps
        // a pie without a hole from dividing by zero, and its inner handle then sits at the
        // slice's tip.
        if (!(r > 0) || !(std::fabs(r - mid_r) < c)) return 0.0;
        // Law of cosines for the triangle with sides r and mid_r and a chord of c. With r = 50 and
        // mid_r = 40 the cosine is about 0.922, a turn of about 0.40 radians. On a very small ring
        // no such triangle exists, so the cosine is clamped to what acos accepts and the turn
        // stops at a quarter circle.
        const double cosine = std::clamp((r * r + mid_r * mid_r - c * c) / (2 * r * mid_r), -1.0, 1.0);
        return std::min(std::acos(cosine), std::numbers::pi / 2);
    };
    const auto at = [&](double r, double angle) {
        return std::pair{g.center_x + r * chart::js_sin(angle) + ex, g.center_y - r * chart::js_cos(angle) + ey};
    };
    std::vector<PieHandlePoint> out;
    // The inner handle turns back and the outer one forward, so on a thin ring they part to
    // opposite sides of the explode handle.
    const auto [ix, iy] = at(g.inner_radius, m - turn(g.inner_radius));
    out.push_back({0, ix, iy});
    const auto [ox, oy] = at(g.outer_radius, m + turn(g.outer_radius));
    out.push_back({1, ox, oy});
    const auto [mx, my] = at(mid_r, m);
    out.push_back({2, mx, my});
    return out;
}

std::optional<PieDrag> begin_pie_drag(std::uint8_t mode, std::uint64_t slice_index, const PieGeometry& g,
                                      const Json& document, double x, double y) {
    const PieSliceSpan* s = pie_drag_slice(g, slice_index);
    if (!s || mode > 2) return std::nullopt;
    PieDrag d;
    d.slice_index = slice_index;
    d.mode = mode;
    d.center_x = g.center_x;
    d.center_y = g.center_y;
    const double m = (s->start_angle + s->end_angle) / 2;
    d.dir_x = chart::js_sin(m);
    d.dir_y = -chart::js_cos(m);
    d.explode_px = pie_drag_explode(document, slice_index) * kPieExplodePx;
    d.max_radius = g.max_radius;
    d.outer_radius = g.outer_radius;
    if (mode == 0) d.start_value = pie_drag_number(pie_drag_option(document, "innerRadiusRatio")).value_or(0);
    else if (mode == 1) {
        const double f = pie_drag_number(pie_drag_option(document, "scaleFactor")).value_or(1);
        // A stored factor of 0 starts at 1, the same as a missing one.
        d.start_value = f == 0 ? 1 : f;
    } else {
        d.start_value = pie_drag_explode(document, slice_index);
        const Json* list = pie_drag_option(document, "explode");
        if (!list || !list->is_array() || list->size() <= slice_index) {
            // The list is grown on a copy, so the caller's document is unchanged by the press. The
            // result is kept for pie_drag_writes, and only when the write reports no error.
            Json probe = document;
            if (!write_pie_explode(probe, "pie.explode." + std::to_string(slice_index), 0)) d.grown_explode = probe["pie"]["explode"];
        }
    }
    // The pointer's distance from the centre along the slice's middle, the origin that an explode
    // drag measures from. The two radius drags use the absolute distance instead.
    d.start_projection = (x - d.center_x) * d.dir_x + (y - d.center_y) * d.dir_y;
    d.current_value = d.start_value;
    return d;
}

// A non-finite pointer position leaves the drag as it was.
bool update_pie_drag(PieDrag& d, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double u = (x - d.center_x) * d.dir_x + (y - d.center_y) * d.dir_y;
    double value = 0;
    if (d.mode == 0) {
        // The explode offset is taken off because the ring's edge is measured from the slice's own
        // shifted tip. With an outer radius of 100, an offset of 20 and u = 70, the ratio is 0.5.
        // Without a radius it is 0.
        const double v = d.outer_radius > 0 ? std::clamp(u - d.explode_px, 0.0, d.outer_radius) / d.outer_radius : 0;
        value = std::min(std::max(v, 0.0), 0.9);
    } else if (d.mode == 1) {
        // The 10 pixel floor is applied after the cap at max_radius, so for a pie with a maximum
        // under 10 the share exceeds 1 and the limit below brings it back to 1.
        const double v = d.max_radius > 0 ? std::max(std::min(u - d.explode_px, d.max_radius), 10.0) / d.max_radius : 0;
        value = std::min(std::max(v, 0.1), 1.0);
    } else {
        // Relative to the press, so the slice does not jump when its handle is grabbed off centre.
        // From 0.2, moving 10 pixels outwards gives 0.7.
        value = std::clamp(d.start_value + (u - d.start_projection) / kPieExplodePx, 0.0, 1.0);
    }
    const bool changed = value != d.current_value;
    d.current_value = value;
    return changed;
}

std::vector<DocumentWrite> pie_drag_writes(const PieDrag& d) {
    // Measured from the start value, so dragging away and back writes nothing. A NaN difference
    // also fails the comparison and writes nothing.
    if (!(std::fabs(d.current_value - d.start_value) > 0.001)) return {};
    const std::string path = d.mode == 0   ? "pie.innerRadiusRatio"
                             : d.mode == 1 ? "pie.scaleFactor"
                                           : "pie.explode." + std::to_string(d.slice_index);
    std::vector<DocumentWrite> out;
    // The grown list must come before the value, since the value's path points into that list.
    if (d.mode == 2 && d.grown_explode) out.push_back({"pie.explode", *d.grown_explode});
    out.push_back({path, d.current_value});
    return out;
}

std::optional<PieLabelDrag> begin_pie_label_drag(std::uint64_t slice_index, const PieGeometry& g,
                                                 const Json& document, double label_x, double label_y, double x,
                                                 double y) {
    const PieSliceSpan* s = pie_drag_slice(g, slice_index);
    if (!s) return std::nullopt;
    PieLabelDrag d;
    d.slice_index = slice_index;
    // The engine's explode offset, along the slice's middle.
    const double m = (s->start_angle + s->end_angle) / 2;
    const double e = pie_drag_explode(document, slice_index) * kPieExplodePx;
    const double ex = e != 0 ? e * chart::js_sin(m) : 0, ey = e != 0 ? -e * chart::js_cos(m) : 0;
    // The anchor lies at the label's own angle, but the explode offset follows the slice's middle;
    // the two angles can differ.
    d.anchor_x = g.center_x + g.outer_radius * chart::js_sin(s->label_angle) + ex;
    d.anchor_y = g.center_y - g.outer_radius * chart::js_cos(s->label_angle) + ey;
    // If any level of this path is missing, override_at_press stays null, which no finished offset
    // object equals.
    if (const Json* labels = pie_drag_option(document, "labels"))
        if (const Json* overrides = pie_drag_member(*labels, "overrides"))
            if (const Json* entry = pie_drag_member(*overrides, std::to_string(slice_index).c_str()))
                d.override_at_press = *entry;
    // Keeping the distance from pointer to label centre lets the label follow the pointer without
    // jumping to it at the first move.
    d.grab_x = label_x - x;
    d.grab_y = label_y - y;
    d.area_width = g.area_width;
    d.area_height = g.area_height;
    return d;
}

bool update_pie_label_drag(PieLabelDrag& d, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double dx = x + d.grab_x - d.anchor_x, dy = y + d.grab_y - d.anchor_y;
    // The first update counts as a change even when the offset is zero, because moved turns true
    // and the writes function depends on it.
    const bool changed = !d.moved || dx != d.offset_x || dy != d.offset_y;
    d.moved = true;
    d.offset_x = dx;
    d.offset_y = dy;
    return changed;
}

std::vector<DocumentWrite> pie_label_drag_writes(const PieLabelDrag& d) {
    if (!d.moved) return {};
    // A divisor that is no number counts as 1, as one below 1 does.
    const double w = std::isnan(d.area_width) ? 1 : std::max(d.area_width, 1.0);
    const double h = std::isnan(d.area_height) ? 1 : std::max(d.area_height, 1.0);
    Json value{{"dxRatio", d.offset_x / w}, {"dyRatio", d.offset_y / h}};
    if (value == d.override_at_press) return {};
    return {DocumentWrite{"pie.labels.overrides." + std::to_string(d.slice_index), std::move(value)}};
}

// Inverts the projection of update_pie_drag using the limited value, so the handle stops at the
// limits and stays on the slice's middle line when the pointer strays sideways. An explode drag
// pressed at 60 that goes from 0.2 to 0.7 gives 70.
OverlayPoint pie_drag_handle_point(const PieDrag& d) {
    const double along = d.mode == 0   ? d.current_value * d.outer_radius + d.explode_px
                         : d.mode == 1 ? d.current_value * d.max_radius + d.explode_px
                                       : d.start_projection + (d.current_value - d.start_value) * kPieExplodePx;
    return {d.center_x + along * d.dir_x, d.center_y + along * d.dir_y};
}

std::string pie_drag_readout(const PieDrag& d) {
    static constexpr const char* kNames[] = {"Inner", "Size", "Explode"};
    // The index is capped so that a larger mode reads the last name and not past the array.
    // Rounding takes halves away from zero, so 0.125 shows as 13%.
    return std::string(kNames[std::min<std::uint8_t>(d.mode, 2)]) + " " +
           js_number_string(std::round(d.current_value * 100)) + "%";
}

}  // namespace kg::addin::overlay

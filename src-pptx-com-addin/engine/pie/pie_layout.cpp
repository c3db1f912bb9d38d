/*
 * Turns pie slices and their labels into draw elements, doing the geometry in canvas pixels and
 * scaling to points as each element is filled. layout_pie first obtains the slices, the pie's
 * geometry and the labels that overflow their slices, then emits slice paths, inside labels, the
 * centre label and finally the outside labels. Outside labels pass through seeding, stacking and
 * placement in that order, because each step reads the result of the one before. The helpers
 * dereference metrics.context for the model and styles, so layout_pie checks it before calling
 * them.
 */
#include "src-pptx-com-addin/engine/pie/pie_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie/pie_center_label.h"
#include "src-pptx-com-addin/engine/pie/pie_geometry.h"
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"
#include "src-pptx-com-addin/engine/pie/pie_label_placement.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_stacking.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

// Share of the canvas width one outside label may take: on a canvas 960 px wide a label's text is
// fitted to 192 px.
constexpr double kPieLabelWidthFactor = 0.2;
// In pixels, compared with the leader's length before any scaling to points.
constexpr double kPieMinLeaderLength = 10;

// The point at `angle` and `radius` around (cx, cy).
PiePoint pie_point_at(double cx, double cy, double radius, double angle) {
    // Angle 0 gives (cx, cy - radius), the top of the circle, and pi/2 gives (cx + radius, cy), so
    // growing angles run clockwise on a canvas whose y grows downwards.
    return {cx + radius * js_sin(angle), cy - radius * js_cos(angle)};
}

// Outline width and colour of one slice, from the most specific source.
std::optional<std::pair<double, std::string>> pie_slice_outline(const PieOptions& pie, std::uint32_t index) {
    const PieSliceOverride& entry = pie.slice(index);
    double width = 1;
    // The first source that is set wins, even when it holds 0: an override of 0 removes the
    // outline although the series or the whole pie has a width.
    if (entry.stroke_width) width = *entry.stroke_width;
    else if (const auto& v2 = PieOptions::entry(pie.series_stroke_widths, index)) width = *v2;
    else if (pie.line_width) width = *pie.line_width;
    // Written as a negated comparison so that NaN also counts as no outline; the caller then
    // leaves both stroke and stroke width unset.
    if (!(width > 0)) return std::nullopt;
    // The colour is looked up independently of the width, so a slice may take its width from its
    // override and its colour from the pie-wide setting.
    std::string color = "#ffffff";
    if (entry.stroke) color = *entry.stroke;
    else if (const auto& c2 = PieOptions::entry(pie.series_strokes, index)) color = *c2;
    else if (pie.line_color) color = *pie.line_color;
    return std::pair{width, std::move(color)};
}

// Whether a slice spans the whole turn (the only slice with a value), up to
// the rounding of its angles.
bool pie_slice_is_full_turn(const PieSlice& slice) {
    // The end angle is a running sum of scaled values and may miss 2 pi by a rounding error, hence
    // the small tolerance.
    return std::fabs(slice.end - slice.start) >= 2 * std::numbers::pi - 1e-9;
}

DrawElement pie_slice_element(const ChartModel& model, const PieSlice& slice, const PieGeometry& g) {
    // An exploded slice is drawn around a shifted centre; its radii and angles stay the same.
    const auto [dx, dy] = pie_explode_offset(model.pie, slice.index, slice.start, slice.end);
    const double cx = g.cx + dx, cy = g.cy + dy;
    const double R = g.outer_radius, r = g.inner_radius;
    std::vector<PathCommand> path;
    const PiePoint outer_start = pie_point_at(cx, cy, R, slice.start);
    if (pie_slice_is_full_turn(slice)) {
        // A slice that takes the whole turn is a disc (or a ring): its two
        // radii coincide, so drawing them would stroke a seam from the centre
        // to its start. The ring's hole runs the other way round, so it stays
        // open under either fill rule.
        path.push_back(PathCommand::move_to(outer_start.x, outer_start.y));
        append_arc(path, slice.start, slice.end, R, cx, cy);
        if (r > 0) {
            // The outer circle has to be closed before the hole starts, because each is a subpath
            // of its own; the close after the branches ends the second one.
            path.push_back(PathCommand::close());
            const PiePoint inner_end = pie_point_at(cx, cy, r, slice.end);
            path.push_back(PathCommand::move_to(inner_end.x, inner_end.y));
            append_arc(path, slice.end, slice.start, r, cx, cy);
        }
    } else {
        if (r > 0) {
            const PiePoint inner_start = pie_point_at(cx, cy, r, slice.start);
            path.push_back(PathCommand::move_to(inner_start.x, inner_start.y));
        } else {
            path.push_back(PathCommand::move_to(cx, cy));
        }
        // Outline order for a partial slice: centre or inner start, out along the first radius,
        // the outer arc clockwise, in along the second radius, then the inner arc backwards.
        // Without an inner radius the final close draws the second radius back to the centre.
        path.push_back(PathCommand::line_to(outer_start.x, outer_start.y));
        append_arc(path, slice.start, slice.end, R, cx, cy);
        if (r > 0) {
            const PiePoint inner_end = pie_point_at(cx, cy, r, slice.end);
            path.push_back(PathCommand::line_to(inner_end.x, inner_end.y));
            append_arc(path, slice.end, slice.start, r, cx, cy);
        }
    }
    path.push_back(PathCommand::close());
    // The path is complete in pixels at this point, so one pass scales it to points; commands
    // added after this loop would keep pixel coordinates.
    for (PathCommand& command : path) {
        command.a *= kPointsPerPixel;
        command.b *= kPointsPerPixel;
        command.c *= kPointsPerPixel;
        command.d *= kPointsPerPixel;
    }

    DrawElement element;
    element.id = "slice-" + index_key(slice.index);
    element.kind = ElementKind::Other;
    // The box is that of the whole disc around the slice's centre, not of the slice itself: with R
    // = 100 px each slice gets a box 150 pt wide, however narrow its angle.
    element.x = (cx - R) * kPointsPerPixel;
    element.y = (cy - R) * kPointsPerPixel;
    element.width = 2 * R * kPointsPerPixel;
    element.height = 2 * R * kPointsPerPixel;
    element.path = std::move(path);
    // A colour without a palette match leaves the element's fill as it was constructed; the stroke
    // below behaves the same way.
    if (auto fill = match_palette_color(pie_slice_color(model.legend, slice.index))) element.fill = *fill;
    if (auto outline = pie_slice_outline(model.pie, slice.index)) {
        if (auto stroke = match_palette_color(outline->second)) element.stroke = *stroke;
        element.stroke_width = outline->first * kPointsPerPixel;
    }
    element.series = slice.index;
    return element;
}

std::optional<DrawElement> pie_data_label_element(const text::TextMetrics& metrics, const PieSlice& slice,
                                              const PieGeometry& g) {
    const ChartModel& model = metrics.context->model;
    PieDataLabelFit fit = fit_pie_data_label(metrics, slice, g);
    // Only a label that fits becomes an inside label; any other outcome yields no element here.
    if (fit.kind != PieDataLabelFitKind::Fits) return std::nullopt;
    const auto [dx, dy] = pie_explode_offset(model.pie, slice.index, slice.start, slice.end);
    const std::string color = pie_slice_color(model.legend, slice.index);
    DrawElement element;
    element.id = "dataLabel-0-" + index_key(slice.index);
    element.kind = ElementKind::DataLabel;
    // The fitted box is relative to the slice's centre, so the pie centre and the explode offset
    // are both added to keep the label on a slice that has moved out.
    element.x = (g.cx + dx + fit.box.x) * kPointsPerPixel;
    element.y = (g.cy + dy + fit.box.y) * kPointsPerPixel;
    element.width = fit.box.width * kPointsPerPixel;
    element.height = fit.box.height * kPointsPerPixel;
    element.series = slice.index;
    element.category = 0;
    if (auto fill = match_palette_color(color)) element.fill = *fill;
    TextStyle style = read_font_style(std::move(fit.text), data_label_style(*metrics.context), "center");
    // Set after read_font_style so that it replaces whatever font colour the style carried: the
    // text has to contrast with the slice colour, which is also the label's fill.
    style.font_color = contrast_text_color(color);
    element.text = std::move(style);
    return element;
}

// Works out where the outside labels go and appends, for each one, its leader (if drawn) followed
// by its text. Elements already in the list are left alone.
void append_pie_outside_labels(const text::TextMetrics& metrics, const ChartPaddings& paddings,
                           const PieSlicesAndLabels& pie, std::vector<DrawElement>& elements) {
    const ChartContext& context = *metrics.context;
    const double W = context.model.canvas_width, H = context.model.canvas_height;
    const PieLabelFonts fonts = pie_label_fonts(context.model.pie, context.model.data_labels);
    const double max_width = kPieLabelWidthFactor * W;

    std::vector<PieLabelSeed> seeds;
    // Handed to each pie_label_seed call along with the slice, and read again by the placement, so
    // it has to outlive the loop.
    PiePartMap parts;
    for (const PieSlice& slice : pie.slices)
        if (auto seed = pie_label_seed(metrics, pie.overflow, max_width, fonts, parts, slice)) seeds.push_back(*seed);
    const Rect area = named_padding_box(W, H, paddings);
    const std::vector<StackedPieLabel> stacked = stack_pie_labels(
        seeds, pie.geometry.cx, pie.geometry.cy, pie.geometry.outer_radius, {true, area.x, area.right()});

    PieLabelPlacementInput input;
    // The input holds pointers to these local containers; they must stay alive and unmoved until
    // place_pie_labels returns.
    input.seeds = &seeds;
    input.parts = &parts;
    input.stacked = &stacked;
    input.geometry = pie.geometry;
    input.area = area;
    input.fonts = fonts;
    // The offset size is the canvas less the full totals of the side bands, whereas `area` is
    // measured to the inner edge of the chart padding, so the two need not be equal.
    input.offset_width = W - paddings.bands.left.total - paddings.bands.right.total;
    input.offset_height = H - paddings.bands.top.total - paddings.bands.bottom.total;
    const Result<std::vector<PlacedPieLabel>> placed = place_pie_labels(metrics, input);
    // When placement fails the chart keeps its slices, inside labels and centre label and merely
    // lacks the outside ones.
    if (!placed) return;

    const PieOptions& options = context.model.pie;
    const Json& series_labels = series_label_style(context);
    const std::string connector_color = options.connector_color.value_or("#555555");
    // Already in points, so it is assigned to the leader below without further scaling; an absent
    // width gives 1 px, that is 0.75 pt.
    const double connector_width = kPointsPerPixel * options.connector_width.value_or(1);
    const bool leaders_shown = !options.connector_hidden;

    for (const PlacedPieLabel& label : *placed) {
        // Length along the whole polyline, not the distance between its ends: (0,0), (6,0), (6,3)
        // measures 9 px and is too short to draw. The label text is added either way.
        double length = 0;
        for (std::size_t i = 1; i < label.leader.size(); ++i)
            length += std::hypot(label.leader[i].x - label.leader[i - 1].x, label.leader[i].y - label.leader[i - 1].y);
        if (label.leader.size() >= 2 && length >= kPieMinLeaderLength && leaders_shown) {
            // The leader's box starts as its first point and grows over the others, giving the
            // line element its position and size.
            double x0 = label.leader[0].x, x1 = x0, y0 = label.leader[0].y, y1 = y0;
            std::vector<PathCommand> path;
            for (std::size_t i = 0; i < label.leader.size(); ++i) {
                const PiePoint p = label.leader[i];
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
                path.push_back(i == 0 ? PathCommand::move_to(p.x * kPointsPerPixel, p.y * kPointsPerPixel)
                                      : PathCommand::line_to(p.x * kPointsPerPixel, p.y * kPointsPerPixel));
            }
            DrawElement leader;
            leader.id = "pieLeader-" + index_key(label.slice);
            leader.kind = ElementKind::Line;
            leader.x = x0 * kPointsPerPixel;
            leader.y = y0 * kPointsPerPixel;
            leader.width = (x1 - x0) * kPointsPerPixel;
            leader.height = (y1 - y0) * kPointsPerPixel;
            leader.path = std::move(path);
            if (auto stroke = match_palette_color(connector_color)) leader.stroke = *stroke;
            leader.stroke_width = connector_width;
            leader.series = label.slice;
            // A hidden label still produces its elements, only marked invisible, so ids and
            // element order do not depend on whether there was room.
            if (label.hidden) leader.visible = 0;
            elements.push_back(std::move(leader));
        }
        DrawElement text;
        text.id = "seriesLabel-" + index_key(label.slice);
        text.kind = ElementKind::DataLabel;
        text.x = label.box.x * kPointsPerPixel;
        text.y = label.box.y * kPointsPerPixel;
        text.width = label.box.width * kPointsPerPixel;
        text.height = label.box.height * kPointsPerPixel;
        // Text in a right-hand label starts at the box's left edge and text in the others ends at
        // the right edge.
        text.text = read_font_style(label.text, series_labels, label.right ? "left" : "right");
        text.series = label.slice;
        if (label.hidden) text.visible = 0;
        elements.push_back(std::move(text));
    }
}

}  // namespace

void append_arc(std::vector<PathCommand>& path, double start, double end, double radius, double cx, double cy) {
    // Only curves are added, no starting point: the path's current point must already lie at
    // `start` on the circle.
    const double span = std::fabs(end - start);
    // At most 12 curves for a full circle; a non-finite span draws one.
    const std::size_t n = std::max<std::size_t>(
        1, std::isfinite(span) ? saturating_cast<std::size_t>(std::ceil(span / (std::numbers::pi / 6))) : 1);
    // The step keeps the sign of end - start, so the same code draws the ring's inner arc
    // backwards. A span of 100 degrees gives ceil(3.33) = 4 curves of 25 degrees each.
    const double step = (end - start) / static_cast<double>(n);
    // The control point sits where the tangents at both ends of a curve meet, at radius / cos(step
    // / 2) on the bisector. For radius 100 and 25 degree steps that is about 102.4. Steps of at
    // most 30 degrees keep the cosine well away from zero.
    const double k = radius / js_cos(step / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double a0 = start + static_cast<double>(i) * step;
        const double a1 = start + static_cast<double>(i + 1) * step;
        const double m = (a0 + a1) / 2;
        const PiePoint control = pie_point_at(cx, cy, k, m);
        const PiePoint to = pie_point_at(cx, cy, radius, a1);
        path.push_back(PathCommand::quad_to(control.x, control.y, to.x, to.y));
    }
}

std::vector<DrawElement> layout_pie(const text::TextMetrics& metrics, const ChartPaddings& paddings) {
    if (!metrics.context) return {};
    const ChartModel& model = metrics.context->model;
    const PieSlicesAndLabels pie = pie_slices_and_labels(metrics, paddings);
    // The negated comparison also rejects a NaN radius.
    if (!(pie.geometry.outer_radius > 0) || pie.slices.empty()) return {};

    std::vector<DrawElement> elements;
    // Slices and inside labels are added in separate loops, so that every slice precedes the first
    // label instead of the two alternating.
    for (const PieSlice& slice : pie.slices) elements.push_back(pie_slice_element(model, slice, pie.geometry));
    for (const PieSlice& slice : pie.slices)
        if (auto label = pie_data_label_element(metrics, slice, pie.geometry)) elements.push_back(std::move(*label));
    for (DrawElement& line : layout_pie_center_label(metrics, pie.slices, pie.geometry)) elements.push_back(std::move(line));
    // Labels that overflow their slices are placed outside even when series labels are switched
    // off.
    if (model.pie.series_labels_visible || !pie.overflow.empty())
        append_pie_outside_labels(metrics, paddings, pie, elements);
    return elements;
}

}  // namespace kg::chart

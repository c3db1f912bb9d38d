/*
 * Builds one record per visible docked element from the document and the laid-out edge bands, then
 * turns a record's gap into a rectangle, a handle point and hatch lines. The records are built
 * first, and neighbouring ones on a side are then merged so that both hold the same gap between
 * them. Band positions are chart pixels measured from the canvas edge of their own side;
 * spacing_band_rect converts them to top-left coordinates. spacing_band_geometry runs the placing
 * and clipping steps in pixels and returns slide points.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

constexpr double kBandsPxPerPt = 4.0 / 3.0;
constexpr double kBandsPtPerPx = 0.75;

// Accepting null lets lookups be nested, as with the legend's text.fontSize, without a check at
// each step.
const Json* bands_member(const Json* v, const char* key) {
    if (!v || !v->is_object()) return nullptr;
    const auto it = v->find(key);
    return it == v->end() ? nullptr : &*it;
}

// Zero and negative sizes pass here; bands_scaled_gap treats them like a missing font.
std::optional<double> bands_font(const Json* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// The nearest half, halves up.
double bands_round_half(double x) { return std::floor(2 * x + 0.5) / 2; }

// k scaled from the 11-point design size, at least 1; k without a usable font.
double bands_scaled_gap(double k, const std::optional<double>& font) {
    // With k = 3 and a 14-point font, 3 * 14 / 11 is about 3.82, which rounds to 4. With k = 2 and
    // a 4-point font the result is 0.5, raised to 1.
    if (!font || !(*font > 0)) return k;
    return std::max(bands_round_half(k * *font / 11), 1.0);
}

// Shown with a non-empty text: the titles' and axis titles' condition.
bool bands_text_shown(const Json* node) {
    const Json* visible = bands_member(node, "visible");
    const Json* text = bands_member(node, "text");
    return visible && visible->is_boolean() && visible->get<bool>() && text && text->is_string() &&
           !text->get_ref<const std::string&>().empty();
}

// `group`, `edge` and `inner` are the names looked up in the side's band, so they must match the
// layout's names exactly. The defaults are gap sizes in pixels.
struct BandsRow {
    std::string side, group, edge, inner;
    double default_edge = 0, default_inner = 0;
};

// None means the element is not shown or not docked, and it then gets no record. A title at 22
// points has defaults of 6 toward the edge and 4 toward the plot.
std::optional<BandsRow> bands_row(std::string_view name, const Json* node, const std::optional<double>& font) {
    if (name == "title" || name == "subtitle") {
        if (!bands_text_shown(node)) return std::nullopt;
        const std::string n(name);
        return BandsRow{"top", n, n + "TopPadding", n + "BottomPadding", bands_scaled_gap(3, font),
                        bands_scaled_gap(name == "title" ? 2 : 6, font)};
    }
    if (name == "footnote") {
        if (!bands_text_shown(node)) return std::nullopt;
        // This gap scales from 6 points rather than 11: a 9-point footnote gives 3, and one
        // without a usable font gives 2.
        const double inner = font && *font > 0 ? std::max(bands_round_half(2 * *font / 6), 1.0) : 2.0;
        return BandsRow{"bottom", "footnote", "footnoteBottomPadding", "footnoteTopPadding", 5, inner};
    }
    if (name == "legend") {
        // A legend is hidden only by an explicit false; a missing `visible` counts as shown,
        // unlike for the titles, which need true.
        const Json* visible = bands_member(node, "visible");
        if (visible && visible->is_boolean() && !visible->get<bool>()) return std::nullopt;
        const Json* position = bands_member(node, "position");
        if (!position || !position->is_string()) return std::nullopt;
        const std::optional<std::string> side = anchor_side(position->get_ref<const std::string&>());
        if (!side) return std::nullopt;
        BandsRow row{*side, "legend", "legendEdgePadding", "legendPadding", *side == "top" ? bands_scaled_gap(2, font) : 0,
                     bands_scaled_gap(8, font)};
        // The names set above stay for the bottom and left sides; right replaces the inner name
        // and top replaces both.
        if (*side == "right") row.inner = "PaddingLeftOfRHSLegend";
        if (*side == "top") row.edge = "legendTopPadding", row.inner = "legendBottomPadding";
        return row;
    }
    if (!name.starts_with("axisTitle:")) return std::nullopt;
    const std::string side(name.substr(10));
    if (side != "top" && side != "left" && side != "right" && side != "bottom") return std::nullopt;
    if (!bands_text_shown(node)) return std::nullopt;
    // The far offset is the one toward the canvas edge of that side.
    static constexpr std::pair<std::string_view, std::string_view> kOffsets[] = {
        {"Top", "Bottom"}, {"Left", "Right"}, {"Right", "Left"}, {"Bottom", "Top"}};
    // The index must follow the order of kOffsets: top, left, right, bottom. For the left side the
    // names become "leftTitleLeftOffset" toward the edge and "leftTitleRightOffset" toward the
    // plot.
    const std::size_t i = side == "top" ? 0 : side == "left" ? 1 : side == "right" ? 2 : 3;
    const std::string group = side + "Title";
    // The inner default is a share of the font size in pixels, with no rounding or minimum: 12
    // points are 16 px and give 4.8. A missing font also counts as 16 px.
    const double font_px = font ? *font * kBandsPxPerPt : 16;
    return BandsRow{side,
                    group,
                    group + std::string(kOffsets[i].first) + "Offset",
                    group + std::string(kOffsets[i].second) + "Offset",
                    bands_scaled_gap(5, font),
                    0.3 * font_px};
}

// Any name other than the first three yields the right band, so callers must pass one of the four
// sides.
const chart::EdgeBand& bands_of_side(const SpacingDockLayout& layout, std::string_view side) {
    if (side == "top") return layout.bands.top;
    if (side == "bottom") return layout.bands.bottom;
    if (side == "left") return layout.bands.left;
    return layout.bands.right;
}

// Both the edge and the inner padding names of every target on the side
// (`on_side`: their positions).
bool bands_padding_of_side(const std::vector<DockedSpacingTarget>& targets, const std::vector<std::size_t>& on_side,
                           std::string_view name) {
    for (const std::size_t i : on_side)
        if (targets[i].edge_padding == name || targets[i].inner_padding == name) return true;
    return false;
}

DockedSpacingTarget* bands_target_of_group(std::vector<DockedSpacingTarget>& targets,
                                           const std::vector<std::size_t>& on_side, std::string_view group) {
    for (const std::size_t i : on_side)
        if (targets[i].group_key == group) return &targets[i];
    return nullptr;
}

// Makes the outer element's inner gap and the inner element's edge gap one band, stored in both. A
// gap of 4 at position 30 followed by one of 6 at 34 becomes 10 at 30. The elements' other gaps
// stay as they are, so the inner one can be merged again with its next neighbour.
void bands_merge(DockedSpacingTarget& outer, DockedSpacingTarget& inner) {
    // The link is taken first because outer.inner is overwritten below. It keeps the outer share
    // of the default, which the summed default no longer shows.
    const SharedGap link{outer.font, inner.font, outer.name, inner.name, outer.inner.default_gap};
    SpacingBand merged;
    merged.position = std::fmin(outer.inner.position, inner.edge.position);
    merged.size = outer.inner.size + inner.edge.size;
    merged.default_gap = outer.inner.default_gap + inner.edge.default_gap;
    merged.link = link;
    outer.inner = merged;
    inner.edge = merged;
}

}  // namespace

std::vector<std::size_t> docked_parts_on_side(const std::vector<std::string>& part_sides, std::string_view side,
                                              std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    // `to` may exceed the list's size. Positions come out in ascending order.
    for (std::size_t i = from; i < to && i < part_sides.size(); ++i)
        if (part_sides[i] == side) out.push_back(i);
    return out;
}

SpacingDockLayout spacing_dock_layout(const chart::ChartLayout& layout) {
    return {layout.paddings.bands, layout.plot_frame(), layout.context.model.canvas_width,
            layout.context.model.canvas_height};
}

std::optional<DockedSpacingTarget> build_spacing_target(const Json& document, const SpacingDockLayout& layout,
                                                        std::string_view name) {
    const Json* node = get_path_value(document, spacing_target_document_path(name));
    // The legend keeps its font size under `text`; the other elements have it directly on their
    // node.
    const std::optional<double> font =
        bands_font(name == "legend" ? bands_member(bands_member(node, "text"), "fontSize") : bands_member(node, "fontSize"));
    const std::optional<BandsRow> row = bands_row(name, node, font);
    if (!row) return std::nullopt;
    const chart::EdgeBand& band = bands_of_side(layout, row->side);
    const chart::BandSpan* group = chart::band_span(band, row->group);
    const chart::BandSpan* inner = chart::band_span(band, row->inner);
    // Without a span for the element or its inner gap there is nothing to measure. A missing edge
    // span is allowed and becomes a gap of size 0 at the element's start.
    if (!group || !inner) return std::nullopt;
    DockedSpacingTarget t;
    t.font = font;
    t.name = std::string(name);
    t.side = row->side;
    t.group_key = row->group;
    t.edge_padding = row->edge;
    t.inner_padding = row->inner;
    if (const chart::BandSpan* edge = chart::band_span(band, row->edge)) t.edge = {edge->start, edge->size, row->default_edge, {}};
    else t.edge = {group->start, 0, row->default_edge, {}};
    t.inner = {inner->start, inner->size, row->default_inner, {}};
    // Bands at the top and bottom take up height and those at the sides take up width, so the plot
    // extent is read in that same direction.
    const bool across_y = row->side == "top" || row->side == "bottom";
    t.plot_extent = across_y ? layout.plot.height : layout.plot.width;
    t.chart_width = layout.width;
    t.chart_height = layout.height;
    t.plot_left = layout.plot.x;
    t.plot_top = layout.plot.y;
    t.plot_right = layout.plot.x + layout.plot.width;
    t.plot_bottom = layout.plot.y + layout.plot.height;
    return t;
}

std::optional<DockedSpacingTarget> spacing_reading(const std::vector<DockedSpacingTarget>& records,
                                                   std::string_view target, std::string_view side) {
    // `side` is only checked: "edge" and "inner" both return a copy of the same whole record.
    if (side != "edge" && side != "inner") return std::nullopt;
    for (const DockedSpacingTarget& t : records)
        if (t.name == target) return t;
    return std::nullopt;
}

std::vector<DockedSpacingTarget> spacing_records(const std::vector<DockedSpacingTarget>& records,
                                                 const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Results keep the order of `pairs`. Unknown targets or sides are dropped, and a target named
    // twice appears twice.
    std::vector<DockedSpacingTarget> out;
    for (const auto& [target, side] : pairs)
        if (std::optional<DockedSpacingTarget> t = spacing_reading(records, target, side)) {
            if (out.empty()) out.reserve(4);
            out.push_back(std::move(*t));
        }
    return out;
}

std::vector<DockedSpacingTarget> build_spacing_targets(const Json& document, const SpacingDockLayout& layout) {
    std::vector<DockedSpacingTarget> out;
    for (std::string_view name : kSpacingTargetNames)
        if (auto t = build_spacing_target(document, layout, name)) out.push_back(std::move(*t));
    // The sides run parallel to `out`, so positions found here index both. `out` must not grow
    // from here on, because the loop below holds pointers into it.
    std::vector<std::string> docked_sides;
    docked_sides.reserve(out.size());
    for (const DockedSpacingTarget& t : out) docked_sides.push_back(t.side);
    for (std::string_view side : {"top", "bottom", "left", "right"}) {
        const std::vector<std::size_t> on_side = docked_parts_on_side(docked_sides, side, 0, out.size());
        const std::vector<chart::BandPart>& parts = bands_of_side(layout, side).parts;
        DockedSpacingTarget* previous = nullptr;
        std::size_t previous_at = 0;
        // The earlier of two matching parts is merged as the outer one, so this relies on parts
        // being listed from the canvas edge inwards.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i].counts) continue;
            DockedSpacingTarget* match = bands_target_of_group(out, on_side, parts[i].name);
            if (!match) continue;
            bool joins = previous != nullptr;
            // Two neighbours share a gap only if no other counted part with a positive amount lies
            // between them. The paddings of this side's own targets do not separate them, since
            // they are the gap itself.
            for (std::size_t j = previous_at + 1; joins && j < i; ++j) {
                const chart::BandPart& between = parts[j];
                if (between.amount > 0 && between.counts && !bands_padding_of_side(out, on_side, between.name)) joins = false;
            }
            if (joins && previous != match) bands_merge(*previous, *match);
            // The match becomes the new neighbour even when nothing was merged, so the next part
            // is compared with the closest element.
            previous = match;
            previous_at = i;
        }
    }
    return out;
}

chart::Rect spacing_band_rect(const DockedSpacingTarget& target, std::string_view key) {
    const SpacingBand& b = target.band(key);
    const double w = target.chart_width, h = target.chart_height;
    // Axis titles span only the plot's width, while other elements at the top or bottom span the
    // whole chart. At the left and right every band has the plot's height.
    const bool axis_title = target.name.starts_with("axisTitle:");
    const double span_left = axis_title ? target.plot_left : 0;
    const double span_width = axis_title ? target.plot_right - target.plot_left : w;
    const double plot_height = target.plot_bottom - target.plot_top;
    if (target.side == "top") return {span_left, b.position, span_width, b.size};
    // The position counts up from the bottom edge: with a height of 300, position 10 and size 5,
    // the rectangle starts at y = 285. The right side is mirrored in the same way.
    if (target.side == "bottom") return {span_left, h - b.position - b.size, span_width, b.size};
    if (target.side == "left") return {b.position, target.plot_top, b.size, plot_height};
    return {w - b.position - b.size, target.plot_top, b.size, plot_height};
}

OverlayPoint spacing_handle_position(std::string_view side, const chart::Rect& band, const chart::Rect& element,
                                     double width, double height, double s) {
    // std::clamp needs lo <= hi; a chart narrower than 6 px keeps the line.
    const auto clamp_to = [](double v, double lo, double hi) { return lo <= hi ? std::clamp(v, lo, hi) : v; };
    if (side == "left" || side == "right") {
        // The handle sits on the border of the band that faces the plot, kept 3 px inside the
        // chart.
        const double x = clamp_to(side == "left" ? band.x + band.width : band.x, 3, width - 3);
        double y = element.y - 14 * s;
        // Above the element is preferred. With s = 1, an element from y = 10 to 50 in a chart 200
        // high gives -4, too close to the top, so the handle goes below at 64. That place is used
        // only if it stays 9 * s clear of the element; otherwise y keeps the first value. The
        // negated test also catches NaN.
        if (!(y >= 9 * s)) {
            const double below = std::fmin(std::fmax(element.bottom() + 14 * s, 9 * s), height - 9 * s);
            if (below >= element.bottom() + 9 * s) y = below;
        }
        return {x, y};
    }
    const double y = clamp_to(side == "top" ? band.y + band.height : band.y, 3, height - 3);
    const double right = element.right() + 14 * s;
    // The same choice sideways: right of the element first, then left if that is clear of it. When
    // neither fits, the right-hand place is returned even though it may lie outside the chart.
    if (right <= width - 9 * s) return {right, y};
    const double left = std::fmin(std::fmax(element.x - 14 * s, 9 * s), width - 9 * s);
    if (left <= element.x - 9 * s) return {left, y};
    return {right, y};
}

chart::Rect clip_spacing_band(std::string_view side, bool is_inner, const chart::Rect& band,
                              const chart::Rect& element) {
    const bool along_x = side == "left" || side == "right";
    const double lo = along_x ? band.x : band.y;
    const double hi = along_x ? band.right() : band.bottom();
    const double a = along_x ? element.x : element.y;
    const double b = along_x ? element.right() : element.bottom();
    if (!(lo <= hi)) return band;  // a negative or undefined size: shown as it is
    const bool near_side = side == "top" || side == "left";
    // Tells on which side of the element the gap lies. A top inner gap and a bottom edge gap both
    // come after it in coordinate order, so their start is moved; the other gaps lie before it and
    // have their end moved.
    const bool past_element = (near_side && is_inner) || (!near_side && !is_inner);
    double from = lo, to = hi;
    // A top inner band from 20 to 40 with an element ending at 25 becomes 25 to 40. Clamping to
    // the band keeps the size from going negative, and a NaN element bound leaves the band whole.
    if (past_element) from = std::isnan(b) ? lo : std::clamp(b, lo, hi);
    else to = std::isnan(a) ? hi : std::clamp(a, lo, hi);
    chart::Rect out = band;
    if (along_x) {
        out.x = from;
        out.width = to - from;
    } else {
        out.y = from;
        out.height = to - from;
    }
    return out;
}

SpacingBandGeometry spacing_band_geometry(const DockedSpacingTarget& target, std::string_view key,
                                          const chart::Rect& element_pt, OverlayPoint origin_pt, double s) {
    const chart::Rect band = spacing_band_rect(target, key);
    // The element arrives in slide points and is moved to chart pixels, then grown by 0.75 px on
    // each side. With the origin at 100, an x of 130 becomes 40 and then 39.25.
    const chart::Rect element{(element_pt.x - origin_pt.x) / kBandsPtPerPx - 0.75,
                              (element_pt.y - origin_pt.y) / kBandsPtPerPx - 0.75,
                              element_pt.width / kBandsPtPerPx + 1.5, element_pt.height / kBandsPtPerPx + 1.5};
    // The handle is placed from the unclipped band, so clipping changes the drawn area but does
    // not move the handle.
    const OverlayPoint handle =
        spacing_handle_position(target.side, band, element, target.chart_width, target.chart_height, s);
    const chart::Rect clipped = clip_spacing_band(target.side, key == "inner", band, element);
    return {{clipped.x * kBandsPtPerPx + origin_pt.x, clipped.y * kBandsPtPerPx + origin_pt.y,
             clipped.width * kBandsPtPerPx, clipped.height * kBandsPtPerPx},
            {handle.x * kBandsPtPerPx + origin_pt.x, handle.y * kBandsPtPerPx + origin_pt.y}};
}

std::vector<HatchLine> hatch_lines(float left, float top, float right, float bottom, float spacing) {
    std::vector<HatchLine> out;
    // The negated comparisons also reject NaN, so bad input yields no lines.
    if (!(spacing > 0) || !(left < right) || !(top < bottom)) return out;
    // Each line is the set of points where x + y = f. Lines `spacing` apart, measured at right
    // angles, differ in f by spacing times the square root of 2.
    const double a = double(spacing) * 1.4142135;
    const double x0 = left, y0 = top, x1 = right, y1 = bottom;
    // A band an overlay draws takes a few hundred lines; the cap also ends
    // a walk whose step vanishes against huge coordinates.
    constexpr std::size_t kMaxHatchSteps = 4096;
    // Starting at a multiple of the step ties the pattern to the coordinate origin rather than to
    // the band, so bands with the same spacing line up.
    const double f0 = std::floor((x0 + y0) / a) * a;
    for (std::size_t i = 0; i < kMaxHatchSteps; ++i) {
        // Multiplying by i instead of adding the step each time keeps rounding errors from
        // building up.
        const double f = f0 + double(i) * a;
        if (!(f <= x1 + y1)) break;
        // Cuts the line to the rectangle. In a 10 by 10 square at the origin, f = 14 runs from (4,
        // 10) to (10, 4); f = 0 only touches the corner and is dropped.
        const double xa = std::fmax(x0, f - y1), xb = std::fmin(x1, f - y0);
        if (xb > xa) out.push_back({float(xa), float(f - xa), float(xb), float(f - xb)});
    }
    return out;
}

}  // namespace kg::addin::overlay

/*
 * Reduces a chart drawing to simple shapes in the accent colour, placed in overlay pixels.
 * build_chart_blueprint first works out an offset for each moved group, then walks the elements
 * once, giving each a point map that either scales with the chart or shifts by its group's offset.
 * The helpers send their results through that map into separate lists for lines, bars, shapes and
 * text bars. The lists are joined at the end in a fixed order, whatever the order of the elements,
 * so that many elements share a few paint items.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_shapes.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"

namespace kg::addin::overlay {
namespace {

// From this many bars on, the bars' rectangle set is filled only.
constexpr std::size_t kBlueprintOutlinedBarLimit = 81;

struct BlueprintBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Maps two opposite corners without sorting them, so a negative width or a mirroring map gives
// right < left. Callers that need a proper box test for this themselves.
BlueprintBox blueprint_box_of(const chart::DrawElement& e, const BlueprintPointMap& map) {
    const PaintPoint a = map(e.x, e.y), b = map(e.x + e.width, e.y + e.height);
    return {a.x, a.y, b.x, b.y};
}

RectItem blueprint_outline_rect(const BlueprintBox& box, float stroke_alpha, float width) {
    RectItem r;
    r.stroke_colour = overlay_accent(stroke_alpha);
    r.rect = {box.left, box.top, box.right, box.bottom};
    r.stroke_width = width;
    return r;
}

// One bar per text line, across the box (or along it for text turned by
// a quarter).
void blueprint_text_bars(const chart::DrawElement& e, const BlueprintBox& box, double scale,
                         std::vector<PaintRect>& out) {
    const float w = box.right - box.left, h = box.bottom - box.top;
    // Written as a negation so that NaN sizes leave here too, before they reach the divisions
    // below.
    if (!(h > 0) || !(w > 0)) return;
    std::size_t lines = 1;
    double nominal = 4.5;
    bool vertical = false;
    if (e.text) {
        lines = std::size_t(std::count(e.text->text.begin(), e.text->text.end(), '\n')) + 1;
        // The default of 4.5 is what this formula gives for a font size of 10.
        if (e.text->font_size) nominal = 0.45 * *e.text->font_size;
        // Quarter turns in both directions count, within one degree: 270 leaves 90 after fmod and
        // is vertical, -90 becomes 90 and is too, while 180 leaves 0 and is not.
        if (e.text->rotation)
            vertical = std::fabs(std::fmod(std::fabs(*e.text->rotation), 180.0) - 90) < 1;
    }
    // At scale 1 a font size of 12 gives a bar 5.4 thick, and a size of 4 would give 1.8 and is
    // raised to 2.
    const float thick = float(std::max(nominal * scale, 2 * scale));
    const float pitch = (vertical ? w : h) / float(lines);
    // The lines share the box evenly: three lines in a height of 30 have a pitch of 10 and middles
    // at 5, 15 and 25. Capping the thickness at the pitch keeps neighbouring bars from overlapping
    // when the box is low.
    const float half = std::min(thick, pitch) / 2;
    for (std::size_t i = 0; i < lines; ++i) {
        const float mid = (float(i) + 0.5f) * pitch;
        if (vertical) out.push_back({box.left + mid - half, box.top, box.left + mid + half, box.bottom});
        else out.push_back({box.left, box.top + mid - half, box.right, box.top + mid + half});
    }
}

}  // namespace

// Each size test equals the length of its prefix ("legendText-" has 11 characters), so an id that
// is just the prefix also matches. The views returned point at string literals and therefore do
// not depend on the life of `id`.
std::optional<std::string_view> element_group_name(std::string_view id) {
    if (id == "legend" || (id.size() >= 11 && (id.starts_with("legendText-") || id.starts_with("legendIcon-"))) ||
        (id.size() >= 13 && id.starts_with("legendMarker-")))
        return "legend";
    if (id.size() >= 7 && id.starts_with("sizeKey")) return "sizeKey";
    return std::nullopt;
}

// Finds the group's present corner from its elements and returns how far it must travel: a
// smallest left of 400 and a target of 520 give a dx of 120. Without a measurable element there is
// no result, and the caller then lets the group scale with the chart.
std::optional<BlueprintGroupDelta> element_group_offset(const chart::ChartDrawing& drawing,
                                                         const BlueprintMovedGroup& group) {
    std::optional<double> left, top;
    for (const chart::DrawElement& e : drawing.elements) {
        if (e.id == "legend" || !(e.width > 0) || element_group_name(e.id) != std::optional<std::string_view>(group.name))
            continue;
        left = left ? std::fmin(*left, e.x) : e.x;
        top = top ? std::fmin(*top, e.y) : e.y;
    }
    // Both values are set in the same pass, so testing one covers the other.
    if (!left) return std::nullopt;
    return BlueprintGroupDelta{group.name, group.left - *left, group.top - *top};
}

PaintPoint map_blueprint_point(const BlueprintGroupDelta* delta, const BlueprintContext& context,
                               double canvas_width, double canvas_height, double x, double y) {
    // The chart's left, top and size play no part here, which is why a moved group keeps its own
    // size while the box is being resized.
    if (delta) return {float(context.map_x(x + delta->dx)), float(context.map_y(y + delta->dy))};
    // On a canvas 800 wide, a chart 400 wide at left 100 has kx = 0.5, so x = 200 lands at slide
    // point 200. The divisions rely on the positive canvas size that the builders check first.
    const double kx = context.chart_width / canvas_width, ky = context.chart_height / canvas_height;
    return {float(context.map_x(x * kx + context.chart_left)), float(context.map_y(y * ky + context.chart_top))};
}

std::vector<PaintPoint> element_center_line(const chart::DrawElement& e, const BlueprintPointMap& map) {
    // A square box counts as horizontal. A flat element of height 0 gives its own line, since half
    // the height adds nothing.
    if (e.width >= e.height) return {map(e.x, e.y + e.height / 2), map(e.x + e.width, e.y + e.height / 2)};
    return {map(e.x + e.width / 2, e.y), map(e.x + e.width / 2, e.y + e.height)};
}

std::vector<PaintPath> flatten_path_to_subpaths(const std::vector<chart::PathCommand>& path,
                                                const BlueprintPointMap& map) {
    std::vector<PaintPath> out;
    // The current point is kept in drawing coordinates, not mapped ones, because the curve formula
    // below needs it together with the unmapped control point.
    double cx = 0, cy = 0;
    for (const chart::PathCommand& c : path) {
        switch (c.verb) {
            case chart::PathVerb::MoveTo:
                out.push_back({map(c.a, c.b)});
                cx = c.a, cy = c.b;
                break;
            case chart::PathVerb::LineTo:
                cx = c.a, cy = c.b;
                // A path that opens with a line has no sub-path yet, and back() on an empty vector
                // is undefined.
                if (out.empty()) out.emplace_back();
                out.back().push_back(map(cx, cy));
                break;
            case chart::PathVerb::QuadTo:
                if (out.empty()) {
                    out.push_back({map(c.c, c.d)});
                } else {
                    // The start point is already in the sub-path, so sampling begins at t = 1/6
                    // and ends exactly on the end point at t = 1. At k = 3 the weights are 0.25,
                    // 0.5 and 0.25: from 0 through control 10 to 20 gives 10.
                    for (int k = 1; k <= 6; ++k) {
                        const double t = k / 6.0, u = 1 - t;
                        out.back().push_back(map(u * u * cx + 2 * u * t * c.a + t * t * c.c,
                                                 u * u * cy + 2 * u * t * c.b + t * t * c.d));
                    }
                }
                cx = c.c, cy = c.d;
                break;
            case chart::PathVerb::Close: break;
        }
    }
    return out;
}

void blueprint_path_shapes(const chart::DrawElement& e, const BlueprintPointMap& map, double scale,
                           std::vector<PaintItem>& out) {
    if (!e.path) return;
    std::vector<PaintPath> subpaths = flatten_path_to_subpaths(*e.path, map);
    const float s = float(scale);
    if (!e.fill) {
        // A sub-path made of a lone move has no segment to stroke.
        std::erase_if(subpaths, [](const PaintPath& p) { return p.size() < 2; });
        if (subpaths.empty()) return;
        // Only the presence of a stroke matters here, not its colour. The width is held between 1
        // and 3 before scaling, so the default 0.75 becomes 1 and a width of 5 becomes 3. NaN is
        // replaced first because std::clamp would let it through.
        const double w = e.stroke ? e.stroke_width.value_or(0.75) : 1.5;
        out.emplace_back(PolylineItem{std::move(subpaths), false, {}, 0, overlay_accent(0.75f),
                                      float(scale * std::clamp(std::isnan(w) ? 1.0 : w, 1.0, 3.0)), false});
        return;
    }
    for (PaintPath& p : subpaths)
        if (p.size() >= 3) out.emplace_back(PolygonItem{std::move(p), overlay_accent(0.5f), true, overlay_accent(0.18f), s});
}

std::vector<PaintItem> build_chart_blueprint(const chart::ChartDrawing& drawing, const BlueprintContext& context) {
    std::vector<PaintItem> out;
    const double cw = drawing.width, ch = drawing.height;
    // Guards the divisions by the canvas size in map_blueprint_point; the negated form also turns
    // NaN away.
    if (!(cw > 0) || !(ch > 0)) return out;
    const float s = float(context.scale);
    std::vector<BlueprintGroupDelta> deltas;
    // Groups without an offset are dropped here, so later lookups find no delta for them and use
    // the scaled mapping.
    for (const BlueprintMovedGroup& g : context.moved_groups)
        if (auto d = element_group_offset(drawing, g)) deltas.push_back(std::move(*d));
    const BlueprintPointMap unmoved = [&](double x, double y) {
        return map_blueprint_point(nullptr, context, cw, ch, x, y);
    };

    // Only the first visible plot area is taken, and it is held back so that it leads the list. It
    // uses the unmoved map because it always follows the box.
    std::optional<RectItem> plot;
    for (const chart::DrawElement& e : drawing.elements)
        if (e.kind == chart::ElementKind::PlotArea && e.visible != 0) {
            const BlueprintBox b = blueprint_box_of(e, unmoved);
            RectItem r = blueprint_outline_rect(b, 0.9f, 1.25f * s);
            r.fill = true;
            r.fill_colour = overlay_accent(0.06f);
            plot = r;
            break;
        }

    std::vector<PaintPath> lines;
    std::vector<PaintRect> bars, text_bars;
    std::vector<PaintItem> shapes;
    for (const chart::DrawElement& e : drawing.elements) {
        if (e.visible == 0) continue;
        // Points into `deltas`, which must therefore not grow during this loop. Null means that
        // the element scales with the chart.
        const BlueprintGroupDelta* delta = nullptr;
        if (const auto group = element_group_name(e.id))
            for (const BlueprintGroupDelta& d : deltas)
                if (d.name == *group) {
                    delta = &d;
                    break;
                }
        const BlueprintPointMap map = [&](double x, double y) {
            return map_blueprint_point(delta, context, cw, ch, x, y);
        };
        // The cases below are the numeric values of ElementKind, so renumbering or inserting
        // enumerators there silently changes what is drawn here.
        const auto code = static_cast<std::uint8_t>(e.kind);
        switch (code) {
            case 0: break;
            case 1:
                if (e.path) {
                    blueprint_path_shapes(e, map, s, shapes);
                } else {
                    const BlueprintBox b = blueprint_box_of(e, map);
                    // Zero width or height is accepted, so a bar of value 0 keeps its place in the
                    // set; reversed and NaN boxes fail the test.
                    if (b.right - b.left >= 0 && b.bottom - b.top >= 0) bars.push_back({b.left, b.top, b.right, b.bottom});
                }
                break;
            case 4: blueprint_path_shapes(e, map, s, shapes); break;
            case 6: lines.push_back(element_center_line(e, map)); break;
            case 11:
                // Other elements of this kind draw nothing.
                if (e.id == "legend") shapes.emplace_back(blueprint_outline_rect(blueprint_box_of(e, map), 0.5f, s));
                break;
            case 13:
                if (e.path) blueprint_path_shapes(e, map, s, shapes);
                else shapes.emplace_back(blueprint_outline_rect(blueprint_box_of(e, map), 0.5f, s));
                break;
            case 15: {
                const BlueprintBox b = blueprint_box_of(e, map);
                // The radius is half the shorter side but at least 1.5 times the scale, so tiny
                // markers stay visible: at scale 1 a box of 8 by 6 gives 3, one of 2 by 2 gives
                // 1.5. The square around the centre with that corner radius makes a full circle.
                const float r = std::max(std::min(b.right - b.left, b.bottom - b.top) / 2, 1.5f * s);
                const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
                RoundRectItem dot;
                dot.fill = true;
                dot.fill_colour = overlay_accent(0.75f);
                dot.rect = {x - r, y - r, x + r, y + r};
                dot.radius = r;
                shapes.emplace_back(dot);
                break;
            }
            case 16:
            case 17:
                if (e.path) blueprint_path_shapes(e, map, s, shapes);
                else lines.push_back(element_center_line(e, map));
                break;
            // The element with the id "frame" draws nothing, with or without a path. Others
            // without a path need a positive size.
            case 18:
                // The engine draws pie slices and area fills in this kind, with
                // their path: outlined by the path, as data marks are.
                if (e.path && e.id != "frame") blueprint_path_shapes(e, map, s, shapes);
                else if (e.id != "frame" && e.width > 0 && e.height > 0)
                    shapes.emplace_back(blueprint_outline_rect(blueprint_box_of(e, map), 0.3f, s));
                break;
            // Every kind without a case of its own also ends here, so a new kind shows as text
            // bars until it gets one. An element without text still gets a single bar.
            default:  // texts: titles, labels, legend items, text boxes
                if (e.path) blueprint_path_shapes(e, map, s, shapes);
                else blueprint_text_bars(e, blueprint_box_of(e, map), s, text_bars);
                break;
        }
    }

    if (plot) out.emplace_back(*plot);
    std::erase_if(lines, [](const PaintPath& p) { return p.size() < 2; });
    if (!lines.empty()) out.emplace_back(PolylineItem{std::move(lines), false, {}, 0, overlay_accent(0.28f), s, false});
    if (!bars.empty()) {
        RectSetItem set;
        set.fill = true;
        set.fill_colour = overlay_accent(0.18f);
        // The count has to be read before the bars are moved into the set below.
        if (bars.size() < kBlueprintOutlinedBarLimit) {
            set.stroke = true;
            set.stroke_colour = overlay_accent(0.5f);
            set.stroke_width = s;
        }
        set.rects = std::move(bars);
        out.emplace_back(std::move(set));
    }
    for (PaintItem& item : shapes) out.push_back(std::move(item));
    if (!text_bars.empty()) {
        RectSetItem set;
        set.fill = true;
        set.fill_colour = overlay_accent(0.42f);
        set.rects = std::move(text_bars);
        out.emplace_back(std::move(set));
    }
    return out;
}

}  // namespace kg::addin::overlay

/*
 * Previews where a switched-off axis would run, paints tick labels over a drawn one and builds the
 * command that turns an axis back on. Both painters take a laid-out axis in chart pixels, place
 * its ticks by value along the span, convert to slide points and let the caller's mapper produce
 * window pixels. They share the label look and the label placement, and gather a bounding box as
 * they go. The visibility functions work apart from this, on the element ids and the document
 * alone.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

constexpr double kHiddenAxisPtPerPx = 0.75;
const PaintColour kHiddenAxisColour{0, 99.0f / 255.0f, 1, 0.45f};

// Starts inside out, so the first point added sets all four edges. Until then the edges are
// infinite and must not be handed on as a box. The fmin and fmax calls ignore a NaN coordinate.
struct HiddenAxisBounds {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    void add(double x, double y) {
        left = std::fmin(left, x), top = std::fmin(top, y), right = std::fmax(right, x), bottom = std::fmax(bottom, y);
    }
};

// How an axis' labels read: shown unless `labels.visible` is false, their
// number format and font size (12 pt without one) at the text scale.
struct AxisLabelLook {
    bool visible = true;
    Json format;
    double font_px = 0;
};

AxisLabelLook axis_label_look(const Json& document, std::string_view axis_id, double text_scale) {
    const std::string labels = "axes." + std::string(axis_id) + ".labels";
    const Json* visible = get_path_value(document, labels + ".visible");
    const Json* format = get_path_value(document, labels + ".numberFormat");
    const Json* size = get_path_value(document, labels + ".fontSize");
    AxisLabelLook look;
    look.visible = !(visible && visible->is_boolean() && !visible->get<bool>());
    look.format = format ? *format : Json();
    // The factor turns points into pixels, and 15.9996 is the default 12 pt times 1.3333. A size
    // of 9 at text scale 2 gives about 24 px.
    look.font_px = (size && size->is_number() ? size->get<double>() * 1.3333 : 15.9996) * text_scale;
    return look;
}

// One tick's label beside its anchor (window pixels), outward of the side
// it belongs to; the bounds take its box in.
TextItem tick_label(const AxisLabelLook& look, double v, std::uint8_t side, OverlayPoint anchor, PaintColour colour,
                    const PreviewMeasurer& measure, HiddenAxisBounds& bounds) {
    const double f = look.font_px;
    const std::string text = chart::format_number(v, look.format);
    // Without a measurer the width is 0, so the text is not shifted for its width; the bounds
    // still get a line height of 1.2 times the font size.
    const auto [w, h] = measure ? measure(text, f) : std::pair<double, double>{0, 0};
    double x = anchor.x, y = anchor.y;
    // The anchor is the point of the label nearest the axis. On the left side, a 30 px wide text
    // at font size 10 anchored at (100, 50) starts at (70, 44): it ends at the anchor and its 12
    // px line is centred on it.
    switch (side & 3) {
        case 0: x -= w, y -= 0.6 * f; break;
        case 1: y -= 0.6 * f; break;
        case 2: x -= w / 2, y -= 1.2 * f; break;
        default: x -= w / 2; break;
    }
    TextItem label;
    label.text = text;
    label.colour = colour;
    label.x = float(x);
    label.y = float(y);
    label.box_height = float(1.2 * f);
    label.font_size = float(f);
    label.weight = 400;
    bounds.add(x, y);
    bounds.add(x + w, y + std::fmax(h, 1.2 * f));
    return label;
}

}  // namespace

HiddenAxisPreview hidden_axis_preview(const Json& document, const HiddenAxisLayout& axis, OverlayPoint origin,
                                      const PreviewMapper& map, double text_scale, double u,
                                      const PreviewMeasurer& measure) {
    // Unit steps away from the plot, indexed by side; masking the side with 3 keeps the index
    // inside the table.
    static constexpr double kOutward[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const std::uint8_t side = axis.side & 3;
    const bool upright = side < 2;  // left and right axes run along y
    const auto screen = [&](double x, double y) {
        return map({x * kHiddenAxisPtPerPx + origin.x, y * kHiddenAxisPtPerPx + origin.y});
    };
    // Turns a distance along the axis into a chart pixel position. The offset is added on top and
    // bottom axes only.
    const auto along = [&](double a) {
        return upright ? OverlayPoint{axis.cross_x, a} : OverlayPoint{a + axis.offset, axis.cross_y};
    };
    HiddenAxisPreview out;
    HiddenAxisBounds bounds;

    const OverlayPoint a0 = along(axis.span_start), a1 = along(axis.span_end);
    const OverlayPoint p0 = screen(a0.x, a0.y), p1 = screen(a1.x, a1.y);
    bounds.add(p0.x, p0.y);
    bounds.add(p1.x, p1.y);
    PolylineItem line;
    // The dashes are cut after mapping, so their length follows the UI scale u and not the zoom of
    // the slide.
    line.paths = dash_segments({float(p0.x), float(p0.y)}, {float(p1.x), float(p1.y)}, float(4 * u), float(3 * u));
    line.stroke_colour = kHiddenAxisColour;
    line.stroke_width = float(1.25 * u);
    out.items.push_back(std::move(line));

    const AxisLabelLook look = axis_label_look(document, axis.axis_id, text_scale);

    PolylineItem ticks;
    ticks.stroke_colour = kHiddenAxisColour;
    ticks.stroke_width = float(u);
    const double range = axis.maximum - axis.minimum;
    for (const double v : axis.ticks) {
        // An axis whose minimum equals its maximum puts its ticks at mid-span instead of dividing
        // by zero. Otherwise the value is placed in proportion, also on a span that runs
        // backwards: from 300 to 100 with values 0 to 200, a tick at 50 lands at 250.
        const double t = range == 0 ? 0.5 : (v - axis.minimum) / range;
        const OverlayPoint c = along(axis.span_start + t * (axis.span_end - axis.span_start));
        const double ox = kOutward[side][0], oy = kOutward[side][1];
        // The 5 px of a tick and the 8 px of a label's anchor are chart pixels and pass through
        // the mapper, which leaves a gap of 3 between them.
        const OverlayPoint s0 = screen(c.x, c.y), s1 = screen(c.x + 5 * ox, c.y + 5 * oy);
        ticks.paths.push_back({{float(s0.x), float(s0.y)}, {float(s1.x), float(s1.y)}});
        bounds.add(s0.x, s0.y);
        bounds.add(s1.x, s1.y);
        if (look.visible) out.items.push_back(tick_label(look, v, side, screen(c.x + 8 * ox, c.y + 8 * oy),
                                                         kHiddenAxisColour, measure, bounds));
    }
    // Labels were added inside the loop while the marks gathered in one polyline, so the marks
    // come last in the item list.
    out.items.push_back(std::move(ticks));
    out.bounds = {float(bounds.left), float(bounds.top), float(bounds.right), float(bounds.bottom)};
    return out;
}

HiddenAxisPreview paint_axis_labels(const Json& document, const HiddenAxisLayout& axis, OverlayPoint origin,
                                    const PreviewMapper& map, double text_scale, const PreviewMeasurer& measure) {
    static constexpr double kOutward[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static const PaintColour kLabelColour{0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1};
    const std::uint8_t side = axis.side & 3;
    HiddenAxisPreview out;
    const AxisLabelLook look = axis_label_look(document, axis.axis_id, text_scale);
    if (!look.visible) return out;
    HiddenAxisBounds bounds;
    const double range = axis.maximum - axis.minimum;
    for (const double v : axis.ticks) {
        const double t = range == 0 ? 0.5 : (v - axis.minimum) / range;
        const double a = axis.span_start + t * (axis.span_end - axis.span_start);
        // Repeats the placement of hidden_axis_preview, including the 8 px distance; a change to
        // one has to be made in the other, or the labels of a drawn axis and of its preview no
        // longer line up.
        const double x = side < 2 ? axis.cross_x + 8 * kOutward[side][0] : a + axis.offset;
        const double y = side < 2 ? a : axis.cross_y + 8 * kOutward[side][1];
        const OverlayPoint anchor = map({x * kHiddenAxisPtPerPx + origin.x, y * kHiddenAxisPtPerPx + origin.y});
        out.items.push_back(tick_label(look, v, side, anchor, kLabelColour, measure, bounds));
    }
    // With no ticks the collected bounds are still infinite, so the result keeps its default box.
    if (!out.items.empty())
        out.bounds = {float(bounds.left), float(bounds.top), float(bounds.right), float(bounds.bottom)};
    return out;
}

// The id must match in full, and an empty element list counts as missing.
bool axis_line_missing(const std::vector<OverlayElement>& elements, std::string_view axis_id) {
    const std::string line = "axisLine-" + std::string(axis_id);
    return std::none_of(elements.begin(), elements.end(), [&](const OverlayElement& e) { return e.id == line; });
}

std::optional<EditCommand> axis_visibility_command(const Json& document, std::string_view axis_id) {
    if (!document.is_object()) return std::nullopt;
    const auto axes = document.find("axes");
    if (axes == document.end() || !axes->is_object()) return std::nullopt;
    const auto axis = axes->find(std::string(axis_id));
    if (axis == axes->end() || !axis->is_object()) return std::nullopt;
    const std::string base = "axes." + std::string(axis_id);
    std::vector<EditCommand> commands;
    const auto visible = axis->find("visible");
    // A missing flag is written too, as is any value other than true. By contrast, "enabled" is
    // touched only when it is present and false, so an axis without that key does not gain one.
    if (visible == axis->end() || *visible != Json(true)) commands.push_back(make_change_property_command(base + ".visible", true));
    const auto enabled = axis->find("enabled");
    if (enabled != axis->end() && *enabled == Json(false))
        commands.push_back(make_change_property_command(base + ".enabled", true));
    if (commands.empty()) return std::nullopt;
    // A lone change is returned as it is and two are wrapped together: with both flags false the
    // result is a composite, with only "visible" false a single property change.
    if (commands.size() == 1) return std::move(commands.front());
    return make_composite_command(std::move(commands));
}

}  // namespace kg::addin::overlay

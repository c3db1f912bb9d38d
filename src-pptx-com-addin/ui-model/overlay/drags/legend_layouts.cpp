/*
 * Gathers the figures a dock drag needs, for the legend or the size key, into one LegendLayout.
 * The two entry points differ in where the size comes from and in their defaults; they then share
 * one fill step that reads the chart model and the block's JSON. That step needs the size to be
 * set already. JSON fields that are absent or of the wrong kind fall back to defaults.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_layouts.h"

#include <cmath>

namespace kg::addin::overlay {

namespace {

// The result refers into `document`, or to a static empty object, so callers can look up fields
// without a null test, but the document must outlive the reference.
const Json& legend_layouts_object(const Json& document, const char* key) {
    static const Json kEmpty = Json::object();
    if (!document.is_object()) return kEmpty;
    const auto it = document.find(key);
    return it != document.end() && it->is_object() ? *it : kEmpty;
}

double legend_layouts_number(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::optional<std::string> legend_layouts_text(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The chart's size and plot frame, the block's fields and its zones.
void legend_layouts_fill(LegendLayout& l, const Json& object, const chart::ChartLayout& layout, double gap,
                         const char* default_position) {
    l.chart_width = layout.context.model.canvas_width;
    l.chart_height = layout.context.model.canvas_height;
    const chart::Rect plot = layout.plot_frame();
    l.plot_left = plot.x;
    l.plot_top = plot.y;
    l.plot_width = plot.width;
    l.plot_height = plot.height;
    // Reads `l.size` without a test, so both callers set the size before they call this.
    l.zones = handles::legend_dock_zones(l.chart_width, l.chart_height, gap, l.size->width, l.size->height);
    l.x = legend_layouts_number(object, "x");
    l.y = legend_layouts_number(object, "y");
    l.anchor = handles::legend_anchor_index(legend_layouts_text(object, "position").value_or(default_position));
    // Copied as it stands, whatever its JSON type; without the field it stays null.
    if (const auto it = object.find("spacing"); it != object.end()) l.spacing = *it;
}

}  // namespace

std::optional<chart::Rect> legend_items_box(const std::vector<OverlayElement>& elements) {
    double l = 0, t = 0, r = 0, b = 0;
    bool any = false;
    for (const OverlayElement& e : elements) {
        if (!e.id.starts_with("legendIcon-") && !e.id.starts_with("legendText-"))
            continue;
        // fmin and fmax skip a NaN edge.
        l = any ? std::fmin(l, e.x) : e.x;
        t = any ? std::fmin(t, e.y) : e.y;
        r = any ? std::fmax(r, e.x + e.width) : e.x + e.width;
        b = any ? std::fmax(b, e.y + e.height) : e.y + e.height;
        any = true;
    }
    if (!any) return std::nullopt;
    return chart::Rect{l, t, r - l, b - t};
}

std::optional<LegendTarget> legend_dock_handle_for_id(const std::vector<OverlayElement>& elements,
                                                      std::string_view id) {
    const bool part = id == "legend" || (id.size() >= 11 && (id.starts_with("legendIcon-") ||
                                                              id.starts_with("legendText-")));
    if (!part) return std::nullopt;
    // An icon or text stands for the whole block: the target covers the full union, not the part
    // that was hit.
    const std::optional<chart::Rect> box = legend_items_box(elements);
    if (!box) return std::nullopt;
    return LegendTarget{*box, "legend"};
}

LegendLayout legend_layout(const Json& document, const chart::ChartLayout& layout,
                           const std::vector<OverlayElement>& elements, double gap) {
    LegendLayout l;
    const std::optional<chart::Rect> box = legend_items_box(elements);
    if (!box) return l;
    l.block = LegendLayout::Block::Legend;
    // The drawn box is scaled up to chart pixels: a width of 90 becomes 120. The size key's box
    // arrives in chart pixels and is not divided.
    l.size = chart::Size{box->width / 0.75, box->height / 0.75};
    const Json& legend = legend_layouts_object(document, "legend");
    legend_layouts_fill(l, legend, layout, gap, "free");
    // A missing orientation compares unequal, so the legend is then not horizontal, while the size
    // key below is.
    l.horizontal = legend_layouts_text(legend, "orientation") == "horizontal";
    l.name = "legend";
    return l;
}

LegendLayout size_key_layout(const Json& document, const chart::ChartLayout& layout, const chart::Rect& box,
                             double gap) {
    LegendLayout l;
    l.block = LegendLayout::Block::SizeKey;
    l.key_x = box.x;
    l.key_y = box.y;
    l.size = chart::Size{box.width, box.height};
    const Json& key = legend_layouts_object(document, "sizeKey");
    legend_layouts_fill(l, key, layout, gap, "topLeft");
    l.horizontal = legend_layouts_text(key, "orientation") != "vertical";
    l.name = "sizeKey";
    return l;
}

}  // namespace kg::addin::overlay

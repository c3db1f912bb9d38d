#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/arrow_outline.h"

namespace kg::addin::overlay {

namespace {

// The element's own shape: the model's entry, else its point list.
std::optional<ElementOutline> shape_of(const OverlayModel& model, const OverlayElement& e) {
    if (const auto it = model.hit_shapes.find(e.id); it != model.hit_shapes.end()) return it->second;
    ElementOutline own;
    if (e.hit_polygon) {
        own.form = ElementOutline::Form::Polygons;
        own.subpaths.push_back(*e.hit_polygon);
        return own;
    }
    if (e.hit_line || e.leader_line) {
        own.form = ElementOutline::Form::Polylines;
        own.subpaths.push_back(e.hit_line ? *e.hit_line : *e.leader_line);
        return own;
    }
    return std::nullopt;
}

bool document_position_is_free(const Json& document, const char* part) {
    const Json* v = chart::get_document_path(document, std::string(part) + ".position");
    return v && v->is_string() && v->get_ref<const std::string&>() == "free";
}

PaintPoint to_paint(const OverlayView& view, OverlayPoint pt) {
    const OverlayPoint p = view.to_px(pt);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::vector<PaintPath> paths_px(const OverlayView& view, const ElementOutline& shape) {
    std::vector<PaintPath> out;
    // A NaN point separates two runs of one line.
    for (const Polyline& line : shape.subpaths)
        for (PaintPath& run : finite_runs_to_screen(line, view)) out.push_back(std::move(run));
    return out;
}

PaintPath box_path(const PaintRect& b) {
    return {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
}

}  // namespace

OutlinePaddings outline_paddings(const OverlayElement& e, const Json& document) {
    switch (e.kind) {
        case 5: return {1, 1, 1, 1, 0.75};
        case 11:
            if (e.id == "legend" && document_position_is_free(document, "legend")) return {5, 6, 6, 6, 4.5};
            return {};
        case 14: return {1, -1, 1, -1, 0.75};
        case 18:
            if (e.id != "sizeKey") return {};
            if (document_position_is_free(document, "sizeKey")) return {1, 1, 1, 1, 0.75};
            return {-5, -5, -5, -5, 0};
        default: return {};
    }
}

std::vector<PaintItem> element_highlight(const ElementMark& m) {
    const float u = static_cast<float>(m.unit);
    const PaintColour line = paint_colour(m.emphasis ? 0x005BFF : 0x616161);      // C
    const PaintColour box_line = paint_colour(m.emphasis ? 0x0063FF : 0x616161);  // C3
    const PaintColour halo = paint_colour(m.emphasis ? 0x007BFF : 0x7F80FF);      // G
    const auto with_alpha = [](PaintColour c, float a) {
        c.a = a;
        return c;
    };
    const OverlayView view = m.view ? *m.view : OverlayView{};
    const ElementOutline* outline = m.outline;
    const bool polyline = outline && outline->form == ElementOutline::Form::Polylines;
    const bool closed = outline && outline->form == ElementOutline::Form::Polygons;
    const std::vector<PaintPath> box_outline = {box_path(m.rect)};
    switch (m.style) {
        case OutlineStyle::LabelRect:
            return {RectItem{true, with_alpha(line, 0.175f), with_alpha(line, 0.5f), m.rect, 1.5f * u}};
        case OutlineStyle::Border: {
            const double k = 0.75 * m.scale;
            const PaintRect r{float(m.rect.left - k * m.insets[0]), float(m.rect.top - k * m.insets[1]),
                              float(m.rect.right + k * m.insets[2]), float(m.rect.bottom + k * m.insets[3])};
            return {RectItem{false, {}, box_line, r, 1.5f * u}};
        }
        case OutlineStyle::Line: {
            PolylineItem item;
            double w = 0;
            if (polyline) {
                item.paths = points_to_screen(outline->subpaths, view);
                w = outline->line_width;
            } else {
                item.paths = closed ? points_to_screen(outline->subpaths, view) : box_outline;
                item.closed = true;
            }
            item.glow = true;
            item.glow_colour = with_alpha(halo, m.emphasis ? 0.3f : 0.4f);
            item.glow_spread = (m.emphasis ? 2.0f : 2.5f) * u;
            item.stroke_colour = with_alpha(line, 0.5f);
            item.stroke_width = float(2 * m.unit + m.scale * w);
            return {std::move(item)};
        }
        case OutlineStyle::Inward: break;
    }
    InsetPolygonItem item;
    if (m.circle_marker) {
        const double cx = (double(m.rect.left) + m.rect.right) / 2, cy = (double(m.rect.top) + m.rect.bottom) / 2;
        const double radius = std::min(double(m.rect.right) - m.rect.left, double(m.rect.bottom) - m.rect.top) / 2;
        PaintPath circle;
        for (int k = 0; k < 32; ++k) {
            const double a = 2 * std::numbers::pi * k / 32;
            circle.push_back({float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a))});
        }
        item.polygons = {std::move(circle)};
    } else {
        item.polygons = closed ? paths_px(view, *outline) : box_outline;
        if (item.polygons.empty()) item.polygons = box_outline;
    }
    item.stroke_colour = with_alpha(line, 0.5f);
    item.glow_colour = with_alpha(halo, 0.2975f);
    item.glow_width = 10 * u;
    item.glow_spread = 2.5f * u;
    item.stroke_width = 2.5f * u;
    return {std::move(item)};
}

namespace {

// A difference or CAGR arrow's line ("annotation-<key>-line", the key one
// of the document's `annotations.differenceArrows`, else of its
// `annotations.cagrs`), outlined along its route to the elements its ends
// point at. The arrow's own parts are not among them.
std::optional<ArrowOutline> arrow_line_outline(const OutlinePaintContext& context, const OverlayElement& e,
                                               const ElementOutline& shape) {
    constexpr std::string_view kPrefix = "annotation-", kSuffix = "-line";
    const std::string_view id = e.id;
    if (id.size() < 16 || !id.starts_with(kPrefix) || !id.ends_with(kSuffix)) return std::nullopt;
    const std::string key(id.substr(kPrefix.size(), id.size() - kPrefix.size() - kSuffix.size()));
    const Json& document = context.model.document;
    const auto annotations = document.is_object() ? document.find("annotations") : document.end();
    if (!document.is_object() || annotations == document.end() || !annotations->is_object()) return std::nullopt;
    bool named = false;
    for (const chart::ArrowKind kind : {chart::ArrowKind::Difference, chart::ArrowKind::Cagr}) {
        const auto members = annotations->find(std::string(chart::arrow_kind_collection(kind)));
        if (members != annotations->end() && members->is_object() && members->contains(key)) {
            named = true;
            break;
        }
    }
    if (!named) return std::nullopt;
    const OverlayView& view = context.view;
    const std::vector<PaintPath> lines = points_to_screen(shape.subpaths, view);
    const std::string own = std::string(kPrefix) + key + "-";
    std::vector<PaintRect> boxes;
    for (const OverlayElement& other : context.model.elements) {
        if (other.id.starts_with(own)) continue;
        const PaintPoint a = to_paint(view, {other.x, other.y});
        const PaintPoint b = to_paint(view, {other.x + other.width, other.y + other.height});
        boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    const Json* orientation = chart::get_document_path(document, "orientation");
    const bool horizontal = orientation && orientation->is_string() && orientation->get<std::string>() == "horizontal";
    return arrow_attachment_guide(lines, boxes, horizontal, static_cast<float>(overlay_dpi_scale(view)));
}

}  // namespace

void paint_element_outline(const OutlinePaintContext& context, const OverlayElement& e, bool selected) {
    const OverlayView& view = context.view;
    const std::optional<ElementOutline> shape = shape_of(context.model, e);
    const OutlineStyle style = outline_style(shape, e.kind, e.id);
    const OutlinePaddings pad = outline_paddings(e, context.model.document);
    const PaintPoint a = to_paint(view, {e.x, e.y});
    const PaintPoint b = to_paint(view, {e.x + e.width, e.y + e.height});
    const PaintRect box{a.x, a.y, b.x, b.y};
    const double s = overlay_dpi_scale(view);
    double margin = 1.5 * s;
    if (style == OutlineStyle::Line)
        margin = shape && shape->form == ElementOutline::Form::Polylines
                     ? 7.5 * s + (2 * s + view.per_point_x * shape->line_width) / 2
                     : 8.5 * s;
    else if (style == OutlineStyle::Border)
        margin = 1.5 * s + pad.extent * view.per_point_x;
    grow_dirty_rect(context.dirty, box.left, box.top, box.right, box.bottom, margin);
    if (selected && shape && shape->form == ElementOutline::Form::Polylines)
        if (auto arrow = arrow_line_outline(context, e, *shape)) {
            const PaintRect& r = arrow->bounds;
            grow_dirty_rect(context.dirty, r.left, r.top, r.right, r.bottom, 0);
            for (PaintItem& item : arrow->items) context.items.push_back(std::move(item));
            return;
        }
    ElementMark mark;
    mark.outline = shape ? &*shape : nullptr;
    mark.circle_marker = !shape && e.kind == 15;
    mark.style = style;
    mark.rect = box;
    mark.view = &view;
    mark.scale = view.per_point_x;
    mark.unit = s;
    mark.insets = {pad.left, pad.top, pad.right, pad.bottom};
    mark.emphasis = selected;
    for (PaintItem& item : element_highlight(mark)) context.items.push_back(std::move(item));
}

const OverlayElement* find_annotation_line(const std::vector<OverlayElement>& elements, std::string_view key) {
    const std::string id = "annotation-" + std::string(key) + "-line";
    for (const OverlayElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

double text_width_or_estimate(const TextWidthProbe& probe, std::string_view text, double font_size) {
    if (probe)
        if (const std::optional<double> width = probe(text, font_size, 400)) return *width;
    return font_size * static_cast<double>(text.size()) * 0.55;
}

}  // namespace kg::addin::overlay

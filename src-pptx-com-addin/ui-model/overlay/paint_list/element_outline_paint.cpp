#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"

#include <algorithm>
#include <cmath>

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

OutlineStyle element_outline_style(const OverlayModel& model, const OverlayElement& e) {
    const std::optional<ElementOutline> shape = shape_of(model, e);
    // A stroke path of any kind is a line; a polygon list only for paths and connectors.
    return outline_style(shape, e.kind, e.id);
}

std::vector<PaintItem> paint_outline_items(const ElementOutline* shape, OutlineStyle style, const PaintRect& box,
                                           const OverlayView& view, const OutlinePaddings& pad, bool selected) {
    const float s = static_cast<float>(overlay_dpi_scale(view));
    const PaintColour colour = paint_colour(selected ? kSelectionBlue : kNeutralGrey);
    const PaintColour glow = paint_colour(selected ? kSelectionBlue : kNeutralGrey, 0.35f);
    std::vector<PaintItem> out;
    switch (style) {
        case OutlineStyle::Inward: {
            InsetPolygonItem item{{}, colour, glow, 3 * s, 1.5f * s, 1.5f * s};
            if (shape && shape->form == ElementOutline::Form::Polygons) item.polygons = paths_px(view, *shape);
            if (item.polygons.empty()) item.polygons.push_back(box_path(box));
            out.emplace_back(std::move(item));
            break;
        }
        case OutlineStyle::Line: {
            PolylineItem item{{}, true, glow, 1.5f * s, colour, 2 * s, false};
            if (shape) {
                item.paths = paths_px(view, *shape);
                item.closed = shape->form == ElementOutline::Form::Polygons;
            }
            if (item.paths.empty()) {
                item.paths.push_back(box_path(box));
                item.closed = true;
            }
            out.emplace_back(std::move(item));
            break;
        }
        case OutlineStyle::LabelRect:
            out.emplace_back(RectItem{true, paint_colour(selected ? kSelectionBlue : kNeutralGrey, 0.12f), colour, box,
                                      1.5f * s});
            break;
        case OutlineStyle::Border: {
            const auto px = static_cast<float>(view.per_point_x), py = static_cast<float>(view.per_point_y);
            const PaintRect grown{box.left - static_cast<float>(pad.left) * px, box.top - static_cast<float>(pad.top) * py,
                                  box.right + static_cast<float>(pad.right) * px,
                                  box.bottom + static_cast<float>(pad.bottom) * py};
            out.emplace_back(RoundRectItem{false, {}, true, colour, 1.5f * s, grown, 2 * s});
            break;
        }
    }
    return out;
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
    for (const char* list : {"differenceArrows", "cagrs"}) {
        const auto members = annotations->find(list);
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
    return paint_arrow_outline(lines, boxes, horizontal, static_cast<float>(overlay_dpi_scale(view)));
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
    for (PaintItem& item : paint_outline_items(shape ? &*shape : nullptr, style, box, view, pad, selected))
        context.items.push_back(std::move(item));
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

/*
 * Lays the chart out at trial bar gaps and blends two such layouts, so that values in between can
 * be had without a new layout. The trial gap is written into a copy of the document, which is then
 * drawn and turned into overlay elements. The linear model does this at both ends of the gap
 * range, then tests the straight line between them against a real layout before it hands the two
 * ends out. The gap speed and the blending work on pairs of layouts like these. A step that fails
 * gives an empty optional, which callers here pass on.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"

#include <cmath>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"

namespace kg::addin::overlay {

std::optional<chart::ChartDrawing> drawing_at_bar_padding(const Json& document, double padding) {
    // Only finiteness is tested here, so a negative or very large padding still goes on to the
    // layout.
    if (!std::isfinite(padding)) return std::nullopt;
    Json trial = document;
    if (!chart::set_document_path(trial, "bar.padding", Json(padding)).ok()) return std::nullopt;
    Result<chart::ChartDrawing> drawing = drawing_from_document_value(trial);
    if (!drawing.ok()) return std::nullopt;
    return std::move(drawing.value());
}

std::optional<std::vector<OverlayElement>> elements_at_bar_padding(const Json& document, double left, double top,
                                                                   double padding) {
    const std::optional<chart::ChartDrawing> drawing = drawing_at_bar_padding(document, padding);
    if (!drawing) return std::nullopt;
    return overlay_elements_of_drawing(*drawing, left, top);
}

std::optional<chart::ChartDrawing> interpolate_drawings(const chart::ChartDrawing& a, const chart::ChartDrawing& b,
                                                        double t) {
    // Equal counts let one index serve both lists below. `t` is not clamped: a value outside 0 to
    // 1 extrapolates.
    if (a.elements.size() != b.elements.size() || !std::isfinite(t)) return std::nullopt;
    const auto mix = [t](double p, double q) { return p + (q - p) * t; };
    chart::ChartDrawing out = a;
    out.width = mix(a.width, b.width);
    out.height = mix(a.height, b.height);
    for (std::size_t i = 0; i < out.elements.size(); ++i) {
        chart::DrawElement& e = out.elements[i];
        const chart::DrawElement& f = b.elements[i];
        // The path test also lets `f.path` be dereferenced below whenever `e.path` is set.
        if (e.id != f.id || e.path.has_value() != f.path.has_value()) return std::nullopt;
        // `e` still holds `a`'s values when they are read here: x 10 against 20 at t 0.25 gives
        // 12.5.
        e.x = mix(e.x, f.x), e.y = mix(e.y, f.y), e.width = mix(e.width, f.width), e.height = mix(e.height, f.height);
        if (!e.path) continue;
        if (e.path->size() != f.path->size()) return std::nullopt;
        for (std::size_t k = 0; k < e.path->size(); ++k) {
            chart::PathCommand& c = (*e.path)[k];
            const chart::PathCommand& d = (*f.path)[k];
            if (c.verb != d.verb) return std::nullopt;
            // All four operands are mixed whatever the verb, which holds only because the verbs
            // were found equal.
            c.a = mix(c.a, d.a), c.b = mix(c.b, d.b), c.c = mix(c.c, d.c), c.d = mix(c.d, d.d);
        }
    }
    return out;
}

std::optional<double> bar_edge_of_series(const std::vector<OverlayElement>& elements, std::uint32_t series,
                                         std::string_view side) {
    for (const OverlayElement& e : elements) {
        // The first match decides: an unknown side then gives none, without looking at later bars.
        if (e.kind != 1 || e.series_index != series) continue;
        if (side == "left") return e.x;
        if (side == "right") return e.x + e.width;
        if (side == "top") return e.y;
        if (side == "bottom") return e.y + e.height;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> bar_gap_drag_speed(std::uint32_t series, std::string_view side,
                                         const std::vector<OverlayElement>& at_zero,
                                         const std::vector<OverlayElement>& at_far) {
    const std::optional<double> a = bar_edge_of_series(at_zero, series, side);
    const std::optional<double> b = bar_edge_of_series(at_far, series, side);
    if (!a || !b) return std::nullopt;
    // Boxes are in points, 0.75 to a pixel, and the speed has no sign. An edge going from 100 to
    // 151 gives 51 / 0.75 = 68 pixels, over 0.85 a speed of 80.
    const double speed = std::fabs(*b - *a) / 0.75 / kGapModelFar;
    if (!std::isfinite(speed) || !(speed > 1e-9)) return std::nullopt;
    return speed;
}

std::vector<OverlayElement> interpolate_elements(const std::vector<OverlayElement>& a,
                                                 const std::vector<OverlayElement>& b, double t) {
    return interpolate_element_boxes(a, b, 0, std::min(a.size(), b.size()), t);
}

namespace {

bool same_ids_and_kinds(const std::vector<OverlayElement>& a, const std::vector<OverlayElement>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].kind != b[i].kind) return false;
    return true;
}

bool boxes_within(const std::vector<OverlayElement>& a, const std::vector<OverlayElement>& b, double eps) {
    // Only the shared length is compared, so list lengths have to be checked separately.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].id != b[i].id) return false;
        // A NaN difference fails the check.
        if (!(std::fabs(a[i].x - b[i].x) <= eps && std::fabs(a[i].y - b[i].y) <= eps &&
              std::fabs(a[i].width - b[i].width) <= eps && std::fabs(a[i].height - b[i].height) <= eps))
            return false;
    }
    return true;
}

}  // namespace

std::optional<LinearGapModel> linear_gap_model(const std::vector<OverlayElement>& current, double padding,
                                               const Json& document, double left, double top) {
    std::optional<chart::ChartDrawing> drawn_zero = drawing_at_bar_padding(document, 0.0);
    std::optional<chart::ChartDrawing> drawn_far = drawing_at_bar_padding(document, kGapModelFar);
    if (!drawn_zero || !drawn_far) return std::nullopt;
    std::optional<std::vector<OverlayElement>> zero = overlay_elements_of_drawing(*drawn_zero, left, top);
    std::optional<std::vector<OverlayElement>> far = overlay_elements_of_drawing(*drawn_far, left, top);
    // Blending pairs elements by position, so ids and kinds must agree in order at both ends and
    // in the current list.
    if (!same_ids_and_kinds(*zero, *far) || !same_ids_and_kinds(*zero, current)) return std::nullopt;
    std::vector<OverlayElement> reference;
    double reference_padding = padding;
    // Near an end the blend almost equals that end's own layout and would prove little about the
    // middle. Padding 0.3 is tested against the current elements at t = 0.3 / 0.85, about 0.35;
    // padding 0.02 takes the other branch, with one more layout at 0.425 and t = 0.5.
    if (padding > 0.05 && kGapModelFar - padding > 0.05) {
        reference = current;
    } else {
        reference_padding = kGapModelFar / 2;
        std::optional<std::vector<OverlayElement>> mid = elements_at_bar_padding(document, left, top, reference_padding);
        if (!mid) return std::nullopt;
        reference = std::move(*mid);
    }
    if (!boxes_within(interpolate_elements(*zero, *far, reference_padding / kGapModelFar), reference, 0.01))
        return std::nullopt;
    // The drawings are moved only now, after both lists were built from them; copies of the model
    // share them.
    return LinearGapModel{std::move(*zero), std::move(*far), 0.0, kGapModelFar,
                          std::make_shared<const chart::ChartDrawing>(std::move(*drawn_zero)),
                          std::make_shared<const chart::ChartDrawing>(std::move(*drawn_far))};
}

std::optional<chart::ChartDrawing> drawing_reusing_base(const Json& base_document,
                                                        const chart::ChartDrawing& base_drawing,
                                                        const Json& trial_document) {
    // Equal documents save a layout. `base_drawing` must be the drawing of `base_document`, as
    // nothing here checks it.
    if (strict_equal(base_document, trial_document)) return base_drawing;
    Result<chart::ChartDrawing> drawing = drawing_from_document_value(trial_document);
    if (!drawing.ok()) return std::nullopt;
    return std::move(drawing.value());
}

}  // namespace kg::addin::overlay

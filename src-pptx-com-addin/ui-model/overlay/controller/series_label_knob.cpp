#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/model/direct_label_options.h"

namespace kg::addin::overlay {

namespace {

constexpr double kSeriesKnobSide = 12, kSeriesKnobGap = 4;  // points
constexpr std::string_view kSeriesKnobLabelPrefix = "directLabel-";

// The series a selected id names: a direct label's, else a segment's.
std::optional<std::uint32_t> series_knob_index(const ElementSelection& entry) {
    if (entry.form == ElementSelection::Form::Element && entry.text.starts_with(kSeriesKnobLabelPrefix))
        return parse_u32_text(std::string_view(entry.text).substr(kSeriesKnobLabelPrefix.size()));
    return selection_series_index(entry);
}

}  // namespace

std::optional<chart::Rect> place_series_label_knob(const Json& document, const std::vector<OverlayElement>& elements,
                                                   const std::vector<std::uint32_t>& series, const chart::Rect& frame) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (const OverlayElement& e : elements) {
        if (!e.id.starts_with(kSeriesKnobLabelPrefix)) continue;
        const std::optional<std::uint32_t> n = parse_u32_text(std::string_view(e.id).substr(kSeriesKnobLabelPrefix.size()));
        if (!n || std::find(series.begin(), series.end(), *n) == series.end()) continue;
        l = std::fmin(l, e.x), t = std::fmin(t, e.y), r = std::fmax(r, e.x + e.width), b = std::fmax(b, e.y + e.height);
    }
    if (!(l <= r) || !(t <= b)) return std::nullopt;
    const chart::Side placement = chart::direct_labels_placement(chart::read_direct_label_options(document));
    double x = (l + r - kSeriesKnobSide) / 2, y = (t + b - kSeriesKnobSide) / 2;
    switch (placement) {
        case chart::Side::Right: x = r + kSeriesKnobGap; break;
        case chart::Side::Left: x = l - kSeriesKnobGap - kSeriesKnobSide; break;
        case chart::Side::Top: y = t - kSeriesKnobGap - kSeriesKnobSide; break;
        default: y = b + kSeriesKnobGap; break;
    }
    // Inside the frame where it has room (std::clamp needs lo ≤ hi).
    if (frame.width >= kSeriesKnobSide) x = std::clamp(x, frame.x, frame.right() - kSeriesKnobSide);
    if (frame.height >= kSeriesKnobSide) y = std::clamp(y, frame.y, frame.bottom() - kSeriesKnobSide);
    return chart::Rect{x, y, kSeriesKnobSide, kSeriesKnobSide};
}

std::optional<chart::Rect> series_label_knob_box(const OverlayController& c) {
    if (!c.model || !c.enabled || !c.placement.view.engaged || c.handle_drag || !c.selection) return std::nullopt;
    const ElementSelection& spec = c.selection->spec;
    std::vector<std::uint32_t> series;
    const auto add = [&series](const ElementSelection& entry) {
        if (const std::optional<std::uint32_t> n = series_knob_index(entry)) series.push_back(*n);
    };
    if (spec.form == ElementSelection::Form::List) {
        for (const ElementSelection& entry : spec.entries) add(entry);
    } else {
        add(spec);
    }
    if (series.empty()) return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    return place_series_label_knob(c.model->document, c.model->elements, series, *frame);
}

double series_label_knob_angle(const Json& document) {
    const bool horizontal = document.is_object() && document.value("orientation", Json()) == Json("horizontal");
    const bool right = chart::direct_labels_side(chart::read_direct_label_options(document)) == chart::Side::Right;
    return horizontal ? (right ? -90 : 90) : (right ? 180 : 0);
}

EditCommand toggle_direct_label_side_command(const Json& document) {
    const chart::Side side = chart::direct_labels_side(chart::read_direct_label_options(document));
    return make_change_property_command("directLabels.side", side == chart::Side::Right ? "left" : "right");
}

}  // namespace kg::addin::overlay

/*
 * Answers the overlay's questions about a chart by reading the model and view it is given, keeping
 * nothing between calls. The badge placement builds on the anchor query, which works in points,
 * and only then applies the view's scale and origin to reach window pixels. Only the chart
 * selection setter changes its argument. The JSON helpers write numbers that JSON cannot hold as
 * null.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

namespace kg::addin::overlay {

namespace {

Json finite_or_null(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

}  // namespace

// NaN is replaced first because std::max(NaN, 96.0) would return NaN. A dpi of 144 gives 1.5, and
// 72 is raised to 96 and gives 1.
double overlay_dpi_scale(const OverlayView& view) {
    const double dpi = std::isnan(view.dpi) ? 96.0 : view.dpi;
    return std::max(dpi, 96.0) / 96.0;
}

// The first finite entry of an id wins. The box is checked before the id, so an entry with a
// non-finite box does not block a later good one with the same id.
void set_selected_charts(OverlayView& view, const std::vector<SelectedChart>& charts) {
    std::vector<SelectedChart> list;
    list.reserve(charts.size());
    for (const SelectedChart& c : charts) {
        const chart::Rect& b = c.box;
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) continue;
        if (std::any_of(list.begin(), list.end(), [&](const SelectedChart& k) { return k.chart_id == c.chart_id; }))
            continue;
        list.push_back(c);
    }
    view.charts = std::move(list);
}

std::optional<OverlayPoint> scale_link_anchor(const OverlayModel& model) {
    if (!chart::scale_link_id(model.document)) return std::nullopt;
    const std::optional<std::string> side = chart::primary_value_axis_side(model.document);
    if (!side) return std::nullopt;
    const std::string prefix = "axisLabel-" + *side + "-";
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Infinity marks that no label has matched yet, which the check after the loop relies on
    // before it falls back to the frame.
    OverlayPoint anchor{kInf, kInf};
    for (const OverlayElement& e : model.elements) {
        if (!e.id.starts_with(prefix)) continue;
        anchor.x = std::min(anchor.x, e.x);
        anchor.y = std::min(anchor.y, e.y);
    }
    if (anchor.x != kInf) return anchor;
    if (const auto frame = selected_chart_frame(model)) return OverlayPoint{frame->x, frame->y};
    return std::nullopt;
}

std::optional<OverlayPoint> scale_link_badge_at(const OverlayModel& model, const OverlayView& view) {
    if (!view.engaged) return std::nullopt;
    const auto anchor = scale_link_anchor(model);
    if (!anchor) return std::nullopt;
    const double s = overlay_dpi_scale(view);
    // Negative infinity leaves the std::max below without effect when there is no frame.
    double frame_top = -std::numeric_limits<double>::infinity();
    if (const auto frame = selected_chart_frame(model)) frame_top = frame->y * view.per_point_y + view.origin_y + 4 * s;
    // With s = 1, per_point_y = 2, origin_y = 10, an anchor at y 100 and a frame at y 95, the
    // badge wants 186 but the frame limit 204 wins.
    return OverlayPoint{anchor->x * view.per_point_x + view.origin_x,
                         std::max(anchor->y * view.per_point_y + view.origin_y - 24 * s, frame_top)};
}

std::vector<std::string> value_axis_sides(const OverlayModel& model) {
    std::vector<std::string> out;
    // A laid-out chart answers from its resolved axes; the document is asked only when there is no
    // layout, and then no secondary side is reported.
    if (model.layout) {
        const chart::ChartAxes& axes = model.layout->context.model.axes;
        out.emplace_back(chart::side_name(axes.primary));
        if (axes.secondary) out.emplace_back(chart::side_name(*axes.secondary));
    } else if (std::optional<std::string> side = chart::primary_value_axis_side(model.document)) {
        out.push_back(std::move(*side));
    }
    return out;
}

std::pair<bool, int> parse_axis_side(std::string_view side) {
    if (side == "bottom") return {true, -1};
    if (side == "top") return {true, 1};
    if (side == "left") return {false, 1};
    return {false, -1};
}

Json rect_json(const chart::Rect& box) {
    return Json{{"left", finite_or_null(box.x)},
                {"top", finite_or_null(box.y)},
                {"width", finite_or_null(box.width)},
                {"height", finite_or_null(box.height)}};
}

Json guide_lines_json(const std::vector<SnapGuide>& lines) {
    Json out = Json::array();
    for (const SnapGuide& g : lines)
        out.push_back(Json{{"vertical", g.axis != 1},
                           {"at", finite_or_null(g.position)},
                           {"from", finite_or_null(g.from)},
                           {"to", finite_or_null(g.to)}});
    return out;
}

Json copy_report_result(const Json& report, std::string_view key) {
    const std::string name(key);
    const Json* member = report.is_object() && report.contains(name) ? &report.at(name) : nullptr;
    Json out = Json::object();
    if (member && member->is_array() && !member->empty() && (member->front().is_object() || member->front().is_null()))
        out = member->front().is_object() ? member->front() : Json::object();
    // Set after the entry is copied, so these two members replace any of the same name in it. For
    // key "a", {"a": [{"id": 5}], "by_pt": 2} becomes {"id": 5, "a": [{"id": 5}], "by_pt": 2}.
    out[name] = member ? *member : Json(nullptr);
    out["by_pt"] = report.is_object() && report.contains("by_pt") ? report.at("by_pt") : Json(nullptr);
    return out;
}

std::string plot_area_id() { return "plotArea"; }

Error unsupported_platform_error() { return Error{"unsupported", "not on this platform"}; }

}  // namespace kg::addin::overlay

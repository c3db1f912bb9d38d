/*
 * Builds the readout shown for an axis drag: a formatted value, the side of the axis and a
 * position in points. axis_drag_snapshot sends bound drags to axis_bound_snapshot, handles tick
 * interval drags itself and gives nothing for other drags. Both read the number format from the
 * axis labels in the document and add the pixel position, converted to points, to the given
 * origin.
 */
#include "src-pptx-com-addin/ui-model/overlay/axis_drag_report.h"

#include <cmath>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {
namespace {

// A missing path yields a reference to one static null, so callers can keep the reference without
// it dangling.
const Json& axis_drag_report_value(const Json& document, const std::string& path) {
    static const Json kNull;
    const Json* v = get_path_value(document, path);
    return v ? *v : kNull;
}

std::optional<double> axis_drag_report_number(const Json& document, const std::string& path) {
    const Json& v = axis_drag_report_value(document, path);
    return v.is_number() ? std::optional(v.get<double>()) : std::nullopt;
}

}  // namespace

std::optional<AxisDragSnapshot> axis_drag_snapshot(const HandleDrag& drag, const Json& document, double origin_x,
                                                   double origin_y) {
    if (std::holds_alternative<AxisBoundsDrag>(drag.state)) return axis_bound_snapshot(drag, document, origin_x, origin_y);
    const auto* d = std::get_if<TickIntervalAxisDrag>(&drag.state);
    if (!d) return std::nullopt;
    const double value = handles::tick_interval_value(d->tick);
    const Json& format = axis_drag_report_value(document, d->labels + ".numberFormat");
    const handles::PixelPoint at = handles::tick_interval_handle_point(d->tick);
    return AxisDragSnapshot{chart::format_number(value, chart::number_format_for_value(format, value)),
                            d->tick.geometry.side, origin_x + at.x * chart::kPointsPerPixel,
                            origin_y + at.y * chart::kPointsPerPixel};
}

std::optional<AxisDragSnapshot> axis_bound_snapshot(const HandleDrag& drag, const Json& document, double origin_x,
                                                    double origin_y) {
    const auto* d = std::get_if<AxisBoundsDrag>(&drag.state);
    if (!d || !d->bound.result) return std::nullopt;
    const double a = *d->bound.result;
    // Cutting the last segment leads from the dragged property to its parent, so
    // "axes.left.labels.customMin" would give "axes.left.labels".
    const std::string labels = d->path.substr(0, d->path.rfind('.'));
    std::optional<double> set = axis_drag_report_number(document, labels + ".customTickInterval");
    if (!set) set = axis_drag_report_number(document, labels + ".preferredTickInterval");
    // A custom interval that is a number but not above 0 leads straight to the fallback step; the
    // preferred one is read only when no custom number exists.
    double t = set && *set > 0 ? *set : d->bound.fallback_step;
    const Json& format = axis_drag_report_value(document, labels + ".numberFormat");
    const double scale_down =
        axis_drag_report_number(format, "customFormat.scaleDown").value_or(0);
    // `t` only decides the precision of the text. If a step of 5 needs no decimals but a bound of
    // 2.5 needs one, the bound takes over, so that its fraction isn't rounded away. A bound of 0
    // keeps the step's precision.
    if (a != 0 && chart::decimals_needed(t, scale_down) < chart::decimals_needed(std::fabs(a), scale_down))
        t = std::fabs(a);
    const OverlayPoint at = handle_drag_anchor(drag);
    return AxisDragSnapshot{chart::format_number(a, chart::number_format_for_value(format, t)),
                            d->bound.input.scale.side, origin_x + at.x * chart::kPointsPerPixel,
                            origin_y + at.y * chart::kPointsPerPixel};
}

std::vector<HandleSnapCandidate> snap_candidates_for_drag(const HandleDrag&, double, double) { return {}; }

}  // namespace kg::addin::overlay

/*
 * Derives what is shown beside a running drag from the drag state and the document, changing
 * neither. The snapshot functions pick out the axis drags, format the value with the axis labels'
 * own number format and place it at the handle; the candidate function picks out the annotation
 * drags and lists their snap points. Handles are held in chart pixels, so snapshot positions are
 * scaled to points before the origin, already in slide points, is added. A drag of another kind
 * gives an empty result.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"

#include <cmath>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/handles/tick_interval.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {
namespace {

const Json& axis_drag_report_value(const Json& document, const std::string& path) {
    // A static null lets a missing path be returned by reference too. A found value still points
    // into the document, which must outlive its use.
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
    // The interval serves as both the value and the step that decides its format.
    return AxisDragSnapshot{chart::format_number(value, chart::number_format_for_value(format, value)),
                            d->tick.geometry.side, origin_x + at.x * chart::kPointsPerPixel,
                            origin_y + at.y * chart::kPointsPerPixel};
}

std::optional<AxisDragSnapshot> axis_bound_snapshot(const HandleDrag& drag, const Json& document, double origin_x,
                                                    double origin_y) {
    const auto* d = std::get_if<AxisBoundsDrag>(&drag.state);
    if (!d || !d->bound.result) return std::nullopt;
    const double a = *d->bound.result;
    // Drops the last segment of the bound's path, leaving the object that also holds the tick
    // intervals and the number format.
    const std::string labels = d->path.substr(0, d->path.rfind('.'));
    std::optional<double> set = axis_drag_report_number(document, labels + ".customTickInterval");
    // The preferred interval is read only when no custom number is stored. A custom 0 therefore
    // hides a preferred 5, and the next line takes the fallback step.
    if (!set) set = axis_drag_report_number(document, labels + ".preferredTickInterval");
    double t = set && *set > 0 ? *set : d->bound.fallback_step;
    const Json& format = axis_drag_report_value(document, labels + ".numberFormat");
    const double scale_down =
        axis_drag_report_number(format, "customFormat.scaleDown").value_or(0);
    // Both counts use the same scale-down, so they compare decimals as the label will show them.
    // Zero is left out and keeps the step's decimals; the absolute value makes a negative bound
    // count like a positive one.
    if (a != 0 && chart::decimals_needed(t, scale_down) < chart::decimals_needed(std::fabs(a), scale_down))
        t = std::fabs(a);
    const OverlayPoint at = handle_drag_anchor(drag);
    return AxisDragSnapshot{chart::format_number(a, chart::number_format_for_value(format, t)),
                            d->bound.input.scale.side, origin_x + at.x * chart::kPointsPerPixel,
                            origin_y + at.y * chart::kPointsPerPixel};
}

std::vector<SnapPoint> snap_candidates_for_drag(const HandleDrag& drag, double origin_x, double origin_y) {
    std::vector<SnapPoint> out;
    const auto* a = std::get_if<AnnotationDrag>(&drag.state);
    if (!a) return out;
    if (const auto* d = std::get_if<handles::ArrowEndDrag>(&a->maths)) {
        // Every place but the one the arrow's other end sits on.
        std::vector<ArrowPointKey> keys;
        std::vector<std::optional<OverlayPoint>> points;
        // Keys and points are parallel lists matched by index, so the loop ends with the shorter
        // one.
        for (std::size_t i = 0; i < d->candidates.size() && i < a->snap_points.size(); ++i) {
            keys.push_back({d->candidates[i].category, d->candidates[i].series});
            points.emplace_back(a->snap_points[i]);
        }
        const auto key_of = [](const handles::ArrowEndpoint& e) { return ArrowPointKey{e.category, e.series}; };
        // The end index is 0 or 1; the key of the opposite end goes first, then that of the
        // dragged end.
        return arrow_end_snap_points(keys, points, key_of(d->current[d->end == 0 ? 1 : 0]), key_of(d->current[d->end]),
                                     {origin_x, origin_y});
    }
    if (const auto* d = std::get_if<handles::LevelAnchorDrag>(&a->maths)) {
        // A data point by its column and series, a level line by its id and place.
        const auto key_of = [](const handles::LevelAnchor& anchor) -> SnapCandidateKey {
            // The missing line id keeps the two kinds of key apart: a data point in column 2 of
            // series 0 would otherwise equal a level line at position 2.
            if (const auto* p = std::get_if<handles::DataPointAnchor>(&anchor)) return {std::nullopt, p->column, p->series};
            const auto& line = std::get<handles::LevelLineAnchor>(anchor);
            return {line.line_id, line.position, 0};
        };
        std::vector<HandleSnapCandidate> candidates;
        candidates.reserve(d->candidates.size());
        for (const handles::AnchorCandidate& c : d->candidates) candidates.push_back({key_of(c.anchor), {c.x, c.y}});
        // Both anchors are passed in their fixed order, with the index of the dragged one telling
        // them apart.
        return snap_candidate_points(candidates, {origin_x, origin_y}, {key_of(d->current[0]), key_of(d->current[1])},
                                     d->end);
    }
    if (const auto* d = std::get_if<handles::StopHandle>(&a->maths)) {
        // The stops lie across the value axis, through the handle's own
        // place; the stop the handle stands on is no place to go.
        std::vector<double> positions;
        positions.reserve(d->stops.size());
        for (const handles::Stop& stop : d->stops) positions.push_back(stop.position);
        // Only positions along one direction are known here; follow_x and the press point supply
        // the direction and the other coordinate.
        return arrow_line_snap_points(positions, d->current, a->follow_x, a->press_point, {origin_x, origin_y});
    }
    // Offset handles and whole CAGR arrows move freely, so they have no snap points.
    return out;
}

}  // namespace kg::addin::overlay

#include "src-pptx-com-addin/ui-model/overlay/drags/annotation_drag.h"

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/level_lines/edit_anchor_targets.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/handles/readouts.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"

namespace kg::addin::overlay {

namespace {

namespace an = chart::annotations;
constexpr double kAnnotationDragNaN = std::numeric_limits<double>::quiet_NaN();

const an::AnnotationShape* annotation_drag_shape(const chart::ChartLayout& layout, std::string_view key) {
    if (!layout.annotations) return nullptr;
    for (const an::AnnotationShape& shape : *layout.annotations)
        if (shape.key == key) return &shape;
    return nullptr;
}

chart::EditAnchorTargets annotation_drag_places(const chart::ChartLayout& layout) {
    chart::text::TextMetrics metrics;
    metrics.context = &layout.context;
    return chart::layout_level_lines_for_edit(layout, metrics);
}

handles::ArrowEndpoint annotation_drag_endpoint(std::uint64_t column, const an::ArrowEndpointRef& ref) {
    handles::ArrowEndpoint e;
    e.category = column;
    if (ref.series) e.series = ref.row;
    return e;
}

handles::LevelAnchor annotation_drag_anchor(const an::LevelAnchorId& id) {
    if (id.level_line)
        return handles::LevelLineAnchor{id.line_id, static_cast<double>(id.position_index.value_or(0))};
    return handles::DataPointAnchor{static_cast<double>(id.column_index),
                                    static_cast<double>(id.series_index.value_or(0))};
}

// The canvas' extent along the value axis: the far limit of an offset.
double annotation_drag_limit(const chart::ChartLayout& layout, bool follow_x) {
    return follow_x ? layout.context.model.canvas_width : layout.context.model.canvas_height;
}

struct AnnotationDragBuild {
    const chart::ChartLayout& layout;
    const AnnotationTarget& target;
    const an::AnnotationShape& shape;
    bool follow_x;
    double along;  // the pointer along the value axis

    std::optional<AnnotationDrag> operator()(const an::ArrowEndHandle& h) const {
        AnnotationDrag d = start();
        std::vector<handles::EndpointCandidate> candidates;
        // Categories run along y when the value axis runs along x.
        for (const chart::CategorySlot& slot : annotation_drag_places(layout).slots) {
            handles::EndpointCandidate c;
            if (slot.series_slot) c.series = slot.series;
            c.category = slot.category;
            c.x = follow_x ? 0 : slot.along;
            c.y = follow_x ? slot.along : 0;
            candidates.push_back(c);
            d.snap_points.push_back(follow_x ? OverlayPoint{d.press_point.x, slot.along}
                                             : OverlayPoint{slot.along, d.press_point.y});
        }
        if (candidates.empty()) return std::nullopt;
        const std::array<handles::ArrowEndpoint, 2> ends = {annotation_drag_endpoint(h.start_column, h.start_endpoint),
                                                            annotation_drag_endpoint(h.end_column, h.end_endpoint)};
        d.maths = handles::new_arrow_end_drag(!h.cagr, target.element_id, h.is_start ? 0 : 1, ends,
                                              std::move(candidates), follow_x);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::LevelArrowAnchorHandle& h) const {
        AnnotationDrag d = start();
        std::array<handles::LevelAnchor, 2> anchors = {annotation_drag_anchor(h.anchor), annotation_drag_anchor(h.anchor)};
        for (const an::AnnotationHandle& other : shape.handles)
            if (const auto* a = std::get_if<an::LevelArrowAnchorHandle>(&other.kind)) anchors[a->is_first ? 0 : 1] = annotation_drag_anchor(a->anchor);
        std::vector<handles::AnchorCandidate> candidates;
        for (const chart::AnchorTarget& t : annotation_drag_places(layout).targets) {
            handles::LevelAnchor anchor;
            if (const auto* p = std::get_if<chart::DataPointTarget>(&t.anchor))
                anchor = handles::DataPointAnchor{static_cast<double>(p->category), static_cast<double>(p->series)};
            else if (const auto* l = std::get_if<chart::LevelLineTarget>(&t.anchor))
                anchor = handles::LevelLineAnchor{l->line_id, static_cast<double>(l->position_index)};
            candidates.push_back({std::move(anchor), t.x, t.y});
        }
        auto maths = handles::new_level_anchor_drag(target.element_id, h.is_first ? 0 : 1, anchors, std::move(candidates));
        if (maths.candidates.empty()) return std::nullopt;
        for (const handles::AnchorCandidate& c : maths.candidates) d.snap_points.push_back({c.x, c.y});
        d.maths = std::move(maths);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::LevelArrowSpineHandle& h) const {
        if (h.positions.empty()) return std::nullopt;
        AnnotationDrag d = start();
        // The chart's first and last positions lie outside the bars (the
        // edge stops), the others between them: the marks are the kinds.
        std::vector<const double*> positions;
        positions.reserve(h.positions.size());
        for (const double& p : h.positions) positions.push_back(&p);
        std::vector<handles::Stop> stops;
        stops.reserve(positions.size());
        for (const auto& [p, mark] : polyline_point_marks(positions))
            stops.push_back({*p, static_cast<handles::StopKind>(mark)});
        d.maths = handles::make_level_arrow_handle(target.element_id, std::move(stops), h.position_index);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::DifferenceConnectorHandle& h) const {
        AnnotationDrag d = start();
        d.maths = handles::make_difference_connector_handle(target.element_id, {h.connector, h.start, h.end, h.negative},
                                                            follow_x, annotation_drag_limit(layout, follow_x), h.offset,
                                                            along);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::DifferenceLabelHandle& h) const {
        AnnotationDrag d = start();
        const std::optional<std::size_t> index =
            h.has_position_index ? std::optional<std::size_t>(h.position_index) : std::nullopt;
        d.maths = handles::make_difference_label_handle(target.element_id, h.track_from, h.track_to, index);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::CagrEndHandle& h) const {
        AnnotationDrag d = start();
        d.maths = handles::make_cagr_handle(target.element_id, !h.is_start, h.coordinate, follow_x,
                                            annotation_drag_limit(layout, follow_x), h.offset, along);
        return d;
    }
    std::optional<AnnotationDrag> operator()(const an::CagrBothHandle& h) const {
        AnnotationDrag d = start();
        d.maths = handles::make_cagr_both_handle(target.element_id, h.start, h.end, follow_x,
                                                 annotation_drag_limit(layout, follow_x), h.start_offset, h.end_offset,
                                                 along);
        return d;
    }

    AnnotationDrag start() const {
        AnnotationDrag d;
        d.annotation_id = target.element_id;
        d.follow_x = follow_x;
        const an::AnnotationHandle& h = shape.handles[target.index];
        d.press_point = {h.x, h.y};
        return d;
    }
};

double annotation_drag_index(std::optional<std::size_t> i) {
    return i ? static_cast<double>(*i) : kAnnotationDragNaN;
}

double annotation_anchor_place(const handles::LevelAnchorDrag& d, const handles::LevelAnchor& anchor) {
    for (std::size_t i = 0; i < d.candidates.size(); ++i)
        if (d.candidates[i].anchor == anchor) return static_cast<double>(i);
    return kAnnotationDragNaN;
}

}  // namespace

std::optional<AnnotationDrag> begin_annotation_drag(const chart::ChartLayout& layout, const AnnotationTarget& target,
                                                    double cx, double cy) {
    const an::AnnotationShape* shape = annotation_drag_shape(layout, target.element_id);
    if (!shape || target.index >= shape->handles.size()) return std::nullopt;
    const an::AnnotationHandle& handle = shape->handles[target.index];
    if (handle.kind.index() != target.handle) return std::nullopt;
    const bool follow_x = target.horizontal;
    const AnnotationDragBuild build{layout, target, *shape, follow_x, follow_x ? cx : cy};
    return std::visit(build, handle.kind);
}

bool annotation_drag_move(AnnotationDrag& drag, double cx, double cy) {
    const double along = drag.follow_x ? cx : cy, across = drag.follow_x ? cy : cx;
    struct Move {
        double x, y, along, across;
        bool operator()(handles::ArrowEndDrag& d) const { return handles::arrow_end_move(d, x, y); }
        bool operator()(handles::LevelAnchorDrag& d) const { return handles::level_anchor_move(d, x, y); }
        bool operator()(handles::StopHandle& d) const { return handles::stop_handle_move(d, across); }
        bool operator()(handles::OffsetHandle& d) const { return handles::offset_handle_move(d, along); }
        bool operator()(handles::CagrBothDrag& d) const { return handles::cagr_both_move(d, along); }
    };
    const bool changed = std::visit(Move{cx, cy, along, across}, drag.maths);
    drag.moved = drag.moved || changed;
    return changed;
}

handles::HandleWrites annotation_drag_writes(const AnnotationDrag& drag) {
    struct Writes {
        handles::HandleWrites operator()(const handles::ArrowEndDrag& d) const { return handles::arrow_end_writes(d); }
        handles::HandleWrites operator()(const handles::LevelAnchorDrag& d) const { return handles::level_arrow_writes(d); }
        handles::HandleWrites operator()(const handles::StopHandle& d) const { return handles::stop_index_writes(d); }
        handles::HandleWrites operator()(const handles::OffsetHandle& d) const { return handles::offset_handle_writes(d); }
        handles::HandleWrites operator()(const handles::CagrBothDrag& d) const { return handles::cagr_offset_writes(d); }
    };
    return std::visit(Writes{}, drag.maths);
}

std::optional<std::string> annotation_drag_readout(const AnnotationDrag& drag) {
    // A CAGR end reads its offset; a difference arrow's connector reads nothing.
    if (const auto* d = std::get_if<handles::OffsetHandle>(&drag.maths)) return d->moved ? handles::offset_readout(*d) : std::nullopt;
    if (const auto* d = std::get_if<handles::CagrBothDrag>(&drag.maths)) return handles::moved_readout(*d);
    return std::nullopt;
}

std::uint8_t annotation_drag_sub_kind(const AnnotationDrag& drag) { return static_cast<std::uint8_t>(drag.maths.index()); }

std::string_view annotation_drag_path(const AnnotationDrag& drag) {
    if (const auto* d = std::get_if<handles::StopHandle>(&drag.maths)) return d->path;
    if (const auto* d = std::get_if<handles::OffsetHandle>(&drag.maths)) return d->path;
    return {};
}

double annotation_drag_start_value(const AnnotationDrag& drag) {
    struct Start {
        double operator()(const handles::ArrowEndDrag& d) const { return static_cast<double>(d.start[d.end].category); }
        double operator()(const handles::LevelAnchorDrag& d) const { return annotation_anchor_place(d, d.start[d.end]); }
        double operator()(const handles::StopHandle& d) const { return annotation_drag_index(d.start); }
        double operator()(const handles::OffsetHandle& d) const { return d.start; }
        double operator()(const handles::CagrBothDrag&) const { return 0; }
    };
    return std::visit(Start{}, drag.maths);
}

double annotation_drag_current_value(const AnnotationDrag& drag) {
    struct Current {
        double operator()(const handles::ArrowEndDrag& d) const { return static_cast<double>(d.current[d.end].category); }
        double operator()(const handles::LevelAnchorDrag& d) const { return annotation_anchor_place(d, d.current[d.end]); }
        double operator()(const handles::StopHandle& d) const { return annotation_drag_index(d.current); }
        double operator()(const handles::OffsetHandle& d) const { return d.current; }
        double operator()(const handles::CagrBothDrag& d) const { return d.delta; }
    };
    return std::visit(Current{}, drag.maths);
}

OverlayPoint annotation_drag_point(const AnnotationDrag& drag) {
    OverlayPoint p = drag.press_point;
    const auto shift_along = [&](double by) { (drag.follow_x ? p.x : p.y) += by; };
    if (const auto* d = std::get_if<handles::OffsetHandle>(&drag.maths)) {
        shift_along(d->current - d->start);
    } else if (const auto* d = std::get_if<handles::CagrBothDrag>(&drag.maths)) {
        shift_along(d->delta);
    } else if (const auto* d = std::get_if<handles::StopHandle>(&drag.maths)) {
        if (d->current && *d->current < d->stops.size()) (drag.follow_x ? p.y : p.x) = d->stops[*d->current].position;
    } else if (const auto* d = std::get_if<handles::ArrowEndDrag>(&drag.maths)) {
        for (std::size_t i = 0; i < d->candidates.size() && i < drag.snap_points.size(); ++i)
            if (d->candidates[i].category == d->current[d->end].category &&
                d->candidates[i].series == d->current[d->end].series)
                return drag.snap_points[i];
    } else if (const auto* d = std::get_if<handles::LevelAnchorDrag>(&drag.maths)) {
        for (const handles::AnchorCandidate& c : d->candidates)
            if (c.anchor == d->current[d->end]) return {c.x, c.y};
    }
    return p;
}

}  // namespace kg::addin::overlay

#include "src-pptx-com-addin/ui-model/overlay/paint_list/drag_ghosts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"

namespace kg::addin::overlay {

namespace {

constexpr std::string_view kGhostAnnotation = "annotation-", kGhostAxisBreak = "axisBreak-";

// The break key of the first selected "axisBreak-<key>[-…]" id of 10 characters or more.
std::optional<std::string> moved_break_key(const std::vector<std::string>& selected) {
    for (const std::string& id : selected) {
        if (id.size() < 10 || !id.starts_with(kGhostAxisBreak)) continue;
        const std::string rest = id.substr(kGhostAxisBreak.size());
        return rest.substr(0, rest.find('-'));
    }
    return std::nullopt;
}

// The head every drawn part of one annotation's id starts with:
// "annotation-<key>-". The key with its dashes on both sides, so that the
// parts of "cagr-1" are not also those of "cagr-10" or "xcagr-1".
std::string annotation_parts_head(std::string_view key) {
    return std::string(kGhostAnnotation) + std::string(key) + "-";
}

bool is_annotation_part(const std::string& id, std::string_view key) {
    return id.starts_with(annotation_parts_head(key));
}

// A polyline cut at every point with a NaN coordinate; runs of one point dropped.
void add_runs(const Polyline& line, std::vector<Polyline>& out) {
    Polyline run;
    const auto flush = [&] {
        if (run.size() >= 2) out.push_back(run);
        run.clear();
    };
    for (const OverlayPoint& p : line) {
        if (std::isnan(p.x) || std::isnan(p.y)) flush();
        else run.push_back(p);
    }
    flush();
}

}  // namespace

std::optional<chart::Rect> ghost_outlines_elements(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                                   const std::vector<std::string>& selected) {
    if (const auto* t = std::get_if<LegendTarget>(&handle)) {
        if (t->element_id == "sizeKey") return union_of_boxes(size_key_boxes(elements));
        return union_of_boxes(legend_part_boxes(elements));
    }
    if (std::holds_alternative<LabelTarget>(handle) || std::holds_alternative<PieLabelTarget>(handle) ||
        std::holds_alternative<TextBoxMoveTarget>(handle))
        return union_of_boxes(boxes_with_ids(elements, selected));
    if (const auto* t = std::get_if<AnnotationTarget>(&handle)) {
        if (t->element_id.empty()) return std::nullopt;
        return union_of_boxes(annotation_boxes_containing(elements, annotation_parts_head(t->element_id)));
    }
    if (const auto* t = std::get_if<LevelLineTarget>(&handle)) {
        const std::string prefix = std::string("annotation-hll-") + (t->label ? "label-" : "line-") + t->line_id + "-";
        return union_of_boxes(boxes_with_prefix(elements, prefix));
    }
    if (std::holds_alternative<AxisBreakMoveTarget>(handle)) {
        const auto key = moved_break_key(selected);
        if (!key) return std::nullopt;
        return union_of_boxes(mask_part_boxes(elements, std::string(kGhostAxisBreak) + *key));
    }
    return std::nullopt;
}

DragGhostPaths ghost_outlines_labels(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                     const std::vector<std::string>& selected) {
    DragGhostPaths out;
    if (std::holds_alternative<LabelTarget>(handle)) {
        for (const std::string& id : selected) {
            const std::string rest = id.starts_with("dataLabel-") ? id.substr(10) : id;
            leader_lines_with_ids(elements, "leadline-" + rest, "leadline-" + id, out.leaders);
        }
    } else if (std::holds_alternative<PieLabelTarget>(handle)) {
        for (const std::string& id : selected) {
            if (id.size() < 12 || !id.starts_with("seriesLabel-")) continue;
            const std::string leader = "pieLeader-" + id.substr(12);
            leader_lines_with_id(elements, leader, out.leaders);
        }
    } else if (const auto* t = std::get_if<AnnotationTarget>(&handle); t && !t->element_id.empty()) {
        const std::string& a = t->element_id;
        for (const OverlayElement& e : elements) {
            if (e.id.size() <= 10 || !is_annotation_part(e.id, a)) continue;
            if (e.hit_line) add_runs(*e.hit_line, out.lines);
            if (e.hit_polygon) out.areas.push_back(*e.hit_polygon);
        }
        out.box = union_of_boxes(annotation_part_boxes(elements, a));
    }
    return out;
}

}  // namespace kg::addin::overlay

#include "src-pptx-com-addin/ui-model/overlay/drag_ghosts.h"

#include <cmath>
#include <functional>

namespace kg::addin::overlay {

namespace {

constexpr std::string_view kGhostAnnotation = "annotation-", kGhostAxisBreak = "axisBreak-";

using ElementTest = std::function<bool(const std::string& id)>;

std::optional<chart::Rect> union_box(const std::vector<OverlayElement>& elements, const ElementTest& take) {
    double x0 = NAN, y0 = NAN, x1 = NAN, y1 = NAN;
    bool any = false;
    for (const OverlayElement& e : elements) {
        if (!take(e.id)) continue;
        any = true;
        x0 = std::fmin(x0, e.x);
        y0 = std::fmin(y0, e.y);
        x1 = std::fmax(x1, e.x + e.width);
        y1 = std::fmax(y1, e.y + e.height);
    }
    if (!any) return std::nullopt;
    return chart::Rect{x0, y0, x1 - x0, y1 - y0};
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    for (const std::string& s : ids)
        if (s == id) return true;
    return false;
}

// The break key of the first selected "axisBreak-<key>[-…]" id of 10 characters or more.
std::optional<std::string> moved_break_key(const std::vector<std::string>& selected) {
    for (const std::string& id : selected) {
        if (id.size() < 10 || !id.starts_with(kGhostAxisBreak)) continue;
        const std::string rest = id.substr(kGhostAxisBreak.size());
        return rest.substr(0, rest.find('-'));
    }
    return std::nullopt;
}

bool is_annotation_part(const std::string& id, const std::string& annotation) {
    return id.starts_with(kGhostAnnotation) && id.find(annotation) != std::string::npos;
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

void add_leaders_of(const std::vector<OverlayElement>& elements, const std::string& a, const std::string& b,
                    std::vector<Polyline>& out) {
    for (const OverlayElement& e : elements)
        if ((e.id == a || e.id == b) && e.leader_line) out.push_back(*e.leader_line);
}

}  // namespace

std::optional<chart::Rect> ghost_outlines_elements(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                                   const std::vector<std::string>& selected) {
    if (const auto* t = std::get_if<LegendTarget>(&handle)) {
        if (t->element_id == "sizeKey")
            return union_box(elements, [](const std::string& id) { return id.starts_with("sizeKey"); });
        return union_box(elements, [](const std::string& id) {
            return id.starts_with("legendIcon-") || id.starts_with("legendText-");
        });
    }
    if (std::holds_alternative<LabelTarget>(handle) || std::holds_alternative<PieLabelTarget>(handle) ||
        std::holds_alternative<TextBoxMoveTarget>(handle))
        return union_box(elements, [&](const std::string& id) { return contains(selected, id); });
    if (const auto* t = std::get_if<AnnotationTarget>(&handle)) {
        if (t->element_id.empty()) return std::nullopt;
        return union_box(elements, [&](const std::string& id) { return is_annotation_part(id, t->element_id); });
    }
    if (const auto* t = std::get_if<LevelLineTarget>(&handle)) {
        const std::string prefix = std::string("annotation-hll-") + (t->label ? "label-" : "line-") + t->line_id + "-";
        return union_box(elements, [&](const std::string& id) { return id.starts_with(prefix); });
    }
    if (std::holds_alternative<AxisBreakMoveTarget>(handle)) {
        const auto key = moved_break_key(selected);
        if (!key) return std::nullopt;
        const std::string mask = std::string(kGhostAxisBreak) + *key + "-mask", prefix = std::string(kGhostAxisBreak) + *key + "-";
        return union_box(elements, [&](const std::string& id) {
            return id == mask || (id.starts_with(prefix) && id.ends_with("-mask"));
        });
    }
    return std::nullopt;
}

DragGhostPaths ghost_outlines_labels(const HandleTarget& handle, const std::vector<OverlayElement>& elements,
                                     const std::vector<std::string>& selected) {
    DragGhostPaths out;
    if (std::holds_alternative<LabelTarget>(handle)) {
        for (const std::string& id : selected) {
            const std::string rest = id.starts_with("dataLabel-") ? id.substr(10) : id;
            add_leaders_of(elements, "leadline-" + rest, "leadline-" + id, out.leaders);
        }
    } else if (std::holds_alternative<PieLabelTarget>(handle)) {
        for (const std::string& id : selected) {
            if (id.size() < 12 || !id.starts_with("seriesLabel-")) continue;
            const std::string leader = "pieLeader-" + id.substr(12);
            add_leaders_of(elements, leader, leader, out.leaders);
        }
    } else if (const auto* t = std::get_if<AnnotationTarget>(&handle); t && !t->element_id.empty()) {
        const std::string& a = t->element_id;
        for (const OverlayElement& e : elements) {
            if (e.id.size() <= 10 || !is_annotation_part(e.id, a)) continue;
            if (e.hit_line) add_runs(*e.hit_line, out.lines);
            if (e.hit_polygon) out.areas.push_back(*e.hit_polygon);
        }
        const std::string prefix = std::string(kGhostAnnotation) + a + "-";
        out.box = union_box(elements, [&](const std::string& id) {
            if (!id.starts_with(prefix)) return false;
            const std::string_view rest = std::string_view(id).substr(prefix.size());
            return rest.starts_with("pill") || rest.starts_with("text") || rest.starts_with("label");
        });
    }
    return out;
}

}  // namespace kg::addin::overlay

/*
 * Turns chart-pixel geometry into grips in slide points, fits grip sizes to the view and finds the
 * grip under the pointer. Edge handles and knob positions become `HandleTarget`s through one
 * conversion; `adjust_targets` can then rescale such a list in place by a factor like the k of
 * `grip_scale`, and `target_at_point` searches a list with a tolerance. Painted grips go from the
 * same edge handles straight to window pixels, but share the sizing function, so with the same k
 * the drawn and the grabbed grip agree. No state is kept between calls.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"

namespace kg::addin::overlay {

namespace {

constexpr double kOverlayTargetPtPerPx = 0.75;
// Indexed by `EdgeHandle::edge`, so the order must match the codes 0 to 3 given out in
// `edge_handles_on`.
constexpr std::string_view kOverlayTargetEdgeParts[] = {"x-from", "x-to", "y-from", "y-to"};

OverlayPoint overlay_target_pt(OverlayPoint origin, double x, double y) {
    return {x * kOverlayTargetPtPerPx + origin.x, y * kOverlayTargetPtPerPx + origin.y};
}

// The origin goes into the corner only; width and height are differences, where it would cancel
// out. A box from 10 to 18 px becomes 6 pt wide.
chart::Rect overlay_target_box(OverlayPoint origin, const handles::PixelBox& b) {
    const OverlayPoint a = overlay_target_pt(origin, b.left, b.top);
    return {a.x, a.y, (b.right - b.left) * kOverlayTargetPtPerPx, (b.bottom - b.top) * kOverlayTargetPtPerPx};
}

// A new extent about the same centre.
void overlay_target_resize(double& start, double& extent, double wanted) {
    // `start` has to move before `extent` is overwritten, as it needs the old size. Start 10,
    // extent 4, wanted 6 gives start 9, and the centre stays at 12.
    start += (extent - wanted) * 0.5;
    extent = wanted;
}

// The grip across and along the edge: k times across, at most 18 k (and
// 0.8 of the strip) along.
void overlay_target_size_grip(chart::Rect& grip, const chart::Rect& strip, bool along_x, double k) {
    const double t = 18 * k;
    // The cap reads the strip's length along the edge, never its thickness, so it does not matter
    // whether the strip has already been widened. With k = 1.5 the grip wants 27, but a strip 20
    // long limits it to 16.
    const double cap = 0.8 * (along_x ? strip.height : strip.width);
    // A strip length that is not a number leaves the uncapped length.
    const double along = std::isnan(cap) ? t : std::min(t, cap);
    if (along_x) {
        overlay_target_resize(grip.x, grip.width, k * grip.width);
        overlay_target_resize(grip.y, grip.height, along);
    } else {
        overlay_target_resize(grip.x, grip.width, along);
        overlay_target_resize(grip.y, grip.height, k * grip.height);
    }
}

bool overlay_target_body_hit(const ShadedRegionTarget& t, double px, double py, const OverlayView& view,
                             const std::vector<OverlayElement>& elements) {
    const OverlayPoint pt = view.to_pt({px, py});
    const OverlayElement* e = element_at_point(elements, pt.x, pt.y);
    if (!e) return false;
    // An element that is no part of a shaded region yields no id and so counts as a miss, as does
    // one of another region.
    const std::optional<std::string> region = shaded_region_id_of_element(e->id);
    return region && *region == t.region_id;
}

}  // namespace

GripScale grip_scale(const OverlayView& view) {
    const double d = overlay_dpi_scale(view);
    // Multiplying k by 0.75 × `per_point_x` gives back 1.5 d, so a grip scaled by k does not
    // shrink or grow with the zoom. At d = 1 and `per_point_x` = 2, k is 1. The 1e-9 floor
    // prevents a division by zero.
    return {d * 1.5 / std::fmax(kOverlayTargetPtPerPx * view.per_point_x, 1e-9), 2 * d};
}

std::optional<HandleTarget> target_at_point(std::vector<HandleTarget> targets, double px, double py,
                                            const OverlayView& view, const std::vector<OverlayElement>& elements,
                                            double tolerance) {
    // List order is priority: where grips overlap, the earlier one wins. A region body that passes
    // the element test must still pass `target_hit`.
    for (HandleTarget& t : targets) {
        if (const auto* region = std::get_if<ShadedRegionTarget>(&t); region && region->part == "body")
            if (!overlay_target_body_hit(*region, px, py, view, elements)) continue;
        if (target_hit(t, view, tolerance, px, py)) return std::move(t);
    }
    return std::nullopt;
}

// Grips are scaled from their present values, so a second call on the same list would scale them
// again; run it once on freshly made targets.
void adjust_targets(std::vector<HandleTarget>& targets, double k, OverlayPoint origin,
                    const std::optional<OverlayPoint>& reference, const std::vector<TextBoxEntry>& text_boxes) {
    for (HandleTarget& target : targets) {
        if (auto* tick = std::get_if<TickIntervalTarget>(&target)) {
            if (!reference) continue;
            // The offset from the reference line is multiplied by c. At k = 1.2 the grip stays
            // put; at k = 3, c is 2.5 and a grip 4 pt from the line ends up 10 pt from it.
            const double c = k * 1.25 / 1.5;
            if (tick->across) {
                const double e = reference->y * kOverlayTargetPtPerPx + origin.y;
                tick->at.y = c * (tick->at.y - e) + e;
            } else {
                const double e = reference->x * kOverlayTargetPtPerPx + origin.x;
                tick->at.x = c * (tick->at.x - e) + e;
            }
        } else if (auto* width = std::get_if<TextBoxWidthTarget>(&target)) {
            const auto entry = std::find_if(text_boxes.begin(), text_boxes.end(),
                                            [&](const TextBoxEntry& b) { return b.box_id == width->box_id; });
            if (entry == text_boxes.end()) continue;
            // `d` is the box edge the grip belongs to, left or right. For a box at 100 with width
            // 50, the right grip at 154 and k = 1.5 moves to 156. A width grip whose box is not
            // listed keeps its place.
            const double d = entry->box.x + (width->left ? 0 : entry->box.width);
            width->at.x = (width->at.x - d) * k + d;
        } else if (auto* region = std::get_if<ShadedRegionTarget>(&target)) {
            if (!region->active) continue;
            overlay_target_size_grip(region->grip, region->box, region->along_x, k);
            if (region->along_x) overlay_target_resize(region->box.x, region->box.width, k * region->box.width);
            else overlay_target_resize(region->box.y, region->box.height, k * region->box.height);
        }
    }
}

std::optional<HandleTarget> find_docked_spacing_target(std::vector<HandleTarget> targets, std::string_view element,
                                                       std::string_view side) {
    // Returning at once matters: the moved-from target must not be looked at again. The list is
    // the function's own parameter, so nothing of it is read afterwards.
    for (HandleTarget& t : targets)
        if (const auto* spacing = std::get_if<SpacingTarget>(&t);
            spacing && spacing->element_id == element && spacing->side == side)
            return std::move(t);
    return std::nullopt;
}

std::vector<HandleTarget> shaded_region_targets(const std::vector<EdgeHandle>& parts, const std::string& region_id,
                                                OverlayPoint origin) {
    std::vector<HandleTarget> out;
    out.reserve(parts.size());
    for (const EdgeHandle& h : parts) {
        ShadedRegionTarget t;
        t.box = overlay_target_box(origin, h.band);
        t.grip = overlay_target_box(origin, h.grip);
        t.region_id = region_id;
        // The mask keeps the index inside the four-entry table whatever the code is.
        t.part = std::string(kOverlayTargetEdgeParts[h.edge & 3]);
        // A vertical edge line is dragged sideways, hence along x.
        t.along_x = h.vertical != 0;
        // `adjust_targets` skips regions that are not active, so without this flag the grips would
        // keep their unscaled size.
        t.active = true;
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<ShadedGrip> shaded_region_grip_rects(const std::vector<EdgeHandle>& parts, OverlayPoint origin,
                                               const OverlayView& view, std::uint8_t active_part) {
    const double k = grip_scale(view).k;
    std::vector<ShadedGrip> out;
    out.reserve(parts.size());
    for (const EdgeHandle& h : parts) {
        chart::Rect grip = overlay_target_box(origin, h.grip);
        // Both boxes must be the unscaled ones, since k is applied here.
        overlay_target_size_grip(grip, overlay_target_box(origin, h.band), h.vertical != 0, k);
        const OverlayPoint a = view.to_px({grip.x, grip.y}), b = view.to_px({grip.right(), grip.bottom()});
        // `active_part` is compared with the edge code, not with the position in `parts`, which
        // may lack an edge. A value above 3 marks none of the usual four as active.
        out.push_back({{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)},
                       h.edge == active_part});
    }
    return out;
}

std::vector<HandleTarget> pie_targets(std::uint32_t slice, const std::vector<PieKnobPosition>& positions,
                                      OverlayPoint origin) {
    std::vector<HandleTarget> out;
    out.reserve(positions.size());
    for (const PieKnobPosition& p : positions) out.push_back(PieTarget{overlay_target_pt(origin, p.x, p.y), slice, p.part});
    return out;
}

std::vector<HandleTarget> docked_spacing_targets(std::string_view element, const std::vector<std::string_view>& sides,
                                                 std::string_view dock_side,
                                                 const std::function<SpacingBandGeometry(std::string_view)>& geometry) {
    std::vector<HandleTarget> out;
    const bool across = dock_side == "top" || dock_side == "bottom";
    for (const std::string_view side : sides) {
        // `geometry` is called once per side and must hold a callable when `sides` is not empty,
        // as an empty `std::function` throws.
        const SpacingBandGeometry g = geometry(side);
        out.push_back(SpacingTarget{g.handle, std::string(element), std::string(side), across, g.band});
    }
    return out;
}

std::vector<SpacingBandGeometry> docked_spacing_geometries(const std::vector<HandleTarget>& targets) {
    std::vector<SpacingBandGeometry> out;
    for (const HandleTarget& t : targets)
        if (const auto* s = std::get_if<SpacingTarget>(&t)) out.push_back({s->band, s->at});
    return out;
}

}  // namespace kg::addin::overlay

/*
 * Builds the overlay's drag targets, snap points and helper lists by walking prepared geometry in
 * input order. Axis ends, arrow ends and snap candidates come in chart pixels and pass through
 * target_list_pt, while overlay elements and gap anchors are taken unscaled. Where elements are
 * picked by id, no match gives an empty list and repeated ids give targets for every match.
 * Nothing is kept between calls, but text_box_entries reads back what text_box_targets produced.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {

namespace {

// Slide points per chart pixel; dividing by it turns points back into pixels, as text_box_targets
// does.
constexpr double kTargetListPtPerPx = 0.75;

// Scales first and adds the origin after, so the origin has to be in points already. With origin
// (10, 20), pixel (100, 40) lands at (85, 50).
OverlayPoint target_list_pt(OverlayPoint origin, OverlayPoint p) {
    return {p.x * kTargetListPtPerPx + origin.x, p.y * kTargetListPtPerPx + origin.y};
}

// Row 0 and column 0 are skipped, so series 2 in category 0 reads row 3, column 1. A missing
// series reads row 1, the same as series 0. Absent rows, short rows and non-numeric cells all give
// 0, which callers can't tell from a stored 0.
double target_list_series_value(const Json& document, std::optional<std::uint32_t> series, std::uint32_t category) {
    const Json* rows = get_path_value(document, "seriesData");
    // Widening to size_t before adding 1 keeps the largest 32-bit index from wrapping to 0 where
    // size_t is wider.
    const std::size_t row = series ? std::size_t{*series} + 1 : 1, column = std::size_t{category} + 1;
    if (!rows || !rows->is_array() || row >= rows->size()) return 0;
    const Json& r = (*rows)[row];
    if (!r.is_array() || column >= r.size() || !r[column].is_number()) return 0;
    return r[column].get<double>();
}

}  // namespace

// Appends to the caller's list and keeps what is there, so the targets of several axes can gather
// in one vector. An end other than 1 counts as the first bound.
void axis_bound_targets(const std::vector<AxisBoundEntry>& entries, OverlayPoint origin, bool horizontal,
                        std::vector<HandleTarget>& out) {
    out.reserve(out.size() + entries.size());
    for (const AxisBoundEntry& e : entries)
        out.push_back(AxisBoundTarget{target_list_pt(origin, e.point), e.end == 1, horizontal});
}

// The series comes from the first element whose id equals the anchor's. It stays 0 when no element
// matches or the matching one has no series.
std::vector<HandleTarget> bar_gap_targets(std::vector<GapAnchor> anchors, const std::vector<OverlayElement>& elements) {
    static constexpr std::string_view kSides[] = {"left", "right", "top", "bottom"};
    std::vector<HandleTarget> out;
    out.reserve(anchors.size());
    for (GapAnchor& a : anchors) {
        std::uint32_t series = 0;
        for (const OverlayElement& e : elements)
            if (e.id == a.id) {
                series = e.series_index.value_or(0);
                break;
            }
        // The mask keeps the index within the four names whatever the side holds: 2 gives top, and
        // 5 wraps to 1, right.
        out.push_back(BarGapTarget{{a.x, a.y}, std::string(kSides[a.side & 3]), series});
    }
    return out;
}

std::vector<HandleTarget> scatter_resize_targets(const std::vector<OverlayElement>& elements, std::string_view id) {
    std::vector<HandleTarget> out;
    for (const OverlayElement& e : elements)
        if (e.id == id) out.push_back(ScatterSizeTarget{{e.x + e.width, e.y + e.height}});
    return out;
}

std::vector<HandleTarget> label_placement_targets(const std::vector<OverlayElement>& elements, std::string_view id) {
    std::vector<HandleTarget> out;
    for (const OverlayElement& e : elements)
        if (e.id == id) out.push_back(LabelTarget{{e.x, e.y, e.width, e.height}, e.id});
    return out;
}

// The order of the three targets per element is left grip, right grip, whole box. The grips'
// centres are in slide points, but their width and height stay in pixels, so a consumer must not
// treat all four numbers as one unit.
std::vector<HandleTarget> text_box_targets(const std::vector<OverlayElement>& elements, std::string_view element_id,
                                           const std::string& box_id) {
    constexpr double kGripOut = 5, kGripWidth = 4, kGripMaxHeight = 24;  // pixels
    std::vector<HandleTarget> out;
    for (const OverlayElement& e : elements) {
        if (e.id != element_id) continue;
        // The box goes to pixels because the 5 px distance and the 24 px cap are pixel measures.
        // An element at x = 75 pt is at 100 px, so its left grip is centred at 95 px, which is
        // 71.25 pt.
        const double x = e.x / kTargetListPtPerPx, y = e.y / kTargetListPtPerPx;
        const double w = e.width / kTargetListPtPerPx, h = e.height / kTargetListPtPerPx;
        const double grip_y = (y + h * 0.5) * kTargetListPtPerPx;
        // A box 20 px high gets a 16 px grip; one 80 px high would get 64 and is held to 24.
        const double grip_h = std::fmin(0.8 * h, kGripMaxHeight);
        out.push_back(TextBoxWidthTarget{{(x - kGripOut) * kTargetListPtPerPx, grip_y}, kGripWidth, grip_h, box_id, true});
        out.push_back(
            TextBoxWidthTarget{{(x + w + kGripOut) * kTargetListPtPerPx, grip_y}, kGripWidth, grip_h, box_id, false});
        out.push_back(TextBoxMoveTarget{{e.x, e.y, e.width, e.height}, box_id});
    }
    return out;
}

std::vector<HandleTarget> pie_label_targets(const std::vector<OverlayElement>& elements, std::string_view element_id,
                                            std::uint32_t label_index) {
    std::vector<HandleTarget> out;
    for (const OverlayElement& e : elements)
        if (e.id == element_id) out.push_back(PieLabelTarget{{e.x, e.y, e.width, e.height}, label_index});
    return out;
}

// Entry positions are chart pixels, unlike the element boxes used by the label and text-box
// builders, hence the origin parameter.
std::vector<HandleTarget> annotation_arrow_targets(const std::vector<ArrowEndpointEntry>& entries,
                                                   std::string_view annotation_id, OverlayPoint origin,
                                                   bool horizontal) {
    std::vector<HandleTarget> out;
    for (const ArrowEndpointEntry& e : entries)
        if (e.annotation_id == annotation_id)
            out.push_back(AnnotationTarget{target_list_pt(origin, e.position), e.annotation_id, e.handle, e.index,
                                           horizontal});
    return out;
}

// Takes the groups by value because it empties them: the handles are moved out, while the key is
// copied for each handle since several share it. A group without handles adds nothing.
std::vector<std::pair<std::string, chart::annotations::AnnotationHandle>> group_entries_with_keys(
    std::vector<HandleGroup> groups) {
    std::vector<std::pair<std::string, chart::annotations::AnnotationHandle>> out;
    for (HandleGroup& g : groups) {
        for (chart::annotations::AnnotationHandle& h : g.handles) out.emplace_back(g.key, std::move(h));
        // Swapping with an empty temporary frees the storage at once; clear() would keep the
        // capacity until the whole vector of groups is destroyed.
        std::vector<chart::DrawElement>().swap(g.elements);
    }
    return out;
}

// Only move targets count. Since text_box_targets adds one per element next to two width grips,
// each box appears once here and not three times.
std::vector<TextBoxEntry> text_box_entries(const std::vector<HandleTarget>& targets) {
    std::vector<TextBoxEntry> out;
    for (const HandleTarget& t : targets)
        if (const auto* move = std::get_if<TextBoxMoveTarget>(&t)) out.push_back({move->box_id, move->box});
    return out;
}

// The strict comparisons drop boxes of zero size and inverted ones, and also those with a NaN
// edge.
std::vector<handles::PixelBox> non_empty_rects(const std::vector<handles::PixelBox>& candidates) {
    std::vector<handles::PixelBox> out;
    for (const handles::PixelBox& r : candidates)
        if (r.right > r.left && r.bottom > r.top) out.push_back(r);
    return out;
}

std::vector<SnapPoint> arrow_end_snap_points(const std::vector<ArrowPointKey>& keys,
                                             const std::vector<std::optional<OverlayPoint>>& points,
                                             const ArrowPointKey& excluded, const ArrowPointKey& current,
                                             OverlayPoint origin) {
    std::vector<SnapPoint> out;
    // Keys and points pair up by index, so the shorter list sets the end and surplus entries are
    // ignored.
    const std::size_t n = std::min(keys.size(), points.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (keys[i] == excluded || !points[i]) continue;
        const OverlayPoint p = target_list_pt(origin, *points[i]);
        out.push_back({p.x, p.y, keys[i] == current});
    }
    return out;
}

// Vertical means the coordinates are y values and the handle's x is held. The handle must be in
// chart pixels like the coordinates, because both are scaled together: with handle x 40,
// coordinate 100 and origin (10, 20) the point is (40, 95).
std::vector<SnapPoint> arrow_line_snap_points(const std::vector<double>& coordinates,
                                              std::optional<std::size_t> own_index, bool vertical, OverlayPoint handle,
                                              OverlayPoint origin) {
    std::vector<SnapPoint> out;
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        if (own_index && *own_index == i) continue;
        const OverlayPoint p = target_list_pt(origin, vertical ? OverlayPoint{handle.x, coordinates[i]}
                                                               : OverlayPoint{coordinates[i], handle.y});
        out.push_back({p.x, p.y, false});
    }
    return out;
}

std::vector<SnapPoint> snap_candidate_points(const std::vector<HandleSnapCandidate>& candidates, OverlayPoint origin,
                                             const std::pair<SnapCandidateKey, SnapCandidateKey>& current_keys,
                                             std::size_t end) {
    // An end other than 0 selects the second key. Key numbers are compared exactly, so both sides
    // must come from the same computation for a candidate to be marked.
    const SnapCandidateKey& current = end == 0 ? current_keys.first : current_keys.second;
    std::vector<SnapPoint> out;
    out.reserve(candidates.size());
    for (const HandleSnapCandidate& c : candidates) {
        const OverlayPoint p = target_list_pt(origin, c.value);
        out.push_back({p.x, p.y, c.key == current});
    }
    return out;
}

std::vector<double> step_values(std::int64_t first, std::int64_t last, double step) {
    std::vector<double> out;
    if (last < first) return out;
    // Testing for the last index before the increment lets last be the largest int64 without
    // overflowing i.
    for (std::int64_t i = first;; ++i) {
        // Multiplying by the index avoids the drift of repeated addition, and rounding to nine
        // decimals removes binary noise: 3 × 0.1 gives 0.30000000000000004 and is stored as 0.3.
        out.push_back(std::round(static_cast<double>(i) * step * 1e9) / 1e9);
        if (i == last) break;
    }
    return out;
}

// Returns one of the given pointers, or null when no bar has the wanted sign, so the caller must
// keep the elements alive and check the result. The bars themselves must not be null. Among series
// 1, 3 and 3 with fitting values, the second 3 is returned.
const OverlayElement* outermost_stacked_bar(const std::vector<const OverlayElement*>& bars, const Json& document,
                                            std::uint32_t category, bool positive) {
    const OverlayElement* best = nullptr;
    for (const OverlayElement* bar : bars) {
        const double v = target_list_series_value(document, bar->series_index, category);
        // A value of 0 passes neither way, so bars with missing data are never chosen.
        if (!(positive ? v > 0 : v < 0)) continue;
        // A bar without a series ranks below every bar with one; a later bar wins a tie.
        if (!best || !best->series_index ||
            (bar->series_index && *bar->series_index >= *best->series_index))
            best = bar;
    }
    return best;
}

std::vector<std::string> collect_shaded_region_ids(const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    for (const std::string& id : ids)
        if (std::optional<std::string> region = shaded_region_id_of_element(id)) out.push_back(std::move(*region));
    return out;
}

// Compares with the last kept id only, so a, a, b, a gives a, b, a; a full removal of duplicates
// would need the parts of each region to be adjacent.
std::vector<std::string> distinct_shaded_region_ids(const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    for (std::string& r : collect_shaded_region_ids(ids))
        if (out.empty() || out.back() != r) out.push_back(std::move(r));
    return out;
}

}  // namespace kg::addin::overlay

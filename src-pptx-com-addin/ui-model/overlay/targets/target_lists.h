// List steps of the overlay's grips: targets made from prepared geometry
// (axis ends, bar gaps, scatter sizes, labels, text boxes, pie labels,
// arrow ends), the text-box entries grip sizing needs, snap points offered
// while an arrow end or a handle is dragged, and small lists the handle
// builders share (marks along a polyline, value slots, a ladder of step
// values, the grips of laid-out annotations with their key, the outermost stacked bar, label
// items by path prefix). Positions are slide points; geometry given in
// chart pixels is placed at p × 0.75 + origin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/annotation_shapes.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/gap_anchors.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"

namespace kg::addin::overlay {

// ---- targets from geometry -------------------------------------------------

// An axis end in chart pixels: `end` 0 the first bound (minimum), 1 the second.
struct AxisBoundEntry {
    OverlayPoint point;
    std::uint8_t end = 0;
};
// Appends one axis-bound target per entry.
void axis_bound_targets(const std::vector<AxisBoundEntry>& entries, OverlayPoint origin, bool horizontal,
                        std::vector<HandleTarget>& out);

// One bar-gap target per anchor, with the series of the anchor's element.
std::vector<HandleTarget> bar_gap_targets(std::vector<GapAnchor> anchors, const std::vector<OverlayElement>& elements);
// A marker-size grip at the lower right corner of each element with the id.
std::vector<HandleTarget> scatter_resize_targets(const std::vector<OverlayElement>& elements, std::string_view id);
// A label moved whole over each element with the id.
std::vector<HandleTarget> label_placement_targets(const std::vector<OverlayElement>& elements, std::string_view id);
// For each element with the id: the left width grip 5 px out of its left
// edge, the right one 5 px out of its right edge (4 wide, min(0.8 of the
// box height, 24) high, in pixels), then the box moved whole.
std::vector<HandleTarget> text_box_targets(const std::vector<OverlayElement>& elements, std::string_view element_id,
                                           const std::string& box_id);
// A pie series label moved whole over each element with the id.
std::vector<HandleTarget> pie_label_targets(const std::vector<OverlayElement>& elements, std::string_view element_id,
                                            std::uint32_t label_index);
std::vector<HandleTarget> annotation_arrow_targets(const std::vector<ArrowEndpointEntry>& entries,
                                                   std::string_view annotation_id, OverlayPoint origin,
                                                   bool horizontal);
// (box id, box) of every text-box move target.
std::vector<TextBoxEntry> text_box_entries(const std::vector<HandleTarget>& targets);

// Rectangles (left, top, right, bottom) with room in both directions.
std::vector<handles::PixelBox> non_empty_rects(const std::vector<handles::PixelBox>& candidates);

// ---- snap points -------------------------------------------------------------

struct SnapPoint {
    double x = 0, y = 0;
    bool marked = false;
    friend bool operator==(const SnapPoint&, const SnapPoint&) = default;
};
// A data point an arrow end can snap to: equal when the mains are equal and
// the indices both absent or equal.
struct ArrowPointKey {
    std::uint64_t main = 0;
    std::optional<std::uint64_t> index;
    friend bool operator==(const ArrowPointKey&, const ArrowPointKey&) = default;
};
// The candidates (keys and points walked together) but the one at the
// arrow's other end and those without a point; marked: the current one.
std::vector<SnapPoint> arrow_end_snap_points(const std::vector<ArrowPointKey>& keys,
                                             const std::vector<std::optional<OverlayPoint>>& points,
                                             const ArrowPointKey& excluded, const ArrowPointKey& current,
                                             OverlayPoint origin);
// One point per coordinate but the own one, on the handle's line.
std::vector<SnapPoint> arrow_line_snap_points(const std::vector<double>& coordinates,
                                              std::optional<std::size_t> own_index, bool vertical, OverlayPoint handle,
                                              OverlayPoint origin);
// A snap candidate keyed by a name and a number, or by a pair of numbers.
struct SnapCandidateKey {
    std::optional<std::string> name;
    double first = 0, second = 0;
    friend bool operator==(const SnapCandidateKey&, const SnapCandidateKey&) = default;
};
struct HandleSnapCandidate {
    SnapCandidateKey key;
    OverlayPoint value;  // chart pixels
};
// (position, is-current) per candidate; current when its key is the key
// the dragged handle's end (0 or 1) has now.
std::vector<SnapPoint> snap_candidate_points(const std::vector<HandleSnapCandidate>& candidates, OverlayPoint origin,
                                             const std::pair<SnapCandidateKey, SnapCandidateKey>& current_keys,
                                             std::size_t end);

// ---- small lists -------------------------------------------------------------

// 0 for the first point, 1 for the last, 2 between (a lone point: 0).
template <class Point>
std::vector<std::pair<const Point*, std::uint8_t>> polyline_point_marks(const std::vector<const Point*>& points) {
    std::vector<std::pair<const Point*, std::uint8_t>> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        out.emplace_back(points[i], i == 0 ? std::uint8_t{0} : i + 1 == points.size() ? std::uint8_t{1} : std::uint8_t{2});
    return out;
}

// Each entry's value in the first slot with its flag clear, else the second.
template <class Entry>
struct ValueSlot {
    Entry entry;
    std::optional<double> first, second;
};
template <class Entry, class ValueOf, class FlagOf>
std::vector<ValueSlot<Entry>> value_slots(const std::vector<Entry>& entries, ValueOf value_of, FlagOf flag_of) {
    std::vector<ValueSlot<Entry>> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        ValueSlot<Entry> slot{e, std::nullopt, std::nullopt};
        (flag_of(e) ? slot.second : slot.first) = value_of(e);
        out.push_back(std::move(slot));
    }
    return out;
}

// round(i × step × 1e9) / 1e9 for i = first ..= last (halves away from zero).
std::vector<double> step_values(std::int64_t first, std::int64_t last, double step);

// A group of grips: a laid-out annotation, its key, the grips its layout
// offers (its entries) and its drawn elements.
using HandleGroup = chart::annotations::AnnotationShape;
// (key, entry) for every entry of every group, in order; the groups are
// consumed (their drawn elements released as the walk passes them).
std::vector<std::pair<std::string, chart::annotations::AnnotationHandle>> group_entries_with_keys(
    std::vector<HandleGroup> groups);

// Of the bars whose `seriesData` value (row series + 1, column category +
// 1; missing or not a number counts 0) has the wanted sign, the one of the
// greatest series (none ranks lowest; the later bar wins a tie).
const OverlayElement* outermost_stacked_bar(const std::vector<const OverlayElement*>& bars, const Json& document,
                                            std::uint32_t category, bool positive);

// The items whose path's first two dot-separated parts are a flagged prefix.
struct LabelPathPrefix {
    std::string text;
    bool flag = false;
};
template <class Item, class PathOf>
std::vector<Item> keep_label_items_with_prefix(std::vector<Item> items, const std::vector<LabelPathPrefix>& prefixes,
                                               PathOf path_of) {
    std::vector<Item> out;
    for (Item& item : items) {
        const std::string_view path = path_of(item);
        const std::size_t first = path.find('.');
        const std::size_t second = first == std::string_view::npos ? first : path.find('.', first + 1);
        const std::string_view head = path.substr(0, second);
        for (const LabelPathPrefix& p : prefixes)
            if (p.flag && p.text == head) {
                out.push_back(std::move(item));
                break;
            }
    }
    return out;
}

// The region ids of the shaded-region element ids among `ids` (one per id).
std::vector<std::string> collect_shaded_region_ids(const std::vector<std::string>& ids);
// The same, each region once where its parts follow one another (a
// region selected by its body and its border).
std::vector<std::string> distinct_shaded_region_ids(const std::vector<std::string>& ids);

// The record's name, then each of its items' names.
template <class Record>
std::vector<std::string> name_with_item_names(const Record& record) {
    std::vector<std::string> out{record.name};
    for (const auto& item : record.items) out.push_back(item.name);
    return out;
}

}  // namespace kg::addin::overlay

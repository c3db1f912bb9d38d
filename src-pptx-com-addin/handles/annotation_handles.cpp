/*
 * Holds the arithmetic behind dragging a chart annotation's handles: arrow ends, anchors, label
 * stops and pixel offsets. A maker captures the starting state, a move function updates the
 * current state and tells whether it changed, and a writes function turns the difference from the
 * start into document paths and values. The document itself is not touched here, and a drag that
 * ends where it began writes nothing. Makers must run first, as the moves and writes rely on the
 * limits, candidates and start values they store.
 */
#include "src-pptx-com-addin/handles/annotation_handles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/handles/readouts.h"

namespace kg::addin::handles {

namespace {

// Seven stops make six equal gaps, hence the division by one less than this count.
constexpr std::size_t kDifferenceLabelStops = 7;
// How far a connector or CAGR end keeps from the frame's edges and its ends.
constexpr double kEdgeGapPx = 10;
// How far a CAGR end may go from its base on the side that the frame's edge or the given limit
// does not bound.
constexpr double kCagrReachPx = 50;

// A HandleValue number is always finite.
HandleValue number_or_null(double v) { return std::isfinite(v) ? HandleValue(v) : HandleValue(NullValue{}); }

}  // namespace

// ---- arrow ends ------------------------------------------------------------

ArrowEndDrag new_arrow_end_drag(bool is_difference, std::string id, std::uint8_t end,
                                const std::array<ArrowEndpoint, 2>& endpoints,
                                std::vector<EndpointCandidate> candidates, bool use_y) {
    // Start and current begin as equal copies, so later differences are the drag's doing. The end
    // is reduced to 0 or 1 because it indexes both arrays.
    return ArrowEndDrag{endpoints, endpoints, std::move(id), std::move(candidates), is_difference,
                        static_cast<std::uint8_t>(end ? 1 : 0), use_y};
}

// Measures along one axis only, so the pointer's drift across it has no effect: with x in use and
// the pointer at 48, candidates at 20 and 60 are 28 and 12 away, and the second wins.
bool arrow_end_move(ArrowEndDrag& drag, double x, double y) {
    if (drag.candidates.empty()) return false;
    const double coordinate = drag.use_y ? y : x;
    const EndpointCandidate* best = nullptr;
    double best_distance = 0;
    for (const EndpointCandidate& c : drag.candidates) {
        const double d = std::fabs((drag.use_y ? c.y : c.x) - coordinate);
        if (!best || d < best_distance) {  // ties keep the earlier candidate
            best = &c;
            best_distance = d;
        }
    }
    ArrowEndpoint& now = drag.current[drag.end];
    const ArrowEndpoint next{best->category, best->series};
    // Compared with the previous move, not with the start, so a pointer that stays near one
    // candidate reports no change.
    const bool changed = next != now;
    now = next;
    return changed;
}

// Category and series are compared separately, so moving to another series of the same category
// writes just the series path, for instance "startSeries".
HandleWrites arrow_end_writes(const ArrowEndDrag& drag) {
    const std::string prefix =
        (drag.is_difference ? "annotations.differenceArrows." : "annotations.cagrs.") + drag.id + ".";
    HandleWrites out;
    for (int i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "start" : "end";
        const ArrowEndpoint &was = drag.start[i], &now = drag.current[i];
        if (now.category != was.category) out.push_back({prefix + name, static_cast<double>(now.category)});
        // An end without a series is written as null, which replaces a series number stored
        // earlier.
        if (now.series != was.series)
            out.push_back({prefix + name + "Series",
                           now.series ? HandleValue(static_cast<double>(*now.series)) : HandleValue(NullValue{})});
    }
    return out;
}

// ---- level-arrow anchors ---------------------------------------------------

LevelAnchorDrag new_level_anchor_drag(std::string id, std::uint8_t end, const std::array<LevelAnchor, 2>& anchors,
                                      std::vector<AnchorCandidate> candidates) {
    LevelAnchorDrag d{std::move(id), std::move(candidates), anchors, anchors, static_cast<std::uint8_t>(end ? 1 : 0)};
    const LevelAnchor& other = anchors[1 - d.end];
    // Takes out the anchor the other end sits on, so a drag cannot put both ends on one anchor. If
    // that empties the list, moves do nothing.
    std::erase_if(d.candidates, [&](const AnchorCandidate& c) { return c.anchor == other; });
    return d;
}

bool level_anchor_move(LevelAnchorDrag& drag, double x, double y) {
    if (drag.candidates.empty()) return false;
    const AnchorCandidate* best = nullptr;
    double best_distance = 0;
    for (const AnchorCandidate& c : drag.candidates) {
        // Anchors are spread over the plane, so this takes the straight distance, unlike the
        // one-axis search for arrow ends.
        const double d = std::hypot(c.x - x, c.y - y);
        if (!best || d < best_distance) {
            best = &c;
            best_distance = d;
        }
    }
    LevelAnchor& now = drag.current[drag.end];
    const bool changed = !(now == best->anchor);
    now = best->anchor;
    return changed;
}

HandleWrites level_arrow_writes(const LevelAnchorDrag& drag) {
    HandleWrites out;
    for (int i = 0; i < 2; ++i) {
        const LevelAnchor &was = drag.start[i], &now = drag.current[i];
        if (now == was) continue;
        const std::string prefix = "annotations.levelArrows." + drag.id + ".anchorPoints." + std::to_string(i) + ".";
        if (const auto* point = std::get_if<DataPointAnchor>(&now)) {
            // The two kinds of anchor use different keys at the same path. Changing from a line to
            // a point must null the line's keys, or the stored anchor would carry both.
            if (std::holds_alternative<LevelLineAnchor>(was))
                for (const char* key : {"kind", "lineId", "positionIndex", "type"})
                    out.push_back({prefix + key, NullValue{}});
            out.push_back({prefix + "columnIndex", number_or_null(point->column)});
            out.push_back({prefix + "seriesIndex", number_or_null(point->series)});
        } else {
            const auto& line = std::get<LevelLineAnchor>(now);
            out.push_back({prefix + "kind", std::string("levelLine")});
            out.push_back({prefix + "lineId", line.line_id});
            out.push_back({prefix + "positionIndex", number_or_null(line.position)});
            out.push_back({prefix + "type", std::string("levelLine")});
            // The point's keys are nulled without looking at the old kind, so a move from one line
            // to another writes these nulls too.
            out.push_back({prefix + "columnIndex", NullValue{}});
            out.push_back({prefix + "seriesIndex", NullValue{}});
        }
    }
    return out;
}

// ---- stops -----------------------------------------------------------------

StopHandle make_difference_label_handle(const std::string& id, double first, double last,
                                        std::optional<std::size_t> start) {
    StopHandle h;
    // With first 0 and last 60 the stops are 0, 10, 20 and so on to 60. If last is smaller than
    // first they run downwards.
    for (std::size_t k = 0; k < kDifferenceLabelStops; ++k)
        h.stops.push_back({first + double(k) * (last - first) / double(kDifferenceLabelStops - 1), StopKind::Ordinary});
    h.path = "annotations.differenceArrows." + id + ".labelPositionIndex";
    h.start = h.current = start;
    return h;
}

StopHandle make_level_arrow_handle(const std::string& id, std::vector<Stop> stops, std::optional<std::size_t> start) {
    StopHandle h;
    h.stops = std::move(stops);
    h.path = "annotations.levelArrows." + id + ".verticalLinePositionIndex";
    h.start = h.current = start;
    return h;
}

// Decides on the special stop outside the ordinary ones first, then falls back to the nearest
// stop. With ordinary stops at 10 and 20 and a Beyond stop at 40, the switch is at (20 + 40) / 2 =
// 30. A coordinate of exactly 30 takes Beyond, where the plain search would keep an earlier stop
// at 20.
std::optional<std::size_t> nearest_stop_index(const std::vector<Stop>& stops, double coordinate) {
    if (stops.empty()) return std::nullopt;
    // Both start as NaN, which fmin and fmax replace with the first real position. If no ordinary
    // stop has one they stay NaN, the comparisons below are false, and the nearest search decides.
    double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
    bool any_ordinary = false;
    std::optional<std::size_t> beyond, before;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        if (s.kind == StopKind::Ordinary) {
            any_ordinary = true;
            lo = std::fmin(lo, s.position);  // NaN positions are skipped
            hi = std::fmax(hi, s.position);
        } else if (s.kind == StopKind::Beyond && !beyond) {
            beyond = i;
        } else if (s.kind == StopKind::Before && !before) {
            before = i;
        }
    }
    if (any_ordinary) {
        if (beyond) {
            // A Before stop gets its own threshold only when there is no Beyond stop; with both
            // present it can still win by distance.
            if (coordinate >= (hi + stops[*beyond].position) / 2) return beyond;
        } else if (before) {
            if (coordinate <= (lo + stops[*before].position) / 2) return before;
        }
    }
    std::optional<std::size_t> best;
    double best_distance = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const double d = std::fabs(stops[i].position - coordinate);
        // A stop without a position cannot be chosen. If the coordinate itself is NaN, each stop
        // is skipped and the result is empty.
        if (std::isnan(d)) continue;
        if (!best || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

bool stop_handle_move(StopHandle& handle, double coordinate) {
    handle.moved = true;
    const auto index = nearest_stop_index(handle.stops, coordinate);
    if (!index) return false;
    // An empty current differs from a found index, so the first stop reached counts as a change.
    const bool changed = handle.current != index;
    handle.current = index;
    return changed;
}

HandleWrites stop_index_writes(const StopHandle& handle) {
    // Without a move or a found stop there is no index to write, and a return to the starting stop
    // needs none.
    if (!handle.moved || !handle.current || handle.start == handle.current) return {};
    return {{handle.path, static_cast<double>(*handle.current)}};
}

// ---- offsets ---------------------------------------------------------------

OffsetHandle make_difference_connector_handle(const std::string& id, const ConnectorEnds& ends, bool side,
                                              double limit, double start_offset, double grab) {
    OffsetHandle h;
    h.path = "annotations.differenceArrows." + id + ".horizontalYOffset";
    h.base = ends.base;
    // Picks the stretch the connector may use. With ends at 80 and 120 and a limit of 300,
    // differing flags give 130 to 290, past both ends; equal flags give 10 to 70, before both.
    if (ends.flag != side) {
        h.lower = std::max(ends.a, ends.b) + kEdgeGapPx;
        h.upper = limit - kEdgeGapPx;
    } else {
        h.lower = kEdgeGapPx;
        h.upper = std::min(ends.a, ends.b) - kEdgeGapPx;
    }
    h.start = h.current = start_offset;
    h.grab = grab;
    return h;
}

// The limits are positions, not offsets. For a base of 100 and a limit of 300 the end may lie from
// 50 to 290; without a limit it may lie from 10 to 150.
OffsetHandle make_cagr_handle(const std::string& id, bool end, double base, bool has_limit, double limit,
                              double start_offset, double grab) {
    OffsetHandle h;
    h.path = "annotations.cagrs." + id + (end ? ".endYOffset" : ".startYOffset");
    h.base = base;
    h.lower = has_limit ? base - kCagrReachPx : kEdgeGapPx;
    h.upper = has_limit ? limit - kEdgeGapPx : base + kCagrReachPx;
    h.start = h.current = start_offset;
    h.grab = grab;
    h.is_cagr = true;
    return h;
}

bool offset_handle_move(OffsetHandle& handle, double coordinate) {
    handle.moved = true;
    // Adds the pointer's travel since the grab to the starting offset, so the handle does not jump
    // to the pointer when it was gripped off centre.
    double offset = handle.start + (coordinate - handle.grab);
    if (!std::isfinite(offset)) return false;
    // The limits apply to base plus offset and are turned back into an offset. The lower one comes
    // last, so it wins if the stretch is empty: with lower 130 and upper 90 the handle ends at
    // 130.
    if (handle.base + offset > handle.upper) offset = handle.upper - handle.base;
    if (handle.base + offset < handle.lower) offset = handle.lower - handle.base;
    const bool changed = offset != handle.current;
    handle.current = offset;
    return changed;
}

HandleWrites offset_handle_writes(const OffsetHandle& handle) {
    if (!handle.moved || handle.current == handle.start || !std::isfinite(handle.current)) return {};
    return {{handle.path, handle.current}};
}

std::optional<std::string> offset_readout(const OffsetHandle& handle) {
    if (!handle.is_cagr) return std::nullopt;
    return "Offset " + signed_pixel_text(handle.current);
}

// Both ends share one lower limit. Bases 100 and 140 with a limit of 300 give a lower limit of 50,
// from the smaller base, and an upper one of 290 for both. Without a limit the lower is 10 and the
// uppers are 150 and 190.
CagrBothDrag make_cagr_both_handle(const std::string& id, double base_start, double base_end, bool has_limit,
                                   double limit, double offset_start, double offset_end, double grab) {
    CagrBothDrag d;
    d.id = id;
    d.base_start = base_start;
    d.base_end = base_end;
    d.offset_start = offset_start;
    d.offset_end = offset_end;
    d.grab = grab;
    if (has_limit) {
        d.lower = std::min(base_start, base_end) - kCagrReachPx;
        d.upper_start = d.upper_end = limit - kEdgeGapPx;
    } else {
        d.lower = kEdgeGapPx;
        d.upper_start = base_start + kCagrReachPx;
        d.upper_end = base_end + kCagrReachPx;
    }
    return d;
}

// One delta moves both ends, so the distance between them stays the same. With ends at 100 and
// 140, a lower limit of 10 and a travel of -95, the raw start would be 5; delta becomes -90 and
// the ends stop at 10 and 50.
bool cagr_both_move(CagrBothDrag& drag, double coordinate) {
    drag.moved = true;
    double delta = coordinate - drag.grab;
    if (!std::isfinite(delta)) return false;
    const double fs = drag.base_start + drag.offset_start, fe = drag.base_end + drag.offset_end;
    const double s = fs + delta, e = fe + delta;  // the raw ends, before any limit
    // Where both ends pass the lower limit, max keeps the smaller movement, so the end that meets
    // the limit first holds back the other. The upper limits do the same with min.
    if (s < drag.lower) delta = std::max(delta, drag.lower - fs);
    if (e < drag.lower) delta = std::max(delta, drag.lower - fe);
    if (s > drag.upper_start) delta = std::min(delta, drag.upper_start - fs);
    if (e > drag.upper_end) delta = std::min(delta, drag.upper_end - fe);
    const bool changed = delta != drag.delta;
    drag.delta = delta;
    return changed;
}

// Writes both offsets or neither, since one alone would tilt the line. The same delta goes on top
// of each end's own starting offset.
HandleWrites cagr_offset_writes(const CagrBothDrag& drag) {
    if (!drag.moved || drag.delta == 0) return {};
    const double s = drag.offset_start + drag.delta, e = drag.offset_end + drag.delta;
    if (!std::isfinite(s) || !std::isfinite(e)) return {};
    return {{"annotations.cagrs." + drag.id + ".startYOffset", s}, {"annotations.cagrs." + drag.id + ".endYOffset", e}};
}

// Shows the delta after the limits, so the number stops changing when the line does.
std::string moved_readout(const CagrBothDrag& drag) { return "Moved " + signed_pixel_text(drag.delta); }

}  // namespace kg::addin::handles

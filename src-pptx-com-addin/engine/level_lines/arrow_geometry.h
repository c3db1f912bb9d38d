// The two arrow shapes that join two bars of a bar-family chart, worked out
// on the arrow anchor map (oriented frame, see arrow_anchor_map.h):
//
//   lane arrow     difference arrows: a leg rises from each bar to a lane
//                  parallel to the category axis, above (or below) everything
//                  between them; the label sits centred on the lane
//
//              label
//        +----[ +5 ]-----+   lane: 24 px above the taller bar without labels
//        |               v
//        |              ##    legs start 6 px from a bar, 12 px from its
//       ##              ##    total label
//
//   sloped arrow   CAGR arrows: a straight line from the top (or bottom) of
//                  one bar to the other's, never steeper than 30 degrees,
//                  lifted clear of the bars and labels it crosses; the label
//                  sits on the line
//
// A missing anchor gives side 2 (lane) or 255 (sloped) and nothing else is
// valid; callers drop such arrows.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"

namespace kg::chart {

// Minimum and maximum of the arrow geometry: both keep the first operand when
// the other is NaN.
inline double arrow_min(double a, double b) { return b < a ? b : a; }
inline double arrow_max(double a, double b) { return b > a ? b : a; }

inline constexpr std::uint8_t kLaneArrowMissing = 2;
inline constexpr std::uint8_t kSlopedArrowMissing = 255;

struct LaneArrowSpec {
    bool start_by_row = false;
    std::uint64_t start_row = 0;
    bool end_by_row = false;
    std::uint64_t end_row = 0;
    bool has_lane_offset = false;
    double lane_offset = 0;  // added to the lane unchanged
    std::uint64_t start_category = 0;
    std::uint64_t end_category = 0;
    double label_position = 0.5;  // from the left leg (0) to the right leg (1)
    double stroke_width = 1.5;
    double label_width = 0;
    double label_height = 0;
};

// Cross offsets of the two legs, added to the anchors' centres.
struct LegOffsets {
    double start = 0;
    double end = 0;
};

struct LaneArrowGeometry {
    double start_x = 0, end_x = 0;
    double start_attach = 0, end_attach = 0;  // value coordinates where the legs begin
    double lane = 0;
    double label_centre = 0;
    Rect label;
    Rect bounds;
    std::uint8_t side = kLaneArrowMissing;  // 0 above, 1 below, 2 anchor missing
};

struct SlopedArrowSpec {
    bool start_by_row = false;
    std::uint64_t start_row = 0;
    bool end_by_row = false;
    std::uint64_t end_row = 0;
    std::optional<double> start_offset;  // `startYOffset`, oriented
    std::optional<double> end_offset;    // `endYOffset`, oriented
    std::uint64_t start_category = 0;
    std::uint64_t end_category = 0;
    double push = 0;  // outward distance
    double label_position = 0.5;
    double stroke_width = 1.5;
    double label_width = 0;
    double label_height = 0;
};

struct SlopedArrowGeometry {
    double start_x = 0, end_x = 0;
    std::pair<double, double> before_offsets{0, 0};  // (start y, end y) before the user offsets
    double start_y = 0, end_y = 0;
    Rect label;
    double label_position = 0.5;
    Rect bounds;
    std::uint8_t side = kSlopedArrowMissing;  // 0 above, 1 below, 2 mixed signs, 255 anchor missing
};

// Padding of an arrow's bounds at its head for a line `stroke` px wide.
double arrowhead_half_width(double stroke);

LaneArrowGeometry arrow_geometry_between(const ArrowAnchorMap& map, const LaneArrowSpec& spec,
                                         const LegOffsets& offsets, double push);
SlopedArrowGeometry sloped_arrow_geometry(const ArrowAnchorMap& map, const SlopedArrowSpec& spec);

struct ArrowSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const ArrowSegment&, const ArrowSegment&) = default;
};

// A difference arrow as the lane step sees it.
struct LaneArrow {
    LaneArrowSpec spec;
    LegOffsets offsets;
};

// One arrow in the lane step: what later arrows must clear, and the geometry
// it was made from.
struct ArrowLaneItem {
    std::vector<ArrowSegment> segments;
    Rect label;
    double stroke_width = 0;
    std::uint8_t side = 0;
    std::variant<LaneArrowGeometry, SlopedArrowGeometry> geometry;
    double push = 0;
    bool sloped = false;
};

// A difference arrow pushed outward by `distance` (the push is -distance
// above, +distance below); none when an anchor is missing. Its one segment
// is the lane.
std::optional<ArrowLaneItem> lane_arrow_item(const ArrowAnchorMap& map, const LaneArrow& arrow, double distance,
                                             bool above);
// A CAGR arrow with the given push and label position; none when an anchor
// is missing. Its one segment is the line.
std::optional<ArrowLaneItem> sloped_arrow_item(const ArrowAnchorMap& map, const SlopedArrowSpec& arrow,
                                               double push, double label_position);

}  // namespace kg::chart

// Arrow lanes: difference arrows (lane arrows) and CAGR arrows (sloped
// arrows) are pushed outward one after another until each clears the labels
// and lines of the arrows already placed on its side.
//
// Order: fixed arrows first (a lane arrow with a lane offset other than 0, a
// sloped arrow with a start or end offset other than 0 or with ends of mixed
// signs; fixed arrows are never pushed), then lane arrows before sloped ones,
// then the narrowest first, ties by id bytes. Each arrow is pushed at most 24
// times; before each push a sloped arrow's label tries the other places
// along its line (`cagr_label_fractions`) and stays where one is free; once
// pushed, its label moves to the middle of its line.
//
// Lane band (when the map was built with lanes on): pushes should stay within
// 0.25 x the plot extent of the outermost unpinned arrow of a side (0.2 when arrows
// lie on both sides). A push that would leave it is retried with a margin of
// 1 px instead of 4, then testing labels only, and then accepted anyway;
// `overlap_remains` then tells whether lines still cross labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/arrow_geometry.h"

namespace kg::chart {

struct LaneArrowInput {
    std::string id;
    LaneArrow arrow;
};

struct SlopedArrowInput {
    std::string id;
    SlopedArrowSpec arrow;
};

// What later arrows must clear.
struct PlacedLaneArrow {
    std::vector<ArrowSegment> segments;
    Rect label;
    double stroke_width = 0;
    std::uint8_t side = 0;
};

struct LaneResult {
    std::string id;
    ArrowLaneItem item;  // the final geometry and its push
    std::uint64_t pushes = 0;
    bool fixed = false;
    bool overlap_remains = false;
};

struct ArrowLaneResults {
    std::vector<LaneResult> lane;    // difference arrows, in placement order
    std::vector<LaneResult> sloped;  // CAGR arrows, in placement order
};

// How far `item` must move outward (side 0 up, else down) to clear one placed
// arrow: labels that overlap, the item's lines through the placed label and
// the placed lines through the item's label (never lines against lines). A
// positive distance is at least 1.
std::pair<std::uint8_t, double> lane_push_distance(const ArrowLaneItem& item, const PlacedLaneArrow& placed,
                                                   double margin, bool labels_only);

// The label positions (fractions along the arrow) a CAGR label may try when
// its place is taken, in the order tried: 0.42, 0.58, 0.34, 0.66, 0.26,
// 0.74, each only when a label `label_length` long centred there keeps 8 px
// from both ends of an arrow spanning `span`.
std::vector<double> cagr_label_fractions(double span, double label_length);

// The index of the chosen candidate: by the middle of its first segment
// along the value axis, outermost first (smallest for arrows above their
// anchors, largest for the others); a later candidate must be better by more
// than half a pixel. `candidates` must not be empty.
std::size_t best_lane_candidate(const std::vector<ArrowLaneItem>& candidates);

// Arrows whose anchors are missing get no result.
ArrowLaneResults assign_arrow_lanes(const ArrowAnchorMap& map, const std::vector<LaneArrowInput>& lane_arrows,
                                    const std::vector<SlopedArrowInput>& sloped_arrows);

}  // namespace kg::chart

// Difference arrows drawn as a vertical arrow between two levels, with the
// label beside them: each is shifted sideways in 2 px steps (up to 160 px)
// until it and its label clear the bars, labels and arrows already there.
// Shortest arrows go first; when some find no free shift, the reversed order
// is tried once and kept only when fewer are left without one.
//
// Also here: the free stretches of a dashed connector line cut around labels
// and obstacles (`free_line_segments`), and the walk over boxes that meet an
// arrow's band (`next_band_obstacle`). All in the oriented frame of the arrow
// anchor map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_geometry.h"

namespace kg::chart {

enum class VerticalLabelSide : std::uint8_t { Left = 0, Right = 1, Centred = 2 };
enum class VerticalShiftMode : std::uint8_t { Smaller = 0, Larger = 1, Both = 2 };

struct VerticalDifferenceArrow {
    std::optional<double> start_connector;  // cross position where the connector at the start level begins
    std::optional<double> end_connector;
    std::string id;
    double x = 0;  // cross position before shifting
    double start_level = 0, end_level = 0;
    double label_width = 0, label_height = 0;
    double label_gap = 0;
    double width = 0;  // drawn width, arrowheads included
    VerticalLabelSide label_side = VerticalLabelSide::Right;
    VerticalShiftMode shift_mode = VerticalShiftMode::Both;
};

struct PlacedVerticalArrow {
    std::string id;
    Rect label;
    ArrowSegment line;  // (x, start level) to (x, end level)
    double shift = 0;
    std::uint64_t same_side_count = 0;  // 0 unshifted; else 1 + earlier arrows shifted the same way
};

struct VerticalArrowRun {
    std::vector<PlacedVerticalArrow> arrows;  // in the order placed
    std::size_t without_free_shift = 0;
};

// The shifts tried: 0, then 2 .. 160 in steps of 2 towards the mode's sides
// (+k before -k when both).
std::vector<double> vertical_arrow_shifts(VerticalShiftMode mode);

// The boxes a level arrow's label and band must clear, from the anchor
// sites: the data labels of the bar sites, then the boxes of the marked
// sites (the obstacles connector lines are cut around).
std::vector<Rect> site_label_boxes(std::span<const ArrowAnchor> sites);
// The bars: the boxes of every site that is not an obstacle alone.
std::vector<Rect> site_bar_boxes(std::span<const ArrowAnchor> sites);

// What one arrow's shifts are tested against.
struct SpineObstacles {
    std::vector<Rect> site_labels;   // site_label_boxes
    std::vector<Rect> site_bars;     // site_bar_boxes
    std::vector<Rect> labels;        // the caller's boxes, then the labels of the arrows placed
    std::vector<ArrowSegment> lines;  // the spines and connectors of the arrows placed
};

// The first shift at which the arrow's label grown by 4 px overlaps no site
// label, bar or label, and meets no placed line; its band (x +- (half width
// + 2) between its levels) meets no site label or label, its spine (x +-
// half width) no bar; and its connectors, half the width thick, cross no
// label. None when every shift is taken.
std::optional<double> first_free_spine_offset(const VerticalDifferenceArrow& arrow, std::span<const double> shifts,
                                              const SpineObstacles& obstacles);

// The order arrows are placed in: the shortest spine first (total order of
// its length), then by id bytes.
bool order_level_arrows(const VerticalDifferenceArrow& a, const VerticalDifferenceArrow& b);

VerticalArrowRun place_vertical_difference_arrows_in_order(const ArrowAnchorMap& map,
                                                           const std::vector<VerticalDifferenceArrow>& arrows,
                                                           const std::vector<Rect>& obstacles);
std::vector<PlacedVerticalArrow> place_vertical_difference_arrows(const ArrowAnchorMap& map,
                                                                  std::vector<VerticalDifferenceArrow> arrows,
                                                                  const std::vector<Rect>& obstacles);

// The cross intervals that block a connector at value coordinate `at`
// between lo and hi (lo <= hi): in site order each data label, then each
// marked site's box, that comes within 2 px of the line, widened by 2 px.
std::vector<std::pair<double, double>> blocked_line_intervals(std::span<const ArrowAnchor> sites, double at,
                                                              double lo, double hi);

// The stretches (from, to) of a connector along the cross direction at value
// coordinate `at` that stay 2 px clear of the map's label boxes and line
// blockers; stretches under 3 px are dropped.
std::vector<std::pair<double, double>> free_line_segments(const ArrowAnchorMap& map, double from, double to,
                                                          double at);

// Walks a first and then a second box list for the boxes that meet an
// arrow's band: cross position a +- (b + 2), values strictly between c and e.
struct BandQuery {
    double a = 0, b = 0, c = 0, e = 0;
};
struct BandObstacleCursor {
    const std::vector<Rect>* first = nullptr;
    const std::vector<Rect>* second = nullptr;
    std::size_t index = 0;
    bool in_second = false;
    Rect found;  // the box the last successful step found
};
// True with `cursor.found` set when a further box meets the band; false
// when both lists are used up.
bool next_band_obstacle(BandObstacleCursor& cursor, const BandQuery& query);

}  // namespace kg::chart

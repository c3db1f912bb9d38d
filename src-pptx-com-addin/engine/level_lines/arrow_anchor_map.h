// Where arrows may attach on a laid-out bar-family chart and what they must
// keep clear of: one anchor per waterfall column, per stack or per member of
// a cluster, plus the boxes of labels already placed (obstacles).
//
// Everything is in canvas pixels in an oriented frame, so one set of rules
// serves vertical and horizontal charts:
//   cross   across the categories: x of a vertical chart, y of a horizontal one
//   value   y of a vertical chart; the negated x of a horizontal one
// A larger value always lies at a smaller value coordinate: "above" means
// towards larger values, and a bar's top is its smaller value coordinate.
//
// The map is built from the laid-out chart (`build_arrow_anchor_map`, in
// `arrows/`), read by the arrow geometry and the lane step of the same build,
// and dropped.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

inline constexpr std::uint64_t kObstacleCategory = std::numeric_limits<std::uint64_t>::max();

struct ArrowAnchor {
    std::uint64_t kind = 0;  // 0 a whole category (stack, waterfall column, obstacle); 1 one cluster member
    std::uint64_t row = 0;   // series of a kind-1 anchor
    bool has_label = false;
    Rect label;              // total-label box or merged obstacle boxes, oriented frame
    bool has_end = false;    // waterfall columns: the level the column ends at is known
    double end = 0;          // value coordinate of that level
    std::uint64_t category = 0;  // kObstacleCategory for an obstacle-only anchor
    double x0 = 0, x1 = 0, centre = 0;  // cross extent of the bar and its middle
    double value = 0;        // net stack sum, series value or waterfall end level; 0 for obstacles
    double top = 0, bottom = 0;  // value-coordinate extent (top < bottom)
    std::uint8_t obstacle_only = 0;  // made from an obstacle box; never found by a lookup
    std::uint8_t line_blocker = 0;   // connector lines are cut around it
    std::uint8_t falling = 0;        // a waterfall column that ends at its bottom (a step down)

    // The series a cluster member stands for.
    std::optional<std::uint64_t> series() const {
        return kind == 1 ? std::optional<std::uint64_t>(row) : std::nullopt;
    }
    // The bar's box in the oriented frame.
    Rect bar_box() const { return {x0, top, x1 - x0, bottom - top}; }
};

struct ArrowAnchorMap {
    bool lanes = false;            // the arrow-lanes switch when the map was built
    double lane_band_near = 0;     // 0.25 x the plot's extent along the value direction
    double lane_band_far = 0;      // 0.4 x that extent
    std::vector<ArrowAnchor> anchors;  // categories ascending, then obstacles
    double plot_near = 0;          // value-coordinate limits of the plot
    double plot_far = 0;
    double outer_limit = 0;        // sloped arrow ends may not pass it
    bool horizontal = false;
    bool clustered = false;        // anchors are per series
};

// The anchor an arrow end names, or null. Unclustered maps: the first anchor
// of the category. Clustered maps: by row, the category's kind-1 anchor of
// that row; without row, the category's first anchor that is not a cluster
// member, else its first anchor. Obstacle-only anchors are never found.
const ArrowAnchor* find_arrow_anchor(const ArrowAnchorMap& map, std::uint64_t category, bool by_row,
                                     std::uint64_t row);

// A canvas rectangle in the oriented frame: {y, -(x + w), h, w} in
// horizontal charts, unchanged in vertical ones.
Rect oriented_box(const Rect& canvas, bool horizontal);

}  // namespace kg::chart

// The shared context of a placement run is the same whichever way its
// searches go: labels and bars standing in index order along an axis (a
// sweep, a binary search) and the same sets out of order (the grids) give
// exactly the sums of the plain pairwise rules, term by term in index order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"
#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

struct BarScene {
    std::vector<FreeLabelState> labels;
    std::vector<LabelObstacle> bars;
};

// Two series of `categories` bars across 700 px, a total label on each bar
// top; the bars are area-only obstacles, but every fifth (or, with
// `colliding`, every one) collides. With `lines`, a series-line piece over
// each second bar (the obstacles stay in order) and every third label owns
// its bar.
BarScene bar_scene(std::size_t categories, bool colliding = false, bool lines = false) {
    BarScene scene;
    const double band = 700.0 / static_cast<double>(categories);
    for (std::size_t c = 0; c < categories; ++c)
        for (std::size_t s = 0; s < 2; ++s) {
            const double x = 50 + (static_cast<double>(c) + 0.2 + 0.3 * static_cast<double>(s)) * band;
            const double top = 60 + static_cast<double>((c * 37 + s * 11) % 300);
            const std::size_t i = scene.labels.size();
            FreeLabelState label = label_at(x + 0.15 * band, top - 3.5, 14, 10);
            label.kind = 1;
            label.group = c;
            scene.labels.push_back(label);
            if (lines && i % 3 == 0) scene.labels.back().own_obstacle = scene.bars.size();
            scene.bars.push_back(obstacle(x, top, x + 0.3 * band, 400, colliding || i % 5 == 0 ? 0 : kAreaOnlyObstacleKind));
            if (lines && s == 1) {
                scene.bars.push_back(obstacle(x, top - 12, x + 0.3 * band, top - 6, kSeriesLineObstacleKind));
                scene.bars.back().group = c;
            }
        }
    return scene;
}

// The scene mirrored and listed backwards, turned a quarter (x and y
// swapped), or shuffled out of any order.
BarScene reversed(BarScene scene) {
    std::reverse(scene.labels.begin(), scene.labels.end());
    std::reverse(scene.bars.begin(), scene.bars.end());
    return scene;
}
BarScene transposed(BarScene scene) {
    for (FreeLabelState& l : scene.labels) std::swap(l.anchor.x, l.anchor.y), std::swap(l.size.width, l.size.height);
    for (LabelObstacle& o : scene.bars) o.rect = {o.rect.y0, o.rect.x0, o.rect.y1, o.rect.x1};
    return scene;
}
BarScene shuffled(BarScene scene) {
    for (std::size_t i = 0; i < scene.labels.size(); ++i) {
        const std::size_t j = (i * 7919 + 13) % scene.labels.size();
        std::swap(scene.labels[i], scene.labels[j]);
        std::swap(scene.bars[i], scene.bars[j]);
    }
    return scene;
}

// Crowding and push by the pairwise rule over every later label.
std::pair<std::vector<double>, std::vector<LabelPoint>> neighbourhood_reference_push(const BarScene& scene) {
    const std::size_t n = scene.labels.size();
    std::vector<double> crowding(n, 0.0);
    std::vector<LabelPoint> push(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const LabelPoint a = scene.labels[i].anchor, b = scene.labels[j].anchor;
            const double vx = a.x - b.x, vy = a.y - b.y;
            const double d2 = vx * vx + vy * vy;
            const double d = std::sqrt(d2);
            if (!(d > 0)) continue;
            if (d < 120) {
                crowding[i] += 1 - d / 120;
                crowding[j] += 1 - d / 120;
            }
            if (d2 < 22500) {
                push[i].x += vx / d2;
                push[i].y += vy / d2;
                push[j].x -= vx / d2;
                push[j].y -= vy / d2;
            }
        }
    return {crowding, push};
}

// The obstacles whose centres lie within the label's reach, in index order.
std::vector<std::size_t> neighbourhood_reference_nearby(const BarScene& scene, const PlacementProfile& profile,
                                                        std::size_t label) {
    const FreeLabelState& s = scene.labels[label];
    const PlacementStage& stage = profile.stage_for(s.kind);
    const double hx = s.size.width / 2 + stage.max_offset + 12, hy = s.size.height / 2 + stage.max_offset + 12;
    std::vector<std::size_t> found;
    for (std::size_t j = 0; j < scene.bars.size(); ++j) {
        const LabelObstacle& o = scene.bars[j];
        const KindPairWeight pair = profile.kind_pair(s.kind, o.kind);
        if (pair.ignore && !pair.counted) continue;
        const LabelPoint c = o.rect.centre();
        if (hx + o.rect.width() / 2 >= std::fabs(c.x - s.anchor.x) && hy + o.rect.height() / 2 >= std::fabs(c.y - s.anchor.y))
            found.push_back(j);
    }
    return found;
}

TEST(PlacementNeighbourhoods, OrderedAndUnorderedSetsGiveThePairwiseSums) {
    const PlacementProfile profile = detail_label_profile();
    const LabelBox bounds{50, 0, 750, 450};
    const BarScene base = bar_scene(150);
    const std::pair<const char*, BarScene> scenes[] = {
        {"in order along x", base},
        {"in reverse order along x", reversed(base)},
        {"in order along y", transposed(base)},
        {"in no order", shuffled(base)},
        {"colliding, in no order", shuffled(bar_scene(150, true))},
        {"in order along x with line pieces and own bars", bar_scene(150, false, true)},
        {"in reverse order along x with line pieces and own bars", reversed(bar_scene(150, false, true))},
    };
    for (const auto& [what, scene] : scenes) {
        SCOPED_TRACE(what);
        const PlacementContext context = build_placement_context(scene.labels, scene.bars, bounds, profile);
        const auto [crowding, push] = neighbourhood_reference_push(scene);
        ASSERT_EQ(context.neighbourhoods.size(), scene.labels.size());
        // Worked out on threads (300 labels) or here: the same neighbourhoods.
        const PlacementContext alone =
            build_placement_context(scene.labels, scene.bars, bounds, profile, PlacementThreading{false, {}});
        ASSERT_EQ(alone.neighbourhoods.size(), scene.labels.size());
        for (std::size_t i = 0; i < scene.labels.size(); ++i) {
            const LabelNeighbourhood& a = context.neighbourhoods[i];
            const LabelNeighbourhood& b = alone.neighbourhoods[i];
            ASSERT_EQ(a.crowding, b.crowding) << i;
            ASSERT_EQ(a.angles, b.angles) << i;
            ASSERT_EQ(a.nearby_indices, b.nearby_indices) << i;
            ASSERT_EQ(a.nearby_boxes.size(), b.nearby_boxes.size()) << i;
            ASSERT_EQ(a.ordered_count, b.ordered_count) << i;
            ASSERT_EQ(a.ordered_box_count, b.ordered_box_count) << i;
            ASSERT_EQ(a.nearby_bounds, b.nearby_bounds) << i;
        }
        bool boxes_gridded = false, all_indexed = true;
        for (std::size_t i = 0; i < scene.labels.size(); ++i) {
            const LabelNeighbourhood& near = context.neighbourhoods[i];
            all_indexed = all_indexed && near.indexed;
            ASSERT_EQ(near.crowding, crowding[i]) << i;
            ASSERT_EQ(near.angles, label_direction_angles(bounds, scene.labels[i].anchor, push[i])) << i;
            // Indexed neighbourhoods list no bars; listed in full, every one.
            const LabelNeighbourhood listed = listed_label_neighbourhood(context, i);
            if (scene.bars.size() == scene.labels.size()) {
                ASSERT_EQ(listed.nearby_indices, neighbourhood_reference_nearby(scene, profile, i)) << i;
            }
            if (!near.indexed) {
                ASSERT_EQ(near.nearby_indices, listed.nearby_indices) << i;
            }
            boxes_gridded = boxes_gridded || (near.boxes_are_all_nearby && !near.box_grid.empty());
            // The obstacle area of candidates around the anchor, against the
            // sum over every nearby obstacle.
            // A box without finite edges is measured over the lists.
            const LabelCandidate home = clamp_free_label(context, i, true, 0, 0);
            const double inf = std::numeric_limits<double>::infinity();
            std::vector<LabelCandidate> candidates{{home.position, {-inf, home.rect.y0, inf, home.rect.y1}, CandidateSlot::Free}};
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {6.0, -9.0}, {-14.0, 3.0}, {2.5, 17.0}, {0.0, -20.0}})
                candidates.push_back(clamp_free_label(context, i, true, dx, dy));
            // Labels far wider than their neighbourhood (names thousands of
            // characters long): a box over all of it, and a strip across it
            // that leaves its top and bottom rows, each read through many
            // cells of the grid.
            const LabelBox& nb = near.nearby_bounds;
            candidates.push_back({home.position, {nb.x0 - 5, nb.y0 - 5, nb.x1 + 5, nb.y1 + 5}, CandidateSlot::Free});
            const double mid = (nb.y0 + nb.y1) / 2, third = (nb.y1 - nb.y0) / 3;
            candidates.push_back({home.position, {nb.x0 - 5, mid - third, nb.x1 + 5, mid + third}, CandidateSlot::Free});
            for (const LabelCandidate& c : candidates) {
                double area = 0;
                for (std::size_t j : listed.nearby_indices) {
                    const double a = box_overlap_area(c.rect, scene.bars[j].rect);
                    if (a > 0) area += a;
                }
                // The overlaps: every listed colliding box, in list order.
                OverlapSummary want;
                for (const NearbyBox& b : listed.nearby_boxes) {
                    const double a = box_overlap_area(c.rect, b.rect);
                    if (!(a > 0)) continue;
                    want.count += 1;
                    want.area += a;
                    if (b.weight != 0) want.weighted_area += a * b.weight;
                    if (b.counted) {
                        want.counted_count += 1;
                        want.counted_area += a;
                    }
                }
                ASSERT_EQ(free_label_overlap_area(context, i, c), area) << i;
                // Both measures in one walk: the same sums as each alone.
                const ObstacleMeasures both = free_label_obstacle_measures(context, i, c);
                const OverlapSummary alone = free_label_obstacle_overlap(context, i, c);
                ASSERT_EQ(alone.count, want.count) << i;
                ASSERT_EQ(alone.area, want.area) << i;
                ASSERT_EQ(alone.counted_count, want.counted_count) << i;
                ASSERT_EQ(alone.counted_area, want.counted_area) << i;
                ASSERT_EQ(alone.weighted_area, want.weighted_area) << i;
                ASSERT_EQ(both.area, area) << i;
                ASSERT_EQ(both.overlaps.count, alone.count) << i;
                ASSERT_EQ(both.overlaps.area, alone.area) << i;
                ASSERT_EQ(both.overlaps.counted_count, alone.counted_count) << i;
                ASSERT_EQ(both.overlaps.counted_area, alone.counted_area) << i;
                ASSERT_EQ(both.overlaps.weighted_area, alone.weighted_area) << i;
            }
        }
        // The colliding scene reads its areas through the grid of each
        // label's nearby boxes.
        if (std::string_view(what).starts_with("colliding")) {
            EXPECT_TRUE(boxes_gridded);
        }
        // Bars in order: every candidate finds its bars among all of them
        // (checked above against the sums over the listed neighbourhood);
        // out of order, through each label's lists.
        EXPECT_EQ(all_indexed, !std::string_view(what).ends_with("in no order"));
    }
}


// Which obstacles enter one label's neighbourhood: series-line pieces of
// points within 3 of the label's, at most the 96 nearest pieces, and kinds
// the kind pair ignores only when it does not count them either.
TEST(PlacementNeighbourhoods, ReachableObstaclesAndTheNearestLinePieces) {
    PlacementProfile profile = free_label_profile();
    profile.kind_pairs[3] = {1, false, true};  // label kind 0, series lines
    FreeLabelState label = label_at(200, 200, 40, 16);
    label.group = 10;
    const auto listed = [&](const std::vector<LabelObstacle>& obstacles) {
        const std::vector<FreeLabelState> states{label};
        const PlacementContext context = build_placement_context(states, obstacles, {0, 0, 400, 400}, profile);
        return listed_label_neighbourhood(context, 0).nearby_indices;
    };
    const auto line_piece = [](double x, double y, std::optional<std::uint64_t> group) {
        LabelObstacle o = obstacle(x - 1, y - 1, x + 1, y + 1, kSeriesLineObstacleKind);
        o.group = group;
        return o;
    };
    // Points 3 away are kept, 4 away not; a piece without a point always.
    EXPECT_EQ(listed({line_piece(190, 200, 13), line_piece(195, 200, 14), line_piece(205, 200, 6),
                      line_piece(210, 200, 7), line_piece(215, 200, std::nullopt)}),
              (std::vector<std::size_t>{0, 3, 4}));

    // 150 pieces in reach, listed in no order along an axis: the 96 nearest
    // remain, nearest first (equal distances in index order).
    std::vector<LabelObstacle> many;
    for (std::size_t i = 0; i < 150; ++i)
        many.push_back(line_piece(200 + static_cast<double>((i * 37) % 43) - 21, 200 + static_cast<double>((i * 11) % 21) - 10,
                                  std::nullopt));
    std::vector<std::size_t> nearest(many.size());
    std::iota(nearest.begin(), nearest.end(), std::size_t{0});
    const auto d2 = [&](std::size_t j) {
        const LabelPoint c = many[j].rect.centre();
        return (c.x - 200) * (c.x - 200) + (c.y - 200) * (c.y - 200);
    };
    std::stable_sort(nearest.begin(), nearest.end(), [&](std::size_t a, std::size_t b) { return d2(a) < d2(b); });
    nearest.resize(96);
    EXPECT_EQ(listed(many), nearest);

    // A kind the pair ignores leaves only when it does not count either.
    const std::vector<LabelObstacle> marker{obstacle(195, 195, 205, 205, 2)};
    struct Case {
        bool ignore, counted;
        std::size_t kept;
    };
    for (const Case c : {Case{true, false, 0}, Case{true, true, 1}, Case{false, false, 1}}) {
        profile.kind_pairs[2] = {1, c.ignore, c.counted};
        EXPECT_EQ(listed(marker).size(), c.kept) << c.ignore << c.counted;
    }
}

}  // namespace
}  // namespace kg::chart

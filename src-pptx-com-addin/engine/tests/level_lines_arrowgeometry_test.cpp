// Arrow shapes on an arrow anchor map (lane arrows for difference arrows,
// sloped arrows for CAGR arrows), anchor lookup, and the lane step that
// pushes arrows apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_geometry.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_lanes.h"

namespace kg::chart {
namespace {

// A bar of category `c` across [x0, x0 + 20], from `top` down to 300.
ArrowAnchor geometry_bar(std::uint64_t c, double x0, double top, double value) {
    ArrowAnchor a;
    a.category = c;
    a.x0 = x0;
    a.x1 = x0 + 20;
    a.centre = x0 + 10;
    a.top = top;
    a.bottom = 300;
    a.value = value;
    return a;
}

LaneArrowSpec lane_spec(std::uint64_t from, std::uint64_t to, double label_height) {
    LaneArrowSpec s;
    s.start_category = from;
    s.end_category = to;
    s.label_width = 30;
    s.label_height = label_height;
    return s;
}

SlopedArrowSpec sloped_spec(std::uint64_t from, std::uint64_t to) {
    SlopedArrowSpec s;
    s.start_category = from;
    s.end_category = to;
    s.label_width = 30;
    s.label_height = 16;
    return s;
}

TEST(ArrowAnchorLookup, ClusteredByRowAndWithout) {
    ArrowAnchorMap map;
    map.clustered = true;
    for (std::uint64_t row : {2u, 0u, 1u}) {
        ArrowAnchor a = geometry_bar(4, 10.0 * static_cast<double>(row), 100, 1);
        a.kind = 1;
        a.row = row;
        map.anchors.push_back(a);
    }
    ArrowAnchor obstacle = geometry_bar(5, 0, 0, 0);
    obstacle.obstacle_only = 1;
    map.anchors.push_back(obstacle);

    for (std::uint64_t row : {0u, 1u, 2u}) {
        const ArrowAnchor* a = find_arrow_anchor(map, 4, true, row);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->row, row);
    }
    EXPECT_EQ(find_arrow_anchor(map, 4, true, 3), nullptr);
    EXPECT_EQ(find_arrow_anchor(map, 4, false, 0), &map.anchors[0]);  // no whole-category anchor: the first
    EXPECT_EQ(find_arrow_anchor(map, 5, false, 0), nullptr);          // obstacles are never found
    map.clustered = false;
    EXPECT_EQ(find_arrow_anchor(map, 4, true, 1), &map.anchors[0]);   // rows count only when clustered
}

TEST(LaneArrowGeometry, LaneClearsTheBarsBetween) {
    ArrowAnchorMap map;
    map.anchors = {geometry_bar(0, 0, 200, 10), geometry_bar(1, 100, 150, 15)};
    // Label 20 px high: legs start 6 px above each bar; the lane lies 24 px
    // above the taller bar's top, 18 px above its attach.
    LaneArrowGeometry g = arrow_geometry_between(map, lane_spec(0, 1, 20), {}, 0);
    EXPECT_EQ(g.side, 0);
    EXPECT_EQ(g.start_attach, 194);
    EXPECT_EQ(g.end_attach, 144);
    EXPECT_EQ(g.lane, 126);
    EXPECT_EQ(g.label_centre, 60);
    EXPECT_EQ(g.label, (Rect{45, 116, 30, 20}));

    // A bar between them pushes the lane up by the clearance: 20 px, and
    // 40 / 2 + 4 = 24 px for a label 40 px high.
    map.anchors.push_back(geometry_bar(2, 50, 140, 12));
    EXPECT_EQ(arrow_geometry_between(map, lane_spec(0, 1, 20), {}, 0).lane, 120);
    EXPECT_EQ(arrow_geometry_between(map, lane_spec(0, 1, 40), {}, 0).lane, 116);

    // An offset towards the bars stops 10 px beyond the higher attach; the
    // push and an outward offset move the lane freely.
    LaneArrowSpec towards = lane_spec(0, 1, 20);
    towards.has_lane_offset = true;
    towards.lane_offset = 30;
    EXPECT_EQ(arrow_geometry_between(map, towards, {}, 0).lane, 134);
    towards.lane_offset = -30;
    EXPECT_EQ(arrow_geometry_between(map, towards, {}, -5).lane, 85);

    // Leg offsets move the legs; a missing anchor gives side 2.
    g = arrow_geometry_between(map, lane_spec(0, 1, 20), {-4, 4}, 0);
    EXPECT_EQ(g.start_x, 6);
    EXPECT_EQ(g.end_x, 114);
    EXPECT_EQ(arrow_geometry_between(map, lane_spec(0, 9, 20), {}, 0).side, kLaneArrowMissing);
}

TEST(LaneArrowGeometry, WaterfallStepsDownRunBelow) {
    ArrowAnchorMap map;
    for (std::uint64_t c : {0u, 1u}) {
        ArrowAnchor a = geometry_bar(c, 100.0 * static_cast<double>(c), 100 + 50.0 * static_cast<double>(c), 5);
        a.bottom = a.top + 40;
        a.has_end = true;
        a.end = a.bottom;
        a.falling = 1;
        map.anchors.push_back(a);
    }
    const LaneArrowGeometry g = arrow_geometry_between(map, lane_spec(0, 1, 20), {}, 0);
    EXPECT_EQ(g.side, 1);
    // The ends lie on the bars' bottoms, not strictly inside: the legs start
    // 6 px below them; the lane clears the lower bar by 20 px.
    EXPECT_EQ(g.start_attach, 146);
    EXPECT_EQ(g.end_attach, 196);
    EXPECT_EQ(g.lane, 214);

    // A column whose end lies inside the bar attaches at its end.
    map.anchors[0].falling = 0;
    map.anchors[0].end = 120;
    EXPECT_EQ(arrow_geometry_between(map, lane_spec(0, 1, 20), {}, 0).start_attach, 120);
}

TEST(SlopedArrowGeometry, SlopeClearanceAndOffsets) {
    ArrowAnchorMap map;
    map.outer_limit = 10;
    map.anchors = {geometry_bar(0, 0, 200, 10), geometry_bar(1, 100, 50, 40)};
    // The end bar is far taller: the start is lifted to a 30 degree slope,
    // and the line is lifted 3.77 px more to pass the end bar's corner by 4.
    SlopedArrowGeometry g = sloped_arrow_geometry(map, sloped_spec(0, 1));
    EXPECT_EQ(g.side, 0);
    EXPECT_NEAR(g.start_y, 97.96152422706632, 1e-9);
    EXPECT_NEAR(g.end_y, 40.226497308103745, 1e-9);
    EXPECT_NEAR(g.start_y - g.end_y, 57.735026918962575, 1e-9);
    EXPECT_NEAR(g.label.x, 45, 1e-9);
    EXPECT_NEAR(g.label.y + 8, (g.start_y + g.end_y) / 2, 1e-9);

    // A push moves both ends outward; user offsets move an end outward up to
    // the outer limit and at most 50 px towards the bars.
    SlopedArrowSpec s = sloped_spec(0, 1);
    s.push = 10;
    s.start_offset = 80;
    s.end_offset = -500;
    g = sloped_arrow_geometry(map, s);
    EXPECT_NEAR(g.before_offsets.first, 87.96152422706632, 1e-9);
    EXPECT_NEAR(g.start_y, 87.96152422706632 + 50, 1e-9);
    EXPECT_EQ(g.end_y, 10);

    // Mixed signs: side 2, no clearance and no push; offsets still apply.
    map.anchors[1].value = -5;
    s = sloped_spec(0, 1);
    s.push = 10;
    s.start_offset = -20;
    g = sloped_arrow_geometry(map, s);
    EXPECT_EQ(g.side, 2);
    // The end is 6 px below the negative bar's bottom, held to the slope limit.
    EXPECT_NEAR(g.end_y, 251.73502691896257, 1e-9);
    EXPECT_EQ(g.before_offsets.first, 194);
    EXPECT_EQ(g.start_y, 174);

    EXPECT_EQ(sloped_arrow_geometry(map, sloped_spec(0, 7)).side, kSlopedArrowMissing);
}

TEST(ArrowLanes, PushDistanceOfLabelsAndLines) {
    ArrowLaneItem item;
    item.side = 0;
    item.stroke_width = 2;
    item.label = {0, 100, 40, 20};
    item.segments = {{-50, 110, 90, 110}};
    PlacedLaneArrow placed{{{-50, 150, 90, 150}}, {10, 110, 40, 20}, 2, 0};
    // Labels overlap: 120 - 110 + 4 = 14.
    EXPECT_EQ(lane_push_distance(item, placed, 4, true).second, 14);
    // The item's line through the placed label: 110 - 110 + 1 + 4 = 5; the
    // placed line under the item's label is clear. The labels still decide.
    EXPECT_EQ(lane_push_distance(item, placed, 4, false).second, 14);
    placed.label = {60, 105, 20, 10};
    EXPECT_EQ(lane_push_distance(item, placed, 4, true).second, 0);
    EXPECT_EQ(lane_push_distance(item, placed, 4, false).second, 10);  // 110 - 105 + 1 + 4
    placed.label = {60, 110.5, 20, 10};
    EXPECT_EQ(lane_push_distance(item, placed, 0, false).second, 1);   // 0.5 rounds up to 1
}

TEST(ArrowLanes, LaterArrowsArePushedClearOfEarlierOnes) {
    ArrowAnchorMap map;
    map.outer_limit = 10;
    map.anchors = {geometry_bar(0, 0, 200, 10), geometry_bar(1, 100, 150, 15), geometry_bar(2, 200, 180, 12)};
    const std::vector<SlopedArrowInput> two_cagrs = {{"b", sloped_spec(0, 2)}, {"a", sloped_spec(0, 2)}};
    ArrowLaneResults r = assign_arrow_lanes(map, {}, two_cagrs);
    ASSERT_EQ(r.sloped.size(), 2u);
    EXPECT_EQ(r.sloped[0].id, "a");  // equal spans: the smaller id stays
    EXPECT_EQ(r.sloped[0].pushes, 0u);
    EXPECT_EQ(r.sloped[1].id, "b");
    EXPECT_GE(r.sloped[1].pushes, 1u);
    EXPECT_GT(r.sloped[1].item.push, 0);
    // The pushed label clears the first arrow's label and line by 4 px.
    const Rect& first = r.sloped[0].item.label;
    const Rect& second = r.sloped[1].item.label;
    EXPECT_LE(second.bottom(), first.y - 4 + 1e-9);
    EXPECT_EQ(std::get<SlopedArrowGeometry>(r.sloped[1].item.geometry).label_position, 0.5);

    // An arrow with a user offset is fixed: placed first and never pushed.
    std::vector<SlopedArrowInput> pinned = two_cagrs;
    pinned[0].arrow.start_offset = -3;
    r = assign_arrow_lanes(map, {}, pinned);
    ASSERT_EQ(r.sloped.size(), 2u);
    EXPECT_EQ(r.sloped[0].id, "b");
    EXPECT_TRUE(r.sloped[0].fixed);
    EXPECT_EQ(r.sloped[0].pushes, 0u);
    EXPECT_GE(r.sloped[1].pushes, 1u);

    // Difference arrows first, the narrowest first; arrows without anchors
    // get no result. The wider arrow's lane rises over the narrower's label.
    const std::vector<LaneArrowInput> lanes = {
        {"wide", {lane_spec(0, 2, 20), {}}}, {"narrow", {lane_spec(0, 1, 20), {}}}, {"lost", {lane_spec(0, 9, 20), {}}}};
    r = assign_arrow_lanes(map, lanes, {});
    ASSERT_EQ(r.lane.size(), 2u);
    EXPECT_EQ(r.lane[0].id, "narrow");
    EXPECT_EQ(r.lane[1].id, "wide");
    const auto& narrow = std::get<LaneArrowGeometry>(r.lane[0].item.geometry);
    const auto& wide = std::get<LaneArrowGeometry>(r.lane[1].item.geometry);
    EXPECT_LT(wide.lane, narrow.label.y);
    EXPECT_FALSE(r.lane[1].overlap_remains);
}

TEST(ArrowLanes, BandLimitRetriesThenAcceptsOutside) {
    ArrowAnchorMap map;
    map.lanes = true;
    map.lane_band_near = 2;  // a band that no push fits in
    map.lane_band_far = 4;
    map.anchors = {geometry_bar(0, 0, 200, 10), geometry_bar(1, 100, 200, 10)};
    const std::vector<LaneArrowInput> lanes = {{"a", {lane_spec(0, 1, 20), {}}}, {"b", {lane_spec(0, 1, 20), {}}}};
    const ArrowLaneResults r = assign_arrow_lanes(map, lanes, {});
    ASSERT_EQ(r.lane.size(), 2u);
    // The second arrow first tries a 1 px margin, then labels only, and is
    // then accepted outside the band with its label clear of the first's.
    EXPECT_GE(r.lane[1].pushes, 1u);
    const Rect& first = r.lane[0].item.label;
    const Rect& second = r.lane[1].item.label;
    EXPECT_LE(second.bottom(), first.y);
    EXPECT_GE(second.bottom(), first.y - 1 - 1e-9);
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

TEST(ArrowLanes, CagrLabelPlacesAlongTheLine) {
    // 100 px with a 40 px label: 0.42 and 0.58 keep 8 px from the ends
    // (|0.08 x 100| + 20 = 28 <= 42), 0.34 and 0.66 too (36), 0.26 and 0.74
    // not (44). The span's direction does not matter.
    const std::vector<double> usable = {0.42, 0.58, 0.34, 0.66};
    EXPECT_EQ(cagr_label_fractions(100, 40), usable);
    EXPECT_EQ(cagr_label_fractions(-100, 40), usable);
    EXPECT_TRUE(cagr_label_fractions(30, 40).empty());
}

TEST(ArrowLanes, BestCandidateMustWinByMoreThanHalfAPixel) {
    const auto candidate = [](double y, std::uint8_t side) {
        ArrowLaneItem item;
        item.segments = {{0, y, 100, y}};
        item.side = side;
        return item;
    };
    struct Case {
        double first, second;
        std::uint8_t side;
        std::size_t best;
    };
    // Above the anchors (side 0) the outermost is the smallest y; below, the largest.
    for (const Case& c : {Case{100, 99.6, 0, 0}, Case{100, 99.4, 0, 1}, Case{100, 100.4, 1, 0}, Case{100, 100.6, 1, 1}})
        EXPECT_EQ(best_lane_candidate({candidate(c.first, c.side), candidate(c.second, c.side)}), c.best)
            << c.first << " " << c.second << " side " << int(c.side);
}

}  // namespace
}  // namespace kg::chart

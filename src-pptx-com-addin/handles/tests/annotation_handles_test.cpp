#include <gtest/gtest.h>

#include "src-pptx-com-addin/handles/annotation_handles.h"

namespace kg::addin::handles {
namespace {

TEST(ArrowEndHandle, SnapsAndWrites) {
    const std::vector<EndpointCandidate> candidates = {
        {0, 0, 100, 0}, {std::nullopt, 1, 200, 0}, {1, 1, 200, 50}, {0, 2, 300, 0}};
    ArrowEndDrag d = new_arrow_end_drag(true, "a1", 0, {ArrowEndpoint{0, 0}, ArrowEndpoint{2, 0}}, candidates, false);
    EXPECT_FALSE(arrow_end_move(d, 140, 0));
    // Ties keep the earlier candidate: 150 lies halfway between 100 and 200.
    EXPECT_FALSE(arrow_end_move(d, 150, 0));
    EXPECT_TRUE(arrow_end_move(d, 160, 0));
    EXPECT_EQ(d.current[0], (ArrowEndpoint{1, std::nullopt}));
    EXPECT_EQ(arrow_end_writes(d), (HandleWrites{{"annotations.differenceArrows.a1.start", 1.0},
                                                 {"annotations.differenceArrows.a1.startSeries", NullValue{}}}));
    // Same category, no series where it had one: only startSeries, as Null.
    ArrowEndDrag same = new_arrow_end_drag(true, "a1", 0, {ArrowEndpoint{1, 0}, ArrowEndpoint{2, 0}}, candidates, false);
    EXPECT_TRUE(arrow_end_move(same, 190, 0));
    EXPECT_EQ(arrow_end_writes(same), (HandleWrites{{"annotations.differenceArrows.a1.startSeries", NullValue{}}}));
    // A CAGR's end end compared by y: the candidate at y 50.
    ArrowEndDrag c = new_arrow_end_drag(false, "g", 1, {ArrowEndpoint{0, 0}, ArrowEndpoint{2, 0}}, candidates, true);
    EXPECT_TRUE(arrow_end_move(c, 0, 40));
    EXPECT_EQ(arrow_end_writes(c), (HandleWrites{{"annotations.cagrs.g.end", 1.0}, {"annotations.cagrs.g.endSeries", 1.0}}));
    ArrowEndDrag none = new_arrow_end_drag(true, "x", 0, {}, {}, false);
    EXPECT_FALSE(arrow_end_move(none, 1, 1));
    EXPECT_TRUE(arrow_end_writes(none).empty());
}

TEST(LevelAnchorHandle, SnapsAndWrites) {
    const LevelAnchor p00 = DataPointAnchor{0, 0}, p10 = DataPointAnchor{1, 0};
    const LevelAnchor line = LevelLineAnchor{"L1", 2};
    const std::vector<AnchorCandidate> candidates = {{p00, 0, 0}, {p10, 100, 0}, {line, 50, 80}};
    // Dragging end 0 of an arrow whose end 1 sits on p10: p10 is no candidate.
    LevelAnchorDrag d = new_level_anchor_drag("la", 0, {line, p10}, candidates);
    ASSERT_EQ(d.candidates.size(), 2u);
    EXPECT_FALSE(level_anchor_move(d, 98, 2));  // the line (91.6 away) is nearer than p00 (98), and is the start
    EXPECT_TRUE(level_anchor_move(d, 5, 5));
    EXPECT_EQ(d.current[0], p00);
    // From a level line to a data point: four Nulls, then the indices.
    const HandleWrites w = level_arrow_writes(d);
    const std::string p = "annotations.levelArrows.la.anchorPoints.0.";
    EXPECT_EQ(w, (HandleWrites{{p + "kind", NullValue{}},
                               {p + "lineId", NullValue{}},
                               {p + "positionIndex", NullValue{}},
                               {p + "type", NullValue{}},
                               {p + "columnIndex", 0.0},
                               {p + "seriesIndex", 0.0}}));
    // From a data point onto a level line: six writes naming the line.
    LevelAnchorDrag e = new_level_anchor_drag("la", 1, {p00, p10}, candidates);
    EXPECT_TRUE(level_anchor_move(e, 50, 70));
    const std::string q = "annotations.levelArrows.la.anchorPoints.1.";
    EXPECT_EQ(level_arrow_writes(e), (HandleWrites{{q + "kind", std::string("levelLine")},
                                                   {q + "lineId", std::string("L1")},
                                                   {q + "positionIndex", 2.0},
                                                   {q + "type", std::string("levelLine")},
                                                   {q + "columnIndex", NullValue{}},
                                                   {q + "seriesIndex", NullValue{}}}));
}

TEST(StopHandle, NearestAndWrites) {
    StopHandle h = make_difference_label_handle("d", 100, 160, 3);
    ASSERT_EQ(h.stops.size(), 7u);
    EXPECT_EQ(h.stops[1].position, 110);
    EXPECT_EQ(h.stops[6].position, 160);
    EXPECT_EQ(h.path, "annotations.differenceArrows.d.labelPositionIndex");
    EXPECT_TRUE(stop_handle_move(h, 114));
    EXPECT_EQ(h.current, 1u);
    EXPECT_EQ(stop_index_writes(h), (HandleWrites{{h.path, 1.0}}));
    EXPECT_TRUE(stop_handle_move(h, 131));
    EXPECT_TRUE(stop_index_writes(h).empty());  // back on the start index

    const std::vector<Stop> stops = {
        {0, StopKind::Before}, {10, StopKind::Ordinary}, {20, StopKind::Ordinary}, {40, StopKind::Beyond}};
    struct Case { double at; std::size_t index; };
    for (const Case c : {Case{30, 3}, Case{29.9, 2}, Case{5, 0}, Case{100, 3}, Case{-50, 0}})
        EXPECT_EQ(nearest_stop_index(stops, c.at), c.index) << c.at;
    // Without a beyond stop the before stop takes everything up to halfway to the first ordinary one.
    EXPECT_EQ(nearest_stop_index({{0, StopKind::Before}, {10, StopKind::Ordinary}}, 5), 0u);
    EXPECT_EQ(nearest_stop_index({}, 5), std::nullopt);

    StopHandle level = make_level_arrow_handle("l", stops, std::nullopt);
    EXPECT_EQ(level.path, "annotations.levelArrows.l.verticalLinePositionIndex");
    EXPECT_TRUE(stop_index_writes(level).empty());
    EXPECT_TRUE(stop_handle_move(level, 19));
    EXPECT_EQ(stop_index_writes(level), (HandleWrites{{level.path, 2.0}}));
}

TEST(OffsetHandle, BoundsWritesReadouts) {
    // A CAGR end without the limit flag at base 200: offsets from -190 to 50.
    OffsetHandle h = make_cagr_handle("g", true, 200, false, 0, 0, 500);
    EXPECT_EQ(h.path, "annotations.cagrs.g.endYOffset");
    EXPECT_TRUE(offset_handle_move(h, 600));
    EXPECT_EQ(h.current, 50);
    EXPECT_TRUE(offset_handle_move(h, -1000));
    EXPECT_EQ(h.current, -190);
    EXPECT_TRUE(offset_handle_move(h, 512.4));
    EXPECT_EQ(offset_readout(h), "Offset +12 px");
    EXPECT_EQ(offset_handle_writes(h), (HandleWrites{{h.path, h.current}}));
    EXPECT_TRUE(offset_handle_move(h, 500));
    EXPECT_TRUE(offset_handle_writes(h).empty());
    // With the limit: base - 50 to limit - 10.
    const OffsetHandle limited = make_cagr_handle("g", false, 200, true, 300, 0, 0);
    EXPECT_EQ(limited.path, "annotations.cagrs.g.startYOffset");
    EXPECT_EQ(limited.lower, 150);
    EXPECT_EQ(limited.upper, 290);

    // Connector: ends on the other side keep above both; on the same side, below both.
    const OffsetHandle other = make_difference_connector_handle("d", {100, 80, 120, true}, false, 400, 5, 0);
    EXPECT_EQ(other.lower, 130);
    EXPECT_EQ(other.upper, 390);
    EXPECT_EQ(other.path, "annotations.differenceArrows.d.horizontalYOffset");
    EXPECT_EQ(offset_readout(other), std::nullopt);
    OffsetHandle same = make_difference_connector_handle("d", {100, 80, 120, true}, true, 400, 0, 0);
    EXPECT_EQ(same.lower, 10);
    EXPECT_EQ(same.upper, 70);
    // Bounds crossed (lower above upper): the lower bound wins.
    same.upper = 5;
    offset_handle_move(same, 50);
    EXPECT_EQ(same.current, -90);
}

TEST(CagrBothHandle, MovesTogether) {
    CagrBothDrag d = make_cagr_both_handle("g", 200, 220, false, 0, 0, 10, 100);
    EXPECT_EQ(d.upper_start, 250);
    EXPECT_EQ(d.upper_end, 270);
    // The end end meets its upper bound first: 270 - 230 = 40.
    EXPECT_TRUE(cagr_both_move(d, 196.8));
    EXPECT_EQ(d.delta, 40);
    EXPECT_EQ(moved_readout(d), "Moved +40 px");
    EXPECT_TRUE(cagr_both_move(d, 96.8));
    EXPECT_EQ(moved_readout(d), "Moved -3 px");
    EXPECT_EQ(cagr_offset_writes(d),
              (HandleWrites{{"annotations.cagrs.g.startYOffset", d.delta}, {"annotations.cagrs.g.endYOffset", 10 + d.delta}}));
    EXPECT_TRUE(cagr_both_move(d, -1000));
    EXPECT_EQ(d.delta, -190);  // the start end stops at 10
    EXPECT_TRUE(cagr_both_move(d, 100));
    EXPECT_EQ(moved_readout(d), "Moved 0 px");
    EXPECT_TRUE(cagr_offset_writes(d).empty());
    const CagrBothDrag limited = make_cagr_both_handle("g", 200, 220, true, 300, 0, 0, 0);
    EXPECT_EQ(limited.lower, 150);
    EXPECT_EQ(limited.upper_start, 290);
}

}  // namespace
}  // namespace kg::addin::handles

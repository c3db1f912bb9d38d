// The overlay's grip and list steps from their tables: the pointer test and
// grip sizing, target makers from geometry, snap points, range-selection
// steps, frame handle filtering and the small shared lists.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"
#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::overlay {
namespace {

// Builds the element record that the tests below feed in. The last two arguments stay unset when
// omitted, and the steps under test treat a missing series or column index differently from index
// 0, so pass them only where a test depends on them. The fourth and fifth arguments are a width
// and a height, not a right and bottom edge.
OverlayElement element(std::string id, double x, double y, double w, double h, std::uint8_t kind = 18,
                       std::optional<std::uint32_t> series = std::nullopt,
                       std::optional<std::uint32_t> point = std::nullopt) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x, e.y = y, e.width = w, e.height = h;
    e.kind = kind;
    e.series_index = series;
    e.column_index = point;
    return e;
}

// Both boxes contain (15, 15): the legend spans 0 to 20 and the label 10 to 30, so list order
// alone decides the hit.
TEST(OverlayTargets, PointerTestTakesTheFirstHitAndMovesItOut) {
    const OverlayView view;  // 96 dpi, one pixel per point
    std::vector<HandleTarget> targets{LegendTarget{{0, 0, 20, 20}, "legend"}, LabelTarget{{10, 10, 20, 20}, "a"}};
    const auto hit = target_at_point(targets, 15, 15, view, {}, 2);
    ASSERT_TRUE(hit);
    // index() is the position of the alternative inside the HandleTarget variant, not a position
    // in the list. Reordering the variant's alternatives changes this number although the hit
    // stays the same.
    EXPECT_EQ(hit->index(), 3u) << "the earlier of two overlapping targets";
    EXPECT_FALSE(target_at_point({}, 0, 0, view, {}, 2));
    // Edges and circles are inclusive: a bar gap at (0, 0) hits at 6 + 2 pixels.
    EXPECT_TRUE(target_at_point({BarGapTarget{{0, 0}, "left", 0}}, 8, 0, view, {}, 2));
    // Just past the reach of 8, which pins the comparison as inclusive at exactly 8 and as a miss
    // beyond it.
    EXPECT_FALSE(target_at_point({BarGapTarget{{0, 0}, "left", 0}}, 8.01, 0, view, {}, 2));
    // At 144 dpi every grip grows by half.
    OverlayView big;
    big.dpi = 144;
    // The radius becomes 6 × 1.5 = 9 and the slack passed in is 3, so the reach is 12 and 11 hits.
    // An unscaled radius would reach only 6 + 3 = 9 and miss.
    EXPECT_TRUE(target_at_point({BarGapTarget{{0, 0}, "left", 0}}, 11, 0, big, {}, 3));
}

TEST(OverlayTargets, AShadedBodyIsHitOnlyOverAnElementOfItsOwnRegion) {
    const OverlayView view;
    // The second body covers 20 to 30 on both axes and lies wholly inside the first. A point such
    // as (25, 25) is therefore in both boxes, and the later element decides which region is under
    // the pointer.
    const std::vector<OverlayElement> elements{element("shaded-region-r1-body", 0, 0, 50, 50, 13),
                                               element("shaded-region-r2-body", 20, 20, 10, 10, 13)};
    ShadedRegionTarget body;
    body.box = {0, 0, 50, 50};
    body.region_id = "r1";
    body.part = "body";
    // Being inside the target's own box is not enough for a body part: the element found under the
    // pointer must also carry the target's region id. At (5, 5) that element is the body of r1.
    EXPECT_TRUE(target_at_point({body}, 5, 5, view, elements, 2));
    EXPECT_FALSE(target_at_point({body}, 25, 25, view, elements, 2)) << "inside B, over the other region";
    EXPECT_FALSE(target_at_point({body}, 5, 5, view, {}, 2)) << "no element there";
}

TEST(OverlayTargets, GripAdjustment) {
    const OverlayPoint origin{10, 20};
    // Kind 1 only with a reference: pulled towards the reference line by k × 1.25 / 1.5.
    std::vector<HandleTarget> ticks{TickIntervalTarget{{40, 100}, true}, TickIntervalTarget{{40, 100}, false}};
    // Without a reference point the call must leave the ticks as they are. The next call works in
    // place on the same list, so its expected numbers start from the untouched (40, 100).
    adjust_targets(ticks, 1.5, origin, std::nullopt, {});
    EXPECT_EQ(std::get<TickIntervalTarget>(ticks[0]).at, (OverlayPoint{40, 100}));
    // The reference is in chart pixels and is placed first: x = 0 × 0.75 + 10 = 10 and y = 40 ×
    // 0.75 + 20 = 50. With k = 1.5 the factor is 1.25, so the first tick's y becomes 1.25 × 50 +
    // 50 = 112.5.
    adjust_targets(ticks, 1.5, origin, OverlayPoint{0, 40}, {});
    EXPECT_DOUBLE_EQ(std::get<TickIntervalTarget>(ticks[0]).at.y, 1.25 * (100 - 50) + 50);
    // The target's flag chooses the axis that is scaled: true moves y, as above, and false moves
    // x, here to 1.25 × 30 + 10 = 47.5.
    EXPECT_DOUBLE_EQ(std::get<TickIntervalTarget>(ticks[1]).at.x, 1.25 * (40 - 10) + 10);

    // Kind 12 scaled about its box edge; without an entry untouched.
    std::vector<HandleTarget> widths{TextBoxWidthTarget{{26, 30}, 4, 24, "n1", true},
                                     TextBoxWidthTarget{{110, 30}, 4, 24, "n1", false},
                                     TextBoxWidthTarget{{5, 5}, 4, 24, "other", true}};
    // The map gives box n1 a left edge at 30 and a right edge at 30 + 75 = 105. Each grip keeps
    // its side and has its distance to that edge doubled: 30 - 4 × 2 = 22 on the left and 105 + 5
    // × 2 = 115 on the right. The box named "other" has no entry to measure from.
    adjust_targets(widths, 2, origin, std::nullopt, {{"n1", {30, 15, 75, 30}}});
    EXPECT_DOUBLE_EQ(std::get<TextBoxWidthTarget>(widths[0]).at.x, 22);
    EXPECT_DOUBLE_EQ(std::get<TextBoxWidthTarget>(widths[1]).at.x, 105 + 5 * 2);
    EXPECT_DOUBLE_EQ(std::get<TextBoxWidthTarget>(widths[2]).at.x, 5);

    // Kind 16: active edges only; widened across, capped at 18 k along, centred.
    ShadedRegionTarget edge;
    edge.box = {100, 0, 6, 100};
    edge.grip = {101, 40, 4, 20};
    edge.along_x = true;
    std::vector<HandleTarget> regions{edge};
    adjust_targets(regions, 2, origin, std::nullopt, {});
    EXPECT_EQ(std::get<ShadedRegionTarget>(regions[0]).box, edge.box) << "inactive";
    // The earlier call left the inactive edge unchanged, so the active copy starts from the same
    // numbers and any difference comes from the flag alone.
    regions[0] = [&] { ShadedRegionTarget t = edge; t.active = true; return t; }();
    adjust_targets(regions, 2, origin, std::nullopt, {});
    const auto& r = std::get<ShadedRegionTarget>(regions[0]);
    // Both rectangles are centred on x = 103. The grip's width doubles from 4 to 8 and starts at
    // 99. Its length is held at 18 × 2 = 36 rather than 40, and centred on y = 50 it starts at 32.
    EXPECT_EQ(r.grip, (chart::Rect{99, 32, 8, 36}));
    // The hit box doubles only across the edge, from 6 to 12 about the same centre, so it starts
    // at 97. Along the edge it keeps its start and its length of 100.
    EXPECT_EQ(r.box, (chart::Rect{97, 0, 12, 100}));
}

TEST(OverlayTargets, DockedSpacingLookupComparesBothTexts) {
    std::vector<HandleTarget> targets{SpacingTarget{{0, 0}, "title", "edge", false},
                                      SpacingTarget{{1, 1}, "title", "inner", false}};
    // Both entries belong to "title", so only the second text can tell them apart. A lookup that
    // stopped at the first text would return the target at (0, 0).
    const auto found = find_docked_spacing_target(targets, "title", "inner");
    ASSERT_TRUE(found);
    EXPECT_EQ(std::get<SpacingTarget>(*found).at, (OverlayPoint{1, 1}));
    // The comparison is case-sensitive, and both texts must match on one and the same target:
    // "edge" exists, but not for "legend".
    EXPECT_FALSE(find_docked_spacing_target(targets, "title", "Inner"));
    EXPECT_FALSE(find_docked_spacing_target(targets, "legend", "edge"));
}

TEST(OverlayTargets, DockedSpacingTargetsOnePerSideAcrossWhenDockedTopOrBottom) {
    // Stands for the caller's measuring callback, asked by side name. The two bands start at 0 and
    // 10 so that swapped sides would show, and each handle is the centre of its 5 × 20 band.
    const auto geometry = [](std::string_view side) {
        const double d = side == "edge" ? 0 : 10;
        return SpacingBandGeometry{{d, 0, 5, 20}, {d + 2.5, 10}};
    };
    struct Case {
        const char* dock;
        bool across;
    } cases[] = {{"top", true}, {"bottom", true}, {"left", false}, {"right", false}, {"", false}};
    for (const Case& c : cases) {
        // The targets follow the order of the side names passed in, which is why the checks can
        // address them by index. The dock text affects only the across flag; the positions come
        // unchanged from the callback.
        const auto targets = docked_spacing_targets("legend", {"edge", "inner"}, c.dock, geometry);
        ASSERT_EQ(targets.size(), 2u) << c.dock;
        const auto& edge = std::get<SpacingTarget>(targets[0]);
        const auto& inner = std::get<SpacingTarget>(targets[1]);
        EXPECT_EQ(edge, (SpacingTarget{{2.5, 10}, "legend", "edge", c.across, {0, 0, 5, 20}})) << c.dock;
        EXPECT_EQ(inner, (SpacingTarget{{12.5, 10}, "legend", "inner", c.across, {10, 0, 5, 20}})) << c.dock;
    }
    EXPECT_TRUE(docked_spacing_targets("legend", {}, "top", geometry).empty());
    // The geometries come back in order; other kinds are skipped.
    std::vector<HandleTarget> mixed = docked_spacing_targets("title", {"inner"}, "top", geometry);
    // The label goes in front so that the spacing target is no longer first. The result must be
    // packed without a gap for the skipped entry, so its index is not an index into the mixed
    // list.
    mixed.insert(mixed.begin(), LabelTarget{{0, 0, 1, 1}, "dataLabel-0"});
    const auto geometries = docked_spacing_geometries(mixed);
    ASSERT_EQ(geometries.size(), 1u);
    EXPECT_EQ(geometries[0].band, (chart::Rect{10, 0, 5, 20}));
    EXPECT_EQ(geometries[0].handle, (OverlayPoint{12.5, 10}));
}

TEST(OverlayTargets, ShadedEdgeAndPieMakersPlaceChartPixels) {
    // The handle's band and grip are given as left, top, right, bottom in chart pixels, while the
    // target's box is x, y, width, height in points. The maker has to convert both the unit and
    // the form.
    EdgeHandle h;
    h.band = {96, 0, 104, 200};
    h.grip = {98, 88, 102, 112};
    h.edge = 1;
    h.vertical = 1;
    const auto targets = shaded_region_targets({h}, "r1", {10, 20});
    ASSERT_EQ(targets.size(), 1u);
    const auto& t = std::get<ShadedRegionTarget>(targets[0]);
    // The part name is composed from the two codes: edge 1 together with vertical 1 reads "x-to".
    EXPECT_EQ(t.part, "x-to");
    EXPECT_TRUE(t.active && t.along_x);
    // One chart pixel is 0.75 point. The band's left edge is 96 × 0.75 + 10 = 82, its width 8 ×
    // 0.75 = 6, its top 0 + 20 and its height 200 × 0.75 = 150. The origin is added to positions
    // only, never to sizes.
    EXPECT_EQ(t.box, (chart::Rect{82, 20, 6, 150}));
    OverlayView view;
    view.per_point_x = view.per_point_y = 2;
    // The same handle goes straight to view pixels here. The grip is 4 × 24 chart pixels, which is
    // 3 × 18 points, and at 2 pixels per point that makes 6 × 36.
    const auto grips = shaded_region_grip_rects({h}, {10, 20}, view, 1);
    ASSERT_EQ(grips.size(), 1u);
    EXPECT_TRUE(grips[0].active);
    // k = 1.5 / 1.5 = 1: the grip keeps its 3 pt width and its 18 pt length.
    EXPECT_FLOAT_EQ(grips[0].box.right - grips[0].box.left, 6);
    EXPECT_FLOAT_EQ(grips[0].box.bottom - grips[0].box.top, 36);

    const auto pies = pie_targets(3, {{100, 40, 2}, {80, 40, 0}}, {10, 10});
    ASSERT_EQ(pies.size(), 2u);
    // 100 × 0.75 + 10 = 85 and 40 × 0.75 + 10 = 40. The first number of the call is shared by the
    // targets, while the last one comes from each entry.
    EXPECT_EQ(std::get<PieTarget>(pies[0]), (PieTarget{{85, 40}, 3, 2}));
    std::vector<HandleTarget> bounds;
    // This maker writes into the caller's list instead of returning one, and places the point in
    // the same way as the pies.
    axis_bound_targets({{{100, 40}, 0}}, {10, 10}, true, bounds);
    EXPECT_EQ(std::get<AxisBoundTarget>(bounds[0]), (AxisBoundTarget{{85, 40}, false, true}));
}

TEST(OverlayTargetLists, TextBoxTargetsAndEntries) {
    const std::vector<OverlayElement> elements{element("textBox-n1", 30, 15, 75, 30)};
    // One text box yields three targets in a fixed order: left width grip, right width grip, then
    // the move target with the whole box. The width grips sit 3.75 outside the edges, at 30 - 3.75
    // and 105 + 3.75, halfway down at 15 + 30 / 2 = 30.
    const auto targets = text_box_targets(elements, "textBox-n1", "n1");
    ASSERT_EQ(targets.size(), 3u);
    const auto& left = std::get<TextBoxWidthTarget>(targets[0]);
    EXPECT_DOUBLE_EQ(left.at.x, 26.25);
    EXPECT_DOUBLE_EQ(left.at.y, 30);
    EXPECT_DOUBLE_EQ(left.height, 24);
    EXPECT_TRUE(left.left);
    EXPECT_DOUBLE_EQ(std::get<TextBoxWidthTarget>(targets[1]).at.x, 108.75);
    EXPECT_EQ(std::get<TextBoxMoveTarget>(targets[2]).box, (chart::Rect{30, 15, 75, 30}));
    const std::vector<HandleTarget> mixed{BarGapTarget{}, TextBoxMoveTarget{{1, 2, 3, 4}, "n1"}, TextBoxWidthTarget{}};
    // Entries are read from the move targets alone. Since a box has one move target but two width
    // grips, this gives one entry per box and no duplicates.
    const auto entries = text_box_entries(mixed);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].box_id, "n1");

    // The resize grip sits on the bottom right corner of the element: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(scatter_resize_targets({element("point-1", 1, 2, 3, 4)}, "point-1")[0],
              HandleTarget(ScatterSizeTarget{{4, 6}}));
    EXPECT_EQ(label_placement_targets({element("dataLabel-0-1", 1, 2, 3, 4)}, "dataLabel-0-1")[0],
              HandleTarget(LabelTarget{{1, 2, 3, 4}, "dataLabel-0-1"}));
    EXPECT_EQ(pie_label_targets({element("seriesLabel-2", 1, 2, 3, 4)}, "seriesLabel-2", 2)[0],
              HandleTarget(PieLabelTarget{{1, 2, 3, 4}, 2}));
    // Only entries of the annotation asked for become targets, so "b" is dropped before its
    // position matters.
    const auto arrows = annotation_arrow_targets({{"a", 0, 1, {100, 40}}, {"b", 0, 1, {0, 0}}}, "a", {10, 10}, false);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(std::get<AnnotationTarget>(arrows[0]).at, (OverlayPoint{85, 40}));
    // A zero width drops the first rectangle and a NaN width the third. A check written as "width
    // <= 0" would let NaN through, because comparisons with NaN are false.
    EXPECT_EQ(non_empty_rects({{0, 0, 0, 5}, {0, 0, 1, 1}, {0, 0, NAN, 1}}).size(), 1u);
}

TEST(OverlayTargetLists, SnapPoints) {
    // A key without index equals only a key without index.
    const std::vector<ArrowPointKey> keys{{1, std::nullopt}, {1, 2}, {3, std::nullopt}};
    const std::vector<std::optional<OverlayPoint>> points{OverlayPoint{0, 0}, OverlayPoint{4, 4}, std::nullopt};
    // Keys and points are parallel lists. The first key argument is left out of the result, the
    // second one is flagged, and a key whose point is unset is skipped. What remains is 4 × 0.75 +
    // 10 = 13 on both axes, with the flag set.
    auto snaps = arrow_end_snap_points(keys, points, {1, std::nullopt}, {1, 2}, {10, 10});
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0], (SnapPoint{13, 13, true}));
    // No key equals {9, unset}, so nothing is flagged, and that is not an error.
    snaps = arrow_end_snap_points(keys, points, {1, 2}, {9, std::nullopt}, {0, 0});
    ASSERT_EQ(snaps.size(), 1u) << "the key with index 2 is the excluded one now";
    EXPECT_EQ(snaps[0], (SnapPoint{0, 0, false}));

    // Index 1 is the line itself and is skipped, leaving 10 × 0.75 = 7.5 and 30 × 0.75 = 22.5. The
    // positions become y values here, while x comes from the given point as 4 × 0.75 = 3.
    EXPECT_EQ(arrow_line_snap_points({10, 20, 30}, 1, true, {4, 0}, {0, 0}),
              (std::vector<SnapPoint>{{3, 7.5, false}, {3, 22.5, false}}));
    const std::pair<SnapCandidateKey, SnapCandidateKey> current{{"top", 1, 0}, {std::nullopt, 2, 3}};
    // Unlike the arrow ends above, both keys of the current pair stay in the result. The final 1
    // selects the second key of the pair as the flagged one. The points are 4 × 0.75 + 1 = 4 and 0
    // + 1 = 1.
    const auto c = snap_candidate_points({{{"top", 1, 0}, {4, 4}}, {{std::nullopt, 2, 3}, {0, 0}}}, {1, 1}, current, 1);
    EXPECT_EQ(c, (std::vector<SnapPoint>{{4, 4, false}, {1, 1, true}}));
}

TEST(OverlayTargetLists, SmallLists) {
    const int a = 0, b = 0, c = 0;
    // The marks are 0 for the first point, 1 for the last and 2 for those between, so they do not
    // rise along the line. A single point is both first and last, and the first wins.
    const auto marks = polyline_point_marks<int>({&a, &b, &c});
    EXPECT_EQ(marks[0].second, 0);
    EXPECT_EQ(marks[1].second, 2);
    EXPECT_EQ(marks[2].second, 1);
    EXPECT_EQ(polyline_point_marks<int>({&a})[0].second, 0);

    // The bounds are step numbers, not values: -2 to 2, both included, times 0.1. A lower bound
    // above the upper one gives an empty list.
    EXPECT_EQ(step_values(-2, 2, 0.1), (std::vector<double>{-0.2, -0.1, 0, 0.1, 0.2}));
    EXPECT_TRUE(step_values(2, 1, 1).empty());
    // Each entry yields a pair of optional slots of which exactly one is filled. The second
    // function picks the slot: false fills the first, true the second.
    const auto slots = value_slots(std::vector<std::pair<double, bool>>{{1, false}, {2, true}},
                                   [](const auto& e) { return e.first; }, [](const auto& e) { return e.second; });
    EXPECT_TRUE(slots[0].first == 1 && !slots[0].second);
    EXPECT_TRUE(!slots[1].first && slots[1].second == 2);
    namespace an = chart::annotations;
    const auto grip = [](double x) { return an::AnnotationHandle{an::ArrowEndHandle{}, x, 0}; };
    // Only the grips count. Group "a" has a drawn element and two grips, "c" has a grip but no
    // element and still contributes, and the group's key is repeated for each of its grips. The
    // groups are moved into the call and must not be read afterwards.
    std::vector<HandleGroup> groups(3);
    groups[0] = {"a", {chart::DrawElement{}}, {grip(1), grip(2)}};
    groups[1] = {"b", {}, {}};
    groups[2] = {"c", {}, {grip(3)}};
    const auto keyed = group_entries_with_keys(std::move(groups));
    ASSERT_EQ(keyed.size(), 3u);
    EXPECT_EQ(keyed[0], (std::pair<std::string, an::AnnotationHandle>{"a", grip(1)}));
    EXPECT_EQ(keyed[1], (std::pair<std::string, an::AnnotationHandle>{"a", grip(2)}));
    EXPECT_EQ(keyed[2], (std::pair<std::string, an::AnnotationHandle>{"c", grip(3)})) << "a group without grips adds none";

    const std::vector<std::string> paths{"bar.series.0.labels", "pie.labels", "bar", "bar.seriesX.1"};
    // This is stricter than a text prefix: "bar.seriesX.1" is dropped although it begins with
    // "bar.series" and "bar" is switched on. "pie.labels" has an entry, but its flag is false. The
    // kept items stay in their input order.
    const auto kept = keep_label_items_with_prefix(paths, {{"bar.series", true}, {"pie.labels", false}, {"bar", true}},
                                                   [](const std::string& p) { return std::string_view(p); });
    EXPECT_EQ(kept, (std::vector<std::string>{"bar.series.0.labels", "bar"}));

    // The text after the region id is cut off, including a "#3" suffix, and ids that are not
    // shaded regions are skipped. Repeats are kept, so two parts of one region give its id twice;
    // callers wanting distinct ids must reduce the list themselves.
    EXPECT_EQ(collect_shaded_region_ids({"shaded-region-a-body", "title", "shaded-region-a-border#3"}),
              (std::vector<std::string>{"a", "a"}));
    // Data-label ids keep their positions among all ids (the third is read
    // at position 2 although the second yields nothing); an id with one
    // number has no second.
    const auto labels = plan::data_label_readings({"dataLabel-0-1", "title", "dataLabel-2", "dataLabelBackground-1-1"});
    // The background id yields nothing even though it starts with the same letters as a data label
    // id.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], (plan::DataLabelReading{0, "dataLabel-0-1", {0, 1}}));
    EXPECT_EQ(labels[1].position, 2u);
    EXPECT_EQ(labels[1].key.first, 2u);
    // The missing second number is reported as a reserved value, not as 0, which would be a real
    // index.
    EXPECT_EQ(labels[1].key.second, chart::kNoLabelNumber);
    EXPECT_TRUE(plan::data_label_readings({}).empty());
}

TEST(OverlayTargetLists, OutermostStackedBarReadsTheSeriesData) {
    // Row 0 and column 0 hold the headings, so series s and category c are read at row s + 1,
    // column c + 1. Category 0 holds 5, 3 and 4; category 1 holds 0, -2 and a text.
    Json doc = Json::parse(R"({"seriesData": [["", "A", "B"], ["s0", 5, 0], ["s1", 3, -2], ["s2", 4, "x"]]})");
    const OverlayElement s0 = element("segment-0-0", 0, 0, 1, 1, 1, 0), s1 = element("segment-1-0", 0, 0, 1, 1, 1, 1),
                         s2 = element("segment-2-0", 0, 0, 1, 1, 1, 2);
    // The highest series number on the wanted side wins. It is neither the last in the list, which
    // is s1, nor the largest value, which is the 5 of s0.
    EXPECT_EQ(outermost_stacked_bar({&s0, &s2, &s1}, doc, 0, true), &s2);
    // The final flag selects the side, false being the negative one. The category comes from the
    // argument, not from the ids, which all end in 0.
    EXPECT_EQ(outermost_stacked_bar({&s0, &s2, &s1}, doc, 1, false), &s1);
    EXPECT_EQ(outermost_stacked_bar({&s0, &s2}, doc, 1, true), nullptr) << "0 and a text have no side";
}

TEST(OverlayPlanSteps, GroupOrderCompanionsAndTheElementBetween) {
    const OverlayElement a = element("a", 0, 0, 10, 10), b = element("b", 20, 0, 10, 10), n = element("n", NAN, 0, 1, 1);
    // Groups are compared by the mean position of their elements on the axis: 20 for group 0, 0
    // for groups 1 and 2, NaN for group 3. Ties and NaN need a fixed answer, since a comparison
    // used for sorting must give a consistent order.
    const ElementGroups groups{{0, {&b}}, {1, {&a}}, {2, {&a}}, {3, {&n}}};
    EXPECT_TRUE(group_order(1, 0, groups, SelectionAxis::X));
    EXPECT_TRUE(group_order(1, 2, groups, SelectionAxis::X)) << "the same mean: by group number";
    EXPECT_FALSE(group_order(3, 0, groups, SelectionAxis::X)) << "NaN sorts last";
    EXPECT_TRUE(group_order(0, 3, groups, SelectionAxis::X));

    std::unordered_set<std::string> set;
    const std::vector<std::string> lead{"x"};
    // The lead ids are taken over as they are. An accepted label also brings in its background and
    // leader line, whose ids are formed with the same "s1-3" ending. The label of s2 is not
    // accepted and adds none of the three.
    plan::add_data_label_companions(set, &lead, {"dataLabel-s1-3", "dataLabel-s2-0"}, {false, true}, nullptr);
    EXPECT_EQ(set, (std::unordered_set<std::string>{"x", "dataLabel-s1-3", "dataLabelBackground-s1-3", "leadline-s1-3"}));

    // The two ends are given from high to low: series 2 to 0 and column 4 to 1. The range must
    // therefore be ordered before testing, and "in" with series 1 and column 3 then lies inside.
    // The element without a column index cannot be placed and is passed over.
    const OverlayElement p = element("p", 0, 0, 1, 1, 1, 2, 4), e = element("e", 0, 0, 1, 1, 1, 0, 1);
    const OverlayElement in = element("in", 0, 0, 1, 1, 1, 1, 3), no_point = element("np", 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(element_between(std::vector<const OverlayElement*>{&no_point, &in}, p, e), &in);
    // An end counts as between when it is in the list, so "p" is returned too. "e" is not in the
    // list and is not added.
    const auto between = selections_between({&no_point, &in, &p}, p, e);
    ASSERT_EQ(between.size(), 2u);
    EXPECT_EQ(between[0].text, "in");
    // An axis label without a category index lies between by the number of
    // its id.
    const OverlayElement l1 = element("axisLabel-left-1", 0, 0, 1, 1, 5), l2 = element("axisLabel-left-2", 0, 0, 1, 1, 5),
                         l4 = element("axisLabel-left-4", 0, 0, 1, 1, 5);
    // The result follows the order of the list, not the direction of the selection, so label 2
    // comes before label 1. Label 4 is outside the range 1 to 2.
    const auto labels = selections_between({&l4, &l2, &l1}, l1, l2);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "axisLabel-left-2");
    EXPECT_EQ(labels[1].text, "axisLabel-left-1");
}

TEST(OverlaySelectionLists, IdRefsFlagPairsAndChartPairs) {
    const auto s = element_selections_of_id_refs({"title", "legend"});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(selection_equals(s[1], ElementSelection::element("legend")));
    // The flag is not a plain non-zero test: codes 1 and 3 read as true, but 2 reads as false.
    EXPECT_EQ(index_flag_pairs({{3, 1}, {4, 2}, {5, 3}}),
              (std::vector<std::pair<std::uint32_t, bool>>{{3, true}, {4, false}, {5, true}}));
    const auto size_of = [](const SelectedChart& c) { return ChartIdPair{c.chart_id, c.box.width, c.box.height}; };
    EXPECT_TRUE(chart_id_pair_list(std::nullopt, std::vector<SelectedChart>{}, size_of).empty());
    // The optional leading pair comes first, followed by the charts in order. Of the box {9, 9, 3,
    // 4} only the width 3 and the height 4 are used.
    EXPECT_EQ(chart_id_pair_list(ChartIdPair{"c1", 1, 2}, std::vector<SelectedChart>{{"c2", {9, 9, 3, 4}}}, size_of),
              (std::vector<ChartIdPair>{{"c1", 1, 2}, {"c2", 3, 4}}));
}

TEST(OverlayFrames, KeptHandlesAndTheModelsChartList) {
    const handles::PixelBox f{0, 0, 100, 100};
    const std::vector<std::uint8_t> all{0, 1, 2, 3, 4, 5, 6, 7};
    // With no second box to compare against, nothing can coincide and all eight handles stay.
    EXPECT_EQ(handles::kept_frame_handles(all, f, std::nullopt, 1), all);
    // Handles 0 to 3 stay in each of these cases, while 4 to 7 each need their own edge to differ
    // from the other box by more than the tolerance of 1. Identical boxes have gaps of 0 and lose
    // all four.
    EXPECT_EQ(handles::kept_frame_handles(all, f, f, 1), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    const handles::PixelBox shifted{2, 0, 102, 100};
    // The left and right edges differ by 2, which keeps 6 and 7. Top and bottom still coincide, so
    // 4 and 5 go.
    EXPECT_EQ(handles::kept_frame_handles(all, shifted, f, 1), (std::vector<std::uint8_t>{0, 1, 2, 3, 6, 7}));
    // Only the left gap is NaN, so 6 is dropped while 7 stays for the right gap of 2.
    EXPECT_EQ(handles::kept_frame_handles(all, {NAN, 0, 102, 100}, f, 1), (std::vector<std::uint8_t>{0, 1, 2, 3, 7}))
        << "a gap that is not a number drops its grip";

    OverlayView view;
    // The add-in's selection fills the list: a repeated id keeps its first
    // entry, a box that is not a number is left out.
    set_selected_charts(view, {{"b", {40, 40, 30, 30}}, {"b", {1, 1, 1, 1}}, {"c", {NAN, 0, 1, 1}}});
    EXPECT_EQ(view.charts, (std::vector<SelectedChart>{{"b", {40, 40, 30, 30}}}));
    const std::vector<SelectedChart> charts{{"a", {0, 0, 10, 10}}, {"b", {50, 50, 10, 10}}, {"c", {5, 5, 5, 5}}};
    const auto handles = chart_frame_handles(charts, nullptr, view);
    // Each chart contributes eight handles in list order, so indices 0, 8 and 16 are the first
    // handles of "a", "b" and "c".
    ASSERT_EQ(handles.size(), 24u);
    EXPECT_EQ(handles[0].element_box, (chart::Rect{0, 0, 10, 10})) << "neither current nor listed: its own box";
    // "b" is in the view's list, and that box takes precedence over the {50, 50, 10, 10} passed in
    // with the charts.
    EXPECT_EQ(handles[8].element_box, (chart::Rect{40, 40, 30, 30}));
    EXPECT_EQ(handles[16].element_box, (chart::Rect{5, 5, 5, 5}));
    // Setting the list replaces it, so an empty one clears the earlier entry and "b" falls back to
    // its own box.
    set_selected_charts(view, {});
    EXPECT_EQ(chart_frame_handles(charts, nullptr, view)[8].element_box, (chart::Rect{50, 50, 10, 10}));
}

TEST(OverlayGuides, WidenedGuidesSkipTheNoGuideCodes) {
    const std::vector<SnapGuide> guides{{1, 5, 20, 30}, {2, 0, 0, 0}, {~std::uint64_t{0}, 0, 0, 0}};
    // The guide keeps its code and position 5, while its span grows to cover the rectangle as
    // well: from min(20, 10) = 10 to max(30, 10 + 40) = 50. Code 2 and the all-ones code produce
    // no guide.
    EXPECT_EQ(widened_guides(&guides, {10, 0, 40, 100}), (std::vector<SnapGuide>{{1, 5, 10, 50}}));
    EXPECT_TRUE(widened_guides(nullptr, {}).empty());
}

TEST(OverlayQueries, NamesOfKind3AndColourLists) {
    plan::ShapeSpec text, line;
    text.id = "dataLabel-0-0";
    text.kind = plan::ShapeKind::TextBox;
    line.id = "axisLine-left";
    line.kind = plan::ShapeKind::Line;
    // The names come back as string_view, which owns no text, so they are compared within the
    // expression that holds the temporary shape list.
    EXPECT_EQ(plan::names_of_kind_3({line, text}), (std::vector<std::string_view>{"dataLabel-0-0"}));

    using Entries = std::vector<std::pair<std::string, Json>>;
    // Colours are normalised to six upper-case digits, with short ones doubled digit by digit:
    // "#abc" becomes "#AABBCC".
    EXPECT_EQ(popups::color_texts_all(Entries{{"a", "#abc"}, {"b", "#00ff00"}}),
              (std::vector<std::string>{"#AABBCC", "#00FF00"}));
    // The result is all or nothing: a single value that is not a colour text, here the number 3,
    // voids the list although its neighbours are valid.
    EXPECT_FALSE(popups::color_texts_all(Entries{{"a", "#abc"}, {"b", 3}, {"c", "#000"}}));
    EXPECT_FALSE(popups::color_texts_all(Entries{{"a", "red"}}));
}

}  // namespace
}  // namespace kg::addin::overlay

namespace kg::addin::overlay {
namespace {

TEST(OverlayAnnotationTargets, TheSelectedArrowsGripsFromTheModelsRecord) {
    Json doc = *chart::default_document_for_type("clusteredBar");
    // This is the only annotation the test adds, so the checks below can expect every measured
    // entry to belong to "d".
    doc["annotations"]["differenceArrows"] = Json{{"d", {{"start", 0}, {"end", 2}}}};
    auto built = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    // These are fatal assertions because front() below needs a measured, non-empty list.
    ASSERT_TRUE(model.annotation_measure);
    ASSERT_FALSE(model.annotation_measure->empty());
    EXPECT_EQ(model.annotation_measure->front().annotation_id, "d");

    const auto targets = annotation_targets(model, {"annotation-d-line"});
    ASSERT_EQ(targets.size(), model.annotation_measure->size());
    const auto& first = std::get<AnnotationTarget>(targets[0]);
    const ArrowEndpointEntry& entry = model.annotation_measure->front();
    // The measured position is in chart pixels and is placed as elsewhere: times 0.75, plus the
    // origin (100, 50) given when the model was built.
    EXPECT_EQ(first.at, (OverlayPoint{entry.position.x * 0.75 + 100, entry.position.y * 0.75 + 50}));
    EXPECT_EQ(first.handle, entry.handle);
    // The annotation id must match in full, so "dx" does not pass for "d". Grips appear only for a
    // single selected element; adding "title" to the selection removes them.
    EXPECT_TRUE(annotation_targets(model, {"annotation-dx-line"}).empty());
    EXPECT_TRUE(annotation_targets(model, {"annotation-d-line", "title"}).empty());
}

}  // namespace
}  // namespace kg::addin::overlay

namespace kg::addin::toolbar {
namespace {

TEST(KitControlRects, FontSizeStepsWalkedWithTheirRectangles) {
    KitControl step, text;
    step.kind = KitControlKind::FontSizeStep;
    text.kind = KitControlKind::TextButton;
    // The controls are walked group by group and row by row, and each one uses up a rectangle
    // whether or not it is a font size step: the text button takes 1, the first step 2 and the
    // step in group "b" 3.
    const std::vector<ToolbarGroup> groups{{"a", {{"s", {text, step}}}, std::nullopt}, {"b", {{"t", {step}}}, std::nullopt}};
    EXPECT_EQ(kind18_control_rects<int>(groups, {1, 2, 3}), (std::vector<int>{2, 3}));
    // The third control has no rectangle left, so its step is omitted rather than read past the
    // end of the list.
    EXPECT_EQ(kind18_control_rects<int>(groups, {1, 2}), (std::vector<int>{2})) << "the walk ends with the rectangles";
}

}  // namespace
}  // namespace kg::addin::toolbar

// Editing shaded regions: snapping dragged edges, adding a region at the
// pointer, moving regions by round values and by whole categories.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_editing.h"
#include "src-pptx-com-addin/engine/tests/shaded_regions_test_support.h"

namespace kg::chart::shaded_regions {
namespace {

using test::region_doc;
using test::region_layout;

// The value axis runs from 0 to max, and the extra members are merged into the chart document. If
// no context comes back, the failure is recorded and an empty context is returned, so the caller
// does not dereference an empty optional.
ShadedRegionContext editing_context(Json extra = Json::object(), double max = 100) {
    auto context = shaded_region_context(region_layout(region_doc("stackedBar", Json::object(), std::move(extra)), 0, max));
    EXPECT_TRUE(context);
    return context ? *context : ShadedRegionContext{};
}

// The range axis stays unspecified, which resolves to the primary axis.
ShadedRegion y_region(RegionYEdge from, RegionYEdge to) {
    ShadedRegion region;
    region.y = RegionYSpan{std::move(from), std::move(to), RangeAxis::Unspecified};
    return region;
}

// The quantum q is a fifth of the nice step: 0 to 100 has step 20 and q 4, so 37.2 is 9.3 quanta,
// rounds to 9 and gives 36. Clamping comes after rounding, so the result stays inside the range
// even when the input does not.
TEST(ShadedRegionEditingTest, ValuesSnapToTheQuantumOfTheRangesNiceStep) {
    struct Case {
        double value, lo, hi, expected;
        const char* text;
    } cases[] = {
        {37.2, 0, 100, 36, "36"},
        {0.123, 0, 0.35, 0.12, "0.12"},
        {57, 0, 200, 60, "60"},
        {250, 0, 200, 200, "200"},  // clamped into the range
        {3.3, 5, 5, 5, "5"},        // empty range: step 1, q 0.2, then clamped
    };
    for (const Case& c : cases) {
        const double snapped = snap_to_value_step(c.value, c.lo, c.hi);
        EXPECT_DOUBLE_EQ(snapped, c.expected) << c.value;
        EXPECT_EQ(format_value_short(snapped), c.text) << c.value;
    }
    EXPECT_EQ(region_value_step(0.35).decimals, 3);
    // The step is the decimal itself (5 x 1e-6 would be 4.9999999999999996e-6).
    EXPECT_EQ(region_value_step(2.5e-5).step, 5e-6);
    EXPECT_EQ(region_value_step(4e-5).step, 1e-5);
    // A range that is not a number falls back to step 1, so callers still get a usable, nonzero
    // step.
    EXPECT_EQ(region_value_step(std::nan("")).step, 1);
}

// The larger the number, the fewer decimals stay: 12.345 keeps one and 1234.5 none. Halves round
// away from zero on both sides. Rounding comes before the grouping, so 999.5 gains a comma, and a
// negative value that rounds to zero loses its sign.
TEST(ShadedRegionEditingTest, ShortValueTexts) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1,235"}, {12.345, "12.3"}, {5, "5"},           {-0.004, "0"},
        {-1234.5, "-1,235"}, {1234567, "1,234,567"}, {0.5, "0.5"}, {999.5, "1,000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_value_short(value), text) << value;
}

// Each category gives a before and a middle anchor. Only the last one gets an after anchor,
// because elsewhere it would repeat the before anchor of the next category. With the two axis
// ends, three categories make 3 x 2 + 1 + 2 = 9 anchors.
TEST(ShadedRegionEditingTest, CategoryAnchorsAlternateBeforeAndMiddle) {
    const ShadedRegionContext context = editing_context({{"seriesData", Json::array({Json::array({"", "Q1", "Q2", "Q3"}),
                                                                                     Json::array({"A", 1, 2, 3})})}});
    // One label fewer than there are categories: the third falls back to its number, counted from
    // 1.
    const auto anchors = category_anchor_choices(*context.category_bands, {"Q1", "Q2"});
    std::vector<std::string> labels;
    std::vector<double> pixels;
    for (const auto& a : anchors) {
        labels.push_back(a.label);
        pixels.push_back(a.pixel);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Start of axis", "Before Q1", "Q1", "Before Q2", "Q2",
                                                "Before Category 3", "Category 3", "After Category 3", "End of axis"}));
    EXPECT_EQ(pixels, (std::vector<double>{100, 100, 200, 300, 400, 500, 600, 700, 700}));
    EXPECT_EQ(anchors[7].edge, (RegionXEdge{CategoryEdge{2, CategoryAt::After}}));
    EXPECT_EQ(nearest_item_by_value(anchors, 101), 0u);  // the first of two at 100
    EXPECT_EQ(nearest_item_by_value({}, 5), std::nullopt);
}

// Candidates are tried in order of priority: axis ends, level lines, data values, then the stepped
// value. The first three need the pointer to be near them, the last one always applies.
TEST(ShadedRegionEditingTest, DraggedValueEdgesSnapToEndsLinesDataAndSteps) {
    // Axis end at y 50, start at 450; a level line "t" at 40 (y 290) and data
    // values 10, 20, 30, 5, -5, 15 and the stack totals.
    const ShadedRegionContext context =
        editing_context({{"annotations", {{"levelLines", {{"t", {{"value", 40}, {"label", "Target"}}}, {"u", {{"value", 30}}}}}}}});
    const ShadedRegion region = y_region(ValueEdge{10}, ValueEdge{90});
    // The axis has 4 px per unit, so pointer 60 is value 97.5, which steps to 96 at y 66. Pointer
    // 55 is close enough for the axis end and 57 is not, yet both land on pixel 50; only the kind
    // tells a region tied to the axis end from one fixed at the value 100.
    struct Case {
        double pointer;
        SnapKind kind;
        const char* label;
        double pixel;
    } cases[] = {
        {55, SnapKind::AxisEnd, "Axis end", 50},
        {10, SnapKind::AxisEnd, "Axis end", 50},      // beyond the end, however far
        {57, SnapKind::ValueStep, "100", 50},         // 7 px inside: stepped (98.25 -> 100)
        {60, SnapKind::ValueStep, "96", 66},          // 97.5 -> 96
        {446, SnapKind::AxisEnd, "Axis start", 450},
        {292, SnapKind::LevelLine, "Level line Target", 290},
        {330, SnapKind::LevelLine, "Level line", 330},  // "u" at 30 beats the data value 30
        {371, SnapKind::DataValue, "20", 370},
    };
    for (const Case& c : cases) {
        const auto snap = snap_region_edge(context, region, RegionEdgeKind::YTo, c.pointer);
        ASSERT_TRUE(snap) << c.pointer;
        EXPECT_EQ(snap->kind, c.kind) << c.pointer;
        EXPECT_EQ(snap->label, c.label) << c.pointer;
        EXPECT_DOUBLE_EQ(snap->pixel, c.pixel) << c.pointer;
        EXPECT_FALSE(snap->x_edge);
    }
    // The edge stores the id of the line, not its value 40, so it keeps its tie to the line.
    EXPECT_EQ(snap_region_edge(context, region, RegionEdgeKind::YTo, 292)->y_edge, (RegionYEdge{LevelLineEdge{"t"}}));
    EXPECT_FALSE(snap_region_edge(context, region, RegionEdgeKind::XFrom, 200));  // the region has no x
    EXPECT_FALSE(snap_region_edge(context, region, RegionEdgeKind::None, 200));
    ShadedRegion secondary = region;
    secondary.y->range_axis = RangeAxis::Secondary;
    EXPECT_FALSE(snap_region_edge(context, secondary, RegionEdgeKind::YFrom, 200));  // no secondary axis
}

// The pointer has no distance limit here: the nearest anchor wins, even for a pointer outside the
// plot, as with 95 and 720.
TEST(ShadedRegionEditingTest, DraggedCategoryEdgesSnapToTheNearestAnchor) {
    const ShadedRegionContext context = editing_context();
    ShadedRegion region;
    region.x = RegionXSpan{EndEdge{false}, EndEdge{true}};
    const auto middle = snap_region_edge(context, region, RegionEdgeKind::XTo, 390);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->label, "Q2");
    EXPECT_EQ(middle->x_edge, (RegionXEdge{CategoryEdge{1, CategoryAt::Middle}}));
    EXPECT_EQ(middle->kind, SnapKind::CategoryAnchor);
    // "After Q3" and "End of axis" share the pixel 700: the first wins.
    EXPECT_EQ(snap_region_edge(context, region, RegionEdgeKind::XTo, 720)->label, "After Q3");
    // At pixel 100 the axis start is listed before "Before Q1" and wins the tie. At the other end
    // the order is reversed, so dragging to 700 gives a category edge rather than an axis end.
    const auto start = snap_region_edge(context, region, RegionEdgeKind::XFrom, 95);
    EXPECT_EQ(start->label, "Start of axis");
    EXPECT_EQ(start->kind, SnapKind::AxisEnd);
    EXPECT_EQ(start->x_edge, (RegionXEdge{EndEdge{false}}));
    // The coordinate comes from the edge as it is stored, before any snapping; the region has no y
    // span, so there is nothing to report for its edges.
    EXPECT_EQ(shaded_region_edge_coordinate(context, region, RegionEdgeKind::XTo), 700);
    EXPECT_EQ(shaded_region_edge_coordinate(context, region, RegionEdgeKind::YTo), std::nullopt);
}

// Each kind reads only the pointer coordinate it needs: values use y, categories use x. That is
// why the other one can be passed as 0.
TEST(ShadedRegionEditingTest, NewRegionsAtThePointer) {
    const ShadedRegionContext context = editing_context(Json::object(), 50);
    // The value 47 (y 450 - 8 x 47 = 74): step 10, q 2, from 48 to the axis end.
    const auto values = new_shaded_region_at(context, "values", 0, 74);
    // With q 2, the value 47 lies exactly between 46 and 48 and goes up to 48.
    ASSERT_TRUE(values);
    EXPECT_EQ(values->y, (RegionYSpan{ValueEdge{48}, EndEdge{true}, RangeAxis::Unspecified}));
    EXPECT_FALSE(values->x);
    // At the axis end the start stays one quantum below it.
    EXPECT_EQ(new_shaded_region_at(context, "values", 0, 40)->y->from, (RegionYEdge{ValueEdge{48}}));

    // Halfway between the centres 200 and 400 picks the first.
    const auto categories = new_shaded_region_at(context, "categories", 300, 0);
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->x, (RegionXSpan{CategoryEdge{0, CategoryAt::Before}, CategoryEdge{0, CategoryAt::After}}));
    EXPECT_FALSE(new_shaded_region_at(context, "area", 300, 200));  // no scatter x axis
    EXPECT_FALSE(new_shaded_region_at(context, "other", 300, 200));
}

// An area region needs a value scale on both axes, so the context is put together by hand with an
// x scale and a primary scale and no category bands. The box is one axis step wide and one high,
// here 2 by 20.
TEST(ShadedRegionEditingTest, AreaRegionsAreOneStepSquareOnScatterCharts) {
    ShadedRegionContext context;
    // x runs at 60 px per unit from 100 to 700. The y extent goes from 450 to 50, so larger values
    // have smaller pixels.
    context.x_scale = AxisPixelMapping{ScalePixelExtent<AxisScale>{AxisScale{{}, 0, 10, 2}, 100, 700}};
    context.primary = AxisPixelMapping{ScalePixelExtent<AxisScale>{AxisScale{{}, 0, 100, 20}, 450, 50}};
    // x 0.1 and y 99: the box is pushed inside both domains.
    const auto area = new_shaded_region_at(context, "area", 106, 54);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->x, (RegionXSpan{ValueEdge{0}, ValueEdge{2}}));
    EXPECT_EQ(area->y, (RegionYSpan{ValueEdge{80}, ValueEdge{100}, RangeAxis::Unspecified}));
    // x 5, y 50: around the pointer.
    const auto centred = new_shaded_region_at(context, "area", 400, 250);
    EXPECT_EQ(centred->x, (RegionXSpan{ValueEdge{4}, ValueEdge{6}}));
    EXPECT_EQ(centred->y, (RegionYSpan{ValueEdge{40}, ValueEdge{60}, RangeAxis::Unspecified}));
}

// Only plain value edges move. Axis ends and level line edges keep their place, since they follow
// something else, and a region without a value edge comes back unchanged.
TEST(ShadedRegionEditingTest, ValueEdgesMoveByRoundedClampedDeltas) {
    // The delta is rounded to the quantum, not the moved value: 0.1 moves by five quanta of 0.04
    // to 0.3, which is itself no multiple of 0.04. In binary, 0.1 + 0.2 is slightly more than 0.3,
    // so the exact comparison holds only because the sum is rounded to a fixed number of decimals.
    struct Case {
        RegionYEdge from, to;
        double delta;
        RegionYEdge moved_from, moved_to;
    } cases[] = {
        {ValueEdge{20}, ValueEdge{40}, 9.9, ValueEdge{28}, ValueEdge{48}},             // q 4: 9.9 -> 8
        {ValueEdge{70}, EndEdge{true}, 50, ValueEdge{100}, EndEdge{true}},             // up to hi only
        {ValueEdge{10}, LevelLineEdge{"t"}, -50, ValueEdge{0}, LevelLineEdge{"t"}},    // down to lo
        {EndEdge{false}, EndEdge{true}, 20, EndEdge{false}, EndEdge{true}},
        {ValueEdge{0.1}, ValueEdge{0.3}, 0.2, ValueEdge{0.3}, ValueEdge{0.5}},         // 11 decimals, q 0.04 on 0..1
    };
    // Upper ends of the axis, matched to the cases by index; a new case needs its own entry here.
    double his[] = {100, 100, 100, 100, 1};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto [from, to] = move_value_edges(c.from, c.to, c.delta, 0, his[i]);
        EXPECT_EQ(from, c.moved_from) << i;
        EXPECT_EQ(to, c.moved_to) << i;
    }
}

// Index 0 and index 8 are the axis ends, 1 to 7 the inner anchors. An edge on an inner anchor
// moves by two anchors per category, which keeps a before edge on a before anchor as long as no
// limit is reached.
TEST(ShadedRegionEditingTest, CategoryEdgesMoveByWholeCategoriesInsideTheAxisEnds) {
    CategoryBands bands{{200, 400, 600}, 200, 100, 700};
    const auto anchors = category_anchor_choices(bands, {"Q1", "Q2", "Q3"});  // 9 anchors
    using Edges = std::pair<RegionXEdge, RegionXEdge>;
    const auto before = [](std::int64_t i) { return RegionXEdge{CategoryEdge{i, CategoryAt::Before}}; };
    const auto middle = [](std::int64_t i) { return RegionXEdge{CategoryEdge{i, CategoryAt::Middle}}; };
    const auto after = [](std::int64_t i) { return RegionXEdge{CategoryEdge{i, CategoryAt::After}}; };
    // The limit applies to the shift of both edges together, so the width is kept: from 3 and 4
    // there is room for 3 anchors, which gives 6 and 7. This also turns an infinite delta into the
    // largest possible move. A delta that is not a number counts as no move.
    struct Case {
        std::size_t from, to;
        double delta;
        std::optional<Edges> edges;
    } cases[] = {
        {1, 2, 1, Edges{before(1), middle(1)}},             // one anchor moves a whole category
        {1, 8, 1, Edges{before(1), EndEdge{true}}},         // the axis end stays
        {3, 4, 10, Edges{middle(2), after(2)}},             // stops at "After Q3", the last inner anchor
        {3, 7, 10, Edges{before(1), after(2)}},
        {3, 4, -10, Edges{before(0), middle(0)}},           // never onto "Start of axis"
        {0, 8, 2, std::nullopt},                            // no inner index
        {1, 9, 2, std::nullopt},                            // index outside the list
        {std::numeric_limits<std::size_t>::max(), 1, 2, std::nullopt},
        {1, 2, std::numeric_limits<double>::infinity(), Edges{middle(2), after(2)}},
        {1, 2, std::nan(""), Edges{before(0), middle(0)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(move_category_anchors(anchors, c.from, c.to, c.delta), c.edges) << c.from << " " << c.to << " " << c.delta;
    }
    EXPECT_EQ(move_category_anchors({}, 0, 0, 2), std::nullopt);
    // Without bands the list still holds the start and the end, so it is not empty, but no anchor
    // in it can move.
    const auto two = category_anchor_choices(CategoryBands{}, {});  // only the axis ends
    EXPECT_EQ(move_category_anchors(two, 0, 1, 2), std::nullopt);
}

// On a reversed axis the slot width is negative and the start lies at the larger pixel. The same
// formula then works unchanged: after category 0 is 600 - 100 = 500, before it is 600 + 100 = 700.
TEST(ShadedRegionEditingTest, ClampedCategoryPositionsStayInTheSpan) {
    CategoryBands reversed{{600, 400, 200}, -200, 700, 100};
    EXPECT_EQ(clamped_category_position(CategoryEdge{0, CategoryAt::After}, reversed), 500);
    EXPECT_EQ(clamped_category_position(CategoryEdge{0, CategoryAt::Before}, reversed), 700);
    // Category 9 is clamped to the last one, index 2, before its side is added: 200 - 100 = 100.
    EXPECT_EQ(clamped_category_position(CategoryEdge{9, CategoryAt::After}, reversed), 100);
    EXPECT_EQ(clamped_category_position(EndEdge{false}, reversed), 700);
    EXPECT_EQ(clamped_category_position(ValueEdge{1}, reversed), std::nullopt);
    // With no categories there is no span to place an edge in, so even an axis end has no
    // position.
    EXPECT_EQ(clamped_category_position(EndEdge{true}, CategoryBands{}), std::nullopt);
}

}  // namespace
}  // namespace kg::chart::shaded_regions

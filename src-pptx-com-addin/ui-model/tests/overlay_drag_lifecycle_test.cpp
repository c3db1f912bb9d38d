// The drag lifecycle of the handles selected bars and scatter points offer:
// their builders, the start of a drag from the document, each move, the
// readout, the writes and the document the drag leaves; and the grid of
// bars the gap handles and Shift ranges read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/gap_anchors.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

// The column is optional because a mark without one has no place in a grid, which the range test
// relies on.
OverlayElement mark(std::string id, double x, double y, double w, double h, std::optional<std::uint32_t> column,
                    std::uint32_t series = 0) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.column_index = column;
    e.series_index = series;
    e.kind = 1;
    return e;
}

// Three columns of three stacked segments, 10 wide, 20 high, from y = 100 up.
std::vector<OverlayElement> stacked_grid() {
    // y grows downward, so series 0 spans 80 to 100 and series 2 spans 40 to 60. The mark of
    // column c and series s lands at index 3c + s, which the tests below count on when they pick
    // grid[7] or erase index 5.
    std::vector<OverlayElement> out;
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t s = 0; s < 3; ++s)
            out.push_back(mark("segment-" + std::to_string(c) + "-" + std::to_string(s), 20.0 * c, 80.0 - 20.0 * s, 10,
                               20, c, s));
    return out;
}

// The range holds pointers into the vector it was taken from, so that vector must outlive it; the
// ids are copied out for comparison.
std::vector<std::string> ids(const std::vector<const OverlayElement*>& elements) {
    std::vector<std::string> out;
    for (const OverlayElement* e : elements) out.push_back(e->id);
    return out;
}

// Each mark is placed by its column and its position from the bottom, and the range is the block
// that both marks span in columns and in positions. Either mark may come first.
TEST(GapAnchors, AGridRangeTakesTheBlockBetweenTwoMarksColumnByColumnBottomFirst) {
    const auto grid = stacked_grid();
    // grid[0] is column 0, position 0 and grid[7] is column 2, position 1, so positions 0 and 1
    // are taken from columns 0 to 2, which gives six marks.
    const auto range = grid_range(grid, grid[0], grid[7], false);  // bottom of column 0 to the second of column 2
    ASSERT_TRUE(range);
    EXPECT_EQ(ids(*range), (std::vector<std::string>{"segment-0-0", "segment-0-1", "segment-1-0", "segment-1-1",
                                                     "segment-2-0", "segment-2-1"}));
    // One column: only the marks between them there.
    EXPECT_EQ(ids(*grid_range(grid, grid[5], grid[3], false)),
              (std::vector<std::string>{"segment-1-0", "segment-1-1", "segment-1-2"}));
    // A column shorter than the positions asked gives what it has.
    auto short_grid = grid;
    // After the erase the later marks move down by one index, so index 7 is now segment-2-2 and
    // positions 0 to 2 are asked of each column.
    short_grid.erase(short_grid.begin() + 5);  // column 1 loses its top
    EXPECT_EQ(ids(*grid_range(short_grid, short_grid[0], short_grid[7], false)),
              (std::vector<std::string>{"segment-0-0", "segment-0-1", "segment-0-2", "segment-1-0", "segment-1-1",
                                        "segment-2-0", "segment-2-1", "segment-2-2"}));
    OverlayElement loose = grid[4];
    loose.column_index.reset();
    EXPECT_FALSE(grid_range(grid, grid[0], loose, false));
}

// An anchor holds the id, a point, the column and a number for the edge: 0 left, 1 right, 2 top, 3
// bottom. The per-mark form at the end gives the same height of 70 because segment-1-1 itself
// spans 60 to 80.
TEST(GapAnchors, ColumnAnchorsSpanTheWholeStackAndCarryTheSelectedMark) {
    const auto grid = stacked_grid();
    const auto anchors = column_gap_anchors(grid, {"segment-1-1"}, false);
    ASSERT_EQ(anchors.size(), 2u);
    // Column 1's stack runs from y 40 to 100; its middle height is 70.
    EXPECT_EQ(anchors[0], (GapAnchor{"segment-1-1", 20, 70, 1, 0}));
    EXPECT_EQ(anchors[1], (GapAnchor{"segment-1-1", 30, 70, 1, 1}));
    // With the flag set, the anchors lie on the top and bottom of the column, halfway across it: x
    // 5 is the middle of 0 to 10, and 40 and 100 are the ends of the stack. They come in column
    // order, not in the order of the selection.
    const auto turned = column_gap_anchors(grid, {"segment-2-0", "segment-0-2"}, true);
    ASSERT_EQ(turned.size(), 4u);
    EXPECT_EQ(turned[0], (GapAnchor{"segment-0-2", 5, 40, 0, 2}));
    EXPECT_EQ(turned[3], (GapAnchor{"segment-2-0", 45, 100, 2, 3}));
    // Ids that match no bar of the grid yield an empty list, not an error.
    EXPECT_TRUE(column_gap_anchors(grid, {"legend", "segment-9-9"}, false).empty());
    // Per mark (the waterfall's form): two anchors of the mark's own box.
    EXPECT_EQ(element_gap_anchors(grid, {"segment-1-1"}, false),
              (std::vector<GapAnchor>{{"segment-1-1", 20, 70, 1, 0}, {"segment-1-1", 30, 70, 1, 1}}));
}

// SetUp builds a stacked bar chart before each test, and a test may call build again to swap the
// model. References that element() handed out belong to the earlier model and must not be used
// after that.
class BarHandles : public ::testing::Test {
protected:
    void build(Json doc) {
        // The chart sits at (100, 50) pt, so slide points and chart pixels differ by an offset as
        // well as by scale, and a mix-up of the two shows in the positions.
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        // A failed assertion returns from build alone. In SetUp it keeps the test body from
        // running; in a test that calls build itself, the code after the call still runs.
        ASSERT_TRUE(built.ok());
        model = std::make_shared<OverlayModel>(std::move(*built));
    }
    void SetUp() override { build(*chart::default_document_for_type("stackedBar")); }
    const OverlayElement& element(std::string_view id) const {
        for (const OverlayElement& e : model->elements)
            if (e.id == id) return e;
        // A reference has to be returned even when nothing matches, so the fallback is static. The
        // recorded failure is not fatal, and the caller goes on with an empty element.
        static OverlayElement none;
        ADD_FAILURE() << "no element " << id;
        return none;
    }
    std::shared_ptr<OverlayModel> model;
};

TEST_F(BarHandles, ASelectedBarOffersACornerHandleAndTwoGapHandles) {
    const auto bar_handles = [&](std::optional<std::string> selected) {
        std::vector<HandleTarget> out;
        // The chart offers other handles too, so the list is narrowed to the two kinds that cover
        // corner and gap targets.
        for (const HandleTarget& t : shown_handle_targets(*model, std::move(selected)))
            if (target_kind(t) == 6 || target_kind(t) == 0) out.push_back(t);
        return out;
    };
    const auto targets = bar_handles("segment-0-0");
    ASSERT_EQ(targets.size(), 3u);
    // std::get throws on any other alternative, so these lines also fix the order: the corner
    // first, then the left and the right gap.
    const auto& corner = std::get<CornerRadiusTarget>(targets[0]);
    EXPECT_EQ(corner.index, 0u);
    // Upright bars: the top right corner, the handle 6 px in (radius 0).
    EXPECT_EQ(corner.dx, -1);
    // dx and dy point inward from the corner: left and, with y downward, down. The radius grows
    // with travel in these directions.
    EXPECT_EQ(corner.dy, 1);
    const auto& gap = std::get<BarGapTarget>(targets[1]);
    EXPECT_EQ(gap.side, "left");
    EXPECT_EQ(std::get<BarGapTarget>(targets[2]).side, "right");
    // Selecting the bar raises the count by exactly these three handles over what the chart offers
    // with no selection.
    EXPECT_EQ(shown_handle_targets(*model, "segment-0-0").size(), shown_handle_targets(*model).size() + 3);
    // Totals, the legend and nothing offer none of them.
    EXPECT_TRUE(bar_handles("segment-0-total").empty());
    EXPECT_TRUE(bar_handles("legend").empty());
    EXPECT_TRUE(bar_handles(std::nullopt).empty());
}

// The third flag covers both mekko types, and the fourth covers mekko and the types that end in
// 100. A value of the wrong type reads as absent, so a number as chart type and a boolean as
// orientation leave the flags at their defaults.
TEST(BarKinds, ChartKindFlagsComeFromTheTypeAndOrientationTexts) {
    struct Case {
        Json document;
        ChartKindFlags flags;
    } cases[] = {
        {Json{{"chartType", "mekko"}}, {false, false, true, true}},
        {Json{{"chartType", "barMekko"}}, {false, false, true, false}},
        {Json{{"chartType", "waterfall"}, {"orientation", "horizontal"}}, {true, true, false, false}},
        {Json{{"chartType", "stackedBar100"}}, {false, false, false, true}},
        {Json{{"chartType", "stackedArea100"}, {"orientation", "vertical"}}, {false, false, false, true}},
        {Json{{"chartType", 5}, {"orientation", true}}, {}},
        {Json::object(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(chart_kind_flags_for_handles(c.document), c.flags) << c.document.dump();
}

// The inset is the larger of the radius and 6 px, capped by half the width and half the height,
// and the same inset applies in both directions. For 10 × 40 with radius 20 that is the least of
// 20, 5 and 20, so 5.
TEST(BarCornerHandles, TheInsetIsTheRadiusWithinSixPixelsAndHalfTheBar) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // With the chart at the slide's origin, slide points divided by 0.75 are chart pixels, which
    // the checks below use.
    auto built = new_overlay_model("c1", doc.dump(), 0, 0);
    ASSERT_TRUE(built.ok());
    OverlayModel model = std::move(*built);
    model.layout.reset();  // bars read as positive without a value axis
    struct Case {
        double w, h, radius, inset_x, inset_y;
    } cases[] = {
        {10, 40, 20, 5, 5},   // half the width wins over the radius
        {40, 40, 0, 6, 6},    // at least 6
        {40, 40, 9, 9, 9},    // the radius between
        {40, 8, 9, 4, 4},     // half the height
    };
    for (const Case& c : cases) {
        model.document["bar"]["cornerRadius"] = c.radius;
        // Slide points of a bar w × h pixels at (30, 60) px.
        model.elements = {mark("segment-0-0", 22.5, 45, c.w * 0.75, c.h * 0.75, 0, 0)};
        // The document and the elements were set by hand with no new layout, so the builder has to
        // work from what the model holds at this call.
        const auto t = bar_corner_radius_handles(model, {"segment-0-0"});
        ASSERT_EQ(t.size(), 1u);
        const auto& h = std::get<CornerRadiusTarget>(t[0]);
        // In the first case this is 30 + 10 - 5 = 35 px across and 60 + 5 = 65 px down.
        EXPECT_NEAR(h.at.x / 0.75, 30 + c.w - c.inset_x, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(h.at.y / 0.75, 60 + c.inset_y, 1e-9) << c.w << "x" << c.h;
    }
    // A series of zero bars has no handle.
    model.elements = {mark("segment-0-0", 22.5, 45, 7.5, 0, 0, 0), mark("segment-1-0", 40, 45, 7.5, 0, 1, 0)};
    // Both bars of the series have height 0, which leaves no bar for the handle to sit on.
    EXPECT_TRUE(bar_corner_radius_handles(model, {"segment-0-0"}).empty());
    // The bar set next is 10 × 40 px, a size that got a handle above; under the waterfall type it
    // gets none.
    model.document["chartType"] = "waterfall";
    model.elements = {mark("segment-0-0", 22.5, 45, 7.5, 30, 0, 0)};
    EXPECT_TRUE(bar_corner_radius_handles(model, {"segment-0-0"}).empty());
}

TEST_F(BarHandles, DraggingABarEdgeOutwardNarrowsTheGapAndWritesThePadding) {
    const auto targets = bar_gap_handles(*model, {"segment-0-0"});
    ASSERT_EQ(targets.size(), 2u);
    const auto& right = std::get<BarGapTarget>(targets[1]);
    // Handle positions are slide points, while the press and the moves of a drag are chart pixels,
    // so the point is converted first. Pressing exactly on the handle leaves no offset between the
    // pointer and the bar's edge.
    const OverlayPoint at = slide_pt_to_chart_px(*model, right.at);
    auto drag = begin_drag(*model, targets[1], at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "bar_gap");
    EXPECT_EQ(drag_handle_start_value(*drag), 0.3);
    EXPECT_EQ(drag_handle_readout(*drag), "Gap 30%");
    EXPECT_TRUE(drag_handle_writes(*drag).empty()) << "not moved";
    EXPECT_FALSE(drag_handle_move(*drag, at.x, at.y + 40)) << "across the edge: no change";
    // This is the right edge, so 8 px to the right is outward: the bar widens and the gap shrinks.
    ASSERT_TRUE(drag_handle_move(*drag, at.x + 8, at.y));
    const double padding = drag_handle_current_value(*drag);
    EXPECT_LT(padding, 0.3);
    // The right edge of the bar at the new padding lies under the pointer.
    const auto at_new = elements_at_bar_padding(model->document, model->left_pt, model->top_pt, padding);
    ASSERT_TRUE(at_new);
    // A fresh layout at the resulting padding checks the drag against what the chart will show:
    // the bar's edge must lie within half a pixel of the pointer.
    for (const OverlayElement& e : *at_new) {
        if (e.id != "segment-0-0") continue;
        EXPECT_NEAR((e.x + e.width - model->left_pt) / 0.75, at.x + 8, 0.5);
    }
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "bar.padding");
    // The write carries the exact padding, not the whole percent that the readout shows.
    EXPECT_EQ(writes[0].value, Json(padding));
    // Applying the writes returns a changed document, and this snapshot shows that the model's own
    // one was not touched.
    const Json before = model->document;
    const Json after = apply_drag_writes_to_document(*drag, model->document);
    EXPECT_EQ(after["bar"]["padding"], Json(padding));
    EXPECT_EQ(model->document, before) << "the document handed in stays";
    // Far out: the gap stops at none.
    drag_handle_move(*drag, at.x + 400, at.y);
    // The padding is held at 0 however far the pointer goes, since the bars cannot grow beyond a
    // closed gap.
    EXPECT_EQ(drag_handle_current_value(*drag), 0);
    EXPECT_EQ(drag_handle_readout(*drag), "Gap 0%");
}

TEST(DragReadouts, GapAndRadiusRoundHalfUp) {
    struct Case {
        double value;
        std::string gap, radius;
    } cases[] = {{0.354, "Gap 35%", "0 px"}, {0.375, "Gap 38%", "0 px"}, {4.5, "Gap 450%", "5 px"}};
    for (const Case& c : cases) {
        // The readout needs just the drag's own state, so the drag is put together by hand,
        // without a press on a model.
        HandleDrag gap{BarGapTarget{}, DragKind::BarGap, handles::BarGapDrag{.padding = c.value}, nullptr, false, {}};
        EXPECT_EQ(drag_handle_readout(gap), c.gap);
        HandleDrag corner{CornerRadiusTarget{}, DragKind::BarCornerRadius,
                          handles::CornerRadiusDrag{.radius = c.value}, nullptr, false, {}};
        EXPECT_EQ(drag_handle_readout(corner), c.radius);
    }
}

// The handle goes to the bar at the outer end of the last category's stack, which need not belong
// to the selected series. A zero bar is passed over, and clustered bars, which do not stack, keep
// the handle on the selected series.
TEST_F(BarHandles, OnAStackTheCornerHandleSitsOnTheOutermostBarOfItsCategory) {
    // The default data: series 0 is 10, 20, 15 and series 1 is 15, 10, 25,
    // so series 0's last bar (segment-2-0) lies under series 1's.
    struct Case {
        const char* type;
        std::vector<std::string> selected;
        std::optional<double> top_value;  // series 1 in the last category
        const char* bar;
        bool reversed = false;  // bar.reverseStackOrder
    } cases[] = {
        {"stackedBar", {"segment-0-0"}, std::nullopt, "segment-2-1"},
        {"stackedBar", {"segment-0-0"}, std::nullopt, "segment-2-0", true},  // series 0 drawn on top
        {"stackedBar", {"segment-0-0", "segment-1-1"}, std::nullopt, "segment-2-1"},  // both series, one bar
        {"stackedBar", {"segment-0-0"}, 0.0, "segment-2-0"},  // a zero bar is not the outermost
        {"stackedBar100", {"segment-0-0"}, std::nullopt, "segment-2-1"},
        {"clusteredBar", {"segment-0-0"}, std::nullopt, "segment-2-0"},  // every bar is rounded
    };
    for (const Case& c : cases) {
        Json doc = *chart::default_document_for_type(c.type);
        // Series 1 in category 2 sits at row 2, column 3, one further in both directions than its
        // own indices.
        if (c.top_value) doc["seriesData"][2][3] = *c.top_value;
        // Set in each case, false included, so the stack order does not depend on the default
        // document.
        doc["bar"]["reverseStackOrder"] = c.reversed;
        // Replacing the fixture's model makes element() below search the same layout that the
        // handles come from.
        build(doc);
        const auto targets = bar_corner_radius_handles(*model, c.selected);
        // Two selected series of one stack share a single handle, because both lead to the same
        // outermost bar.
        ASSERT_EQ(targets.size(), 1u) << c.type << " " << c.bar;
        const auto& h = std::get<CornerRadiusTarget>(targets[0]);
        // The index is 0 in each case, even where the handle sits on a bar of series 1.
        EXPECT_EQ(h.index, 0u);
        // The top right corner, 6 px (4.5 pt) in.
        const OverlayElement& e = element(c.bar);
        EXPECT_NEAR(h.at.x, e.x + e.width - 4.5, 1e-9) << c.type << " " << c.bar;
        EXPECT_NEAR(h.at.y, e.y + 4.5, 1e-9) << c.type << " " << c.bar;
    }
}

// The radius is the start value plus the mean of the inward travel in both directions, rounded to
// whole pixels and held between 0 and 10. Travel counts from the press and not from the last move,
// so each move below can be worked out by itself.
TEST_F(BarHandles, TheCornerRadiusGrowsInwardInWholePixelsUpToTen) {
    const auto targets = bar_corner_radius_handles(*model, {"segment-0-0"});
    ASSERT_EQ(targets.size(), 1u);
    const OverlayPoint at = slide_pt_to_chart_px(*model, std::get<CornerRadiusTarget>(targets[0]).at);
    auto drag = begin_drag(*model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "bar_corner_radius");
    // Inward is left and down for the top right corner: (3 + 4) / 2 = 3.5 rounds to 4.
    EXPECT_TRUE(drag_handle_move(*drag, at.x - 3, at.y + 4));
    EXPECT_EQ(drag_handle_current_value(*drag), 4);
    EXPECT_EQ(drag_handle_readout(*drag), "4 px");
    // (100 + 100) / 2 = 100, which is held at 10.
    drag_handle_move(*drag, at.x - 100, at.y + 100);
    EXPECT_EQ(drag_handle_current_value(*drag), 10);
    // The move reports a change because the radius falls from 10 to 0.
    EXPECT_TRUE(drag_handle_move(*drag, at.x + 100, at.y)) << "-100 / 2: none below 0";
    EXPECT_EQ(drag_handle_current_value(*drag), 0);
    // Whether there is something to write depends on the value against the start, not on whether
    // the pointer has moved.
    EXPECT_TRUE(drag_handle_writes(*drag).empty()) << "back at the start";
    // (0 + 8) / 2 = 4: travel in one direction alone counts half.
    drag_handle_move(*drag, at.x, at.y + 8);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "bar.cornerRadius");
    EXPECT_EQ(writes[0].value, Json(4.0));
}

// A diameter of 0 and anything that is no number fall back to 10. Other numbers are taken as they
// stand, whole or not, even -3; the range of 5 to 100 comes in with the resize step.
TEST(DragStart, CornerRadiusAndScatterDiameterStartFromSafeValues) {
    Json doc = *chart::default_document_for_type("scatter");
    struct Case {
        Json diameter;
        double start;
    } cases[] = {{0, 10}, {Json(), 10}, {"12", 10}, {Json(7u), 7}, {Json(-3), -3}, {12.5, 12.5}};
    for (const Case& c : cases) {
        doc["scatter"]["diameter"] = c.diameter;
        EXPECT_EQ(scatter_start_diameter(doc), c.start) << c.diameter.dump();
    }
    Json bars = *chart::default_document_for_type("stackedBar");
    // JSON text cannot express infinity, but a document in memory can hold one; it reads as radius
    // 0.
    bars["bar"]["cornerRadius"] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(corner_radius_at_press(bars), 0);
    bars["bar"]["cornerRadius"] = 3;
    EXPECT_EQ(corner_radius_at_press(bars), 3);
}

// The step adds (dx + dy) / 4 to the start, rounds, and then holds the result within 5 and 100.
// From 10, a travel of -100 gives -15 and ends at 5.
TEST(ScatterResize, TheDiameterFollowsHalfTheMeanTravelWithinFiveAndAHundred) {
    struct Case {
        double start, dx, dy, diameter;
        bool changed;
    } cases[] = {
        {10, 8, 8, 14, true},      // 10 + 16 / 4
        {10, 3, 0, 11, true},      // 10.75 rounds to 11
        {10, 1, 0, 10, false},     // 10.25 rounds to 10
        {100, 50, 50, 100, false}, // grows no further
        {10, -100, 0, 5, true},    // the smallest
    };
    for (const Case& c : cases) {
        // The press is at (0, 0), so the pointer's position equals its travel. The result tells
        // whether the diameter changed: at 100, a move that asks for 125 changes nothing and
        // returns false.
        ScatterResizeDrag d{0, 0, c.start, c.start};
        EXPECT_EQ(scatter_resize_step(d, c.dx, c.dy), c.changed) << c.start << " " << c.dx << "," << c.dy;
        EXPECT_EQ(d.diameter, c.diameter);
    }
}

TEST(ScatterHandles, ASelectedPointOffersItsSizeHandleAndTheDragWritesTheDiameter) {
    auto built = new_overlay_model("c1", chart::default_document_for_type("scatter")->dump(), 0, 0);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    // This points into the model's own element list, so it is valid while the model lives and that
    // list is left alone.
    const OverlayElement* point = nullptr;
    for (const OverlayElement& e : model.elements)
        if (e.id.starts_with("point-")) {
            point = &e;
            break;
        }
    ASSERT_TRUE(point);
    const auto targets = scatter_point_handles(model, {point->id});
    ASSERT_EQ(targets.size(), 1u);
    // The handle sits on the bottom right corner of the point's box, so travel right and down is
    // outward and enlarges the point.
    EXPECT_EQ(std::get<ScatterSizeTarget>(targets[0]).at, (OverlayPoint{point->x + point->width, point->y + point->height}));
    EXPECT_TRUE(scatter_point_handles(model, {"point-x"}).empty());
    // The number in the id must be plain digits: a plus sign is refused here, though a direct
    // label's id may carry one.
    EXPECT_TRUE(scatter_point_handles(model, {"point-+1"}).empty());
    // The press need not lie on the handle, as the diameter depends on the travel from it, here 8
    // px each way.
    auto drag = begin_drag(model, targets[0], 50, 50);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "scatter_resize");
    EXPECT_TRUE(drag_handle_move(*drag, 58, 58));
    EXPECT_EQ(drag_handle_readout(*drag), "14 px");  // 10 + 16 / 4
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "scatter.diameter");
    EXPECT_EQ(apply_drag_writes_to_document(*drag, model.document)["scatter"]["diameter"], Json(14.0));
}

}  // namespace
}  // namespace kg::addin::overlay

namespace kg::addin::overlay {
namespace {

// The handle comes with a selected label of the value axis; a selected bar offers none. The drag
// holds a list of candidate intervals and picks one by the pointer's position.
TEST_F(BarHandles, ASelectedValueAxisOffersItsTickIntervalWrittenAsPreferredAndCustom) {
    EXPECT_TRUE(tick_interval_targets(*model, {"segment-0-0"}).empty());
    const auto targets = tick_interval_targets(*model, {"axisLabel-left-3"});
    ASSERT_EQ(targets.size(), 1u);
    const auto& t = std::get<TickIntervalTarget>(targets[0]);
    EXPECT_FALSE(t.across);
    const OverlayPoint at = slide_pt_to_chart_px(*model, t.at);
    auto drag = begin_drag(*model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "axis_tick_interval");
    // This refers into the drag's state, so it may be used only while the drag lives and still
    // holds this alternative.
    const auto& tick = std::get<TickIntervalAxisDrag>(drag->state).tick;
    // With fewer than two candidates there would be no other interval for the move below to pick.
    ASSERT_GE(tick.candidates.size(), 2u);
    const double start = drag_handle_start_value(*drag);
    EXPECT_EQ(drag_handle_current_value(*drag), start);
    EXPECT_TRUE(drag_handle_writes(*drag).empty());
    // The pointer at another candidate's handle point picks it.
    const double other = tick.candidates.front() == start ? tick.candidates.back() : tick.candidates.front();
    // The point comes from the drag's own geometry, so the pointer lands exactly on the other
    // candidate and the result can be compared without a tolerance.
    const handles::PixelPoint p = handles::tick_value_point(tick.geometry, other);
    ASSERT_TRUE(drag_handle_move(*drag, p.x, p.y));
    EXPECT_EQ(drag_handle_current_value(*drag), other);
    // This kind of drag has no readout at all, which is not the same as an empty text.
    EXPECT_EQ(drag_handle_readout(*drag), std::nullopt);
    const auto writes = drag_handle_writes(*drag);
    // Both keys get the same value, and their order is checked as well.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (DocumentWrite{"axes.left.labels.preferredTickInterval", other}));
    EXPECT_EQ(writes[1], (DocumentWrite{"axes.left.labels.customTickInterval", other}));
    const Json after = apply_drag_writes_to_document(*drag, model->document);
    EXPECT_EQ(after["axes"]["left"]["labels"]["customTickInterval"], Json(other));
}

// A combo chart's secondary axis: its own tick interval, written under its own key.
TEST(SecondaryTickInterval, ASelectedSecondaryAxisOffersItsOwnInterval) {
    auto built = new_overlay_model("c1", chart::default_document_for_type("combo")->dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    // The secondary handles are optional, so their presence is asserted before the side is read.
    // That side is also the key in the written paths.
    ASSERT_TRUE(model.secondary_axis_handles);
    ASSERT_EQ(model.secondary_axis_handles->side, "right");
    std::string label;
    // The loop has no break, so the last matching label is kept.
    for (const OverlayElement& e : model.elements)
        if (e.id.starts_with("axisLabel-right-")) label = e.id;
    ASSERT_FALSE(label.empty());
    const auto targets = tick_interval_targets(model, {label});
    ASSERT_EQ(targets.size(), 1u);
    const auto& t = std::get<TickIntervalTarget>(targets[0]);
    // One target type serves both axes, and this flag tells them apart.
    EXPECT_TRUE(t.secondary);
    const OverlayPoint at = slide_pt_to_chart_px(model, t.at);
    // Inside the right axis line, toward the plot.
    EXPECT_LT(at.x, model.secondary_axis_handles->geometry.axis_x);
    // The axis line lies to the right of the plot, so a smaller x is inside; the handle stays
    // within 20 px of the line.
    EXPECT_GT(at.x, model.secondary_axis_handles->geometry.axis_x - 20);
    auto drag = begin_drag(model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    const auto& tick = std::get<TickIntervalAxisDrag>(drag->state).tick;
    ASSERT_GE(tick.candidates.size(), 2u);
    const double start = drag_handle_start_value(*drag);
    // If the start is the first candidate, the last one is taken, and otherwise the first, so the
    // pick differs from the start as long as the candidates are distinct.
    const double other = tick.candidates.front() == start ? tick.candidates.back() : tick.candidates.front();
    const handles::PixelPoint p = handles::tick_value_point(tick.geometry, other);
    ASSERT_TRUE(drag_handle_move(*drag, p.x, p.y));
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (DocumentWrite{"axes.right.labels.preferredTickInterval", other}));
    // A primary axis label still offers only the primary interval.
    std::string left;
    for (const OverlayElement& e : model.elements)
        if (e.id.starts_with("axisLabel-left-")) left = e.id;
    const auto primary = tick_interval_targets(model, {left});
    // This model has a secondary axis too, yet a left label yields a single target, so the two
    // intervals are not offered together.
    ASSERT_EQ(primary.size(), 1u);
    EXPECT_FALSE(std::get<TickIntervalTarget>(primary[0]).secondary);
}

}  // namespace
}  // namespace kg::addin::overlay

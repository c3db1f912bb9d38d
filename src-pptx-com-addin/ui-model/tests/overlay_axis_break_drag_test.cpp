// Axis breaks as the overlay drags them: reading them, values and offsets
// across breaks, snap values, glyphs and handles; the drag's moves and
// writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_break_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

// A vertical axis 0 to 100 over 100 pixels from y 0, snap values 0, 10, 50,
// 80 and the break (20, 30) at array index 0 (another at index 2).
AxisBreakGeometry break_geometry_fixture() {
    AxisBreakGeometry g;
    g.side = "left";
    g.items = {{"slashPair", 0, 20, 30}, {"wave", 2, 60, 70}};
    g.snap_values = {0, 10, 50, 80};
    g.along_origin = 0, g.along_length = 100;
    g.cross_origin = 40, g.cross_extent = 100;
    g.domain_start = 0, g.domain_end = 100;
    return g;
}

// The pixel y of a value (no scale breaks: one pixel per unit, upward).
double y_of(double value) { return 100 - value; }

TEST(OverlayBreakGeometry, ReadsBreakEntries) {
    const auto a = read_axis_break(J(R"({"domainStart": 10, "domainEnd": 20})"), 3);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->style, "slashPair");
    EXPECT_EQ(a->array_index, 3u);
    EXPECT_EQ(a->domain_end, 20);
    EXPECT_EQ(read_axis_break(J(R"({"domainStart": 10, "domainEnd": 20, "style": ""})"), 0)->style, "");
    EXPECT_FALSE(read_axis_break(J(R"({"domainStart": 10, "domainEnd": "20"})"), 0));
    EXPECT_FALSE(read_axis_break(J("[1, 2]"), 0));
}

TEST(OverlayBreakGeometry, OffsetsInsideAGapGoToTheNearerEnd) {
    const std::vector<chart::AxisBreak> breaks = {{40, 60, 4}};
    chart::AxisScale scale;
    scale.min = 0, scale.max = 100, scale.breaks = breaks;
    const double gap_start = scale.value_to_offset(40, 100), gap_end = scale.value_to_offset(60, 100);
    ASSERT_LT(gap_start, gap_end);
    const double middle = (gap_start + gap_end) / 2;
    EXPECT_EQ(break_pixel_to_value(0, 100, breaks, middle - 0.5, 100), 40);
    EXPECT_EQ(break_pixel_to_value(0, 100, breaks, middle, 100), 60);
    EXPECT_EQ(break_pixel_to_value(0, 100, breaks, middle + 0.5, 100), 60);
    EXPECT_EQ(break_pixel_to_value(0, 100, breaks, -5, 100), 0);
    EXPECT_EQ(break_pixel_to_value(0, 100, breaks, 105, 100), 100);
    EXPECT_NEAR(break_pixel_to_value(0, 100, breaks, gap_start / 2, 100), 20, 1e-9);
}

TEST(OverlayBreakGeometry, SnapValuesIdsAndRemovalOnAChart) {
    Json doc = *chart::default_document_for_type("stackedBar");  // bar edges at 0, 10, 15, 20, 25, 30, 40
    doc["axes"]["left"]["breaks"] = J(R"([{"domainStart": 32, "domainEnd": 38, "style": "wave"},
                                          {"domainStart": "x", "domainEnd": 1}])");
    Result<OverlayModel> model = new_overlay_model("c1", dump_compact(doc), 30, 20);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->layout);
    const std::optional<AxisBreakGeometry> g =
        axis_break_geometry_from_document(model->document, *model->layout, model->elements, 30, 20);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->side, "left");
    EXPECT_FALSE(g->horizontal);
    ASSERT_EQ(g->items.size(), 1u);  // the unreadable entry left out
    EXPECT_EQ(g->items[0].style, "wave");
    EXPECT_EQ(g->snap_values, (std::vector<double>{0, 10, 15, 20, 25, 30, 40}));
    const chart::Rect plot = model->layout->plot_frame();
    EXPECT_EQ(g->cross_origin, plot.x - 6);
    EXPECT_EQ(g->cross_extent, plot.width + 6);
    EXPECT_NEAR(break_value_to_pixel(*g, 0), plot.y + plot.height, 1e-9);

    EXPECT_EQ(axis_break_index_of_id("axisBreak-0-mask", *g), std::optional<std::size_t>(0));
    EXPECT_EQ(axis_break_index_of_id("axisBreak-1", *g), std::nullopt);
    EXPECT_EQ(axis_break_index_of_id("axisBreak-x", *g), std::nullopt);
    EXPECT_EQ(axis_break_index_of_id("axisBreak-", *g), std::nullopt);

    const Json removed = remove_axis_break(doc, "left", 0);
    EXPECT_EQ(removed["axes"]["left"]["breaks"].size(), 1u);
    EXPECT_EQ(doc["axes"]["left"]["breaks"].size(), 2u);  // the original untouched
    EXPECT_EQ(remove_axis_break(doc, "left", 5), doc);

    // Without breaks on the scale there is no geometry.
    Result<OverlayModel> plain = new_overlay_model("c2", dump_compact(*chart::default_document_for_type("stackedBar")), 0, 0);
    ASSERT_TRUE(plain.ok() && plain->layout);
    EXPECT_FALSE(axis_break_geometry_from_document(plain->document, *plain->layout, plain->elements, 0, 0));
}

TEST(OverlayBreakGeometry, GlyphsHandlesAndEquality) {
    EXPECT_EQ(axis_break_glyph("wave", 0, 100, false, 50).size(), 51u);
    EXPECT_EQ(axis_break_glyph("wave", 0, 10, false, 50).size(), 21u);
    EXPECT_EQ(axis_break_glyph("slashPair", 5, 100, false, 50),
              (std::vector<OverlayPoint>{{5, 52}, {105, 48}}));
    EXPECT_EQ(axis_break_glyph("slashPair", 5, 100, true, 50), (std::vector<OverlayPoint>{{52, 5}, {48, 105}}));
    EXPECT_LE(axis_break_glyph("wave", 0, 1e12, true, 0).size(), kMaxAxisBreakGlyphSegments + 1);

    AxisBreakGeometry g = break_geometry_fixture();
    g.horizontal = true;  // value 20 at x 20, 30 at x 30
    auto layout = axis_break_handle_layout(g, 0, std::nullopt);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->start_handle, (OverlayPoint{18, 40 + 33}));
    EXPECT_EQ(layout->end_handle, (OverlayPoint{32, 40 + 66}));
    EXPECT_EQ(layout->move_handle, (OverlayPoint{25, 90}));
    // An end left of the start: the handles stay outside the span.
    layout = axis_break_handle_layout(g, 0, std::pair{30.0, 20.0});
    EXPECT_EQ(layout->start_handle.x, 32);
    EXPECT_EQ(layout->end_handle.x, 18);
    EXPECT_FALSE(axis_break_handle_layout(g, 1, std::nullopt));

    AxisBreakGeometry h = g;
    EXPECT_TRUE(axis_break_geometries_equal(g, h));
    h.items[1].style = "slashPair";
    EXPECT_FALSE(axis_break_geometries_equal(g, h));
    EXPECT_TRUE(axis_break_items_equal(g.items, h.items, 1));
    h.items[0].domain_start = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(axis_break_items_equal(h.items, h.items, 1));
    EXPECT_FALSE(axis_break_items_equal(g.items, h.items, 3));
}

TEST(OverlayBreakDrag, MoveKeepsItsWidthAndJumpsToTheNextGap) {
    const AxisBreakGeometry g = break_geometry_fixture();
    std::optional<AxisBreakDrag> d = build_axis_break_drag(g, 2, 0, 45, y_of(25));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bracket_low, 10);
    EXPECT_EQ(d->bracket_high, 50);
    EXPECT_EQ(d->grab_offset, 0);
    // Within (10, 50) it keeps its width and stops 2 (5 % of 40) from the ends.
    EXPECT_EQ(axis_break_drag_move(*d, 45, y_of(30)), (std::pair{true, 30.0}));
    EXPECT_EQ(std::pair(d->start, d->end), std::pair(25.0, 35.0));
    axis_break_drag_move(*d, 45, y_of(49));
    EXPECT_EQ(std::pair(d->start, d->end), std::pair(38.0, 48.0));
    axis_break_drag_move(*d, 45, y_of(11));
    EXPECT_EQ(std::pair(d->start, d->end), std::pair(12.0, 22.0));
    // Past 50 it fills (50, 80) less 5 % at each end.
    axis_break_drag_move(*d, 45, y_of(60));
    EXPECT_EQ(std::pair(d->start, d->end), std::pair(51.5, 78.5));
    EXPECT_EQ(axis_break_drag_writes(*d),
              (std::vector<DocumentWrite>{{"axes.left.breaks.0.domainStart", Json(51.5)},
                                          {"axes.left.breaks.0.domainEnd", Json(78.5)}}));
    // Above the last snap value there is no interval: nothing moves.
    EXPECT_EQ(axis_break_drag_move(*d, 45, y_of(90)).first, false);
    EXPECT_EQ(d->start, 51.5);
    EXPECT_FALSE(build_axis_break_drag(g, 2, 7, 0, 0));
}

TEST(OverlayBreakDrag, EdgesKeepTwoMarginsAndStopAtTheirLimits) {
    const AxisBreakGeometry g = break_geometry_fixture();
    std::optional<AxisBreakDrag> end = build_axis_break_drag(g, 1, 0, 45, y_of(31));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->pointer_offset, 1);  // the edge (value 30) lies one pixel below the pointer
    axis_break_drag_move(*end, 45, y_of(21));  // the edge to 20
    EXPECT_EQ(end->end, 24);                   // start + two margins of 2
    EXPECT_EQ(end->start, 20);
    axis_break_drag_move(*end, 45, y_of(71));
    EXPECT_EQ(end->end, 48);  // the gap's end less a margin
    // Another break above the edge stops it first.
    AxisBreakGeometry close = g;
    close.items[1].domain_start = 40;
    end = build_axis_break_drag(close, 1, 0, 45, y_of(30));
    axis_break_drag_move(*end, 45, y_of(70));
    EXPECT_EQ(end->end, 40);

    std::optional<AxisBreakDrag> start = build_axis_break_drag(g, 0, 0, 45, y_of(20));
    axis_break_drag_move(*start, 45, y_of(0));
    EXPECT_EQ(start->start, 12);  // 10 and a margin
    axis_break_drag_move(*start, 45, y_of(29));
    EXPECT_EQ(start->start, 26);  // end less two margins
    EXPECT_EQ(axis_break_drag_writes(*start),
              (std::vector<DocumentWrite>{{"axes.left.breaks.0.domainStart", Json(26.0)}}));
    // Back where it started: nothing to write.
    axis_break_drag_move(*start, 45, y_of(20));
    EXPECT_TRUE(axis_break_drag_writes(*start).empty());
}

TEST(OverlayBreakDrag, ASelectedBreakIsDraggedThroughTheHandleDrags) {
    Json doc = *chart::default_document_for_type("stackedBar");  // bar edges at 0, 10, 15, 20, 25, 30, 40
    doc["axes"]["left"]["breaks"] = J(R"([{"domainStart": 32, "domainEnd": 38}])");
    Result<OverlayModel> model = new_overlay_model("c1", dump_compact(doc), 30, 20);
    ASSERT_TRUE(model.ok());
    const auto break_targets = [&](const char* selected) {
        std::vector<HandleTarget> out;
        for (const HandleTarget& t : shown_handle_targets(*model, selected))
            if (target_kind(t) == 14 || target_kind(t) == 15) out.push_back(t);
        return out;
    };
    EXPECT_TRUE(break_targets("segment-0-0").empty());
    const std::vector<HandleTarget> targets = break_targets("axisBreak-0");
    ASSERT_EQ(targets.size(), 3u);  // the start and end edges, the band
    ASSERT_TRUE(std::holds_alternative<AxisBreakMoveTarget>(targets[2]));

    // The band pressed at its middle and taken down to 12: the break fills
    // (10, 15) less 5 % at each end.
    const OverlayPoint press = slide_pt_to_chart_px(*model, target_anchor_point(targets[2]));
    std::optional<HandleDrag> drag = begin_drag(*model, targets[2], press.x, press.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "axis_break_move");
    EXPECT_NEAR(drag_handle_start_value(*drag), 35, 1e-9);
    EXPECT_TRUE(drag_handle_writes(*drag).empty());
    ASSERT_TRUE(drag_handle_move(*drag, press.x, drag->layout->value_scale.to_pixel(12)));
    EXPECT_EQ(drag_handle_writes(*drag),
              (std::vector<DocumentWrite>{{"axes.left.breaks.0.domainStart", Json(10.25)},
                                          {"axes.left.breaks.0.domainEnd", Json(14.75)}}));
    EXPECT_NEAR(handle_drag_anchor(*drag).y, drag->layout->value_scale.to_pixel(12.5), 1e-9);
    const Json moved = apply_drag_writes_to_document(*drag, model->document);
    EXPECT_EQ(moved["axes"]["left"]["breaks"][0], J(R"({"domainStart": 10.25, "domainEnd": 14.75})"));

    // The start edge: an edge drag.
    const OverlayPoint edge = slide_pt_to_chart_px(*model, target_anchor_point(targets[0]));
    drag = begin_drag(*model, targets[0], edge.x, edge.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "axis_break_edge");
    EXPECT_NEAR(drag_handle_start_value(*drag), 32, 1e-9);
}

// A break's band dragged on the controller while the shown chart is
// replaced under it: the same document again leaves the drag running and
// writing; a document whose break list changed (a break put before the
// dragged one, which moves it to place 1) cancels the drag at the next
// move or at the release, with no writes for the old place.
TEST(OverlayBreakDrag, ADragWhoseBreakListChangedUnderItIsCancelled) {
    Json doc = *chart::default_document_for_type("stackedBar");  // bar edges at 0, 10, 15, 20, 25, 30, 40
    doc["axes"]["left"]["breaks"] = J(R"([{"domainStart": 32, "domainEnd": 38}])");
    Json other = doc;
    other["axes"]["left"]["breaks"] = J(R"([{"domainStart": 1, "domainEnd": 2}, {"domainStart": 32, "domainEnd": 38}])");
    const auto model_of = [](const Json& d) {
        Result<OverlayModel> built = new_overlay_model("c1", dump_compact(d), 0, 0);
        EXPECT_TRUE(built.ok());
        return std::make_shared<const OverlayModel>(std::move(built.value()));
    };
    struct Case { const char* name; bool changed; bool move_after; };
    const Case cases[] = {
        {"same document, moved after", false, true},
        {"changed list, moved after", true, true},
        {"changed list, released at once", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OverlayController c;
        c.model = model_of(doc);
        c.placement.box = {0, 0, 2000, 2000};
        c.placement.view.engaged = true;
        c.selection = ControllerSelection{"c1", ElementSelection::element("axisBreak-0")};
        const std::vector<HandleTarget> targets = shown_handle_targets(*c.model, "axisBreak-0");
        const auto band = std::find_if(targets.begin(), targets.end(), [](const HandleTarget& t) {
            return std::holds_alternative<AxisBreakMoveTarget>(t);
        });
        ASSERT_NE(band, targets.end());
        const OverlayPoint at = target_anchor_point(*band);
        const auto x = std::int32_t(std::lround(at.x)), y = std::int32_t(std::lround(at.y));
        ASSERT_TRUE(begin_handle_drag_from_target(c, *band, x, y));
        // Down the axis, into the bars' gap between 10 and 15.
        const double down = c.model->layout->value_scale.to_pixel(12) * 0.75 - at.y;
        ASSERT_TRUE(handle_drag_pointer_move(c, x, std::int32_t(std::lround(at.y + down)), false));

        c.model = model_of(k.changed ? other : doc);
        if (k.move_after) {
            EXPECT_EQ(handle_drag_pointer_move(c, x, std::int32_t(std::lround(at.y + down)) + 1, false), !k.changed);
            EXPECT_EQ(c.handle_drag.has_value(), !k.changed);
        }
        end_handle_drag(c);
        ASSERT_TRUE(c.last_drag);
        EXPECT_EQ(c.last_drag->cancelled, k.changed);
        EXPECT_FALSE(c.handle_drag);
        EXPECT_EQ(c.capture_request, 0);
        if (k.changed) {
            EXPECT_FALSE(c.pending_writes);
            EXPECT_EQ(c.pending_event, "drag_cancel");
        } else {
            ASSERT_TRUE(c.pending_writes);
            EXPECT_EQ(c.pending_writes->writes.front().path, "axes.left.breaks.0.domainStart");
        }
    }
}

}  // namespace
}  // namespace kg::addin::overlay

// Drag kinds, cursors and the value handle drags (axis ends, level lines)
// on a stacked bar's overlay model.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/drag_kinds.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"

namespace kg::addin::overlay {
namespace {

// The kind alone does not settle a name. An annotation drag is told apart by its sub number first,
// and subs 2 and 3 by the path as well: both sub 3 paths end in "YOffset", so the longer
// ".horizontalYOffset" has to be recognised as a case of its own.
TEST(DragKinds, NamesFollowTheKindAndWhatPicksAmongItsNames) {
    struct Case {
        DragKind kind;
        DragNameChoice choice;
        std::string_view name;
    } cases[] = {
        {DragKind::AxisBounds, {}, "axis_bounds"},
        {DragKind::Annotation, {.annotation_sub = 2, .annotation_path = "a.labelPositionIndex"}, "difference_label"},
        {DragKind::Annotation, {.annotation_sub = 2, .annotation_path = "a.positionIndex"}, "level_arrow_spine"},
        {DragKind::Annotation, {.annotation_sub = 3, .annotation_path = ".horizontalYOffset"}, "difference_connector"},
        {DragKind::Annotation, {.annotation_sub = 3, .annotation_path = "YOffset"}, "cagr_end"},
        {DragKind::Annotation, {.annotation_sub = 4}, "cagr_both"},
        {DragKind::Pie, {.pie_mode = 2}, "pie_explode"},
        {DragKind::LevelLine, {.level_label = true}, "level_line_label"},
        {DragKind::AxisBreak, {.break_edge = 2}, "axis_break_move"},
        {DragKind::AxisBreak, {.break_edge = 1}, "axis_break_edge"},
    };
    for (const Case& c : cases) EXPECT_EQ(drag_kind_name(c.kind, c.choice), c.name);
    // Every name a kind gives is one of the stored list.
    for (const Case& c : cases)
        EXPECT_NE(std::find(kDragKindNames.begin(), kDragKindNames.end(), c.name), kDragKindNames.end()) << c.name;
}

// Bar gaps take their cursor from the side, axis ends from the last flag (true means the value
// axis runs along x), and shaded regions from the edge, where an x edge gives "ew" and a y edge
// "ns".
TEST(DragKinds, CursorsByTarget) {
    struct Case {
        HandleTarget target;
        std::string_view cursor;
    } cases[] = {
        {BarGapTarget{{}, "left", 0}, "ew"},
        {BarGapTarget{{}, "top", 0}, "ns"},
        {AxisBoundTarget{{}, true, false}, "ns"},
        {AxisBoundTarget{{}, true, true}, "ew"},
        {LegendTarget{{}, "legend"}, "move"},
        {AnnotationTarget{{}, "a", 0, 0, true}, "ns"},
        {AnnotationTarget{{}, "a", 3, 0, false}, "ns"},
        {LevelLineTarget{{}, "goal", false, false}, "ns"},
        {ShadedRegionTarget{{}, "r", "body"}, ""},
        {ShadedRegionTarget{{}, "r", "x-from"}, "ew"},
        {ShadedRegionTarget{{}, "r", "y-to"}, "ns"},
    };
    // The message prints the index of the alternative the target holds, which identifies the
    // failing row.
    for (const Case& c : cases) EXPECT_EQ(cursor_for_target(c.target), c.cursor) << c.target.index();
    // Default-built targets are enough here, because the kind follows from the target's type and
    // not from its fields.
    EXPECT_EQ(drag_kind_of_target(AxisBreakMoveTarget{}), DragKind::AxisBreak);
    EXPECT_EQ(drag_kind_of_target(ShadedRegionTarget{}), DragKind::ShadedRegion);
    constexpr double pi = std::numbers::pi;
    // The results fit angles measured from straight up and octants counted from the right in steps
    // of pi/4: 0 less pi/2 is -2 steps, which wraps to 6. Both arguments are equal in each call,
    // so these cases do not show how two different angles combine.
    EXPECT_EQ(pie_slice_cursor(0, 0), "ns");           // octant 6
    EXPECT_EQ(pie_slice_cursor(pi / 2, pi / 2), "ew");  // octant 0
    EXPECT_EQ(pie_slice_cursor(pi / 4, pi / 4), "nesw");  // octant 7
}

// Gives each test a freshly built model of a stacked bar with one level line, placed at 100, 50 on
// the slide. Tests may change or drag it without affecting each other.
class ValueHandles : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, which is why the tests dereference
    // the model and its layout without checking them again.
    void SetUp() override {
        Json doc = *chart::default_document_for_type("stackedBar");
        // Replaces the whole set of level lines, so "goal" is the one line in the document. The
        // target counts and the "goal" paths below depend on that.
        doc["annotations"]["levelLines"] = Json{{"goal", Json{{"value", 20}}}};
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        ASSERT_TRUE(built.ok());
        model = std::make_shared<OverlayModel>(std::move(*built));
        ASSERT_TRUE(model->layout);
    }
    // Refers into the model's layout, so the reference must not outlive the model.
    const chart::ValueScale& scale() const { return model->layout->value_scale; }
    std::shared_ptr<OverlayModel> model;
};

TEST_F(ValueHandles, TheAxisEndsSitOnTheAxisLineAndTheMaximumComesFirst) {
    // The order is part of the contract: other tests take element 0 as the maximum without looking
    // at its flag.
    const auto targets = axis_bound_targets(*model);
    ASSERT_EQ(targets.size(), 2u);
    const chart::Rect plot = model->layout->plot_frame();
    const auto& top = std::get<AxisBoundTarget>(targets[0]);
    const auto& bottom = std::get<AxisBoundTarget>(targets[1]);
    EXPECT_TRUE(top.is_max);
    EXPECT_FALSE(bottom.is_max);
    // Targets hold slide points while the scale and the plot frame are in chart pixels, so the
    // expected place has to go through the conversion.
    EXPECT_EQ(top.at, chart_px_to_slide_pt(*model, plot.x, scale().to_pixel(scale().max)));
    EXPECT_EQ(bottom.at, chart_px_to_slide_pt(*model, plot.x, scale().to_pixel(scale().min)));
    // A chart pixel is 0.75 points and y grows downwards, so the maximum has the smaller y: a plot
    // 200 px high gives -150.
    EXPECT_DOUBLE_EQ(top.at.y - bottom.at.y, -0.75 * plot.height);
    EXPECT_EQ(cursor_for_target(targets[0]), "ns");
}

TEST_F(ValueHandles, TheEndsNeedTheAxisRecord) {
    // A hidden axis is read from its line target on the plot's edge; a
    // model without the axis' record offers no ends, whatever the chart
    // type allows.
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["axes"]["left"]["visible"] = false;
    auto hidden = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(hidden.ok());
    ASSERT_TRUE(hidden->primary_axis_handles);
    EXPECT_EQ(axis_bound_targets(*hidden).size(), 2u);
    // From here on the moved-from result must not be read. Just the record is cleared and the rest
    // of the model stays as built, so an empty list can come from nothing but its absence.
    OverlayModel without = std::move(*hidden);
    without.primary_axis_handles.reset();
    EXPECT_TRUE(axis_bound_targets(without).empty());
}

TEST_F(ValueHandles, DraggingTheTopUpSnapsTheInvertedValueToATickFriendlyMaximum) {
    // Copies the target out of a temporary list; a reference to the element would dangle after
    // this statement.
    const auto top = axis_bound_targets(*model)[0];
    const chart::Rect plot = model->layout->plot_frame();
    // Pointer positions are passed in chart pixels, not in the slide points the target carries.
    auto drag = begin_drag(*model, top, plot.x, plot.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "axis_bounds");
    EXPECT_EQ(drag_handle_start_value(*drag), scale().max);
    // Until a move is accepted there is no current value, and NaN stands for that. NaN never
    // equals itself, so the test has to be isnan and not a comparison.
    EXPECT_TRUE(std::isnan(drag_handle_current_value(*drag)));
    EXPECT_TRUE(drag_handle_writes(*drag).empty()) << "not moved: nothing to write";

    // A third of the plot above its top: the raw value is the scale's own inverse.
    const double y = plot.y - plot.height / 3;
    // The scale extrapolates past its end. On a linear axis from 0 to 30, a third of the height
    // above the top inverts to 40, and the tolerance below would then accept a snapped value from
    // 36 to 44.
    const double raw = scale().invert(y);
    ASSERT_TRUE(drag_handle_move(*drag, plot.x, y));
    const double snapped = drag_handle_current_value(*drag);
    EXPECT_GT(snapped, scale().max);
    EXPECT_NEAR(snapped, raw, raw * 0.1);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "axes.left.labels.customMax");
    EXPECT_EQ(writes[0].value, Json(snapped));
    EXPECT_EQ(apply_drag_writes_to_document(*drag, model->document)["axes"]["left"]["labels"]["customMax"], Json(snapped));
    // A move reports whether the value changed, not whether the pointer did.
    EXPECT_FALSE(drag_handle_move(*drag, plot.x + 30, y)) << "across the axis: the same value";

    // Down into the bars: refused, the last accepted maximum stays.
    EXPECT_FALSE(drag_handle_move(*drag, plot.x, plot.y + plot.height * 0.9));
    // The move above also returned false, but for another reason, and the refusal is what tells
    // the two apart. On an axis from 0 to 30, nine tenths of the way down would mean a maximum of
    // 3, which cuts the bars.
    EXPECT_EQ(handle_drag_refusal(*drag), handles::kMaxClipsData);
    EXPECT_EQ(drag_handle_current_value(*drag), snapped);
}

TEST_F(ValueHandles, ALevelLineFollowsThePointerOnTheValueAxis) {
    const auto targets = level_line_targets(*model);
    ASSERT_EQ(targets.size(), 2u) << "the label, then the line";
    EXPECT_TRUE(std::get<LevelLineTarget>(targets[0]).label);
    const auto& line = std::get<LevelLineTarget>(targets[1]);
    EXPECT_EQ(line.line_id, "goal");
    EXPECT_FALSE(line.label);
    // Grabbing the box at its centre puts the pointer exactly on the line's value, so the
    // positions passed to later moves translate straight into values with no grab offset.
    const OverlayPoint mid = slide_pt_to_chart_px(*model, {line.box.x + line.box.width / 2, line.box.y + line.box.height / 2});
    EXPECT_NEAR(mid.y, scale().to_pixel(20), 1e-9) << "the line's box is centred on its value";

    auto drag = begin_drag(*model, targets[1], mid.x, mid.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "level_line");
    // 12.34 is deliberately no round number: had this drag snapped as the axis ends do, the check
    // on the current value would fail.
    EXPECT_TRUE(drag_handle_move(*drag, mid.x, scale().to_pixel(12.34)));
    EXPECT_NEAR(drag_handle_current_value(*drag), 12.34, 1e-9) << "the value under the pointer, unsnapped";
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "annotations.levelLines.goal.value");
    EXPECT_EQ(apply_drag_writes_to_document(*drag, model->document)["annotations"]["levelLines"]["goal"]["value"],
              writes[0].value);
    // Back to where it started: nothing to write.
    EXPECT_TRUE(drag_handle_move(*drag, mid.x, scale().to_pixel(20)));
    // The last move returned true because the value went from 12.34 to 20, yet nothing is written:
    // writes are judged against the value at the start of the drag, not against the previous move.
    EXPECT_TRUE(drag_handle_writes(*drag).empty());
}

TEST_F(ValueHandles, ALevelLineLabelIsGrabbedByItsPillAndMovesBetweenTheLabelPlaces) {
    const auto targets = level_line_targets(*model);
    ASSERT_FALSE(targets.empty());
    const auto& label = std::get<LevelLineTarget>(targets[0]);
    ASSERT_TRUE(label.label);
    EXPECT_EQ(label.line_id, "goal");
    // The expected box is looked up by element id among the model's elements, so the label target
    // is checked against what is drawn and not against its own numbers.
    const auto pill = std::find_if(model->elements.begin(), model->elements.end(),
                                   [](const OverlayElement& e) { return e.id == "annotation-hll-label-goal-pill"; });
    ASSERT_NE(pill, model->elements.end());
    EXPECT_EQ(label.box, (chart::Rect{pill->x, pill->y, pill->width, pill->height}));

    // Dragged to the plot's far left: the first label place.
    const OverlayPoint at = slide_pt_to_chart_px(*model, target_anchor_point(targets[0]));
    auto drag = begin_drag(*model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    const chart::Rect plot = model->layout->plot_frame();
    // The pointer ends 50 px outside the plot, and the drag still settles on place 0 instead of
    // being refused or giving a negative index.
    drag_handle_move(*drag, plot.x - 50, at.y);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "annotations.levelLines.goal.labelPositionIndex");
    EXPECT_EQ(writes[0].value, Json(0));
}

TEST(ValueHandlesHorizontal, ATurnedChartDragsItsValueAxisAlongX) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // The command edits the document in place, so it must be applied before the model is built
    // from the dumped text.
    apply_edit_command(doc, *orientation_command(doc, "horizontal"));
    auto model = new_overlay_model("c1", doc.dump(), 0, 0);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->layout);
    const chart::ValueScale& scale = model->layout->value_scale;
    ASSERT_TRUE(scale.horizontal);
    const auto targets = axis_bound_targets(*model);
    ASSERT_EQ(targets.size(), 2u);
    const auto& top = std::get<AxisBoundTarget>(targets[0]);
    // The flag says that the value axis runs along x; it is also what turns the cursor to "ew".
    EXPECT_TRUE(top.across);
    EXPECT_EQ(cursor_for_target(targets[0]), "ew");
    const OverlayPoint at = slide_pt_to_chart_px(*model, top.at);
    EXPECT_NEAR(at.x, scale.to_pixel(scale.max), 1e-9);
    auto drag = begin_drag(*model, targets[0], at.x, at.y);
    ASSERT_TRUE(drag);
    // Only x changes, so the new value has to come from the horizontal position.
    ASSERT_TRUE(drag_handle_move(*drag, at.x + 120, at.y));
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    // Which side carries the value axis depends on the orientation, so the path is built from the
    // model's own answer and not from a fixed "left".
    EXPECT_EQ(writes[0].path, "axes." + value_axis_sides(*model).front() + ".labels.customMax");
    EXPECT_GT(writes[0].value.get<double>(), scale.max);
}

TEST_F(ValueHandles, TheLegendDocksWhereItIsDropped) {
    const auto targets = legend_dock_targets(*model);
    ASSERT_FALSE(targets.empty());
    // Points into the target list, which therefore has to stay alive as long as it is used.
    const auto* legend = std::get_if<LegendTarget>(&targets.front());
    ASSERT_TRUE(legend);
    const OverlayPoint at = slide_pt_to_chart_px(*model, {legend->box.x + legend->box.width / 2, legend->box.y + 2});
    auto drag = begin_drag(*model, targets.front(), at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "legend_dock");
    EXPECT_EQ(legend_drag_dock_name(*drag), "leftBottom");
    // The first four moves never move it; then it follows into the top strip's right third.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(drag_handle_move(*drag, 700, 10));
    // The threshold counts moves, not distance: the same point that was ignored four times is
    // taken on the fifth. Until then the drag has nothing to write.
    EXPECT_TRUE(drag_handle_writes(*drag).empty());
    EXPECT_TRUE(drag_handle_move(*drag, 700, 10));
    EXPECT_EQ(legend_drag_dock_name(*drag), "topRight");
    const auto marks = legend_dock_marks(*drag, {model->left_pt, model->top_pt});
    // There is one mark for each of twelve docks, and index 5 is "topRight", the dock the drag is
    // now on.
    ASSERT_EQ(marks.size(), 12u);
    EXPECT_TRUE(marks[5].current);
    const auto writes = drag_handle_writes(*drag);
    // The order of the writes matters to the indexes below: the position is third and the
    // direction fourth.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[2].path, "legend.position");
    EXPECT_EQ(writes[2].value, "topRight");
    EXPECT_EQ(writes[3].value, "horizontal");
    const Json preview = apply_drag_writes_to_document(*drag, model->document);
    EXPECT_EQ(preview["legend"]["position"], "topRight");
    EXPECT_TRUE(std::isnan(drag_handle_current_value(*drag)));
    // Its origin follows the pointer less the grab.
    ASSERT_TRUE(model->layout->frames && model->layout->frames->blocks.contains("legend"));
    const chart::Rect box = model->layout->frames->blocks.at("legend");
    // The grab offset is taken from a point 5 px inside the frame block's left edge. With the
    // block at 20 and the grab at 60 the offset is 35, so a pointer at 700 puts the anchor at 665.
    EXPECT_NEAR(handle_drag_anchor(*drag).x, 700 - (at.x - (box.x + 5)), 1e-9);
}

// A legend docked on another axis loses its spacing (set on the old one).
TEST(LegendRedock, SpacingOfTheOldDockAxisIsCleared) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // Gives the old dock a spacing, which is what adds a fifth write to the four of a plain
    // redock.
    doc["legend"]["spacing"] = Json{{"edge", 1}};
    auto model = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(model.ok());
    const auto targets = legend_dock_targets(*model);
    ASSERT_FALSE(targets.empty());
    const auto* legend = std::get_if<LegendTarget>(&targets.front());
    ASSERT_TRUE(legend);
    const OverlayPoint at = slide_pt_to_chart_px(*model, {legend->box.x + legend->box.width / 2, legend->box.y + 2});
    auto drag = begin_drag(*model, targets.front(), at.x, at.y);
    ASSERT_TRUE(drag);
    // Five moves are needed, since the first four are ignored.
    for (int i = 0; i < 5; ++i) drag_handle_move(*drag, 700, 10);
    ASSERT_EQ(legend_drag_dock_name(*drag), "topRight");  // from "leftBottom"
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[4], (DocumentWrite{"legend.spacing", nullptr}));
    // The null write removes the key. A key left in place with a null value would still be found
    // by contains and fail here.
    EXPECT_FALSE(apply_drag_writes_to_document(*drag, model->document)["legend"].contains("spacing"));
}

// Callers have to test the result of begin_drag before using it: neither an unsupported legend
// part nor an unknown line id yields a drag.
TEST_F(ValueHandles, TargetsTheModuleDoesNotDragStartNothing) {
    EXPECT_FALSE(begin_drag(*model, LegendTarget{{}, "sizeKey"}, 0, 0));
    EXPECT_FALSE(begin_drag(*model, LevelLineTarget{{}, "missing", false, false}, 0, 0));
}

}  // namespace
}  // namespace kg::addin::overlay

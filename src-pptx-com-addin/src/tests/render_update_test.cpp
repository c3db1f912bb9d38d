/*
 * Drives chart updates against a simulated slide: shapes are drawn as a group, the group's element
 * records are read back and compared with the planned descriptions, and the resulting diff is
 * applied. The diff names old shapes by their index in the records, so both must come from the
 * same reading of the group. The tests pin down which path an update takes, edits inside the group
 * or a regroup, and what an injected failure leaves behind. Others cover z-order repair, name
 * stems, positions that drift when written, and new shapes left beside the group.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/render_fixture.h"
#include "src-pptx-com-addin/src/render/draw_chart.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"
#include "src-pptx-com-addin/src/render/update_shapes.h"
#include "src-pptx-com-addin/plan/shape_order.h"

namespace kg::addin {
namespace {

// Supplies the two halves of an update test: draw leaves a tagged group on the slide, and update
// reads that group, diffs it with a plan and applies the diff.
class UpdateShapes : public testing::RenderSlide {
protected:
    // Draws the shape descriptions as a tagged chart group; returns the group's object.
    platform::com::ComPtr<platform::com::IDispatch> draw(const std::vector<ShapeSpec>& specs) {
        auto r = draw_chart_shapes(slide_obj.get(), specs);
        EXPECT_TRUE(r.ok());
        r->group.get();
        auto g = slide->shapes.back();
        // The test sets these tags itself, with an old document in KGNATIVEDOC. Since update
        // passes a new document, that tag later tells whether an update wrote its tags or left or
        // restored the earlier ones.
        g->tags.add("KGNATIVE", "1");
        g->tags.add("KGNATIVEID", "c1");
        g->tags.add("KGNATIVEDOC", "{\"old\":1}");
        return app->object_of(g);
    }
    ComResult<RenderReport> update(platform::com::IDispatch* group, const std::vector<ShapeSpec>& planned, ShapeDiff* out = nullptr) {
        // The old side comes from the slide and not from what was drawn, so the diff sees the
        // values as the slide holds them. Entry i of old belongs to record i, and that order must
        // be kept.
        auto records = read_group_element_records(group);
        EXPECT_TRUE(records.ok());
        std::vector<ShapeSpec> old;
        for (const auto& r : *records) old.push_back(r.spec);
        ShapeDiff diff = diff_chart_shapes(old, planned);
        if (out) *out = diff;
        // Cleared after the records are read, so the call counts in the tests cover the update
        // alone.
        app->clear_calls();
        return update_chart_shapes(slide_obj.get(), group, *records, diff, {"1", "c1", "{\"new\":1}"}, "Korvagraph chart");
    }
    // The frame comes first, so bar i is item i + 1 of the group: bars(50, ...) gives 51 shapes,
    // and item 7 is segment-6-0. Two calls with the same n differ in the bars' colour alone.
    static std::vector<ShapeSpec> bars(std::size_t n, std::int32_t colour) {
        std::vector<ShapeSpec> out{rect("frame", 0, 0, 500, 300, 0xFFFFFF)};
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(rect("segment-" + std::to_string(i) + "-0", 10 + double(i) * 4, 50, 3, 100, colour));
        return out;
    }
};

TEST_F(UpdateShapes, ColourEditsStayInsideTheGroup) {
    auto group = draw(bars(50, 0x0000FF));
    // A copy of the shape pointers, so the comparison after the update proves that these are the
    // same objects and not equal ones drawn anew.
    const auto ids_before = slide->shapes[0]->items;
    auto r = update(group.get(), bars(50, 0x00FF00));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r->regrouped);
    // Ungrouping can go through a range or through a single shape, so both calls are counted.
    EXPECT_EQ(calls_of("ShapeRange.Ungroup") + calls_of("Shape.Ungroup"), 0u);
    EXPECT_EQ(calls_of("ShapeRange.Group"), 0u);
    EXPECT_EQ(slide->shapes[0]->items, ids_before) << "the same shapes, updated in place";
    EXPECT_EQ(slide->shapes[0]->items[7]->fill.fore.rgb, 0x00FF00);
    EXPECT_EQ(slide->shapes[0]->tags.get("KGNATIVEDOC"), "{\"old\":1}") << "an in-group update leaves the tags to its caller";
    // An unchanged chart costs no write at all.
    auto again = update(group.get(), bars(50, 0x00FF00));
    // The records are read afresh and already hold the new colour, so the diff has nothing to
    // write.
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->writes, 0u);
}

TEST_F(UpdateShapes, AMovedDataLabelKeepsItsShapeUnderItsNewName) {
    // The label of value 42 moved from key 0-1 to 1-1 (a category was
    // inserted before it): its shape is renamed, not drawn anew.
    auto group = draw({rect("frame", 0, 0, 100, 100), text("dataLabel-0-1", "42", 10, 10, 20, 10)});
    // Keeps the pointer so the test can tell a renamed shape from a new one that merely looks the
    // same.
    const auto label = slide->shapes[0]->items[1];
    ShapeDiff diff;
    auto r = update(group.get(), {rect("frame", 0, 0, 100, 100), text("dataLabel-1-1", "42", 40, 10, 20, 10)}, &diff);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(diff.new_specs.empty() && diff.deletes.empty());
    ASSERT_EQ(slide->shapes[0]->items.size(), 2u);
    EXPECT_EQ(slide->shapes[0]->items[1], label) << "the same shape";
    EXPECT_EQ(label->name, "dataLabel-1-1");
    // The element tag has to change along with the name, since a shape is matched to the drawing
    // by its tag: untagged shapes count as no element of it.
    EXPECT_EQ(label->tags.get("KGNATIVEEL"), "dataLabel-1-1");
    EXPECT_FLOAT_EQ(label->left, 40);
}

TEST_F(UpdateShapes, FrameWorkThresholdChoosesThePath) {
    struct Case {
        std::size_t moved;
        bool regrouped;
    };
    // 100 kept shapes (frame + 99 bars): 49 and 50 frame values.
    for (const Case c : {Case{49, false}, Case{50, true}}) {
        // Each case gets a slide of its own, because the checks below expect one group at
        // shapes[0].
        SetUp();
        auto group = draw(bars(99, 0x0000FF));
        auto planned = bars(99, 0x0000FF);
        // Starts at 1 to leave the frame where it is. Each bar changes one frame value, its top
        // going from 50 to 55, so the number of moved bars is the number of frame values to write:
        // 49 stay in the group, 50 cause a regroup.
        for (std::size_t i = 1; i <= c.moved; ++i) planned[i].y += 5;
        auto r = update(group.get(), planned);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->regrouped, c.regrouped) << c.moved;
        EXPECT_EQ(slide->shapes.size(), 1u);
        EXPECT_EQ(slide->shapes[0]->items.size(), 100u);
        EXPECT_EQ(slide->shapes[0]->items[c.moved]->top, 55);
        TearDown();
    }
    // The last round ended with TearDown, so the slide is set up once more for the teardown the
    // test framework runs after the body.
    SetUp();
}

TEST_F(UpdateShapes, NewGridlinesAreCopiedInDoublingRounds) {
    std::vector<ShapeSpec> specs{rect("frame", 0, 0, 500, 300, 0xFFFFFF)};
    // Six gridlines exist before the update and eight more are planned. The first round can copy
    // all six, and the two still needed come from a second round.
    for (int i = 1; i <= 6; ++i) specs.push_back(line("gridline-" + std::to_string(i), 10, 20.0 * i, 400, 0));
    auto group = draw(specs);
    for (int i = 7; i <= 14; ++i) specs.push_back(line("gridline-" + std::to_string(i), 10, 20.0 * i, 400, 0));
    // The group has no freeform to copy from, so this one has to be built from its path with
    // AddPolyline.
    ShapeSpec area;
    area.kind = ShapeKind::Freeform;
    area.id = "area-0";
    area.path = std::vector<PathSegment>{{plan::kPathMove, 10, 10}, {plan::kPathLine, 50, 10},
                                           {plan::kPathLine, 50, 40}, {plan::kPathClose}};
    area.x = 10, area.y = 10, area.w = 40, area.h = 30;
    specs.push_back(area);
    auto r = update(group.get(), specs);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->regrouped);
    // Eight gridlines and the freeform are new; of these nine the eight gridlines are copies.
    EXPECT_EQ(r->created, 9u);
    EXPECT_EQ(r->copied, 8u);
    EXPECT_EQ(calls_of("ShapeRange.Duplicate"), 2u) << "rounds of 6 and 2 copies";
    EXPECT_EQ(calls_of("Shapes.AddPolyline"), 1u);
    const auto& g = slide->shapes[0];
    ASSERT_EQ(g->items.size(), 16u);
    // Each copy must end up under its own name and tag, and in the order of the plan: the frame,
    // fourteen gridlines, then the freeform.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(g->items[i]->name, specs[i].id) << i;
        EXPECT_EQ(g->items[i]->tags.get("KGNATIVEEL"), specs[i].id) << i;
    }
    // Item 14 is gridline-14, wanted at 20 * 14 = 280, which shows that a copy is moved to its own
    // place.
    EXPECT_EQ(g->items[14]->top, 280);
    EXPECT_EQ(g->name, "Korvagraph chart");
    EXPECT_EQ(g->tags.get("KGNATIVEDOC"), "{\"new\":1}");
}

TEST_F(UpdateShapes, FailedRegroupKeepsTheChartGroupedAndTagged) {
    auto group = draw(bars(3, 0x0000FF));
    // A fourth bar means a new shape, which has to join the group and so forces a regroup.
    auto planned = bars(4, 0x0000FF);
    sim::ppt::FaultRule f = fault("Group", "ShapeRange");
    // The fault strikes once: the first Group call fails, and the second, which puts the old
    // shapes back together, goes through.
    f.times = 1;
    app->faults.push_back(f);
    auto r = update(group.get(), planned);
    ASSERT_FALSE(r.ok());
    // The message gives the state at the moment of failure: the frame and three bars were members
    // 1 to 4, and the bar just added makes five shapes on the slide with none deleted.
    EXPECT_NE(r.error().message.find("Group: ShapeRange.Group : injected Group (regroup: 4 members at z 1..4, indices 1..4, "
                                     "indices [1, 2, 3, 4, 5], slide count 5, deleted 0, added [Rect segment-3-0"),
              std::string::npos)
        << r.error().message;
    ASSERT_EQ(slide->shapes.size(), 1u) << "the new shape is removed again";
    const auto& g = slide->shapes[0];
    EXPECT_EQ(g->type, sim::ppt::msoGroup);
    EXPECT_EQ(g->items.size(), 4u);
    EXPECT_EQ(g->name, "Korvagraph chart");
    EXPECT_EQ(g->tags.get("KGNATIVEID"), "c1");
    EXPECT_EQ(g->tags.get("KGNATIVEDOC"), "{\"old\":1}") << "the document the chart had";
}

TEST_F(UpdateShapes, ANewShapeWhoseTagFailsIsNotLeftOnTheSlide) {
    auto group = draw(bars(3, 0x0000FF));
    auto planned = bars(3, 0x0000FF);
    planned.push_back(rect("plotArea", 5, 5, 490, 290, 0xEEEEEE));  // no shape to copy: added
    // Set after the drawing and its tags, so the Tags.Add it breaks is one made by the update,
    // when the new shape already exists on the slide.
    sim::ppt::FaultRule f = fault("Add", "Tags");
    f.times = 1;
    app->faults.push_back(f);
    auto r = update(group.get(), planned);
    ASSERT_FALSE(r.ok());
    ASSERT_EQ(slide->shapes.size(), 1u) << "the added shape is taken away again";
    const auto& g = slide->shapes[0];
    EXPECT_EQ(g->type, sim::ppt::msoGroup);
    EXPECT_EQ(g->items.size(), 4u);
    EXPECT_EQ(g->tags.get("KGNATIVEDOC"), "{\"old\":1}");
}

// A chart group whose two shapes carry no element tag (a hand-made or
// foreign group), between a shape below it and one above it: every old
// shape is deleted and every planned one is new.
class ReplacedShapes : public UpdateShapes {
protected:
    // Leaves three shapes on the slide, under, the group and over, so the group is shapes[1]. The
    // group has the chart's tags, but its two members lack the element tag.
    platform::com::ComPtr<platform::com::IDispatch> draw_foreign() {
        app->add_shape(*slide, 1, 0, 0, 600, 400)->name = "under";
        auto a = app->add_shape(*slide, 1, 10, 10, 50, 50);
        auto b = app->add_shape(*slide, 1, 70, 10, 50, 50);
        app->add_shape(*slide, 1, 400, 300, 50, 50)->name = "over";
        auto g = app->group_shapes({a, b}, "Korvagraph chart");
        g->tags.add("KGNATIVE", "1");
        g->tags.add("KGNATIVEID", "c1");
        g->tags.add("KGNATIVEDOC", "{\"old\":1}");
        // Kept as pointers so the tests can tell whether the old shapes were deleted or grouped
        // back.
        old_members = {a, b};
        return app->object_of(g);
    }
    // Gives the names from the bottom of the z-order to the top, so one comparison checks both
    // what is on the slide and where it lies.
    std::vector<std::string> slide_names() const {
        std::vector<std::string> out;
        for (const auto& s : slide->shapes) out.push_back(s->name);
        return out;
    }
    std::vector<sim::ppt::ShapePtr> old_members;
};

TEST_F(ReplacedShapes, AChartWhoseShapesAreAllReplacedIsRedrawnInItsPlace) {
    auto group = draw_foreign();
    ShapeDiff diff;
    // The plan holds the frame and three bars, so four shapes are drawn while the two old ones go;
    // nothing is left to update in place.
    auto r = update(group.get(), bars(3, 0x0000FF), &diff);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(diff.deletes.size(), 2u) << "the untagged shapes are no element of the drawing";
    EXPECT_TRUE(r->regrouped);
    EXPECT_EQ(r->deleted, 2u);
    EXPECT_EQ(slide_names(), (std::vector<std::string>{"under", "Korvagraph chart", "over"}));
    const auto& g = slide->shapes[1];
    std::vector<std::string> items;
    for (const auto& s : g->items) items.push_back(s->name);
    EXPECT_EQ(items, (std::vector<std::string>{"frame", "segment-0-0", "segment-1-0", "segment-2-0"}));
    EXPECT_EQ(g->tags.get("KGNATIVEID"), "c1");
    EXPECT_EQ(g->tags.get("KGNATIVEDOC"), "{\"new\":1}");
    // The old shapes must really be deleted, not just dropped from the group.
    for (const auto& old : old_members) EXPECT_FALSE(old->alive);
}

TEST_F(UpdateShapes, ARegroupedChartStaysBelowTheShapesOverIt) {
    draw(bars(3, 0x0000FF));
    // Added after the chart and so above it. The new bar is drawn on top of the slide, yet the
    // regrouped chart must return to its place beneath this shape.
    app->add_shape(*slide, 1, 400, 300, 50, 50)->name = "over";
    auto r = update(app->object_of(slide->shapes[0]).get(), bars(4, 0x0000FF));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->regrouped);
    ASSERT_EQ(slide->shapes.size(), 2u);
    EXPECT_EQ(slide->shapes[0]->items.size(), 5u);
    EXPECT_EQ(slide->shapes[1]->name, "over");
}

TEST_F(ReplacedShapes, AFailedRegroupGroupsTheOldShapesBackWithTheirTags) {
    auto group = draw_foreign();
    sim::ppt::FaultRule f = fault("Group", "ShapeRange");
    // Only the first Group call fails, which leaves the one that restores the old group free to
    // succeed.
    f.times = 1;
    app->faults.push_back(f);
    auto r = update(group.get(), bars(3, 0x0000FF));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(slide_names(), (std::vector<std::string>{"under", "Korvagraph chart", "over"})) << "the new shapes are removed";
    const auto& g = slide->shapes[1];
    EXPECT_EQ(g->type, sim::ppt::msoGroup);
    // Compares pointers, so the original shapes must have survived. Deletes therefore have to wait
    // until the new group stands: a shape deleted earlier could not be grouped back.
    EXPECT_TRUE(g->items == old_members) << "the old shapes, grouped back";
    EXPECT_EQ(g->tags.get("KGNATIVEID"), "c1");
    EXPECT_EQ(g->tags.get("KGNATIVEDOC"), "{\"old\":1}");
}

TEST_F(ReplacedShapes, AnUpdateThatWouldEmptyTheGroupIsRefusedUntouched) {
    auto group = draw_foreign();
    auto records = read_group_element_records(group.get());
    ASSERT_TRUE(records.ok());
    ShapeDiff none;
    // The diffs are made by hand: one deletes both records and adds nothing, the other also has a
    // new frame, which the ungrouped update would place outside the group.
    none.deletes = {0, 1};
    ShapeDiff beside = none;
    beside.new_specs = {rect("frame", 0, 0, 100, 100)};
    app->clear_calls();
    auto r = update_chart_shapes(slide_obj.get(), group.get(), *records, none, {"1", "c1", "{}"}, "Korvagraph chart");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("deletes every shape of the chart"), std::string::npos) << r.error().message;
    // New shapes drawn beside the group leave it empty all the same.
    auto u = update_chart_shapes_ungrouped(slide_obj.get(), group.get(), *records, beside, "Korvagraph relayout c1");
    ASSERT_FALSE(u.ok());
    // No delete and no added shape in the log shows that both refusals come before the slide is
    // changed.
    EXPECT_EQ(calls_of("Shape.Delete") + calls_of("Shapes.AddShape"), 0u);
    EXPECT_TRUE(slide->shapes[1]->items == old_members);
    EXPECT_EQ(slide->shapes[1]->tags.get("KGNATIVEDOC"), "{\"old\":1}");
}

TEST_F(UpdateShapes, ZOrderMovesOnlyWhatIsOutOfPlace) {
    auto group = draw({rect("frame", 0, 0, 100, 100), rect("a", 1, 1, 5, 5), rect("b", 2, 2, 5, 5), rect("c", 3, 3, 5, 5)});
    RenderReport report;
    // The first list repeats what was drawn, in the same order, so the diff differs from the group
    // in order alone: c goes from the top to the bottom.
    ShapeDiff diff = diff_chart_shapes(
        {rect("frame", 0, 0, 100, 100), rect("a", 1, 1, 5, 5), rect("b", 2, 2, 5, 5), rect("c", 3, 3, 5, 5)},
        {rect("c", 3, 3, 5, 5), rect("frame", 0, 0, 100, 100), rect("a", 1, 1, 5, 5), rect("b", 2, 2, 5, 5)});
    app->clear_calls();
    ASSERT_TRUE(restore_group_z_order(group.get(), diff, report).ok());
    EXPECT_EQ(report.zorder_moves, 1u);
    EXPECT_EQ(calls_of("Shape.ZOrder"), 1u);
    // The last call carries command 1, to the back. Sending c there puts all four in order, where
    // moving the other three would take three calls.
    EXPECT_EQ(app->calls.back().args, "1");
    std::vector<std::string> order;
    for (const auto& s : slide->shapes[0]->items) order.push_back(s->name);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "frame", "a", "b"}));
    // In order already: positions are read, nothing moves.
    RenderReport again;
    app->clear_calls();
    ShapeDiff same = diff_chart_shapes({rect("x", 0, 0, 1, 1), rect("y", 0, 0, 1, 1)}, {rect("x", 0, 0, 1, 1), rect("y", 0, 0, 1, 1)});
    ASSERT_TRUE(restore_group_z_order(group.get(), same, again).ok());
    EXPECT_EQ(again.zorder_moves, 0u);
    EXPECT_EQ(calls_of("Shape.ZOrder"), 0u);
}

// Shapes that already stand in the wanted order stay, and the rest move around them. For wanted 2,
// 0, 1 the run 0, 1 stays and 2 goes to the back. To reverse 0, 1, 2, 3 shape 3 stays, and 2, 1
// and 0 go to the front in that order, each landing above the one before. Lists of different
// lengths give no moves.
TEST(ZOrderPlan, MovesAroundTheLongestRun) {
    struct Case {
        std::vector<std::size_t> wanted, present;
        std::vector<std::pair<std::size_t, int>> moves;  // shape, command (0 to front, 1 to back)
    };
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {}},
        {{0, 1}, {0, 1, 2}, {}},  // lengths differ
        {{2, 0, 1}, {0, 1, 2}, {{2, 1}}},
        {{1, 2, 0}, {0, 1, 2}, {{0, 0}}},
        {{3, 2, 1, 0}, {0, 1, 2, 3}, {{2, 0}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, int>> got;
        for (const plan::ZOrderMove& m : plan::zorder_moves_between(c.wanted, c.present))
            got.emplace_back(static_cast<std::size_t>(m.shape), m.to_back ? 1 : 0);
        EXPECT_EQ(got, c.moves);
    }
}

// Names that differ just in their last number share a stem. A name without trailing digits is its
// own stem, and one made of digits alone leaves an empty stem.
TEST(ShapeIdStem, DropsTrailingDigits) {
    EXPECT_EQ(id_stem("gridline-12"), "gridline-");
    EXPECT_EQ(id_stem("frame"), "frame");
    EXPECT_EQ(id_stem("12"), "");
}

}  // namespace
}  // namespace kg::addin

namespace kg::addin {
namespace {

// Groups the tests in which a written position lands slightly off and is read back after the
// update.
class DriftCheck : public testing::RenderSlide {};

TEST_F(DriftCheck, RotatedBoxesOffByMoreThanHalfAPointAreWrittenAgain) {
    struct Case {
        double rotation, off;
        std::uint64_t rewritten;
    };
    for (const Case c : {Case{90, 0.7, 1}, Case{0, 0.4, 0}}) {
        SetUp();
        ShapeSpec label = text("axisTitle-left", "Value", 10, 100, 80, 20);
        label.text->rotation = c.rotation;
        auto drawn = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 300, 200), label});
        ASSERT_TRUE(drawn.ok());
        auto group = app->object_of(slide->shapes[0]);
        auto records = read_group_element_records(group.get());
        ASSERT_TRUE(records.ok());
        ShapeSpec moved = label;
        // Left is the one value that changes, so the disturbed write below is the write of 20.
        moved.x = 20;
        std::vector<ShapeSpec> old;
        for (const auto& r : *records) old.push_back(r.spec);
        ShapeDiff diff = diff_chart_shapes(old, {rect("frame", 0, 0, 300, 200), moved});
        sim::ppt::FaultRule nudge = fault("Left", "Shape");
        // The write goes through but lands off by the given amount. It happens once, so a second
        // write of the same value lands exactly.
        nudge.action = sim::ppt::FaultAction::perturb;
        nudge.perturb_by = c.off;
        nudge.times = 1;
        app->faults.push_back(nudge);
        auto r = update_chart_shapes(slide_obj.get(), group.get(), *records, diff, {"1", "c", "{}"}, "Korvagraph chart");
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->rewritten, c.rewritten) << c.rotation;
        EXPECT_GE(r->read_back, 1u);
        // At 90 degrees the label lands at 20.7 and is written again, back to 20. The unrotated
        // one lands at 20.4, within half a point, and is left there.
        EXPECT_NEAR(slide->shapes[0]->items[1]->left, 20 + (c.rewritten ? 0 : c.off), 1e-4);
        if (c.rewritten) {
            bool logged = false;
            for (const auto& line : log_lines())
                logged = logged || line.find("WARN t17 drift: axisTitle-left by 0.7, 0.0 pt (size 80.0 x 20.0, wanted 80.0 x "
                                             "20.0); written again") != std::string::npos;
            EXPECT_TRUE(logged);
        }
        TearDown();
    }
    // Balances the TearDown that closed the last round, as the framework runs its own after the
    // body.
    SetUp();
}

// The shapes read back are the ones their places named before the z-order
// was repaired: a label that moved and changed places is still found.
TEST_F(DriftCheck, AShapeThatChangedPlacesIsStillCheckedAsItself) {
    ShapeSpec a = text("axisTitle-left", "Value", 10, 100, 80, 20);
    ShapeSpec b = text("axisTitle-right", "Share", 200, 100, 80, 20);
    a.text->rotation = b.text->rotation = 90;
    auto drawn = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 300, 200), a, b});
    ASSERT_TRUE(drawn.ok());
    auto group = app->object_of(slide->shapes[0]);
    auto records = read_group_element_records(group.get());
    ASSERT_TRUE(records.ok());
    std::vector<ShapeSpec> old;
    for (const auto& r : *records) old.push_back(r.spec);
    ShapeSpec moved = b;
    // The second title moves from 200 to 210 and is also planned below the first, so one update
    // both writes its frame and changes its place.
    moved.x = 210;
    ShapeDiff diff = diff_chart_shapes(old, {rect("frame", 0, 0, 300, 200), moved, a});
    sim::ppt::FaultRule nudge = fault("Left", "Shape");
    nudge.action = sim::ppt::FaultAction::perturb;
    nudge.perturb_by = 0.7;
    nudge.times = 1;
    app->faults.push_back(nudge);
    auto r = update_chart_shapes(slide_obj.get(), group.get(), *records, diff, {"1", "c", "{}"}, "Korvagraph chart");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_GE(r->zorder_moves, 1u);
    EXPECT_EQ(r->rewritten, 1u);
    // This message would mean that the check did not find the shape it expected. After the reorder
    // item 2 is the other title, at 10, so a check by the old place would meet the wrong shape.
    for (const auto& line : log_lines()) EXPECT_EQ(line.find("drift check: the shape at"), std::string::npos) << line;
    EXPECT_NEAR(slide->shapes[0]->items[1]->left, 210, 1e-4);
}

}  // namespace
}  // namespace kg::addin

namespace kg::addin {
namespace {

// Covers the update that leaves the group intact and puts new shapes on the slide next to it.
class UngroupedUpdate : public testing::RenderSlide {};

TEST_F(UngroupedUpdate, NewShapesStayBesideTheGroup) {
    auto drawn = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 100, 100), rect("a", 1, 1, 5, 5)});
    ASSERT_TRUE(drawn.ok());
    auto group = app->object_of(slide->shapes[0]);
    auto records = read_group_element_records(group.get());
    ASSERT_TRUE(records.ok());
    // The plan recolours a, which is already in the group, and adds b and c, so one diff holds
    // both an edit inside the group and new shapes outside it.
    ShapeDiff diff = diff_chart_shapes({(*records)[0].spec, (*records)[1].spec},
                                       {rect("frame", 0, 0, 100, 100), rect("a", 1, 1, 5, 5, 0x00FF00), rect("b", 9, 1, 5, 5),
                                        text("c", "x", 20, 1, 30, 10)});
    auto r = update_chart_shapes_ungrouped(slide_obj.get(), group.get(), *records, diff, "Korvagraph relayout c1");
    ASSERT_TRUE(r.ok()) << r.error().message;
    // The second value of the result counts the shapes drawn beside the group, here b and c.
    EXPECT_EQ(r->second, 2u);
    ASSERT_EQ(slide->shapes.size(), 3u);
    EXPECT_EQ(slide->shapes[0]->items.size(), 2u);
    EXPECT_EQ(slide->shapes[0]->items[1]->fill.fore.rgb, 0x00FF00);
    // The new shapes share the name passed in, so the name does not tell them apart; the element
    // tag still says which element each one draws.
    EXPECT_EQ(slide->shapes[1]->name, "Korvagraph relayout c1");
    EXPECT_EQ(slide->shapes[2]->name, "Korvagraph relayout c1");
    EXPECT_EQ(slide->shapes[2]->tags.get("KGNATIVEEL"), "c");
}

}  // namespace
}  // namespace kg::addin

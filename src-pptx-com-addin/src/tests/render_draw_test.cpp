/*
 * Checks two steps of turning a chart into slide shapes: capped_render_plan turns a drawing's
 * elements into shape descriptions, and draw_chart_shapes makes shapes from such descriptions and
 * groups them. The DrawChart tests draw on a simulated slide, then inspect its model, the counts
 * of host calls or the shapes read back. PathOfTwoOutlinesBecomesTwoFreeforms runs both steps,
 * passing the plan it has checked on to the drawing call. The plain TEST cases need no slide and
 * look only at the planned descriptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/src/tests/render_fixture.h"
#include "src-pptx-com-addin/src/render/draw_chart.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {
namespace {

// TEST_F takes its first argument as both fixture class and suite name, so this empty subclass
// gives these tests a suite of their own.
class DrawChart : public testing::RenderSlide {};

TEST_F(DrawChart, GroupsExactlyTheNewShapesBehindOldOnes) {
    // A shape already on the slide must stay outside the group and keep its place at the back.
    app->add_shape(*slide, sim::ppt::msoAutoShape, 0, 0, 10, 10)->name = "mine";
    const std::vector<ShapeSpec> specs = {rect("frame", 10, 10, 300, 200, 0xFFFFFF), line("gridline-0", 20, 50, 280, 0),
                                          rect("segment-0-0", 40, 60, 30, 100), text("title", "Sales", 10, 10, 300, 20)};
    auto r = draw_chart_shapes(slide_obj.get(), specs);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->created, 4u);
    ASSERT_EQ(slide->shapes.size(), 2u);
    EXPECT_EQ(slide->shapes[0]->name, "mine");
    const auto& g = slide->shapes[1];
    ASSERT_EQ(g->type, sim::ppt::msoGroup);
    ASSERT_EQ(g->items.size(), 4u);
    // Group items keep the order of the descriptions, which is the stacking order: the frame lies
    // behind the segment and the title. Each id is written twice, as the shape's name and as its
    // KGNATIVEEL tag.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(g->items[i]->name, specs[i].id);
        EXPECT_EQ(g->items[i]->tags.get("KGNATIVEEL"), specs[i].id);
    }
    // The rect helper's default fill.
    EXPECT_EQ(g->items[2]->fill.fore.rgb, 0x0000FF);
    EXPECT_EQ(g->items[3]->text->text(), "Sales");
    EXPECT_EQ(g->items[3]->text->alignment, 3);
    EXPECT_EQ(g->items[3]->text->vertical_anchor, 3);
}

TEST_F(DrawChart, FindsNewShapesByTheirIdsNotByPlace) {
    // Count answers one more than the slide holds: "the last n" would take
    // the wrong shapes; the ids the creating calls returned do not.
    app->add_shape(*slide, sim::ppt::msoAutoShape, 0, 0, 10, 10)->name = "mine";
    sim::ppt::FaultRule wrong = fault("Count", "Shapes");
    wrong.action = sim::ppt::FaultAction::wrong_result;
    wrong.result = platform::com::Variant(platform::com::make_i4(3));
    // Only one reading of Count is falsified; later ones answer truthfully.
    wrong.times = 1;
    app->faults.push_back(wrong);
    auto r = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 100, 100), rect("segment-0-0", 10, 10, 5, 5)});
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_EQ(slide->shapes.size(), 2u);
    EXPECT_EQ(slide->shapes[0]->name, "mine");
    // Both new shapes are in the group, and the assertions above show that "mine" was not pulled
    // in.
    EXPECT_EQ(slide->shapes[1]->items.size(), 2u);
}

TEST_F(DrawChart, TextBoxBaselineAndFill) {
    ShapeSpec filled = text("dataLabel-0", "12", 50, 50, 30, 12);
    filled.fill_present = true;
    filled.fill_color.rgb = 0x00FFFF;
    ShapeSpec plain = text("dataLabel-1", "13", 90, 50, 30, 12);
    plain.text->font = "Calibri";  // the new text box's own font: no Font write
    plain.text->size = 18;
    plain.text->align = 1;
    // Both boxes ask for the same font, size and alignment, so neither gives a reason to write the
    // font name. A write for either box would raise the Font.Name count above the single read.
    filled.text->font = "Calibri";
    filled.text->size = 18;
    filled.text->align = 1;
    auto r = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 200, 100), filled, plain});
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(calls_of("Font.Name"), 1u) << "only the baseline read";
    // One text write for each of the two boxes.
    EXPECT_EQ(calls_of("TextRange.Text"), 2u);
    const auto& g = slide->shapes[0];
    EXPECT_TRUE(g->items[1]->fill.visible);
    EXPECT_EQ(g->items[1]->fill.fore.rgb, 0x00FFFF);
    // A description without a fill must leave the box unfilled, even when the box drawn just
    // before it had one.
    EXPECT_FALSE(g->items[2]->fill.visible);
}

TEST_F(DrawChart, FailureAtACreatingCallLeavesTheShapesMadeSoFar) {
    sim::ppt::FaultRule f = fault("AddShape");
    // The first two AddShape calls succeed and the third fails, so "frame" and "segment-0-0" exist
    // when drawing stops and "segment-2-0" is never reached.
    f.skip = 2;
    app->faults.push_back(f);
    auto r = draw_chart_shapes(slide_obj.get(), {rect("frame", 0, 0, 100, 100), rect("segment-0-0", 1, 1, 5, 5),
                                                 rect("segment-1-0", 10, 1, 5, 5), rect("segment-2-0", 20, 1, 5, 5)});
    ASSERT_FALSE(r.ok());
    // The message joins the failing step, the host's source and the description that fault()
    // composed.
    EXPECT_EQ(r.error().message, "AddShape: Shapes.AddShape : injected AddShape");
    // The two shapes remain loose on the slide: a failed draw neither groups them nor removes
    // them.
    ASSERT_EQ(slide->shapes.size(), 2u);
    EXPECT_EQ(slide->shapes[1]->name, "segment-0-0");
    // The last shape made before the failure already has its name and tag, so what is left behind
    // can still be recognised by its id.
    EXPECT_EQ(slide->shapes[1]->tags.get("KGNATIVEEL"), "segment-0-0");
}

TEST_F(DrawChart, LinesRunEitherWayAndReadBackSigned) {
    // A negative width or height means that the line runs left or up from its start. The first
    // goes from (100, 100) to (60, 130), the second from (10, 80) to (30, 50).
    auto r = draw_chart_shapes(slide_obj.get(), {line("leadline-0", 100, 100, -40, 30), line("leadline-1", 10, 80, 20, -30)});
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& items = slide->shapes[0]->items;
    // The host keeps a positive frame and records the direction as flips: left is 100 - 40 = 60,
    // width is 40, and hflip says that the line starts at the right edge.
    EXPECT_EQ(items[0]->left, 60);
    EXPECT_EQ(items[0]->width, 40);
    EXPECT_TRUE(items[0]->hflip);
    EXPECT_FALSE(items[0]->vflip);
    EXPECT_TRUE(items[1]->vflip);
    for (std::size_t i = 0; i < 2; ++i) {
        // Reading back must undo the flips. For the first line the start is left + width = 60 + 40
        // = 100 and the width becomes -40 again; without this a line would read back as running
        // the other way.
        auto spec = read_shape_spec(app->object_of(items[i]).get());
        ASSERT_TRUE(spec.ok());
        const ShapeSpec want = i == 0 ? line("leadline-0", 100, 100, -40, 30) : line("leadline-1", 10, 80, 20, -30);
        EXPECT_EQ(spec->x, want.x);
        EXPECT_EQ(spec->y, want.y);
        EXPECT_EQ(spec->w, want.w);
        EXPECT_EQ(spec->h, want.h);
    }
}

TEST_F(DrawChart, PathOfTwoOutlinesBecomesTwoFreeforms) {
    chart::ChartDrawing d = chart::ChartDrawing::make("c", "t", 200, 100);
    chart::DrawElement area;
    area.id = "area-0";
    area.kind = chart::ElementKind::Other;
    area.fill = chart::PaletteColor{"#FF0000", 0, 0};
    area.path = std::vector<chart::PathCommand>{
        chart::PathCommand::move_to(0, 0),   chart::PathCommand::line_to(10, 0), chart::PathCommand::line_to(10, 10),
        chart::PathCommand::close(),         chart::PathCommand::move_to(50, 50), chart::PathCommand::line_to(60, 50),
        chart::PathCommand::line_to(60, 70), chart::PathCommand::close()};
    d.elements.push_back(area);
    // The last two arguments shift the drawing's coordinates to its place on the slide, so the
    // second outline's corner (50, 50) lands at (150, 250).
    const auto specs = capped_render_plan(d, 100, 200);
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].id, "area-0");
    // The first outline keeps the element's id and the second gets a suffix, so that the ids stay
    // distinct.
    EXPECT_EQ(specs[1].id, "area-0~2");
    EXPECT_EQ(specs[1].x, 150);
    EXPECT_EQ(specs[1].y, 250);
    // Each description is framed by its own outline, not by the whole path: x runs from 50 to 60
    // and y from 50 to 70.
    EXPECT_EQ(specs[1].w, 10);
    EXPECT_EQ(specs[1].h, 20);
    auto r = draw_chart_shapes(slide_obj.get(), specs);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& items = slide->shapes[0]->items;
    // The group holds one freeform for each outline.
    ASSERT_EQ(items.size(), 2u);
    // Each outline closes on its own start: no segment joins the two.
    EXPECT_EQ(items[0]->nodes.size(), 4u);
    EXPECT_EQ(items[1]->nodes.front(), (std::pair<float, float>{150, 250}));
    EXPECT_EQ(items[1]->nodes.back(), (std::pair<float, float>{150, 250}));
    EXPECT_EQ(items[1]->width, 10);
}

// A text turned upright fills its element's bounds as the host frames it:
// the unturned box, turned about the same centre.
TEST(TurnedTextSpec, FrameIsTheUnturnedBoxAboutTheSameCentre) {
    // -90 and 270 are the same turn written two ways; all three angles must give the same frame.
    for (double rotation : {-90.0, 90.0, 270.0}) {
        chart::ChartDrawing d = chart::ChartDrawing::make("c", "t", 200, 100);
        chart::DrawElement title;
        title.id = "axisTitle-left";
        title.kind = chart::ElementKind::AxisTitle;
        title.x = 10, title.y = 20, title.width = 12, title.height = 40;
        title.text = chart::TextStyle{};
        title.text->text = "Values";
        title.text->rotation = rotation;
        d.elements.push_back(title);
        const auto specs = capped_render_plan(d, 100, 200);
        ASSERT_EQ(specs.size(), 1u);
        // The bounds, 12 x 40 at (10, 20), have their centre at (16, 40), or (116, 240) on the
        // slide. The unturned box is 40 x 12 about that point, so it starts at 116 - 20 = 96 and
        // 240 - 6 = 234.
        EXPECT_EQ(specs[0].x, 100 + 16 - 20) << rotation;
        EXPECT_EQ(specs[0].y, 200 + 40 - 6) << rotation;
        EXPECT_EQ(specs[0].w, 40) << rotation;
        EXPECT_EQ(specs[0].h, 12) << rotation;
        // Negative angles are planned as 0 to 360, here -90 as 270, so that a planned text
        // compares equal to the one read from the host.
        EXPECT_EQ(specs[0].text->rotation, rotation < 0 ? rotation + 360 : rotation) << "as the host reads it back";
    }
}

// A fill's opacity is kept within [0, 1] as the render plan keeps it; a
// dash array of short dashes draws round dots, any other dashes.
TEST(DrawingShapeLook, OpacityWithinOneAndDashStyles) {
    struct Case {
        double opacity;
        std::optional<std::vector<double>> dash;
        double want_opacity;
        std::uint32_t want_dash;
    };
    // NaN becomes fully opaque, which a plain clamp would not give. An empty dash array counts as
    // solid, like none at all. A dash of 1 draws dots while 2 draws dashes, and {4, 2, 1, 2} stays
    // dashed although it contains a short one.
    const Case cases[] = {
        {0.4, std::nullopt, 0.4, 1},
        {1.7, std::vector<double>{}, 1, 1},
        {-0.5, std::vector<double>{6}, 0, 4},
        {std::nan(""), std::vector<double>{2, 2}, 1, 4},
        {1, std::vector<double>{1, 3}, 1, 3},
        {1, std::vector<double>{4, 2, 1, 2}, 1, 4},
    };
    for (const Case& c : cases) {
        chart::ChartDrawing d = chart::ChartDrawing::make("c", "t", 200, 100);
        chart::DrawElement bar;
        bar.id = "segment-0-0";
        bar.kind = chart::ElementKind::Segment;
        bar.width = 10, bar.height = 20;
        bar.fill = chart::PaletteColor{"#FF0000", 0, 0};
        bar.fill_opacity = c.opacity;
        // The dash belongs to the outline, so the bar needs a stroke as well as a fill.
        bar.stroke = chart::PaletteColor{"#000000", 0, 0};
        bar.dash = c.dash;
        d.elements.push_back(bar);
        const auto specs = capped_render_plan(d, 0, 0);
        ASSERT_EQ(specs.size(), 1u);
        EXPECT_EQ(specs[0].opacity, c.want_opacity) << c.opacity;
        EXPECT_EQ(specs[0].dash, c.want_dash) << c.opacity;
        EXPECT_EQ(specs[0].fill_color.rgb, 0x0000FFu) << "red in the low byte";
    }
}

}  // namespace
}  // namespace kg::addin

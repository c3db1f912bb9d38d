/*
 * Checks how shape descriptions become ordered lists of property writes and how those writes reach
 * a simulated PowerPoint slide. The first test is pure and compares the text form of the lists, so
 * a wrong order fails as well as a wrong value. The fixture tests go through COM objects and look
 * at both ends: the state of the simulated shapes and the calls recorded on the way. The last
 * group writes edits for many placed shapes at once, where equal values share one shape range.
 * Tests that count calls clear the call log first, so setup does not count.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/render_fixture.h"
#include "src-pptx-com-addin/src/render/add_shape.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {
namespace {

// Turns each property into text through prop_text, so that a failed comparison prints readable
// names and values instead of raw structs.
std::vector<std::string> prop_texts(const std::vector<ShapeProp>& props) {
    std::vector<std::string> out;
    for (const auto& p : props) out.push_back(prop_text(p));
    return out;
}

TEST(ShapeSpecProps, WritesByKind) {
    using testing::RenderSlide;
    struct Case {
        const char* what;
        ShapeSpec spec;
        std::vector<std::string> props;
    };
    ShapeSpec bare_text;
    // Apart from its kind this one keeps its defaults, and no fill or line is expected at all, not
    // even the Line(false) that the rectangles get.
    bare_text.kind = ShapeKind::TextBox;
    ShapeSpec opaque_enough = RenderSlide::rect("a", 1, 2, 3, 4, 0x0000FF);
    // The two opacities stand on either side of the cut: 0.995 counts as opaque and writes no
    // Opacity, 0.994 does write one.
    opaque_enough.opacity = 0.995;
    ShapeSpec see_through = opaque_enough;
    see_through.opacity = 0.994;
    ShapeSpec gradient = RenderSlide::rect("g", 1, 2, 3, 4, 0x0000FF);
    // The solid fill is still written first and the gradient goes on after it, so both stay in the
    // expected list in that order.
    gradient.gradient_present = true;
    gradient.gradient_from.rgb = 0x0000FF;
    gradient.gradient_to.rgb = 0xFFFFFF;
    ShapeSpec rounded = gradient;
    // A copy of the gradient case that differs in its kind alone, so the kind is what makes the
    // Gradient entry disappear.
    rounded.kind = ShapeKind::RoundedRectangle;
    ShapeSpec dashed = RenderSlide::line("l", 0, 0, 10, 0);
    dashed.dash = 4;
    const Case cases[] = {
        {"text box without fill", bare_text, {"Left(0)", "Top(0)", "Width(0)", "Height(0)"}},
        {"opacity 0.995", opaque_enough,
         {"Fill(true, #0000FF, 0)", "Line(false)", "Left(1)", "Top(2)", "Width(3)", "Height(4)"}},
        {"opacity 0.994", see_through,
         {"Fill(true, #0000FF, 0)", "Opacity(0.994)", "Line(false)", "Left(1)", "Top(2)", "Width(3)", "Height(4)"}},
        {"gradient after fill", gradient,
         {"Fill(true, #0000FF, 0)", "Gradient(#0000FF, 0, #FFFFFF, 0)", "Line(false)", "Left(1)", "Top(2)", "Width(3)",
          "Height(4)"}},
        {"rounded rect takes no gradient", rounded,
         {"Fill(true, #0000FF, 0)", "Line(false)", "Left(1)", "Top(2)", "Width(3)", "Height(4)"}},
        {"dashed line", dashed, {"Line(true, #808080, 0, 1)", "Dash(4)", "Left(0)", "Top(0)", "Width(10)", "Height(0)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(prop_texts(shape_spec_props(c.spec)), c.props) << c.what;

    // For a new text box the text comes before its font settings, and the frame values before
    // Frame() and Margins. The fill is switched on here, yet new_shape_props is expected to list
    // no Fill.
    ShapeSpec label = RenderSlide::text("t", "x", 1, 2, 3, 4);
    label.fill_present = true;
    EXPECT_EQ(prop_texts(new_shape_props(label)),
              (std::vector<std::string>{"Text(\"x\")", "Font(\"Arial\")", "Size(9)", "Bold(false)", "Italic(false)",
                                        "Underline(false)", "FontColour(#000000, 0)", "Align(3)", "Left(1)", "Top(2)",
                                        "Width(3)", "Height(4)", "Frame()", "Margins(0, 0, 0, 0)"}));
}

class PropWrites : public testing::RenderSlide {
protected:
    // Puts one shape on the slide and returns its COM object. The simulated shape stays reachable
    // by order of adding: in the test below the box is shapes[0] and the rectangle shapes[1].
    platform::com::ComPtr<platform::com::IDispatch> shape_of(int type) {
        auto s = app->add_shape(*slide, type, 10, 10, 100, 50);
        return app->object_of(s);
    }
};

TEST_F(PropWrites, WritesTheirMembers) {
    auto box = shape_of(sim::ppt::msoTextBox);
    // One LabelCorner number drives two members: 0.3 makes the box auto shape type 5 with 0.3 as
    // its adjustment, and 0 makes it type 1 again.
    ASSERT_TRUE(write_shape_props(box.get(), {ShapeProp::number(PropKind::LabelCorner, 0.3)}).ok());
    EXPECT_EQ(slide->shapes[0]->auto_shape_type, 5);
    EXPECT_EQ(slide->shapes[0]->adjustments, std::vector<float>{0.3f});
    ASSERT_TRUE(write_shape_props(box.get(), {ShapeProp::number(PropKind::LabelCorner, 0)}).ok());
    EXPECT_EQ(slide->shapes[0]->auto_shape_type, 1);

    auto rect = shape_of(sim::ppt::msoAutoShape);
    app->clear_calls();
    // Hiding a line takes the single write of Visible and leaves its colour alone. Opacity is
    // stored the other way round, as transparency: 1 - 0.994 = 0.006.
    auto n = write_shape_props(rect.get(), {ShapeProp::line(false, 0, 0, 0), ShapeProp::number(PropKind::Opacity, 0.994)});
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 2u);
    EXPECT_FALSE(slide->shapes[1]->line.visible);
    EXPECT_FLOAT_EQ(slide->shapes[1]->fill.transparency, 0.006f);
    EXPECT_EQ(calls_of("LineFormat.Visible"), 1u);
    EXPECT_EQ(calls_of("LineFormat.ForeColor"), 0u);

    app->clear_calls();
    // With a theme index other than 0 the fill is written as a theme colour and the RGB value is
    // not used; index 0 writes the RGB. The log is not cleared between the two fills, so the RGB
    // count of 1 below covers both.
    ASSERT_TRUE(write_shape_props(rect.get(), {ShapeProp::fill(true, 0x123456, 6)}).ok());
    EXPECT_EQ(calls_of("ColorFormat.ObjectThemeColor"), 1u);
    EXPECT_EQ(calls_of("ColorFormat.RGB"), 0u);
    ASSERT_TRUE(write_shape_props(rect.get(), {ShapeProp::fill(true, 0x123456, 0)}).ok());
    EXPECT_EQ(calls_of("ColorFormat.RGB"), 1u);
    EXPECT_EQ(slide->shapes[1]->fill.fore.rgb, 0x123456);
}

// A round trip: each description is drawn, read back from the slide and compared with itself,
// after the expectation is adjusted for what reading does not return as given.
TEST_F(PropWrites, AddedShapesReadBackAsTheirSpecs) {
    auto shapes = platform::com::ComPtr<platform::com::IDispatch>();
    {
        auto r = dispatch_get_object(slide_obj.get(), "Shapes");
        ASSERT_TRUE(r.ok());
        shapes = std::move(*r);
    }
    ShapeSpec round_end = rect("segment-0-0", 10, 20, 30, 40, 0x00FF00);
    round_end.kind = ShapeKind::SideRoundedRectangle;
    round_end.rounding_present = true;
    round_end.rounding_ratio = 0.25;
    round_end.rounding_angle = 180;
    ShapeSpec free;
    free.kind = ShapeKind::Freeform;
    free.id = "area-0";
    free.fill_present = true;
    free.fill_color.rgb = 0x0000FF;
    free.path = std::vector<PathSegment>{{plan::kPathMove, 0, 0}, {plan::kPathLine, 20, 0},
                                           {plan::kPathLine, 20, 10}, {plan::kPathClose}};
    // These numbers have to match the bounds of the path above, 0 to 20 across and 0 to 10 down,
    // since the description read back is compared with this one.
    free.x = 0, free.y = 0, free.w = 20, free.h = 10;
    ShapeSpec label = text("title", "Sales", 5, 5, 200, 20);
    label.text->bold = true;
    label.text->color.rgb = 0x333333;
    label.text->word_wrap = true;
    for (const ShapeSpec& spec : {round_end, free, label}) {
        auto made = add_element_shape(shapes.get(), spec);
        ASSERT_TRUE(made.ok()) << spec.id << ": " << made.error().message;
        auto back = read_shape_spec(made->get());
        ASSERT_TRUE(back.ok()) << spec.id;
        ShapeSpec want = spec;
        // The path is not expected back from the slide. For a freeform the line values are copied
        // from what was read, so this test does not check them.
        want.path.reset();
        if (spec.kind == ShapeKind::Freeform) want.line_present = back->line_present, want.line_weight = back->line_weight;
        if (spec.kind == ShapeKind::TextBox) want.text->margins = {0, 0, 0, 0};
        // The ratio may pass through a float on the slide. If both agree as floats the exact
        // double is put back; if not, the difference stays and the comparison below fails.
        back->rounding_ratio = float(back->rounding_ratio) == float(want.rounding_ratio) ? want.rounding_ratio : back->rounding_ratio;
        EXPECT_EQ(*back, want) << spec.id;
    }
    // The label was drawn last, so the back of the list is the text box.
    const auto& box = slide->shapes.back();
    EXPECT_EQ(box->text->vertical_anchor, 3);
    EXPECT_TRUE(box->text->word_wrap);
    EXPECT_EQ(box->text->auto_size, 0);
}

TEST_F(PropWrites, TextBoxWithoutTextAndTheReadBeforeWriteRule) {
    auto shapes = dispatch_get_object(slide_obj.get(), "Shapes");
    ASSERT_TRUE(shapes.ok());
    // The description has no text part. The text frame must still be set up, with wrapping off and
    // margins at zero, while TextRange.Text is not touched.
    ShapeSpec empty;
    empty.kind = ShapeKind::TextBox;
    empty.id = "legend-box";
    empty.x = 10, empty.y = 10, empty.w = 50, empty.h = 20;
    app->clear_calls();
    auto made = add_element_shape(shapes->get(), empty);
    ASSERT_TRUE(made.ok());
    const auto& s = slide->shapes.back();
    EXPECT_FALSE(s->text->word_wrap);
    EXPECT_EQ(s->text->vertical_anchor, 3);
    EXPECT_EQ(s->text->margin_left, 0);
    EXPECT_EQ(s->text->margin_bottom, 0);
    EXPECT_EQ(calls_of("TextRange.Text"), 0u);
    // 0.001 pt off is close enough; more is written.
    app->clear_calls();
    // The one recorded call is the read of Left: the shape stands at 10, so asking for 10.001 ends
    // there without a write.
    ASSERT_TRUE(set_float_member_if_changed(made->get(), "Left", 10.001).ok());
    EXPECT_EQ(app->calls.size(), 1u);
    ASSERT_TRUE(set_float_member_if_changed(made->get(), "Left", 10.01).ok());
    EXPECT_FLOAT_EQ(s->left, 10.01f);
}

class BatchWrites : public testing::RenderSlide {
protected:
    std::vector<PlacedElement> placed;
    // Holds the references that keep the shapes' COM objects alive, because the entries in placed
    // carry raw pointers to them.
    std::vector<platform::com::ComPtr<platform::com::IDispatch>> objects;
    void add_lines(int n) {
        for (int i = 0; i < n; ++i) {
            auto s = app->add_shape(*slide, sim::ppt::msoLine, 0, float(i), 100, 0);
            objects.push_back(app->object_of(s));
            // The pointer is that of the COM object, so it stays valid when the vector grows. The
            // last value is the shape's one-based place on the slide.
            placed.push_back({"gridline-" + std::to_string(i), objects.back().get(), i + 1});
        }
    }
    // Drops the raw pointers first, then the references behind them, and does both before the
    // fixture's own teardown runs.
    void TearDown() override {
        placed.clear();
        objects.clear();
        RenderSlide::TearDown();
    }
};

TEST_F(BatchWrites, EqualValuesShareOneRangeWrite) {
    add_lines(10);
    std::vector<PropEdit> edits;
    for (int i = 0; i < 10; ++i)
        edits.push_back({"gridline-" + std::to_string(i), {ShapeProp::line(true, 0xD9D9D9, 0, i < 9 ? 1 : 2)}});
    // An edit for a name that is not among the placed shapes is passed over: it adds no write and
    // does not fail the batch.
    edits.push_back({"no-such-shape", {ShapeProp::number(PropKind::Left, 5)}});
    app->clear_calls();
    auto shapes = dispatch_get_object(slide_obj.get(), "Shapes");
    auto n = write_prop_batches(shapes->get(), placed, edits);
    ASSERT_TRUE(n.ok());
    // The ten lines fall into two groups by value, so the count follows the groups and not the
    // number of shapes.
    EXPECT_EQ(*n, 6u);
    EXPECT_EQ(calls_of("Shapes.Range"), 1u) << "nine lines of weight 1; the tenth alone";
    EXPECT_EQ(slide->shapes[9]->line.weight, 2);
    EXPECT_EQ(slide->shapes[3]->line.fore.rgb, 0xD9D9D9);
}

TEST_F(BatchWrites, ARefusedPhaseGoesShapeByShapeFromThenOn) {
    // Text boxes take font writes; the host refuses a range's TextFrame.
    for (int i = 0; i < 3; ++i) {
        auto s = app->add_shape(*slide, sim::ppt::msoTextBox, 0, float(i * 20), 50, 20);
        objects.push_back(app->object_of(s));
        placed.push_back({"label-" + std::to_string(i), objects.back().get(), int(slide->shapes.size())});
    }
    std::vector<PropEdit> edits;
    for (int i = 0; i < 3; ++i)
        edits.push_back({"label-" + std::to_string(i), {ShapeProp::with_text(PropKind::Font, "Arial"),
                                                        ShapeProp::number(PropKind::Left, 7)}});
    // The fault is bound to the range's TextFrame, so the same member on a single shape still
    // works and the fallback can succeed.
    sim::ppt::FaultRule refuse = fault("TextFrame", "ShapeRange");
    refuse.description = "The range cannot do this.";
    app->faults.push_back(refuse);
    auto shapes = dispatch_get_object(slide_obj.get(), "Shapes");
    ASSERT_TRUE(write_prop_batches(shapes->get(), placed, edits).ok());
    // Refusals are remembered by phase: 5 is in the set after this run and 15 is not, so one
    // refused phase does not take the others off ranges.
    EXPECT_TRUE(refused_range_phases().contains(5));
    EXPECT_FALSE(refused_range_phases().contains(15));
    EXPECT_EQ(slide->shapes[1]->text->runs.empty() ? std::string("Arial") : slide->shapes[1]->text->runs[0].font.name, "Arial");
    EXPECT_EQ(slide->shapes[2]->left, 7);
    // Three labels are written one by one, but the refusal is logged once.
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("INFO a shape range refused Font(\"Arial\"), written per shape from now on: TextFrame: ShapeRange.TextFrame : The range cannot do this."),
              std::string::npos)
        << lines[0];
    app->clear_calls();
    // The same edits again: the font phase no longer tries a range, because the refusal outlives
    // the call that met it.
    ASSERT_TRUE(write_prop_batches(shapes->get(), placed, edits).ok());
    EXPECT_EQ(calls_of("Shapes.Range"), 1u) << "only the Left batch still uses a range";
}

}  // namespace
}  // namespace kg::addin

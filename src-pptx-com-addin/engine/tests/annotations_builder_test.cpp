// The annotation builder: element ids, 0.75 scaling, bounds, label boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/annotations_test_support.h"
#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart::annotations {
namespace {

// Expected line colour for an entry whose lineColor is missing or is not text. A text that cannot
// be read as a colour does not end up here: it leaves the builder's line_colour empty.
const PaletteColor kBlack{"#000000", 0, 0};

// Tests derived from this fixture go through the same steps: an entry is read into a style,
// new_annotation_builder combines it with the document's settings, add_annotation_path and
// add_label_box append elements and widen the bounds, and finish_annotation turns the builder into
// a shape. Member order matters, because metrics takes the address of context: context has to be
// constructed before it and destroyed after it.
class AnnotationBuilderTest : public ::testing::Test {
protected:
    // Calibri differs from the Arial that labels use when no family is set, so an expected
    // "Calibri" proves that the document was read.
    ChartContext context = test::annotation_context("stackedBar", {{"fontFamily", "Calibri"}});
    text::TextMetrics metrics{&context, nullptr, nullptr};
};

// Each style field falls back on its own. A lineWidth counts only when it is a number above 0, so
// 0, -3 and the text "2" all give 1.5. A readable lineColor comes back in upper case, "#1e90ff" as
// "#1E90FF".
TEST_F(AnnotationBuilderTest, EntryValuesAndFallbacks) {
    struct Case {
        Json entry;
        std::optional<PaletteColor> colour;
        double width;
        std::string family;
    };
    const std::vector<Case> cases = {
        {Json::object(), kBlack, 1.5, "Calibri"},
        {{{"lineColor", "#1e90ff"}, {"lineWidth", 2}, {"fontFamily", "Verdana"}}, PaletteColor{"#1E90FF", 1, 4}, 2,
         "Verdana"},
        {{{"lineColor", 12}, {"lineWidth", 0}}, kBlack, 1.5, "Calibri"},
        {{{"lineColor", "not a colour"}, {"lineWidth", -3}}, std::nullopt, 1.5, "Calibri"},
        {{{"lineWidth", "2"}}, kBlack, 1.5, "Calibri"},
    };
    for (const Case& c : cases) {
        // Shows the entry in the failure message, since the cases have no names.
        SCOPED_TRACE(c.entry.dump());
        const AnnotationBuilder b = new_annotation_builder(context, "k", read_annotation_style(c.entry));
        EXPECT_EQ(b.line_colour, c.colour);
        EXPECT_EQ(b.line_width, c.width);
        EXPECT_EQ(b.font_family, c.family);
    }
}

TEST_F(AnnotationBuilderTest, NewElementHasIdKeyKindAndScaledFrame) {
    const AnnotationBuilder b = new_annotation_builder(context, "7", AnnotationStyle{});
    // The four numbers are two corners, not a corner and a size: x runs from 10 to 50 and y from
    // 20 to 40, so the unscaled frame is 40 x 20 and the element gets 30 x 15.
    const DrawElement e = new_annotation_element(b, "line", 10, 20, 50, 40);
    EXPECT_EQ(e.id, "annotation-7-line");
    EXPECT_EQ(e.key, "7");
    EXPECT_EQ(e.kind, ElementKind::Annotation);
    EXPECT_EQ(e.x, 10 * 0.75);
    EXPECT_EQ(e.y, 20 * 0.75);
    EXPECT_EQ(e.width, 40 * 0.75);
    EXPECT_EQ(e.height, 20 * 0.75);
    // Everything beyond id, key, kind and frame stays unset, so whoever asks for the element must
    // fill in its paint, path or text and append it to the builder.
    EXPECT_FALSE(e.series || e.category || e.path || e.text || e.fill || e.stroke || e.stroke_width ||
                 e.corner_radius || e.dash);
    EXPECT_TRUE(b.elements.empty());  // not added
}

TEST_F(AnnotationBuilderTest, StrokedPathScalesEveryPointButBoundsSkipControlPoints) {
    AnnotationBuilder b = new_annotation_builder(context, "3", AnnotationStyle{});
    // quad_to takes the control point first and the end point second, so (100, 0) is the control
    // point and (40, 60) the end.
    add_annotation_path(b, "line",
                        {PathCommand::move_to(10, 20), PathCommand::quad_to(100, 0, 40, 60),
                         PathCommand::line_to(30, 10), PathCommand::close()},
                        2, std::vector<double>{4, 2}, false);
    ASSERT_EQ(b.elements.size(), 1u);
    const DrawElement& e = b.elements[0];
    // Scaling applies to control points as well, or the curve would change its form: (100, 0)
    // becomes (75, 0) and (40, 60) becomes (30, 45).
    EXPECT_EQ(e.path, (std::vector<PathCommand>{PathCommand::move_to(7.5, 15), PathCommand::quad_to(75, 0, 30, 45),
                                                 PathCommand::line_to(22.5, 7.5), PathCommand::close()}));
    // Bounds over the end points: x 10..40, y 10..60 (the control point's 100, 0 left out).
    EXPECT_EQ(e.x, 10 * 0.75);
    EXPECT_EQ(e.y, 10 * 0.75);
    EXPECT_EQ(e.width, 30 * 0.75);
    EXPECT_EQ(e.height, 50 * 0.75);
    EXPECT_EQ(e.stroke, kBlack);
    EXPECT_EQ(e.stroke_width, 2 * 0.75);
    // The dash pattern is passed on as given, while the stroke width next to it is scaled from 2
    // to 1.5.
    EXPECT_EQ(e.dash, (std::vector<double>{4, 2}));
    EXPECT_FALSE(e.fill);
}

TEST_F(AnnotationBuilderTest, FilledPathTakesTheLineColourAndNoStroke) {
    AnnotationBuilder b = new_annotation_builder(context, "3", read_annotation_style({{"lineColor", "#FF4500"}}));
    // A width and a dash are passed on purpose: with the fill flag set both must be ignored, and
    // the entry's line colour goes to the fill instead.
    add_annotation_path(b, "head", {PathCommand::move_to(0, 0), PathCommand::line_to(8, 4), PathCommand::close()}, 2,
                        std::vector<double>{1}, true);
    // at() throws if no element was added, which fails the test instead of reading past the end of
    // an empty vector.
    const DrawElement& e = b.elements.at(0);
    EXPECT_EQ(e.fill, (PaletteColor{"#FF4500", 1, 1}));
    EXPECT_FALSE(e.stroke || e.stroke_width || e.dash);
}

TEST_F(AnnotationBuilderTest, FinishRoundsBoundsHalfUp) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AnnotationBuilder b = new_annotation_builder(context, "k", AnnotationStyle{});
    // The NaN point sits between two finite ones to show that it is left out of the bounds: x
    // still runs from 0.5 to 2.49 and y from -0.5 to 3.5.
    add_annotation_path(b, "line",
                        {PathCommand::move_to(0.5, -0.5), PathCommand::line_to(nan, nan),
                         PathCommand::line_to(2.49, 3.5)},
                        1, std::nullopt, false);
    // The builder is moved from and must not be used after this call. The bounds of the shape stay
    // in the unscaled units of the input, unlike the element frames: 0.5 x 0.75 = 0.375 would
    // round to 0, not to the 1 expected below.
    const AnnotationShape shape = finish_annotation(std::move(b));
    EXPECT_EQ(shape.key, "k");
    EXPECT_TRUE(shape.handles.empty());
    EXPECT_EQ(shape.x0, 1);   // floor(0.5 + 0.5)
    // This is where half up differs from std::round, which rounds halves away from zero and would
    // give -1.
    EXPECT_EQ(shape.y0, 0);   // floor(-0.5 + 0.5)
    EXPECT_EQ(shape.x1, 2);   // floor(2.99)
    EXPECT_EQ(shape.y1, 4);   // floor(4.0)

    // Without elements the bounds keep their starting infinities, which rounding does not change.
    // So x0 > x1 marks a shape that covers nothing, and a union with other bounds leaves those as
    // they are.
    const AnnotationShape empty = finish_annotation(new_annotation_builder(context, "e", AnnotationStyle{}));
    EXPECT_EQ(empty.x0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(empty.x1, -std::numeric_limits<double>::infinity());
}

// Ids are "annotation-", the key and the part name, in the order of the add calls. Within the
// label the box precedes its text. The empty style has no labelShape, which gives the pill, and no
// label text, which leaves the percentage as the only line.
TEST_F(AnnotationBuilderTest, CagrElementIdsInOrder) {
    const AnnotationStyle entry;
    AnnotationBuilder b = new_annotation_builder(context, "3", entry);
    add_annotation_path(b, "line", {PathCommand::move_to(0, 50), PathCommand::line_to(100, 20)}, b.line_width,
                        std::nullopt, false);
    add_annotation_path(b, "head", {PathCommand::move_to(100, 20), PathCommand::line_to(94, 24), PathCommand::close()},
                        0, std::nullopt, true);
    add_label_box(b, annotation_label_font(metrics, entry, "cagr", "", "+7%", 30), 50, "middle", label_shape(entry));
    std::vector<std::string> ids;
    // The loop runs over a data member of a temporary, which keeps the whole shape alive until the
    // loop ends.
    for (const DrawElement& e : finish_annotation(std::move(b)).elements) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"annotation-3-line", "annotation-3-head", "annotation-3-pill",
                                             "annotation-3-text-percentage"}));
}

// Two lines, "end"-anchored at x = 200, around y = 50.
class AnnotationLabelBoxElement : public AnnotationBuilderTest {
protected:
    // entry must stay above lines, whose initialiser reads it. The display mode yields two value
    // lines, "+25" and then "(+50%)".
    const AnnotationStyle entry = read_annotation_style({{"displayMode", "absoluteWithPercentage"}, {"lineWidth", 2}});
    std::vector<LabelLine> lines = annotation_label_font(metrics, entry, "difference", "+25", "+50%", 50);

    // Starts a new builder on each call, so index 0 is the box whatever was drawn before. The
    // rectangle that add_label_box returns is unscaled, while the elements are scaled by 0.75.
    std::vector<DrawElement> draw(std::string_view shape, Rect* rect = nullptr) {
        AnnotationBuilder b = new_annotation_builder(context, "d", entry);
        const Rect r = add_label_box(b, lines, 200, "end", shape);
        if (rect) *rect = r;
        return b.elements;
    }
};

TEST_F(AnnotationLabelBoxElement, PillBoxCentredOnTheTextThenOneTextPerLine) {
    Rect r;
    const auto elements = draw("pill", &r);
    ASSERT_EQ(elements.size(), 3u);
    const BoxSize size = label_box_size(label_items(lines), "pill");
    const double widest = std::fmax(lines[0].width, lines[1].width);
    EXPECT_DOUBLE_EQ(r.width, size.width);
    EXPECT_DOUBLE_EQ(r.height, size.height);
    // With "end" the widest line reaches from 200 - widest to 200, so its middle lies half a width
    // left of the anchor. The box is centred there and its padding extends past 200.
    EXPECT_DOUBLE_EQ(r.x, 200 - widest / 2 - size.width / 2);
    EXPECT_DOUBLE_EQ(r.y, 50 - size.height / 2);  // the two 12 px lines are centred on 50

    const DrawElement& box = elements[0];
    EXPECT_EQ(box.id, "annotation-d-pill");
    EXPECT_EQ(box.fill, (PaletteColor{"#FFFFFF", 0, 0}));
    EXPECT_EQ(box.stroke, kBlack);
    EXPECT_EQ(box.stroke_width, 2 * 0.75);
    // Half the height as radius turns both ends of the box into half circles.
    EXPECT_DOUBLE_EQ(*box.corner_radius, size.height / 2 * 0.75);
    EXPECT_DOUBLE_EQ(box.x, r.x * 0.75);
    EXPECT_FALSE(box.path);

    const DrawElement& second = elements[2];
    EXPECT_EQ(second.id, "annotation-d-text-percentage");
    // Each line is anchored by its own width, so a shorter line also ends at 200 and its left edge
    // differs from that of the widest line.
    EXPECT_DOUBLE_EQ(second.x, (200 - lines[1].width) * 0.75);
    EXPECT_DOUBLE_EQ(second.y, (lines[1].centre_y - 6) * 0.75);
    EXPECT_DOUBLE_EQ(second.height, 12 * 0.75);
    ASSERT_TRUE(second.text);
    EXPECT_EQ(second.text->text, "(+50%)");
    // The font size is already in points and is not scaled again, unlike the frame around it.
    EXPECT_EQ(second.text->font_size, 8);
    EXPECT_EQ(second.text->font_family, "Calibri");
    EXPECT_EQ(second.text->font_color, "#666666");
    EXPECT_EQ(second.text->align, "center");
}

TEST_F(AnnotationLabelBoxElement, NoneAndOtherShapes) {
    // The element is copied out of the vector that draw returns. A reference to it would dangle,
    // because the vector is gone after this statement.
    const DrawElement none = draw("none")[0];
    EXPECT_EQ(none.fill, (PaletteColor{"#FFFFFF", 0, 0}));  // still a white box
    EXPECT_FALSE(none.stroke || none.stroke_width);
    EXPECT_EQ(none.corner_radius, 4 * 0.75);

    // A shape name other than none, pill and circle gets the outlined rectangle, with the same 4
    // px corners as "none".
    const DrawElement rect = draw("rounded")[0];
    EXPECT_EQ(rect.stroke, kBlack);
    EXPECT_EQ(rect.corner_radius, 4 * 0.75);
}

TEST_F(AnnotationLabelBoxElement, CircleIsAnEllipseOfSixteenArcs) {
    Rect r;
    const DrawElement box = draw("circle", &r)[0];
    // label_box_size gives the size before add_label_box enlarges the circle, so the drawn
    // rectangle is taller than this value.
    const BoxSize size = label_box_size(label_items(lines), "circle");
    // The height grows by max(0.25 x 10.664, 2) = 2.666.
    EXPECT_DOUBLE_EQ(r.height, size.height + 0.25 * 10.664);
    EXPECT_FALSE(box.corner_radius);
    ASSERT_TRUE(box.path);
    const auto& path = *box.path;
    // One move, sixteen arcs and one close. Arc k is therefore path[k] and ends at the angle k x
    // pi / 8, with y growing downwards.
    ASSERT_EQ(path.size(), 18u);
    const double cx = (r.x + r.width / 2) * 0.75, cy = (r.y + r.height / 2) * 0.75;
    const double a = r.width / 2 * 0.75, b = r.height / 2 * 0.75;
    EXPECT_EQ(path.front().verb, PathVerb::MoveTo);
    EXPECT_NEAR(path.front().a, cx + a, 1e-9);
    EXPECT_NEAR(path.front().b, cy, 1e-9);
    EXPECT_EQ(path.back().verb, PathVerb::Close);
    // Arc 4 ends at the bottom of the ellipse; its control point lies
    // 1 / cos(pi / 16) out at 3 pi / 8 + pi / 16.
    const PathCommand& quarter = path[4];
    EXPECT_EQ(quarter.verb, PathVerb::QuadTo);
    EXPECT_NEAR(quarter.c, cx, 1e-9);
    EXPECT_NEAR(quarter.d, cy + b, 1e-9);
    // Halfway through arc 4, which spans 3 pi / 8 to pi / 2. The tangents at both ends of an arc
    // meet on this middle direction, about 1.0196 radii out, and a control point placed there
    // makes neighbouring arcs join without a corner.
    const double mid = 3.5 * std::numbers::pi / 8;
    EXPECT_NEAR(quarter.a, cx + a * std::cos(mid) / std::cos(std::numbers::pi / 16), 1e-9);
    EXPECT_NEAR(quarter.b, cy + b * std::sin(mid) / std::cos(std::numbers::pi / 16), 1e-9);
    // The last arc returns to the start.
    EXPECT_NEAR(path[16].c, cx + a, 1e-9);
    EXPECT_NEAR(path[16].d, cy, 1e-9);
}

// Without lines the rectangle sits at the anchor with width 0. The bounds must stay untouched, or
// an empty label would stretch the shape to x = 42.
TEST_F(AnnotationBuilderTest, LabelBoxWithoutLinesAddsNothing) {
    AnnotationBuilder b = new_annotation_builder(context, "k", AnnotationStyle{});
    const Rect r = add_label_box(b, {}, 42, "start", "pill");
    EXPECT_EQ(r.x, 42);
    EXPECT_EQ(r.width, 0);
    EXPECT_TRUE(b.elements.empty());
    EXPECT_EQ(b.bounds.min_x, std::numeric_limits<double>::infinity());
}

TEST(AnnotationHandleKinds, NamesFollowTheVariantCodes) {
    EXPECT_EQ(annotation_handle_kind_name_for_tests(ArrowEndHandle{}), "arrow_end");
    EXPECT_EQ(annotation_handle_kind_name_for_tests(DifferenceLabelHandle{}), "difference_label");
    EXPECT_EQ(annotation_handle_kind_name_for_tests(CagrBothHandle{}), "cagr_both");
    // The index follows the order of the variant's alternatives, so a new alternative placed
    // before this one would change the code.
    EXPECT_EQ(AnnotationHandleKind(CagrEndHandle{}).index(), 5u);
}

}  // namespace
}  // namespace kg::chart::annotations

// The chart blueprint, the full-colour chart preview and the blueprint
// painted into a moved or resized chart's box.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_preview.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::overlay {
namespace {

using testing::J;

// Sets just what places an element; fill, stroke, text and path keep their defaults, and tests
// that need them set them afterwards. The box is in canvas points, before any scaling to the
// slide.
chart::DrawElement bp_element(std::string id, chart::ElementKind kind, double x, double y, double w, double h) {
    chart::DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

// The default canvas of 100 x 50 is half the chart size in bp_context, so expected coordinates are
// twice the ones given here. Passing 0 as the width makes an empty canvas.
chart::ChartDrawing bp_drawing(std::vector<chart::DrawElement> elements, double w = 100, double h = 50) {
    chart::ChartDrawing d = chart::ChartDrawing::make("c", "test", w, h);
    d.elements = std::move(elements);
    return d;
}

// The chart at (0, 0) on the slide, twice its canvas size, one overlay pixel
// per point.
BlueprintContext bp_context(double scale = 1) {
    // The identity maps leave the canvas-to-chart ratio of 2 as the one factor on positions. The
    // scale argument acts on line widths and minimum sizes and does not move a box.
    BlueprintContext c;
    c.map_x = [](double x) { return x; };
    c.map_y = [](double y) { return y; };
    c.chart_width = 200;
    c.chart_height = 100;
    c.scale = scale;
    return c;
}

// The height is given in overlay pixels and halved here, because the ratio of 2 doubles it again:
// 30 becomes a 15-point box that is drawn 30 pixels high. The width of 20 points is drawn as 40
// pixels.
chart::DrawElement bp_text(std::string text, double height, std::optional<double> rotation = std::nullopt) {
    chart::DrawElement e = bp_element("title", chart::ElementKind::Title, 0, 0, 20, height / 2);
    e.text = chart::TextStyle{};
    e.text->text = std::move(text);
    e.text->rotation = rotation;
    return e;
}

TEST(ChartBlueprintShapes, EmptyCanvasAndLonePlotArea) {
    // A canvas of width 0 gives no ratio to scale by, so the result is empty although the drawing
    // holds an element.
    EXPECT_TRUE(build_chart_blueprint(bp_drawing({bp_element("plotArea", chart::ElementKind::PlotArea, 0, 0, 10, 10)}, 0),
                                      bp_context())
                    .empty());
    const std::vector<PaintItem> plot =
        build_chart_blueprint(bp_drawing({bp_element("plotArea", chart::ElementKind::PlotArea, 10, 5, 50, 20)}),
                              bp_context(2));
    ASSERT_EQ(plot.size(), 1u);
    const auto& r = std::get<RectItem>(plot[0]);
    EXPECT_TRUE(r.fill);
    EXPECT_FLOAT_EQ(r.fill_colour.a, 0.06f);
    EXPECT_FLOAT_EQ(r.stroke_colour.a, 0.9f);
    // The stroke follows the scale: 1.25 x 2 = 2.5.
    EXPECT_FLOAT_EQ(r.stroke_width, 2.5f);
    // The rectangle holds left, top, right and bottom, not a size: (10 + 50) x 2 = 120 and (5 +
    // 20) x 2 = 50. The scale of 2 has no part in it.
    EXPECT_EQ(r.rect, (PaintRect{20, 10, 120, 50}));
}

TEST(ChartBlueprintShapes, BarsLoseTheirOutlineFrom81On) {
    // The two counts sit on either side of the limit: 80 bars still have an outline, 81 do not. In
    // both cases the bars share a single item, and the fill stays the same.
    for (std::size_t count : {80u, 81u}) {
        std::vector<chart::DrawElement> bars;
        for (std::size_t i = 0; i < count; ++i)
            bars.push_back(bp_element("segment-" + std::to_string(i), chart::ElementKind::Segment, double(i), 0, 1, 10));
        const std::vector<PaintItem> out = build_chart_blueprint(bp_drawing(bars), bp_context());
        ASSERT_EQ(out.size(), 1u);
        const auto& set = std::get<RectSetItem>(out[0]);
        EXPECT_EQ(set.rects.size(), count);
        EXPECT_EQ(set.stroke, count == 80) << count;
        EXPECT_FLOAT_EQ(set.fill_colour.a, 0.18f);
    }
}

TEST(ChartBlueprintShapes, TextBars) {
    // Three lines in a 30-pixel-high box: bars of pitch 10, 4.5 thick.
    std::vector<PaintItem> out = build_chart_blueprint(bp_drawing({bp_text("a\nb\nc", 30)}), bp_context());
    ASSERT_EQ(out.size(), 1u);
    auto set = std::get<RectSetItem>(out[0]);
    EXPECT_FALSE(set.stroke);
    EXPECT_FLOAT_EQ(set.fill_colour.a, 0.42f);
    ASSERT_EQ(set.rects.size(), 3u);
    // The second line's centre is at 1.5 x 10 = 15, and half the thickness on either side gives
    // 12.75 to 17.25.
    EXPECT_EQ(set.rects[1], (PaintRect{0, 12.75f, 40, 17.25f}));
    // Turned by 270 degrees (fmod gives 90): vertical bars across the width.
    set = std::get<RectSetItem>(build_chart_blueprint(bp_drawing({bp_text("a\nb\nc", 30, 270)}), bp_context())[0]);
    ASSERT_EQ(set.rects.size(), 3u);
    EXPECT_FLOAT_EQ(set.rects[0].top, 0);
    EXPECT_FLOAT_EQ(set.rects[0].bottom, 30);
    // Three columns share the width of 40, so the first centre is at 40 / 6, about 6.67. The
    // thickness stays 4.5 although the pitch has grown to 40 / 3, which shows that it does not
    // follow the pitch.
    EXPECT_NEAR(set.rects[0].left, 40.0f / 6 - 2.25f, 1e-4);
    // At 45 degrees the bars stay horizontal; a box of no width draws none.
    set = std::get<RectSetItem>(build_chart_blueprint(bp_drawing({bp_text("a\nb\nc", 30, 45)}), bp_context())[0]);
    EXPECT_FLOAT_EQ(set.rects[0].left, 0);
    EXPECT_FLOAT_EQ(set.rects[0].right, 40);
    chart::DrawElement thin = bp_text("a", 30);
    thin.width = 0;
    EXPECT_TRUE(build_chart_blueprint(bp_drawing({thin}), bp_context()).empty());
    // The font size sets the thickness (0.45 x size, at least 2 x s).
    chart::DrawElement big = bp_text("a", 30);
    big.text->font_size = 20;
    set = std::get<RectSetItem>(build_chart_blueprint(bp_drawing({big}), bp_context())[0]);
    // 0.45 x 20 = 9. The font size is not multiplied by the chart ratio of 2 here, unlike in the
    // full-colour preview, where a bar's thickness does grow with it.
    EXPECT_FLOAT_EQ(set.rects[0].bottom - set.rects[0].top, 9);
}

TEST(ChartBlueprintShapes, FramesLegendGroupsAndDots) {
    // The "frame" element draws nothing; one only beginning with "frame" is outlined.
    EXPECT_TRUE(build_chart_blueprint(bp_drawing({bp_element("frame", chart::ElementKind::Other, 0, 0, 100, 50)}),
                                      bp_context())
                    .empty());
    const std::vector<PaintItem> framed = build_chart_blueprint(
        bp_drawing({bp_element("frameLine", chart::ElementKind::Other, 0, 0, 100, 50)}), bp_context());
    ASSERT_EQ(framed.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<RectItem>(framed[0]).stroke_colour.a, 0.3f);

    // A moved legend: its text and its box follow the group's delta unscaled.
    BlueprintContext moved = bp_context();
    // The two numbers are the overlay position the group is moved to, not a distance. The distance
    // is worked out from the group's own elements.
    moved.moved_groups = {{"legend", 500, 300}};
    const chart::DrawElement box = bp_element("legend", chart::ElementKind::Block, 60, 10, 30, 20);
    chart::DrawElement text = bp_element("legendText-0", chart::ElementKind::LegendItem, 70, 12, 20, 6);
    const std::vector<PaintItem> legend = build_chart_blueprint(bp_drawing({box, text}), moved);
    ASSERT_EQ(legend.size(), 2u);
    // The text at (70, 12) lands on (500, 300), a delta of (430, 288). The box at (60, 10) takes
    // the same delta and arrives at (490, 298). Its size stays 30 x 20, where an unmoved box would
    // be doubled.
    EXPECT_EQ(std::get<RectItem>(legend[0]).rect, (PaintRect{490, 298, 520, 318}));
    EXPECT_EQ(std::get<RectSetItem>(legend[1]).rects.front().left, 500);
    // Groups are recognised by the start of the id: "legendText-" matches with nothing after it,
    // while "legendTex" falls one letter short. An id that belongs to no group gives nullopt, so
    // its element keeps its normal place.
    EXPECT_EQ(element_group_name("legendMarker-1"), std::optional<std::string_view>("legend"));
    EXPECT_EQ(element_group_name("legendText-"), std::optional<std::string_view>("legend"));
    EXPECT_EQ(element_group_name("legendTex"), std::nullopt);
    EXPECT_EQ(element_group_name("sizeKeyTitle"), std::optional<std::string_view>("sizeKey"));

    // A dot of no size keeps a radius of 1.5 x s.
    const std::vector<PaintItem> dot = build_chart_blueprint(
        bp_drawing({bp_element("point-0-0", chart::ElementKind::Point, 10, 10, 0, 0)}), bp_context(2));
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<RoundRectItem>(dot[0]).radius, 3);
    // The centre (10, 10) is drawn at (20, 20), and the radius of 3 on each side gives 17 to 23.
    // Without the minimum, an element of no size would vanish.
    EXPECT_EQ(std::get<RoundRectItem>(dot[0]).rect, (PaintRect{17, 17, 23, 23}));
}

TEST(ChartBlueprintShapes, PathsAndLines) {
    chart::DrawElement line = bp_element("line-0", chart::ElementKind::Line, 0, 0, 10, 10);
    line.path = std::vector{chart::PathCommand::move_to(0, 0), chart::PathCommand::line_to(10, 5)};
    std::vector<PaintItem> out = build_chart_blueprint(bp_drawing({line}), bp_context());
    ASSERT_EQ(out.size(), 1u);
    // Path points go through the same ratio as boxes, so (10, 5) becomes (20, 10). The element's
    // own box of 10 x 10 does not enter the result.
    EXPECT_EQ(std::get<PolylineItem>(out[0]).paths, (std::vector<PaintPath>{{{0, 0}, {20, 10}}}));
    EXPECT_FLOAT_EQ(std::get<PolylineItem>(out[0]).stroke_width, 1.5f);
    // Filled with one sub-path of two points: nothing.
    line.fill = chart::PaletteColor{"#FF0000", 0, 0};
    EXPECT_TRUE(build_chart_blueprint(bp_drawing({line}), bp_context()).empty());
    // A filled slice (the engine's kind 18 with a path) is a polygon, not its box.
    chart::DrawElement slice = bp_element("slice-0", chart::ElementKind::Other, 0, 0, 10, 10);
    slice.path = std::vector{chart::PathCommand::move_to(5, 5), chart::PathCommand::line_to(10, 5),
                             chart::PathCommand::line_to(5, 0), chart::PathCommand::close()};
    slice.fill = chart::PaletteColor{"#8B0000", 1, 0};
    out = build_chart_blueprint(bp_drawing({slice}), bp_context());
    ASSERT_EQ(out.size(), 1u);
    // Closing the path does not repeat the first point: three corners stay three points, and the
    // polygon item closes itself.
    EXPECT_EQ(std::get<PolygonItem>(out[0]).points, (PaintPath{{10, 10}, {20, 10}, {10, 0}}));
    // A curve opening the path leaves only its end point.
    const std::vector<PaintPath> curve = flatten_path_to_subpaths(
        {chart::PathCommand::quad_to(5, 5, 10, 0), chart::PathCommand::line_to(20, 0),
         chart::PathCommand::quad_to(25, 10, 30, 0), chart::PathCommand::close()},
        [](double x, double y) { return PaintPoint{float(x), float(y)}; });
    ASSERT_EQ(curve.size(), 1u);
    // One point from the opening curve, one from the line and six from the second curve make
    // eight. The close adds none.
    ASSERT_EQ(curve[0].size(), 8u);
    EXPECT_EQ(curve[0][0], (PaintPoint{10, 0}));
    // The second curve's steps are at indexes 2 to 7, so index 4 is step 3 of 6, halfway. There x
    // = 20/4 + 25/2 + 30/4 = 25 and y = 10/2 = 5.
    EXPECT_EQ(curve[0][4], (PaintPoint{25, 5}));  // B(1/2)
    // Gridlines become one centre-line path together.
    out = build_chart_blueprint(bp_drawing({bp_element("gridline-1", chart::ElementKind::Gridline, 0, 10, 100, 0),
                                            bp_element("gridline-2", chart::ElementKind::Gridline, 40, 0, 0, 50)}),
                                bp_context());
    ASSERT_EQ(out.size(), 1u);
    // A gridline has no path; its line comes from its box, which is flat in one direction. The
    // first lies at y = 10 x 2 = 20 over the full width, the second at x = 40 x 2 = 80 over the
    // full height.
    EXPECT_EQ(std::get<PolylineItem>(out[0]).paths,
              (std::vector<PaintPath>{{{0, 20}, {200, 20}}, {{80, 0}, {80, 100}}}));
}

// Runs a real layout instead of hand-made elements, so it checks the order of the items and not
// their coordinates. Later items are painted over earlier ones, which is why the texts must come
// last.
TEST(ChartBlueprintShapes, OrderOfADefaultChart) {
    Result<ChartBlueprint> loaded = load_chart_document(*chart::default_document_for_type("stackedBar"));
    ASSERT_TRUE(loaded.ok());
    BlueprintContext c = bp_context();
    // Taking the canvas size as the chart size makes the ratio 1.
    c.chart_width = loaded->drawing->width;
    c.chart_height = loaded->drawing->height;
    const std::vector<PaintItem> out = build_chart_blueprint(*loaded->drawing, c);
    std::size_t segments = 0;
    for (const chart::DrawElement& e : loaded->drawing->elements) segments += e.kind == chart::ElementKind::Segment;
    // The checks below read the first, the second and the last item; with fewer than three, two of
    // them would be the same one.
    ASSERT_GE(out.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<RectItem>(out[0]));  // the plot area
    // Then the segments as one set (before any outline), the text bars last.
    const auto* bars = std::get_if<RectSetItem>(&out[1]);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->rects.size(), segments);
    EXPECT_FLOAT_EQ(bars->fill_colour.a, 0.18f);
    const auto* texts = std::get_if<RectSetItem>(&out.back());
    ASSERT_TRUE(texts);
    EXPECT_FLOAT_EQ(texts->fill_colour.a, 0.42f);
}

TEST(ChartPreview, ColourTexts) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<PaintColour> expected;
    };
    const float grey = 128.0f / 255.0f;
    // Leading # signs are dropped and the rest is read as one hexadecimal number, with no widening
    // of short forms: "fff" is 0x000fff, so red 0, green 15 and blue 255. Text with no digits, or
    // a number too large such as "1ffffffff", falls back to mid grey. A missing text stays
    // missing, so the caller can tell "no colour" from "unreadable colour".
    const std::vector<Case> cases = {
        {"#ff8000", PaintColour{1, 128.0f / 255.0f, 0, 0.5f}},
        {"##00ff00", PaintColour{0, 1, 0, 0.5f}},
        {"#fff", PaintColour{0, 15.0f / 255.0f, 1, 0.5f}},
        {"+0000ff", PaintColour{0, 0, 1, 0.5f}},
        {"zz", PaintColour{grey, grey, grey, 0.5f}},
        {"#", PaintColour{grey, grey, grey, 0.5f}},
        {"+", PaintColour{grey, grey, grey, 0.5f}},
        {"1ffffffff", PaintColour{grey, grey, grey, 0.5f}},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(colour_from_hex_text(c.text, 0.5f), c.expected) << c.text.value_or("none");
}

TEST(ChartPreview, CanvasStrokesRoundedBarsAndTexts) {
    EXPECT_TRUE(build_chart_preview(bp_drawing({}, 0), bp_context()).empty());
    chart::DrawElement hidden = bp_element("segment-0-0", chart::ElementKind::Segment, 0, 0, 10, 10);
    hidden.visible = 0;
    std::vector<PaintItem> out = build_chart_preview(bp_drawing({hidden}), bp_context());
    // The one item is the canvas background, which is drawn even when no element is visible. In
    // the checks below it is item 0, so elements start at item 1.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<RoundRectItem>(out[0]).rect, (PaintRect{0, 0, 200, 100}));

    // A thin stroke at k = 2 keeps the 0.5 floor; the frame with only a stroke adds nothing.
    chart::DrawElement box = bp_element("axisLine-left", chart::ElementKind::Other, 0, 0, 10, 10);
    box.stroke = chart::PaletteColor{"#000000", 0, 0};
    box.stroke_width = 0.1;
    chart::DrawElement frame = box;
    frame.id = "frame";
    out = build_chart_preview(bp_drawing({box, frame}), bp_context());
    ASSERT_EQ(out.size(), 2u);
    // 0.1 x 2 = 0.2 would be too thin, so the floor applies.
    EXPECT_FLOAT_EQ(std::get<RectItem>(out[1]).stroke_width, 0.5f);

    // A bar rounded on the top by 4 at k = 1.5: a polygon with arcs of radius 6.
    BlueprintContext c = bp_context();
    // 150 / 100 and 75 / 50 both give 1.5, so the bar's box runs from (15, 15) to (45, 60).
    c.chart_width = 150;
    c.chart_height = 75;
    chart::DrawElement bar = bp_element("segment-0-0", chart::ElementKind::Segment, 10, 10, 20, 30);
    bar.fill = chart::PaletteColor{"#4472C4", 0, 0};
    bar.rounded_end = chart::Side::Top;
    bar.rounded_end_radius = 4;
    out = build_chart_preview(bp_drawing({bar}), c);
    ASSERT_EQ(out.size(), 2u);
    const auto& polygon = std::get<PolygonItem>(out[1]);
    ASSERT_EQ(polygon.points.size(), 16u);
    // The bar's top is at 10 x 1.5 = 15 and the radius is 4 x 1.5 = 6, so the outline starts at y
    // = 21, where the straight side meets the arc.
    EXPECT_NEAR(polygon.points[0].y, 15 + 6, 1e-4);
    EXPECT_EQ(polygon.stroke_width, 0);

    // Two lines turned by -90 degrees: one set of two bars; at 45 degrees two texts.
    chart::DrawElement title = bp_element("axisTitle-left", chart::ElementKind::AxisTitle, 0, 0, 20, 40);
    title.text = chart::TextStyle{};
    title.text->text = "Sales\n2024";
    // A quarter turn either way still counts as upright text and can be drawn as bars. Other
    // angles cannot be shown by upright rectangles and become real text, as the 45 degree case
    // shows.
    title.text->rotation = -90;
    title.text->font_color = "#ff0000";
    out = build_chart_preview(bp_drawing({title}), bp_context());
    ASSERT_EQ(out.size(), 2u);
    const auto& bars = std::get<RectSetItem>(out[1]);
    ASSERT_EQ(bars.rects.size(), 2u);
    EXPECT_EQ(bars.fill_colour, (PaintColour{1, 0, 0, 0.6f}));
    // The bars stand upright, so their thickness is measured from left to right.
    EXPECT_FLOAT_EQ(bars.rects[0].right - bars.rects[0].left, 9);  // 10 x 2 x 0.45
    title.text->rotation = 45;
    title.text->bold = true;
    out = build_chart_preview(bp_drawing({title}), bp_context());
    // The canvas, then one text item per line, so "2024" is the last one.
    ASSERT_EQ(out.size(), 3u);
    const auto& second = std::get<FontTextItem>(out[2]);
    EXPECT_EQ(second.text, "2024");
    EXPECT_EQ(second.family, "Arial");
    EXPECT_EQ(second.weight, 700u);
    EXPECT_TRUE(second.centre_x);
    // The box is 40 x 80 pixels after doubling. With centre_x set, x is the middle of the box, 20,
    // and not its left edge.
    EXPECT_FLOAT_EQ(second.x, 20);
    EXPECT_FLOAT_EQ(second.y, 40);
    EXPECT_FLOAT_EQ(second.font_size, 20);
    // Blank text draws nothing; a stroke-only gridline is one line.
    title.text->text = " \n ";
    chart::DrawElement grid = bp_element("gridline-1", chart::ElementKind::Gridline, 0, 10, 100, 0);
    grid.stroke = chart::PaletteColor{"#D9D9D9", 0, 0};
    out = build_chart_preview(bp_drawing({title, grid}), bp_context());
    // The canvas and the gridline; the blank title adds no item, not even an empty bar set.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<PolylineItem>(out[1]).paths, (std::vector<PaintPath>{{{0, 20}, {200, 20}}}));
}

TEST(BlueprintPaint, PaintsThePreviewIntoTheBoxAndTimesIt) {
    BlueprintStats stats;
    std::vector<PaintItem> items;
    // The view shifts by (10, 20) and enlarges by 2, so a slide point x is painted at 2x + 10 and
    // a y at 2y + 20.
    const OverlayView view{10, 20, 2, 2, 96, true};
    // Successive reads are 1.5 apart, so a build timed by one read before and one after takes 1.5
    // ms.
    const auto clock = [t = 0.0]() mutable { return t += 1.5; };
    // With no stats, or with stats that hold no preview for the chart, nothing is painted. The
    // false result tells the caller so.
    EXPECT_FALSE(paint_blueprint(clock, nullptr, "c1", {}, view, 1, items));
    EXPECT_FALSE(paint_blueprint(clock, &stats, "c1", {}, view, 1, items));

    auto drawing = std::make_shared<chart::ChartDrawing>(
        bp_drawing({bp_element("plotArea", chart::ElementKind::PlotArea, 0, 0, 100, 50),
                    bp_element("legend", chart::ElementKind::Block, 80, 0, 20, 10),
                    bp_element("legendText-0", chart::ElementKind::LegendItem, 85, 2, 10, 4)}));
    stats.previews.push_back({"c1", J(R"({"legend": {"position": "free", "outsideChart": true,
                                          "slideLeft": 300, "slideTop": 40}})"),
                              {}, drawing, 100, 50});
    // A plain "greater than" comparison with NaN is false, so a maximum that starts as NaN would
    // never be replaced. The first build must overwrite it.
    stats.max_build_ms = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(paint_blueprint(clock, &stats, "c2", {}, view, 1, items));
    ASSERT_TRUE(paint_blueprint(clock, &stats, "c1", {5, 5, 200, 100}, view, 1, items));
    ASSERT_EQ(items.size(), 3u);
    // The plot follows the box (twice the canvas, then the view).
    EXPECT_EQ(std::get<RectItem>(items[0]).rect, (PaintRect{20, 30, 420, 230}));
    // The legend stays at its slide place.
    EXPECT_EQ(std::get<RectSetItem>(items[2]).rects.front().left, 300 * 2 + 10);
    EXPECT_EQ(stats.ops, 3u);
    EXPECT_EQ(stats.builds, 1u);
    EXPECT_DOUBLE_EQ(stats.last_build_ms, 1.5);
    EXPECT_DOUBLE_EQ(stats.max_build_ms, 1.5);
    ASSERT_TRUE(paint_blueprint(clock, &stats, "c1", {5, 5, 200, 100}, view, 1, items));
    EXPECT_EQ(stats.builds, 2u);
    EXPECT_DOUBLE_EQ(stats.total_build_ms, 3);
    // Items are appended, so the second call doubles the list. A caller that repaints has to empty
    // it first.
    EXPECT_EQ(items.size(), 6u);

    // A legend docked inside the chart follows the box.
    EXPECT_TRUE(blueprint_parts_on_slide(J(R"({"legend": {"position": "free", "outsideChart": false,
                                                "slideLeft": 1, "slideTop": 2}})"))
                    .empty());
    // The size key obeys the same rule as the legend, and the part's name is the one
    // element_group_name returns, which links the part to its elements.
    EXPECT_EQ(blueprint_parts_on_slide(J(R"({"sizeKey": {"position": "free", "outsideChart": true,
                                              "slideLeft": 1, "slideTop": 2}})"))
                  .front()
                  .name,
              "sizeKey");
}

}  // namespace
}  // namespace kg::addin::overlay

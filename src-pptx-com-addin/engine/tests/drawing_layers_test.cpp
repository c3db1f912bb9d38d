// Painting layers, their stable sort, straight line elements and id forms.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/drawing/element_ids.h"

namespace kg::chart {
namespace {

// Sets just the kind and the id, the two things the layer cases vary; the other fields keep their
// defaults.
DrawElement element(ElementKind kind, std::string id) {
    DrawElement e;
    e.kind = kind;
    e.id = std::move(id);
    return e;
}

// A lower layer is painted earlier and so lies underneath. The id can override the kind: "frame"
// gives 0 even for a Segment, and a Line named leadline-2-0 gets 5. Where no id rule applies the
// kind decides, and unmatched Other elements land on 2.
TEST(DrawingLayers, ByIdAndKind) {
    struct Case { ElementKind kind; const char* id; int layer; };
    // Near misses mark the edges of the id rules. "waterfallConnector-3" is on 2, but without the
    // hyphen it stays with the annotations on 7. An axis break is on 3 when "axis" follows its
    // number, even with "-mask" after it, and on 2 otherwise. The cast kinds 4 and 17 show that
    // numbers are handled without a name.
    const Case cases[] = {
        {ElementKind::Other, "frame", 0},
        {ElementKind::Segment, "frame", 0},
        {ElementKind::Gridline, "shaded-region-1", 1},   // the kind table comes first
        {ElementKind::Annotation, "shaded-region-1", 1},
        {ElementKind::Annotation, "waterfallConnector-3", 2},
        {ElementKind::Annotation, "hll-line-0", 7},
        {ElementKind::Annotation, "waterfallConnector", 7},
        {ElementKind::Other, "axisBreak-0-axis", 3},
        {ElementKind::Other, "axisBreak-0-mask", 2},
        {ElementKind::Other, "axisBreak-0-axis-mask", 3},
        {ElementKind::Other, "axisBreak-1-axis-bottom", 3},
        {ElementKind::Other, "axisBreak-0-2-1-top", 2},
        {ElementKind::Segment, "segment-0-1", 2},
        {ElementKind::Other, "tickMark-left-3", 3},
        {ElementKind::Other, "axisLine-bottom", 3},
        {ElementKind::Other, "leadline-2-0", 5},
        {ElementKind::Line, "leadline-2-0", 5},
        {ElementKind::Other, "dataLabelBackground-0-total", 5},
        {ElementKind::Other, "axisLine", 3},
        {ElementKind::Other, "axisLin", 2},   // shorter than 8 bytes
        {ElementKind::TotalLabel, "x", 5},
        {ElementKind::DataLabel, "x", 5},
        {ElementKind::AxisLabel, "x", 3},
        {ElementKind::AxisTitle, "axisTitle-left", 6},
        {ElementKind::Point, "point-0-0", 4},
        {ElementKind::Title, "title", 9},
        {ElementKind::TextBox, "textBox-a", 9},
        {ElementKind::Block, "legend", 8},
        {ElementKind::LegendItem, "legendText-0", 8},
        {ElementKind::PlotArea, "plotArea", 2},
        {static_cast<ElementKind>(4), "something-long", 2},
        {static_cast<ElementKind>(17), "leadline-0-0", 5},
    };
    // EXPECT lets the loop go on after a mismatch, and the id and kind are printed because several
    // cases share an id.
    for (const auto& c : cases)
        EXPECT_EQ(draw_layer(element(c.kind, c.id)), c.layer) << c.id << " kind " << static_cast<unsigned>(c.kind);
}

// Elements of one layer keep their list order, which settles what covers what. Here gridline-b was
// added before gridline-a and must stay ahead of it, so sorting by id as a tie-break would fail.
TEST(DrawingLayers, SortIsStable) {
    std::vector<DrawElement> list = {
        element(ElementKind::Title, "title"),        element(ElementKind::Gridline, "gridline-b"),
        element(ElementKind::Segment, "segment-0-0"), element(ElementKind::Gridline, "gridline-a"),
        element(ElementKind::Other, "frame"),
    };
    sort_by_draw_layer(list);
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"frame", "gridline-b", "gridline-a", "segment-0-0", "title"}));
}

TEST(DrawingLayers, FrontElementsLeadTheirLayers) {
    // The frame and a shaded region are made after the long list: in the
    // order they still come first, the region before the list's gridlines.
    std::vector<DrawElement> list = {
        element(ElementKind::Title, "title"), element(ElementKind::Gridline, "gridline-a"),
        element(ElementKind::Segment, "segment-0-0"), element(ElementKind::Gridline, "gridline-b"),
    };
    // The second argument holds elements that go ahead of their layer's members from the list. The
    // region shares layer 1 with both gridlines; appending it to the list and sorting stably would
    // put it behind gridline-b instead.
    sort_by_draw_layer(list, {element(ElementKind::Other, "frame"), element(ElementKind::Annotation, "shaded-region-0")});
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"frame", "shaded-region-0", "gridline-a", "gridline-b", "segment-0-0",
                                             "title"}));
}

// Takes two end points and a stroke width and scales them by 0.75: x 10 becomes 7.5, the length
// 120 - 20 = 100 becomes 75 and the stroke 2 becomes 1.5. The colour comes back in upper case.
TEST(DrawingLayers, LineElement) {
    const DrawElement v = make_line_element("axisLine-left", 10, 20, 10, 120, "#ff4500", 2);
    EXPECT_EQ(v.x, 7.5);
    EXPECT_EQ(v.y, 15);
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 75);
    EXPECT_EQ(v.stroke, (PaletteColor{"#FF4500", 1, 1}));
    EXPECT_EQ(v.stroke_width, 1.5);
    EXPECT_EQ(v.kind, ElementKind::Other);
    EXPECT_EQ(v.visible, 1);
    EXPECT_FALSE(v.fill || v.text || v.path || v.dash);
    EXPECT_EQ(v.rounded_end_radius, 0);

    // Drawn from right to left: (20 - 100) x 0.75 = -60. The sign keeps the direction, so code
    // that needs a plain extent has to take the magnitude. A colour that can't be read leaves the
    // stroke unset.
    const DrawElement back = make_line_element("x", 100, 0, 20, 0, "nope", 1);
    EXPECT_EQ(back.width, -60);  // signed
    EXPECT_FALSE(back.stroke);
}

// The tests run in a fixed order: a path wins over text, and text over a line. A line needs a
// stroke, no fill, and zero width or height; what fails that is a rectangle. Each copy below
// changes one property of the same tick.
TEST(DrawingRecord, ShapeOfAnElement) {
    // Tick marks: zero width (top and bottom) or zero height (left and right).
    DrawElement tick = make_line_element("tickMark-bottom-0", 10, 100, 10, 106, "#666666", 1);
    EXPECT_EQ(element_shape(tick), ElementShape::Line);
    DrawElement side_tick = make_line_element("tickMark-left-0", 4, 50, 10, 50, "#666666", 1);
    EXPECT_EQ(element_shape(side_tick), ElementShape::Line);
    DrawElement filled = tick;
    // Having a fill is what counts, even with both of its numbers at 0.
    filled.fill = PaletteColor{"#000000", 0, 0};
    EXPECT_EQ(element_shape(filled), ElementShape::Rectangle);
    DrawElement unpainted = tick;
    unpainted.stroke.reset();
    EXPECT_EQ(element_shape(unpainted), ElementShape::Rectangle);
    DrawElement label = tick;
    label.text = TextStyle{};
    EXPECT_EQ(element_shape(label), ElementShape::TextBox);
    label.path = std::vector<PathCommand>{PathCommand::move_to(0, 0)};
    EXPECT_EQ(element_shape(label), ElementShape::Path);

    DrawElement bar;
    bar.width = -10;
    bar.height = 40;
    // The limit is half the shorter side by magnitude: |-10| / 2 = 5. So 8 is cut to 5, 3 is kept,
    // and a negative radius becomes 0.
    EXPECT_EQ(capped_corner_radius(bar, 8), 5);
    EXPECT_EQ(capped_corner_radius(bar, 3), 3);
    EXPECT_EQ(capped_corner_radius(bar, -1), 0);
}

TEST(DrawingRecord, NewDrawingAndIds) {
    const ChartDrawing d = ChartDrawing::make("c1", "kg-pptx-engine", 960 * 0.75, 540 * 0.75);
    EXPECT_EQ(d.width, 720);
    EXPECT_EQ(d.height, 405);
    EXPECT_EQ(d.version, 1u);
    EXPECT_FALSE(d.padding_pass_count || d.padding_settled);
    EXPECT_FALSE(d.padding_unsettled);
    EXPECT_TRUE(d.elements.empty() && d.padding_passes.empty() && d.unserved_requests.empty());

    EXPECT_EQ(drawing_id_for_document(Json{{"id", "abc"}}), "abc");
    // An empty id is still a string and is kept; "chart" stands in when the id is missing or no
    // string.
    EXPECT_EQ(drawing_id_for_document(Json{{"id", ""}}), "");
    EXPECT_EQ(drawing_id_for_document(Json{{"id", 5}}), "chart");
    EXPECT_EQ(drawing_id_for_document(Json::object()), "chart");

    // These spellings are a contract with the layer rules, which match on beginnings such as
    // "axisLine" and "leadline-". The _key forms are spelt differently from the element ids
    // (waterfall-connector-1 against waterfallConnector-1), so one can't be used to look up the
    // other.
    EXPECT_EQ(element_id::axis_line(Side::Left), "axisLine-left");
    EXPECT_EQ(element_id::tick_mark(Side::Bottom, 3), "tickMark-bottom-3");
    EXPECT_EQ(element_id::tick_mark_key(3), "tickMark 3");
    EXPECT_EQ(element_id::axis_title(Side::Right), "axisTitle-right");
    EXPECT_EQ(element_id::segment(2, 0), "segment-2-0");
    EXPECT_EQ(element_id::segment_total(4), "segment-4-total");
    EXPECT_EQ(element_id::waterfall_connector(1), "waterfallConnector-1");
    EXPECT_EQ(element_id::waterfall_connector_key(1), "waterfall-connector-1");
    EXPECT_EQ(element_id::data_label_background(0, "total"), "dataLabelBackground-0-total");
    EXPECT_EQ(element_id::leadline(1, "2"), "leadline-1-2");
    EXPECT_EQ(element_id::text_box("t7"), "textBox-t7");
}

}  // namespace
}  // namespace kg::chart

#include <gtest/gtest.h>

#include <limits>

#include "src-pptx-com-addin/ui-model/overlay/paint/arrow_outline.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"

namespace kg::addin::overlay {
namespace {

OverlayElement outline_element(std::string id, std::uint8_t kind, double x = 10, double y = 20, double w = 30,
                               double h = 40) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(OverlayOutlinePaint, DirtyRect) {
    DirtyRect r;
    grow_dirty_rect(r, 5, 5, 5, 5, 0);  // an empty box on an empty rectangle
    EXPECT_TRUE(r.empty());
    grow_dirty_rect(r, 3.4, 3.4, 10.2, 8, 1);
    EXPECT_EQ(r, (DirtyRect{2, 2, 12, 9}));
    grow_dirty_rect(r, 20, 1, 20, 1, 0);  // empty: no change
    EXPECT_EQ(r, (DirtyRect{2, 2, 12, 9}));
    grow_dirty_rect(r, 0, 5, 30, 6, 0);
    EXPECT_EQ(r, (DirtyRect{0, 2, 30, 9}));
    DirtyRect n;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    grow_dirty_rect(n, nan, 0, 1e300, 4, 0);
    EXPECT_EQ(n, (DirtyRect{0, 0, std::numeric_limits<std::int32_t>::max(), 4}));
}

TEST(OverlayOutlinePaint, StylesPaddingsAndMargins) {
    OverlayModel model;
    model.document = Json{{"legend", {{"position", "right"}}}, {"sizeKey", {{"position", "top"}}}};
    const OverlayView view{0, 0, 2, 2};  // two pixels per point
    struct Case {
        OverlayElement element;
        std::size_t item_kind;  // PaintItem alternative
        DirtyRect dirty;
        const char* why;
    };
    // Box 10, 20, 30, 40 points → 20, 40, 80, 120 pixels.
    const Case cases[] = {
        {outline_element("legend", 11), 0, {18, 38, 82, 122}, "docked legend: border, margin 1.5"},
        {outline_element("sizeKey", 18), 0, {18, 38, 82, 122}, "docked size key: border inside its box"},
        {outline_element("waterfallConnector-1", 9), 0, {18, 38, 82, 122}, "connector without shape: box"},
        {outline_element("shaded-region-r1-body", 9), 5, {18, 38, 82, 122}, "region body: inward"},
        {outline_element("frame", 5), 0, {17, 37, 83, 123}, "frame: margin 1.5 + 0.75 × 2"},
        {outline_element("segment-0-0", 1), 5, {18, 38, 82, 122}, "bar: inward"},
    };
    for (const Case& c : cases) {
        DirtyRect dirty;
        std::vector<PaintItem> items;
        paint_element_outline({model, view, dirty, items}, c.element, true);
        ASSERT_EQ(items.size(), 1u) << c.why;
        EXPECT_EQ(items[0].index(), c.item_kind) << c.why;
        EXPECT_EQ(dirty, c.dirty) << c.why;
    }
    // Docked size key: −5 points on every side, the outline inside the box.
    DirtyRect dirty;
    std::vector<PaintItem> items;
    paint_element_outline({model, view, dirty, items}, outline_element("sizeKey", 18), false);
    const auto& key = std::get<RectItem>(items[0]);
    EXPECT_EQ(key.rect, (PaintRect{27.5f, 47.5f, 72.5f, 112.5f}));
    EXPECT_EQ(key.stroke_colour, paint_colour(kNeutralGrey));
    // A free legend: paddings 5, 6, 6, 6 and margin 1.5 + 4.5 × 2.
    model.document["legend"]["position"] = "free";
    EXPECT_EQ(outline_paddings(outline_element("legend", 11), model.document), (OutlinePaddings{5, 6, 6, 6, 4.5}));
    items.clear();
    dirty = {};
    paint_element_outline({model, view, dirty, items}, outline_element("legend", 11), true);
    EXPECT_EQ(std::get<RectItem>(items[0]).rect, (PaintRect{12.5f, 31, 89, 129}));  // inside its dirty rectangle
    EXPECT_EQ(dirty, (DirtyRect{9, 29, 91, 131}));
    EXPECT_EQ(outline_paddings(outline_element("axisLine-left", 14), model.document),
              (OutlinePaddings{1, -1, 1, -1, 0.75}));
}

TEST(OverlayOutlinePaint, FourStylesOfMark) {
    ElementMark m;
    m.rect = PaintRect{10, 20, 30, 30};
    m.style = OutlineStyle::LabelRect;  // a tinted box
    const auto tinted = std::get<RectItem>(element_highlight(m).at(0));
    EXPECT_TRUE(tinted.fill);
    EXPECT_EQ(tinted.fill_colour, (PaintColour{0, 91 / 255.0f, 1, 0.175f}));
    EXPECT_EQ(tinted.stroke_colour, (PaintColour{0, 91 / 255.0f, 1, 0.5f}));
    EXPECT_EQ(tinted.stroke_width, 1.5f);

    // A plain box reaches 0.75 × zoom × inset beyond the box; grey without emphasis.
    m.style = OutlineStyle::Border;
    EXPECT_EQ(std::get<RectItem>(element_highlight(m).at(0)).rect, m.rect);
    m.scale = 2;
    m.insets = {1, 2, 3, 4};
    m.emphasis = false;
    const auto plain = std::get<RectItem>(element_highlight(m).at(0));
    EXPECT_EQ(plain.rect, (PaintRect{8.5f, 17, 34.5f, 36}));
    EXPECT_FALSE(plain.fill);
    EXPECT_EQ(plain.stroke_colour, paint_colour(0x616161));
    m.emphasis = true;

    const ElementOutline line{ElementOutline::Form::Polylines, {{{0, 0}, {5, 5}}}, 4, 0};
    m.outline = &line;
    m.style = OutlineStyle::Line;
    const auto halo = std::get<PolylineItem>(element_highlight(m).at(0));
    EXPECT_EQ(halo.stroke_width, 10);  // 2 u + zoom × hit width
    EXPECT_FALSE(halo.closed);
    EXPECT_TRUE(halo.glow);

    m.style = OutlineStyle::Inward;
    const auto boxed = std::get<InsetPolygonItem>(element_highlight(m).at(0));  // a polyline: the box outline instead
    ASSERT_EQ(boxed.polygons.size(), 1u);
    EXPECT_EQ(boxed.polygons[0].size(), 4u);
    m.circle_marker = true;
    const auto circle = std::get<InsetPolygonItem>(element_highlight(m).at(0));
    ASSERT_EQ(circle.polygons[0].size(), 32u);
    EXPECT_FLOAT_EQ(circle.polygons[0][0].x, 20 + 5);  // radius half the box's smaller side
    EXPECT_FLOAT_EQ(circle.polygons[0][8].y, 25 + 5);
}

TEST(OverlayOutlinePaint, LinesGlowAlongTheirShape) {
    OverlayModel model;
    OverlayElement line = outline_element("line-0", 13, 0, 0, 100, 50);
    line.hit_line = Polyline{{0, 0}, {50, 50}, {100, 0}};
    const OverlayView view;
    DirtyRect dirty;
    std::vector<PaintItem> items;
    paint_element_outline({model, view, dirty, items}, line, true);
    const auto& glow = std::get<PolylineItem>(items[0]);
    ASSERT_EQ(glow.paths.size(), 1u);
    EXPECT_EQ(glow.paths[0].size(), 3u);
    EXPECT_TRUE(glow.glow);
    // A stroke path of width 0: 7.5 + (2 + 0) / 2 = 8.5 pixels around the box.
    EXPECT_EQ(dirty, (DirtyRect{-9, -9, 109, 59}));
}

TEST(OverlayOutlinePaint, ASelectedArrowIsRoutedToTheBarsItJoins) {
    // Columns with tops at 50 and 30 points; the arrow's line runs from 3
    // points above the first top over to 3 points above the second.
    OverlayModel model;
    model.document = Json{{"annotations", {{"differenceArrows", {{"d1", Json::object()}}},
                                           {"cagrs", {{"g1", Json::object()}}}}}};
    const Polyline route = {{20, 47}, {20, 20}, {70, 20}, {70, 27}};
    model.elements = {outline_element("segment-0-0", 1, 10, 50, 20, 50), outline_element("segment-0-1", 1, 60, 30, 20, 70)};
    for (const char* key : {"d1", "g1", "x9"})
        model.hit_shapes[std::string("annotation-") + key + "-line"] =
            ElementOutline{ElementOutline::Form::Polylines, {route}, 1, 0};
    // The difference arrow's label lies on the second column, under the
    // line's end: never an attachment of its own arrow, but of another.
    model.elements.push_back(outline_element("annotation-d1-label", 7, 60, 28, 20, 1));
    const OverlayView view;  // one pixel per point
    struct Case { const char* id; bool selected; bool routed; float second_top; };
    const Case cases[] = {
        {"annotation-d1-line", true, true, 30},   // a difference arrow
        {"annotation-g1-line", true, true, 28},   // a CAGR arrow, over the other arrow's label
        {"annotation-x9-line", true, false, 0},   // no such arrow: a plain line outline
        {"annotation-d1-line", false, false, 0},  // hovered: a plain line outline
    };
    for (const Case& c : cases) {
        DirtyRect dirty;
        std::vector<PaintItem> items;
        paint_element_outline({model, view, dirty, items}, outline_element(c.id, 13, 20, 20, 50, 27), c.selected);
        if (!c.routed) {
            ASSERT_EQ(items.size(), 1u) << c.id;
            EXPECT_EQ(std::get<PolylineItem>(items[0]).paths.size(), 1u) << c.id;
            continue;
        }
        ASSERT_EQ(items.size(), 3u) << c.id;
        const auto& glow = std::get<PolylineItem>(items[0]);
        const std::vector<PaintPath> figures = {
            {{20, 47}, {20, 20}, {70, 20}, {70, 27}},
            {{20, 47}, {20, 50}}, {{10, 50}, {30, 50}},  // connector and cap on the first top
            {{70, 27}, {70, c.second_top}}, {{60, c.second_top}, {80, c.second_top}},  // and on the second
        };
        EXPECT_EQ(glow.paths, figures) << c.id;
        EXPECT_TRUE(glow.glow);
        EXPECT_FLOAT_EQ(glow.stroke_width, 4);
        EXPECT_EQ(std::get<CircleItem>(items[1]).centre, (PaintPoint{20, 50}));
        EXPECT_EQ(std::get<CircleItem>(items[2]).centre, (PaintPoint{70, c.second_top}));
        EXPECT_FLOAT_EQ(std::get<CircleItem>(items[2]).radius, 3);
        // The element's line margin (7.5 + 1.5) and the route's box grown by 5.
        EXPECT_EQ(dirty, (DirtyRect{5, 11, 85, 56})) << c.id;
    }
    // Ends inside the columns by more than the tolerance find no bar.
    EXPECT_FALSE(arrow_attachment_guide({{{20, 60}, {70, 40}}}, {{10, 50, 30, 100}, {60, 30, 80, 100}}, false, 1));
    // Lying bars: the end right of a bar attaches at its right's middle.
    const auto flat = arrow_attachment_guide({{{52, 10}, {80, 10}, {80, 40}, {42, 40}}},
                                          {{0, 5, 50, 15}, {0, 35, 40, 45}}, true, 2);
    ASSERT_TRUE(flat);
    EXPECT_EQ(std::get<CircleItem>(flat->items[1]).centre, (PaintPoint{50, 10}));
    EXPECT_EQ(std::get<CircleItem>(flat->items[2]).centre, (PaintPoint{40, 40}));
    EXPECT_EQ(flat->bounds, (PaintRect{30, -5, 90, 55}));
    // At u = 0.5 the tolerance stays 0.5 (ends half a pixel below the tops
    // still attach), and the stroke is 2 wide.
    const auto half = arrow_attachment_guide({{{20, 50.5f}, {70, 30.5f}}}, {{10, 50, 30, 100}, {60, 30, 80, 100}}, false,
                                             0.5f);
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(std::get<PolylineItem>(half->items[0]).stroke_width, 2);
}

TEST(OverlayOutlinePaint, Helpers) {
    EXPECT_DOUBLE_EQ(text_width_or_estimate({}, "abc", 10), 16.5);
    const TextWidthProbe host = [](std::string_view, double, int) { return std::optional<double>(7); };
    EXPECT_DOUBLE_EQ(text_width_or_estimate(host, "abc", 10), 7);
    const std::vector<OverlayElement> list = {outline_element("annotation-a1-line", 13),
                                              outline_element("annotation-a-line", 13)};
    EXPECT_EQ(find_annotation_line(list, "a"), &list[1]);
    EXPECT_FALSE(find_annotation_line(list, "b"));
}

}  // namespace
}  // namespace kg::addin::overlay

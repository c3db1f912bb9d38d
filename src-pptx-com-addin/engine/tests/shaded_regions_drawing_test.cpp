// Reading shaded regions, resolving them on a laid-out chart and drawing them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_drawing.h"
#include "src-pptx-com-addin/engine/tests/shaded_regions_test_support.h"

namespace kg::chart::shaded_regions {
namespace {

using test::region_doc;
using test::region_layout;

// Runs the chain from document to pixels: context, reading, resolving. An empty result can come
// from any of the three steps, so a case that expects none does not tell which step refused. The
// layout is a temporary, so the context must hold on its own what the last step needs.
std::optional<RegionRect> rect_of(const Json& doc, const Json& region) {
    const auto context = shaded_region_context(region_layout(doc));
    if (!context) return std::nullopt;
    const auto read = shaded_region_style(region);
    if (!read) return std::nullopt;
    return shaded_region_rect(*context, *read);
}

// Goes through the public drawing entry, whose elements are in points: one pixel of the laid-out
// chart is 0.75 points. The layout is a named local because the metrics take a pointer to its
// context. The two numbers are the ends of the value axis.
std::vector<DrawElement> draw(const Json& doc, double min = 0, double max = 100) {
    const ChartLayout layout = region_layout(doc, min, max);
    text::TextMetrics metrics{&layout.context, nullptr, nullptr};
    return layout_shaded_regions(layout, metrics);
}

// Keys are tried in a fixed order: end, then value, then category with at. An end text that is
// neither start nor end rejects the edge even when a usable value stands beside it.
TEST(ShadedRegionReadTest, EdgesReadInTheirOrderOrNotAtAll) {
    // Fractional categories round half away from zero, so 1.5 gives 2 and -1.5 gives -2. An index
    // too large for 64 bits, such as 1e300, saturates at the maximum instead of overflowing. A
    // category without a known at is rejected, not defaulted.
    struct Case {
        const char* json;
        std::optional<RegionXEdge> x;
    } cases[] = {
        {R"({"end": "start"})", EndEdge{false}},
        {R"({"end": "end", "value": 3})", EndEdge{true}},
        {R"({"end": "middle", "value": 3, "category": 1, "at": "after"})", std::nullopt},
        {R"({"value": 2.5, "category": 1, "at": "after"})", ValueEdge{2.5}},
        {R"({"category": 1.5, "at": "after"})", CategoryEdge{2, CategoryAt::After}},
        {R"({"category": -1.5, "at": "before"})", CategoryEdge{-2, CategoryAt::Before}},
        {R"({"category": 1e300, "at": "middle"})", CategoryEdge{std::numeric_limits<std::int64_t>::max(), CategoryAt::Middle}},
        {R"({"category": 1})", std::nullopt},
        {R"({"category": 1, "at": "centre"})", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_region_x_edge(Json::parse(c.json)), c.x) << c.json;

    // On the y side a plain number is a value edge, while x wants it in an object under value. A
    // numeric text is not converted, and an end that is a number does not stop levelLine from
    // being read.
    EXPECT_EQ(read_region_y_edge(Json(5)), (RegionYEdge{ValueEdge{5}}));
    EXPECT_EQ(read_region_y_edge(Json::parse(R"({"end": "end"})")), (RegionYEdge{EndEdge{true}}));
    EXPECT_EQ(read_region_y_edge(Json::parse(R"({"levelLine": "t"})")), (RegionYEdge{LevelLineEdge{"t"}}));
    EXPECT_EQ(read_region_y_edge(Json::parse(R"({"end": 1, "levelLine": "t"})")), (RegionYEdge{LevelLineEdge{"t"}}));
    EXPECT_EQ(read_region_y_edge(Json("5")), std::nullopt);
}

// Keys sort as text, so "10" comes first. Region "a" is dropped because its category edge has no
// at, and "2" because it is not an object. An empty object is a valid region.
TEST(ShadedRegionReadTest, RegionsInKeyOrderSkippingUnreadableOnes) {
    const Json doc = region_doc("stackedBar", {{"b", Json::object()},
                                               {"a", {{"x", {{"from", {{"category", 1}}}, {"to", {{"end", "end"}}}}}}},
                                               {"10", {{"y", {{"from", 1}, {"to", 2}}}}},
                                               {"2", 7},
                                               {"c", {{"x", nullptr}, {"label", {{"text", 3}}}}}});
    const auto regions = shaded_regions_list(doc);
    std::vector<std::string> ids;
    for (const auto& [id, region] : regions) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"10", "b", "c"}));
    // A wrong type inside the label does not cost the whole region: the number 3 reads as an empty
    // text and visible falls back to false. A null x counts as no x span.
    EXPECT_EQ(regions[2].second.label, (RegionLabel{"", false}));
    EXPECT_FALSE(regions[2].second.x);
}

// Reading normalises and writing shows the result: category 2.4 becomes 2, the unknown rangeAxis
// and the extra key disappear, and absent label, fill and border members come back with their
// defaults.
TEST(ShadedRegionReadTest, WritesBackWithTheDefaultsReadingFilledIn) {
    const Json in = Json::parse(R"({"x": {"from": {"category": 2.4, "at": "before"}, "to": {"end": "end"}},
        "y": {"from": 5, "to": {"levelLine": "t"}, "rangeAxis": "other"},
        "label": {"text": "Hi"}, "fill": {"color": "#FF0000"}, "border": {"width": 2}, "extra": 1})");
    const Json expected = Json::parse(R"({"x": {"from": {"category": 2, "at": "before"}, "to": {"end": "end"}},
        "y": {"from": 5, "to": {"levelLine": "t"}},
        "label": {"text": "Hi", "visible": false}, "fill": {"color": "#FF0000", "opacity": 0.15},
        "border": {"color": "#7F7F7F", "width": 2, "dashArray": ""}})");
    EXPECT_EQ(shaded_region_to_json(*shaded_region_style(in)), expected);

    // Parts that are not set are left out altogether, so only y appears. JSON has no NaN, hence
    // the null, and the range axis is written here because it is explicitly the secondary one.
    ShadedRegion secondary;
    secondary.y = RegionYSpan{ValueEdge{std::nan("")}, EndEdge{false}, RangeAxis::Secondary};
    EXPECT_EQ(shaded_region_to_json(secondary),
              Json::parse(R"({"y": {"from": null, "to": {"end": "start"}, "rangeAxis": "secondaryRange"}})"));
}

// The id is what remains after removing the prefix, anything from # on, and one trailing part
// name. A region may itself be called "body", since the part name needs its own hyphen before it;
// an id that ends up empty is no match.
TEST(ShadedRegionReadTest, ElementIdsParseToTheRegionId) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"shaded-region-abc-border#3", "abc"}, {"shaded-region-abc", "abc"}, {"shaded-region-abc-label", "abc"},
        {"shaded-region-a-b-body", "a-b"},     {"shaded-region-", std::nullopt}, {"shaded-region--body", std::nullopt},
        {"shaded-region-body", "body"},        {"region-abc-body", std::nullopt}, {"shaded-region-#x", std::nullopt},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(parse_shaded_region_element_id(id), expected) << id;
    EXPECT_EQ(format_str_arg("abc"), "shaded-region-abc");
}

// The plot spans x 100 to 700 and y 50 to 450. Three categories give slots of 200 px with centres
// at 200, 400 and 600, and values 0 to 100 give 4 px per unit, so value 25 lies at 450 - 100 =
// 350.
TEST(ShadedRegionRectTest, CategoryAndValueEdgesResolveOnTheLaidOutChart) {
    const Json doc = region_doc("stackedBar", Json::object());
    // Categories 99 and -4 clamp to the last and the first, and the reversed pair is sorted into
    // 200 to 600. The value 500 clamps to the axis end at y 50. A span from 5 to 5.1 is only 0.4
    // px high and gives no rectangle. The range axis counts only inside y: beside it the key is
    // ignored, inside it asks for a secondary axis this chart does not have.
    struct Case {
        const char* region;
        std::optional<std::array<double, 4>> rect;  // x0, y0, x1, y1
    } cases[] = {
        {R"({})", std::array{100.0, 50.0, 700.0, 450.0}},
        {R"({"x": {"from": {"category": 1, "at": "before"}, "to": {"category": 1, "at": "after"}}})",
         std::array{300.0, 50.0, 500.0, 450.0}},
        {R"({"x": {"from": {"category": 99, "at": "middle"}, "to": {"category": -4, "at": "middle"}}})",
         std::array{200.0, 50.0, 600.0, 450.0}},
        {R"({"x": {"from": {"category": 1}, "to": {"category": 2, "at": "after"}}})", std::nullopt},
        {R"({"x": {"from": {"end": "start"}, "to": {"end": "end"}}})", std::array{100.0, 50.0, 700.0, 450.0}},
        {R"({"x": {"from": {"value": 1}, "to": {"end": "end"}}})", std::nullopt},
        {R"({"y": {"from": 25, "to": 500}})", std::array{100.0, 50.0, 700.0, 350.0}},
        {R"({"y": {"from": 5, "to": 5}})", std::nullopt},
        {R"({"y": {"from": 5, "to": 5.1}})", std::nullopt},
        {R"({"y": {"from": 0, "to": 10}, "rangeAxis": "secondaryRange"})", std::array{100.0, 410.0, 700.0, 450.0}},
        {R"({"y": {"from": 0, "to": 10, "rangeAxis": "secondaryRange"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rect = rect_of(doc, Json::parse(c.region));
        // Has to be an assertion: with a mismatch the code below would dereference an empty
        // optional on one side or the other.
        ASSERT_EQ(rect.has_value(), c.rect.has_value()) << c.region;
        if (!rect) continue;
        EXPECT_EQ((std::array{rect->x0, rect->y0, rect->x1, rect->y1}), *c.rect) << c.region;
    }
}

// A level line edge takes its position from the line's value, here 50, which is y 450 - 4 x 50 =
// 250. An edge that cannot be resolved removes the whole rectangle; it does not fall back to an
// axis end.
TEST(ShadedRegionRectTest, LevelLineEdgesFollowTheLineOnTheirAxisOnly) {
    const Json lines = {{"annotations",
                         {{"levelLines",
                           {{"t", {{"value", 50}}},
                            {"s", {{"value", 50}, {"axisPosition", "right"}}},
                            {"n", {{"value", "x"}}}}}}},
                        {"axes", {{"right", {{"id", "secondaryRange"}}}}}};
    const Json doc = region_doc("stackedBar", Json::object(), lines);
    const auto to_line = [&](const char* id) {
        return rect_of(doc, {{"y", {{"from", 0}, {"to", {{"levelLine", id}}}}}});
    };
    ASSERT_TRUE(to_line("t"));
    // The top of the rectangle and the pixel of the to edge agree here because the line is the
    // upper of the two edges.
    EXPECT_EQ(to_line("t")->y0, 250);
    EXPECT_EQ(to_line("t")->y_to, 250);
    EXPECT_FALSE(to_line("s"));  // bound to the secondary axis, region on the primary one
    EXPECT_FALSE(to_line("n"));  // no numeric value
    EXPECT_FALSE(to_line("missing"));
}

// With the orientation turned, x spans still mean categories and y spans still mean values; only
// the pixel direction changes. A category band therefore takes the full plot width, and a value
// span the full height.
TEST(ShadedRegionRectTest, HorizontalChartsShadeBandsAcrossThePlot) {
    const Json doc = region_doc("stackedBar", Json::object(), {{"orientation", "horizontal"}});
    const auto rect = rect_of(doc, Json::parse(R"({"x": {"from": {"category": 0, "at": "before"},
                                                          "to": {"category": 0, "at": "after"}}})"));
    ASSERT_TRUE(rect);
    // Categories run down the side: three slots of 400 / 3 px from the top.
    EXPECT_EQ(rect->x0, 100);
    EXPECT_EQ(rect->x1, 700);
    EXPECT_NEAR(rect->y0, 50, 1e-9);
    EXPECT_NEAR(rect->y1, 50 + 400.0 / 3, 1e-9);
    // The values now run over 600 px, 6 px per unit, so 50 lies at 100 + 300 = 400. The array
    // lists both x sides before both y sides.
    const auto values = rect_of(doc, Json::parse(R"({"y": {"from": 50, "to": {"end": "end"}}})"));
    ASSERT_TRUE(values);
    EXPECT_EQ((std::array{values->x0, values->x1, values->y0, values->y1}), (std::array{400.0, 700.0, 50.0, 450.0}));
}

// Without a category or value mapping there is nothing to place an edge on. A domain from 5 to 5
// has no extent and counts as missing. Drawing then yields no elements at all, even for a region
// without any edges.
TEST(ShadedRegionRectTest, NoContextWithoutCategoriesOrValueDomain) {
    EXPECT_FALSE(shaded_region_context(region_layout(region_doc("mekko", Json::object()))));
    EXPECT_FALSE(shaded_region_context(region_layout(region_doc("stackedBar", Json::object()), 5, 5)));
    EXPECT_TRUE(draw(region_doc("stackedBar", {{"a", Json::object()}}), 5, 5).empty());
    EXPECT_TRUE(draw(region_doc("mekko", {{"a", Json::object()}})).empty());
}

// A region without spans covers the whole plot: 100, 50, 600 and 400 px become 75, 37.5, 450 and
// 300 points. With no border and no label set, the body is the only element.
TEST(ShadedRegionDrawingTest, AnEmptyRegionIsAGreyBodyOverThePlot) {
    const auto elements = draw(region_doc("stackedBar", {{"r", Json::object()}}));
    ASSERT_EQ(elements.size(), 1u);
    const DrawElement& body = elements[0];
    EXPECT_EQ(body.id, "shaded-region-r-body");
    // The key carries no part name, while the id ends in the part drawn.
    EXPECT_EQ(body.key, "shaded-region-r");
    EXPECT_EQ(body.kind, ElementKind::Annotation);
    EXPECT_EQ((std::array{body.x, body.y, body.width, body.height}), (std::array{75.0, 37.5, 450.0, 300.0}));
    ASSERT_TRUE(body.fill);
    EXPECT_EQ(body.fill->color, "#7F7F7F");
    EXPECT_EQ(body.fill_opacity, 0.15);
    EXPECT_FALSE(body.stroke);
}

TEST(ShadedRegionDrawingTest, BordersLieInsideTheEdgeWithDashesRelativeToTheirWidth) {
    // Leaves y out unless a span is passed, so most cases border the whole plot. The opacity of 7
    // is out of range on purpose and has to be limited to 1.
    const auto border_of = [](Json border, Json y = nullptr) {
        Json region = {{"border", std::move(border)}, {"fill", {{"opacity", 7}}}};
        if (!y.is_null()) region["y"] = std::move(y);
        return draw(region_doc("stackedBar", {{"r", region}}));
    };
    const auto dashed = border_of({{"width", 2}, {"dashArray", "4, 2"}, {"color", "#FF0000"}});
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_EQ(dashed[0].fill_opacity, 1);
    const DrawElement& border = dashed[1];
    EXPECT_EQ(border.id, "shaded-region-r-border");
    // The stroke is centred on its rectangle, so each side moves in by half the width to stay
    // inside the region. A width of 2 px is 1.5 points: the left side goes from 75 to 75.75 and
    // the width shrinks from 450 to 448.5.
    EXPECT_EQ((std::array{border.x, border.y, border.width, border.height}), (std::array{75.75, 38.25, 448.5, 298.5}));
    EXPECT_EQ(border.stroke_width, 1.5);
    EXPECT_EQ(border.stroke->color, "#FF0000");
    // Dash lengths are given in pixels and stored as multiples of the border width, so 4 and 2 on
    // a 2 px border become 2 and 1.
    EXPECT_EQ(border.dash, (std::vector<double>{2, 1}));
    EXPECT_FALSE(border.fill);

    // Dashes that are all zero, or a text without numbers, give a solid border; the border itself
    // is still drawn.
    EXPECT_EQ(border_of({{"width", 2}, {"dashArray", "0,0"}})[1].dash, std::nullopt);
    EXPECT_EQ(border_of({{"width", 2}, {"dashArray", "dotted"}})[1].dash, std::nullopt);
    // Each comma-separated piece counts by its leading number, so "3 x" is 3, and empty pieces are
    // skipped. Divided by the width 2 this gives 1.5 and 0.5.
    EXPECT_EQ(region_border_dashes("3 x,,1", 2), (std::vector<double>{1.5, 0.5}));
    // A region 3 px high (0 to 0.75 on a 4 px per unit axis) has no room for a 4 px border.
    EXPECT_EQ(border_of({{"width", 4}}, {{"from", 0}, {"to", 0.75}}).size(), 1u);
    EXPECT_EQ(border_of({{"width", 0}}).size(), 1u);
}

// A label needs both a text and visible set to true; visible is false when absent. Regions are
// drawn in key order, each body directly before its own label, which is why the indexes 3 and 5
// below pick the labels of "top" and "whole".
TEST(ShadedRegionDrawingTest, LabelsSitInsideAtTheTopOrAtTheBottom) {
    const Json label = {{"text", "Forecast"}, {"visible", true}};
    const Json regions = {{"whole", {{"label", label}}},
                          {"top", {{"label", label}, {"y", {{"from", 50}, {"to", {{"end", "end"}}}}}}},
                          {"hidden", {{"label", {{"text", "x"}}}}},
                          {"empty", {{"label", {{"text", ""}, {"visible", true}}}}}};
    const auto elements = draw(region_doc("stackedBar", regions));
    std::vector<std::string> ids;
    for (const auto& e : elements) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"shaded-region-empty-body", "shaded-region-hidden-body",
                                             "shaded-region-top-body", "shaded-region-top-label",
                                             "shaded-region-whole-body", "shaded-region-whole-label"}));
    // Touching the plot top only: the box ends 4 px above the region's bottom (y 250).
    const DrawElement& top = elements[3];
    EXPECT_DOUBLE_EQ(top.y, (250 - 4 - 13.2) * 0.75);
    // The box keeps 4 px free on both sides, so 600 px leaves 592 starting at 104. One line of
    // text is 13.2 px high, and the font size of 8.25 points is 11 px.
    EXPECT_DOUBLE_EQ(top.width, 592 * 0.75);
    EXPECT_DOUBLE_EQ(top.x, 104 * 0.75);
    ASSERT_TRUE(top.text);
    EXPECT_EQ(top.text->text, "Forecast");
    EXPECT_EQ(top.text->font_size, 8.25);
    EXPECT_EQ(top.text->font_family, "Arial");
    EXPECT_EQ(top.text->font_color, "#404040");
    EXPECT_EQ(top.text->align, "center");
    // Spanning the whole value axis: 4 px below the top.
    EXPECT_DOUBLE_EQ(elements[5].y, 54 * 0.75);
}

// Covers regions without a drawable width, which lose their label along with the body, and then
// the narrowest boxes that still get one.
TEST(ShadedRegionDrawingTest, LabelsWrapToTheRegionAtLeastTwentyPixelsWide) {
    const Json region = {{"label", {{"text", "one two\nthree"}, {"visible", true}}},
                         {"x", {{"from", {{"category", 0}, {"at", "middle"}}}, {"to", {{"category", 0}, {"at", "middle"}}}}}};
    EXPECT_TRUE(draw(region_doc("stackedBar", {{"r", region}})).empty());  // zero width
    Json narrow = region;
    narrow["x"]["to"] = {{"value", 1}};
    EXPECT_TRUE(draw(region_doc("stackedBar", {{"r", narrow}})).empty());  // a value edge on a category chart
    Json thin = {{"label", {{"text", "one two\nthree"}, {"visible", true}}}, {"y", {{"from", 0}, {"to", 50}}}};
    thin["x"] = {{"from", {{"end", "start"}}}, {"to", {{"category", 0}, {"at", "before"}}}};  // 100 .. 100: none
    EXPECT_TRUE(draw(region_doc("stackedBar", {{"r", thin}})).empty());
    thin["x"]["to"] = {{"category", 0}, {"at", "middle"}};  // 100 .. 200, a 92 px box
    const auto elements = draw(region_doc("stackedBar", {{"r", thin}}));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].text->text, "one two\nthree");
    // The line break in the text is kept, and both lines fit into 92 px without further wrapping,
    // so the box is two lines high.
    EXPECT_DOUBLE_EQ(elements[1].height, 2 * 13.2 * 0.75);
    EXPECT_DOUBLE_EQ(elements[1].width, 92 * 0.75);

    // 12 px wide on a horizontal chart (values 0 to 2 across): a 20 px box centred on it.
    const Json sliver = {{"label", {{"text", "wide words"}, {"visible", true}}}, {"y", {{"from", 0}, {"to", 2}}}};
    const auto across = draw(region_doc("stackedBar", {{"r", sliver}}, {{"orientation", "horizontal"}}));
    ASSERT_EQ(across.size(), 2u);
    // The region runs from 100 to 112, which leaves 4 px after the margins. The minimum of 20 px
    // applies instead, placed around the centre 106, so the box starts at 96 and sticks out of the
    // region. Words break at the space but are not cut.
    EXPECT_DOUBLE_EQ(across[1].width, 20 * 0.75);
    EXPECT_DOUBLE_EQ(across[1].x, 96 * 0.75);
    EXPECT_EQ(across[1].text->text, "wide\nwords");
}

}  // namespace
}  // namespace kg::chart::shaded_regions

/*
 * Checks how gridlines that would coincide with an axis line are dropped: first the pixel
 * positions of enabled axes are collected, then gridline elements close to one of them are
 * removed. A last test covers which chart models keep the gridlines of their top and bottom axes.
 * Axis positions are in pixels while element coordinates are pixels times 0.75, so the two must be
 * brought to one unit before they are compared.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/gridlines/axis_edges.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

TEST(EnabledAxisEdges, OnlyBooleanTrueEnablesASide) {
    const Json document = Json::parse(R"({"axes": {
        "bottom": {"enabled": true}, "top": {},
        "left": {"enabled": "true"}, "right": {"enabled": true}}})");
    const auto axes = [](const Json& doc) { return read_chart_axes(doc, false, false); };
    const AxisEdge vertical[] = {{Side::Bottom, 300}, {Side::Top, 20}};
    // Left is listed twice, and its enabled value is the string "true", so both 40 and 60 have to
    // disappear.
    const AxisEdge horizontal[] = {{Side::Left, 40}, {Side::Right, 440}, {Side::Left, 60}};
    EXPECT_EQ(enabled_axis_edges(axes(document), vertical), std::vector<double>{300});
    EXPECT_EQ(enabled_axis_edges(axes(document), horizontal), std::vector<double>{440});
    EXPECT_TRUE(enabled_axis_edges(axes(Json::parse(R"({"axes": {"bottom": {"enabled": 1}}})")), vertical).empty());
    EXPECT_TRUE(enabled_axis_edges(axes(Json()), vertical).empty());
}

// Takes pixels so that the tables below read in the same unit as the axis positions, and stores
// them in element units.
DrawElement gridline(std::string id, std::optional<Side> side, double x_px, double y_px) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = ElementKind::Gridline;
    e.side = side;
    e.x = x_px * 0.75;
    e.y = y_px * 0.75;
    return e;
}

std::vector<std::string> ids_after_removal(bool keep_on_side_axes) {
    DrawElement frame = gridline("frame", Side::Left, 0, 300);
    frame.kind = ElementKind::Other;  // not a gridline: never removed
    // Left and right gridlines are matched by y, top and bottom ones by x. 300.4 is 0.4 px from
    // the line at 300 and goes, 299.4 is 0.6 px away and stays, and 40.5 shows that exactly half a
    // pixel still counts as on the line. Without a side, an element stays even where both
    // coordinates match.
    std::vector<DrawElement> elements{
        //        id        side                  x px    y px
        gridline("h-on",    Side::Left,    0,      300.4),
        gridline("h-off",   Side::Left,    0,      299.4),
        gridline("h-right", Side::Right,   0,      20),
        gridline("v-on",    Side::Bottom,  40.5,   0),
        gridline("v-off",   Side::Bottom,  41,     0),
        gridline("v-top",   Side::Top,     440,    0),
        gridline("no-side", std::nullopt,         40,     300),
        frame,
    };
    const double ys[] = {300, 20};
    const double xs[] = {40, 440};
    std::vector<std::string> ids;
    for (const DrawElement& e : remove_gridlines_on_axes(elements, ys, xs, keep_on_side_axes)) ids.push_back(e.id);
    return ids;
}

TEST(RemoveGridlinesOnAxes, DropsGridlinesWithinHalfAPixelOfAnEnabledAxisLine) {
    EXPECT_EQ(ids_after_removal(false), (std::vector<std::string>{"h-off", "v-off", "no-side", "frame"}));
    // The flag keeps the gridlines of the top and bottom axes.
    EXPECT_EQ(ids_after_removal(true),
              (std::vector<std::string>{"h-off", "v-on", "v-off", "v-top", "no-side", "frame"}));
}

// Both elements sit at positions that are removed above when 300 and 40 are passed as axis lines.
TEST(RemoveGridlinesOnAxes, KeepsEverythingWithoutEnabledAxisLines) {
    const std::vector<DrawElement> elements{gridline("a", Side::Left, 0, 300),
                                            gridline("b", Side::Bottom, 40, 0)};
    EXPECT_EQ(remove_gridlines_on_axes(elements, {}, {}, false), elements);
}

TEST(KeepsGridlinesOnSideAxes, OnlyVerticalChartsWithCategoryBands) {
    struct Case {
        const char* type;
        bool horizontal;
        bool keeps;
    };
    const Case cases[] = {
        {"stackedBar", false, true},  {"stackedBar", true, false}, {"line", false, true},
        {"mekko", false, false},      {"barMekko", false, false},  {"scatter", false, false},
    };
    const Json data = Json::parse(R"([["", "A", "B"], ["S1", 1, 2], ["S2", 3, 4]])");
    for (const Case& c : cases) {
        Json document{{"chartType", c.type}, {"seriesData", data}};
        // Vertical cases leave the key out, so they also rely on vertical being the default.
        if (c.horizontal) document["orientation"] = "horizontal";
        const std::optional<ChartModel> model = build_chart_model(document);
        // Stops before the empty optional would be dereferenced below.
        ASSERT_TRUE(model) << c.type;
        EXPECT_EQ(keeps_gridlines_on_side_axes(*model), c.keeps) << c.type << (c.horizontal ? " horizontal" : "");
    }
}

}  // namespace
}  // namespace kg::chart

// The room beside the plot for the value axis labels, and the totals next to
// the axis labels, on whole builds of our own documents: value ranges whose
// middle labels are wider than their ends, on either side, on canvases from
// narrow to wide; labels the drawing leaves out (hidden by value, in an axis
// break), which take no room; overrides keyed by the decimal a tick shows;
// no room on a sideways bar chart's sides for value labels it never draws
// there, and no margins sized by axes that draw no labels; stacks and waterfall columns that end on the plot's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::built_drawing;

bool room_boxes_overlap(const DrawElement& a, const DrawElement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

const DrawElement* room_element(const ChartDrawing& drawing, std::string_view id) {
    for (const DrawElement& e : drawing.elements)
        if (e.id == id) return &e;
    return nullptr;
}

Json room_rows(std::vector<std::string> categories, std::vector<std::pair<std::string, std::vector<double>>> rows) {
    Json header = Json::array({""});
    for (const std::string& c : categories) header.push_back(c);
    Json data = Json::array({header});
    for (const auto& [name, values] : rows) {
        Json row = Json::array({name});
        for (double v : values) row.push_back(v);
        data.push_back(row);
    }
    return data;
}

// The value axis object of a column chart moved to the right side (and the
// right one to the left), so that its labels stand right of the plot.
void value_axis_to_the_right(Json& doc) {
    Json& axes = doc["axes"];
    std::swap(axes["left"], axes["right"]);
    axes["left"]["position"] = "left";
    axes["right"]["position"] = "right";
}

// A bar chart lying on its side: the category axis on the left, the value
// axis along the bottom.
void lay_on_its_side(Json& doc) {
    doc["orientation"] = "horizontal";
    Json& axes = doc["axes"];
    std::swap(axes["left"], axes["bottom"]);
    axes["left"]["position"] = "left";
    axes["left"]["labels"]["position"] = "left";
    axes["bottom"]["position"] = "bottom";
}

TEST(ValueAxisRoom, EveryValueLabelBesideThePlotIsShownOnTheCanvasAndClearOfThePlot) {
    // Ranges whose widest label lies between the ends: 0..1 written "$0",
    // "$0.2", ... "$1"; -5..5 with "-2.5" between "-5" and "0"; a percentage
    // axis. Each on the left and on the right, with and without the axis
    // title beside the labels, on canvases 300 to 1200 pixels wide. Every
    // label is drawn whole (not cut to "...", not hidden), on the canvas,
    // clear of the plot and of the axis title.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<double>>> rows;
        const char* prefix;
        const char* postfix;
        const char* middle;  // a label wider than either end
    } ranges[] = {
        {"0..1 in dollars", {{"S1", {0.3, 0.2, 0.5}}, {"S2", {0.4, 0.5, 0.45}}}, "$", "", "$0.2"},
        {"-5..5", {{"S1", {-5, 2, 4}}, {"S2", {0, 3, 1}}}, "", "", "-2.5"},
        {"percent", {{"S1", {0.3, 0.2, 0.5}}, {"S2", {0.4, 0.5, 0.45}}}, "", "%", "0.2%"},
    };
    for (const auto& range : ranges) {
        for (const bool right : {false, true}) {
            for (const bool title : {false, true}) {
                for (const double width : {300.0, 450.0, 800.0, 1200.0}) {
                    SCOPED_TRACE(::testing::Message() << range.name << (right ? ", right" : ", left")
                                                      << (title ? ", titled" : "") << ", " << width << " px");
                    Json doc = *default_document_for_type("stackedBar");
                    doc["canvas"]["width"] = width;
                    doc["seriesData"] = room_rows({"A", "B", "C"}, range.rows);
                    doc["legend"]["position"] = "top";
                    Json& labels = doc["axes"]["left"]["labels"];
                    labels["customTickInterval"] = nullptr;
                    Json& format = labels["numberFormat"]["customFormat"];
                    format["forceDecimals"] = false;
                    format["prefix"] = range.prefix;
                    format["postfix"] = range.postfix;
                    doc["axes"]["left"]["axisTitle"]["visible"] = title;
                    if (right) value_axis_to_the_right(doc);

                    const ChartDrawing drawing = built_drawing(doc);
                    const DrawElement* plot = room_element(drawing, "plotArea");
                    ASSERT_NE(plot, nullptr);
                    const std::string side = right ? "right" : "left";
                    const DrawElement* axis_title = room_element(drawing, "axisTitle-" + side);
                    std::vector<std::string> texts;
                    for (const DrawElement& e : drawing.elements) {
                        if (!e.id.starts_with("axisLabel-" + side + "-")) continue;
                        ASSERT_TRUE(e.text);
                        const std::string& text = e.text->text;
                        texts.push_back(text);
                        EXPECT_EQ(e.visible, 1) << e.id << " " << text;
                        EXPECT_FALSE(text.ends_with("...")) << e.id << " " << text;
                        EXPECT_GE(e.x, -1e-9) << e.id << " " << text;
                        EXPECT_LE(e.x + e.width, drawing.width + 1e-9) << e.id << " " << text;
                        if (right) {
                            EXPECT_GE(e.x, plot->x + plot->width - 1e-9) << e.id << " " << text;
                        } else {
                            EXPECT_LE(e.x + e.width, plot->x + 1e-9) << e.id << " " << text;
                        }
                        if (axis_title && axis_title->visible) {
                            EXPECT_FALSE(room_boxes_overlap(e, *axis_title)) << e.id << " " << text;
                        }
                    }
                    EXPECT_NE(std::find(texts.begin(), texts.end(), range.middle), texts.end());
                }
            }
        }
    }
}

TEST(ValueAxisRoom, TotalsAtThePlotsEdgeStayClearOfTheAxisLabels) {
    // Stacks and waterfall columns that end on the axis' own bounds: their
    // totals stand beyond the plot's edge, where the axis labels are. Upright
    // and on its side, narrow and wide, every total is shown on the canvas
    // and on no axis label.
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::pair<std::string, std::vector<double>>> rows;
        double min, max;  // the axis' bounds, the ends of the outer stacks
    };
    const Case cases[] = {
        {"stacks", "stackedBar", {{"S1", {-40, 20, 15}}, {"S2", {-40, 10, 25}}}, -80, 40},
        {"all below zero", "stackedBar", {{"S1", {-40, -20, -15}}, {"S2", {-40, -10, -25}}}, -80, 0},
        {"waterfall drop", "waterfall", {{"Value", {200, -400, 0}}}, -200, 200},
        {"waterfall rise", "waterfall", {{"Value", {-200, 400, 0}}}, -200, 200},
    };
    for (const Case& c : cases) {
        for (const bool on_its_side : {false, true}) {
            for (const double width : {300.0, 800.0}) {
                SCOPED_TRACE(::testing::Message() << c.name << (on_its_side ? ", on its side" : ", upright") << ", "
                                                  << width << " px");
                Json doc = *default_document_for_type(c.type);
                doc["canvas"]["width"] = width;
                doc["seriesData"] = room_rows({"North America", "B", "Asia Pacific"}, c.rows);
                Json& labels = doc["axes"]["left"]["labels"];
                labels["customTickInterval"] = nullptr;
                labels["customMin"] = c.min;
                labels["customMax"] = c.max;
                if (on_its_side) lay_on_its_side(doc);

                const ChartDrawing drawing = built_drawing(doc);
                std::vector<const DrawElement*> totals, axis_labels;
                for (const DrawElement& e : drawing.elements) {
                    if (e.kind == ElementKind::TotalLabel) totals.push_back(&e);
                    if (e.kind == ElementKind::AxisLabel && e.visible) axis_labels.push_back(&e);
                }
                ASSERT_EQ(totals.size(), 3u);
                ASSERT_FALSE(axis_labels.empty());
                for (const DrawElement* t : totals) {
                    EXPECT_EQ(t->visible, 1) << t->id;
                    EXPECT_GE(t->x, -1e-9) << t->id;
                    EXPECT_LE(t->x + t->width, drawing.width + 1e-9) << t->id;
                    for (const DrawElement* a : axis_labels)
                        EXPECT_FALSE(room_boxes_overlap(*t, *a)) << t->id << " " << t->text->text << " on " << a->id;
                }
            }
        }
    }
}

// The shown labels left of the plot, in drawing order, and the room the
// layout kept for them (the left band's "leftLabel" part), in pixels.
struct LeftLabels {
    std::vector<std::string> texts;
    double widest = 0;  // of the shown labels
    double room = -1;
};

// Every value of a combo chart's line series set to 0.
void zero_line_values(Json& doc) {
    const Json& types = doc["combo"]["seriesTypes"];
    Json& data = doc["seriesData"];
    for (std::size_t row = 1; row < data.size(); ++row) {
        const std::string key = std::to_string(row - 1);
        if (!types.contains(key) || types[key] != "line") continue;
        for (std::size_t column = 1; column < data[row].size(); ++column) data[row][column] = 0;
    }
}

LeftLabels left_labels(const Json& doc) {
    LeftLabels out;
    for (const DrawElement& e : built_drawing(doc).elements) {
        if (!e.id.starts_with("axisLabel-left-") || !e.visible || !e.text) continue;
        out.texts.push_back(e.text->text);
        out.widest = std::max(out.widest, e.width / 0.75);
    }
    const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
    EXPECT_TRUE(layout);
    if (!layout) return out;
    if (const BandSpan* span = band_span(layout->paddings.bands[Side::Left], "leftLabel")) out.room = span->size;
    return out;
}

TEST(ValueAxisRoom, LabelsTheDrawingLeavesOutTakeNoRoom) {
    // Ticks 0, 0.25, ... 1 written without trailing zeros: "0.25" and "0.75"
    // are the widest. Hidden by value, or in a break of the axis, they are
    // not drawn, and the room beside the plot is that of the widest label
    // drawn ("0.5", or the ends "0" and "1"), not of those left out.
    // Ticks 3 x 0.05 and 7 x 0.05 come out as 0.15000000000000002 and
    // 0.35000000000000003: keyed by the decimals they show, they are hidden
    // all the same, in the room as in the drawing.
    const Json hide = {{"visible", false}};
    const struct {
        const char* name;
        std::vector<double> values;
        double step;
        Json breaks;
        Json by_value;
        std::vector<std::string> drawn;
    } cases[] = {
        {"hidden by value", {0.05, 0.5, 0.95}, 0.25, Json::array(), {{"0.25", hide}, {"0.75", hide}}, {"0", "0.5", "1"}},
        {"in an axis break", {0.05, 0.1, 0.95}, 0.25, Json::array({{{"domainStart", 0.15}, {"domainEnd", 0.9}}}),
         Json::object(), {"0", "1"}},
        {"none left out", {0.05, 0.5, 0.95}, 0.25, Json::array(), Json::object(), {"0", "0.25", "0.5", "0.75", "1"}},
        {"hidden by the decimals shown", {0.05, 0.2, 0.38}, 0.05, Json::array(),
         {{"0.05", hide}, {"0.15", hide}, {"0.25", hide}, {"0.35", hide}}, {"0", "0.1", "0.2", "0.3", "0.4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("stackedBar");
        doc["canvas"]["width"] = 500;
        doc["seriesData"] = room_rows({"A", "B", "C"}, {{"S1", c.values}});
        doc["legend"]["position"] = "top";
        Json& axis = doc["axes"]["left"];
        axis["breaks"] = c.breaks;
        axis["labels"]["customTickInterval"] = nullptr;
        axis["labels"]["preferredTickInterval"] = c.step;
        axis["labels"]["numberFormat"]["customFormat"]["forceDecimals"] = false;
        axis["labels"]["overrides"]["byValue"] = c.by_value;

        const LeftLabels labels = left_labels(doc);
        EXPECT_EQ(labels.texts, c.drawn);
        EXPECT_GT(labels.widest, 0);
        EXPECT_NEAR(labels.room, labels.widest, 1e-9);
    }
}

// The tick values of a document's primary value axis, as the layout lays
// them: min + i x step.
std::vector<double> laid_tick_values(const Json& doc) {
    std::vector<double> values;
    const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
    EXPECT_TRUE(layout);
    if (layout)
        for (const TickPixel& tick : layout->value_scale.ticks()) values.push_back(tick.value);
    return values;
}

TEST(ValueAxisRoom, OverridesKeyedByTheDecimalATickShowsMeetThatTick) {
    // An axis from -0.3 by 0.1: its minimum and most ticks come out a hair
    // beside the decimals the labels show (0.09999999999999998 for 0.1). An
    // override keyed by the decimal shown hides or restyles that label and
    // its gridline; one keyed by the exact value (as the add-in's menus write
    // it) still does, and wins where both are written.
    Json doc = *default_document_for_type("stackedBar");
    doc["seriesData"] = room_rows({"A", "B", "C"}, {{"S1", {-0.25, 0.1, 0.35}}});
    doc["legend"]["position"] = "top";
    Json& axis = doc["axes"]["left"];
    axis["labels"]["customTickInterval"] = nullptr;
    axis["labels"]["preferredTickInterval"] = 0.1;
    axis["labels"]["numberFormat"]["customFormat"]["forceDecimals"] = false;
    axis["gridlines"]["visible"] = true;
    const std::vector<double> ticks = laid_tick_values(doc);
    ASSERT_EQ(ticks.size(), 8u);
    const std::string exact = gridline_value_key(ticks[4]);  // the tick labelled 0.1
    ASSERT_NE(exact, "0.1");
    ASSERT_NE(gridline_value_key(ticks[1]), "-0.2");

    const Json hide = {{"visible", false}};
    const Json red = {{"fontColor", "#FF0000"}};
    const std::vector<std::string> all = {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3", "0.4"};
    const struct {
        const char* name;
        Json by_value;
        Json gridline_overrides;
        std::vector<std::string> drawn;
        const char* red_label;  // the label drawn in red, if any
        const char* red_line;   // the gridline drawn in red, if any
    } cases[] = {
        {"keys as shown", {{"-0.2", hide}, {"0.1", red}}, {{"0.1", {{"color", "#FF0000"}}}},
         {"-0.3", "-0.1", "0", "0.1", "0.2", "0.3", "0.4"}, "0.1", "gridline-left-4"},
        {"the exact key", {{exact, hide}}, {{exact, {{"color", "#FF0000"}}}},
         {"-0.3", "-0.2", "-0.1", "0", "0.2", "0.3", "0.4"}, nullptr, "gridline-left-4"},
        {"both keys: the exact one holds", {{exact, red}, {"0.1", hide}},
         {{exact, {{"color", "#FF0000"}}}, {"0.1", {{"visible", false}}}}, all, "0.1", "gridline-left-4"},
        {"a key no tick shows", {{"0.15", hide}}, {{"0.15", {{"color", "#FF0000"}}}}, all, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json d = doc;
        d["axes"]["left"]["labels"]["overrides"]["byValue"] = c.by_value;
        d["axes"]["left"]["gridlines"]["overrides"] = c.gridline_overrides;
        std::vector<std::string> drawn, red_labels, red_lines;
        for (const DrawElement& e : built_drawing(d).elements) {
            if (e.id.starts_with("gridline-left-") && e.stroke && e.stroke->color == "#FF0000")
                red_lines.push_back(e.id);
            if (!e.id.starts_with("axisLabel-left-") || !e.visible || !e.text) continue;
            drawn.push_back(e.text->text);
            if (e.text->font_color == "#FF0000") red_labels.push_back(e.text->text);
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(red_labels, c.red_label ? std::vector<std::string>{c.red_label} : std::vector<std::string>{});
        EXPECT_EQ(red_lines, c.red_line ? std::vector<std::string>{c.red_line} : std::vector<std::string>{});
        const LeftLabels labels = left_labels(d);
        EXPECT_NEAR(labels.room, labels.widest, 1e-9);
    }
}

// A bar chart on its side whose left or right axis object carries a value
// range id: the labels left of the plot are the category names, none stand
// right of it, and the room beside the plot follows: the names' width on the
// left, nothing for labels on the right.
TEST(ValueAxisRoom, ABarChartOnItsSideKeepsRoomOnlyWhereItDrawsLabels) {
    const struct {
        const char* name;
        const char* type;
        const char* side;
        const char* id;
    } cases[] = {
        {"right primary", "stackedBar", "right", "primaryRange"},
        {"right secondary, no series on it", "stackedBar", "right", "secondaryRange"},
        {"right secondary with a line on it", "combo", "right", "secondaryRange"},
        {"left primary", "stackedBar", "left", "primaryRange"},
        {"left secondary", "combo", "left", "secondaryRange"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type(c.type);
        doc["seriesData"] = room_rows({"North America", "B", "Asia Pacific"}, {{"S1", {10, 20, 15}}, {"S2", {5, 8, 30}}});
        doc["legend"]["position"] = "top";
        lay_on_its_side(doc);
        Json& axis = doc["axes"][c.side];
        axis["id"] = c.id;
        axis["visible"] = true;
        axis["enabled"] = true;
        axis["labels"]["visible"] = true;
        // Value labels written so would need room of their own.
        axis["labels"]["numberFormat"]["customFormat"]["postfix"] = " million units";

        const ChartDrawing drawing = built_drawing(doc);
        std::vector<std::string> left_texts;
        for (const DrawElement& e : drawing.elements) {
            EXPECT_FALSE(e.id.starts_with("axisLabel-right-")) << e.id;
            if (e.id.starts_with("axisLabel-left-") && e.text) left_texts.push_back(e.text->text);
        }
        EXPECT_EQ(left_texts, (std::vector<std::string>{"North America", "B", "Asia Pacific"}));

        const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
        ASSERT_TRUE(layout);
        const EdgeBand& right = layout->paddings.bands[Side::Right];
        EXPECT_EQ(band_span(right, "rightLabel"), nullptr);
        EXPECT_EQ(band_span(right, "rightAxisDistance"), nullptr);
        const LeftLabels left = left_labels(doc);
        EXPECT_GT(left.widest, 0);
        EXPECT_NEAR(left.room, left.widest, 1e-9);

        // Large labels on the right take no room anywhere (not even the
        // margin along the canvas edge that follows the largest label
        // font): the plot is where it is with that axis hidden.
        if (std::string_view(c.side) != "right") continue;
        doc["axes"]["right"]["labels"]["fontSize"] = 30;
        Json hidden = doc;
        hidden["axes"]["right"]["visible"] = false;
        const std::optional<ChartLayout> large = layout_cartesian_chart(doc);
        const std::optional<ChartLayout> without = layout_cartesian_chart(hidden);
        ASSERT_TRUE(large && without);
        EXPECT_EQ(large->plot_frame(), without->plot_frame());
    }
}

// 20-pt names on a bar chart on its side: "North America" is wider than a
// fifth of the 800 px canvas and is drawn on two lines. The room beside the
// plot is that of the widest line drawn, whatever id the left axis carries
// (the fit of the category axis is chosen for another axis when the left one
// holds a value id), whatever fit the names take, and in the font they are
// drawn in when the axis names none.
TEST(ValueAxisRoom, WrappedOrCutNamesOnTheLeftKeepTheRoomOfTheLinesDrawn) {
    const struct {
        const char* name;
        const char* id;
        const char* fit;  // `fitMechanism`, when set
        std::vector<std::string> drawn;
        bool font = true;  // 20-pt names; else no `fontSize` (drawn at 12 points)
    } cases[] = {
        {"category axis", "domain", nullptr, {"North\nAmerica", "B", "Asia Pacific"}},
        {"primary value id", "primaryRange", nullptr, {"North\nAmerica", "B", "Asia Pacific"}},
        {"secondary value id", "secondaryRange", nullptr, {"North\nAmerica", "B", "Asia Pacific"}},
        {"value id, names cut", "primaryRange", "none", {"North America", "B", "Asia Pacific"}},
        {"value id, names whole", "primaryRange", "alternating", {"North America", "B", "Asia Pacific"}},
        {"no font size", "domain", nullptr, {"North America", "B", "Asia Pacific"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("stackedBar");
        doc["seriesData"] = room_rows({"North America", "B", "Asia Pacific"}, {{"S1", {10, 20, 15}}, {"S2", {5, 8, 30}}});
        doc["legend"]["position"] = "top";
        lay_on_its_side(doc);
        Json& axis = doc["axes"]["left"];
        axis["id"] = c.id;
        if (c.font) axis["labels"]["fontSize"] = 20;
        else axis["labels"].erase("fontSize");
        if (c.fit) axis["labels"]["fitMechanism"] = c.fit;
        const LeftLabels labels = left_labels(doc);
        EXPECT_EQ(labels.texts, c.drawn);
        EXPECT_GT(labels.widest, 0);
        EXPECT_NEAR(labels.room, labels.widest, 1e-9);
    }
}

// Names left of a bar chart on its side that the drawing leaves out, or
// sets on more lines than `wrapMaxLines` allows, keep the room of what is
// drawn: "North America" hidden through its by-value entry (its text) takes
// none, and a name of six words too wide to share a line, alone in a band
// tall enough for six lines, is drawn on six (the band decides), its last
// and widest line whole, and the room is that line's.
TEST(ValueAxisRoom, NamesLeftOfThePlotKeepOnlyTheRoomOfWhatIsDrawn) {
    const std::string six = "Aaaaaa Bbbbbb Cccccc Dddddd Eeeeee Wwwwwww";
    const struct {
        const char* name;
        std::vector<std::string> names;
        const char* fit;     // `fitMechanism`, when set
        const char* hidden;  // the name hidden by value, when one is
        std::vector<std::string> drawn;
    } cases[] = {
        {"hidden by value", {"North America", "B", "Asia Pacific"}, "alternating", "North America", {"B", "Asia Pacific"}},
        {"nothing hidden", {"North America", "B", "Asia Pacific"}, "alternating", nullptr,
         {"North America", "B", "Asia Pacific"}},
        {"six lines in a tall band", {six}, nullptr, nullptr, {"Aaaaaa\nBbbbbb\nCccccc\nDddddd\nEeeeee\nWwwwwww"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("stackedBar");
        std::vector<std::pair<std::string, std::vector<double>>> rows{{"S1", {}}};
        for (std::size_t i = 0; i < c.names.size(); ++i) rows[0].second.push_back(10 + 5 * static_cast<double>(i));
        doc["seriesData"] = room_rows(c.names, rows);
        doc["legend"]["position"] = "top";
        doc["canvas"]["width"] = 800;
        doc["canvas"]["height"] = 600;
        lay_on_its_side(doc);
        Json& labels = doc["axes"]["left"]["labels"];
        labels["fontSize"] = 20;
        if (c.fit) labels["fitMechanism"] = c.fit;
        if (c.hidden) labels["overrides"]["byValue"][c.hidden] = {{"visible", false}};
        const LeftLabels drawn = left_labels(doc);
        EXPECT_EQ(drawn.texts, c.drawn);
        EXPECT_GT(drawn.widest, 0);
        EXPECT_NEAR(drawn.room, drawn.widest, 1e-9);
    }
}

// The names shown under an upright plot, and the room the layout kept for
// them (the bottom band's "bottomLabel" part), in pixels: the most lines
// of a shown name, and the span of their tops (the lift of the highest
// level over the lowest when they are staggered).
struct BottomLabels {
    std::vector<std::string> texts;
    std::size_t lines = 0;
    double lift = 0;
    double room = -1;
};

BottomLabels bottom_labels(const Json& doc) {
    BottomLabels out;
    double low = 0;
    double high = 0;
    for (const DrawElement& e : built_drawing(doc).elements) {
        if (!e.id.starts_with("axisLabel-bottom-") || !e.visible || !e.text) continue;
        const std::string& text = e.text->text;
        if (out.texts.empty()) low = high = e.y;
        low = std::min(low, e.y);
        high = std::max(high, e.y);
        out.texts.push_back(text);
        out.lines = std::max<std::size_t>(out.lines, 1 + std::count(text.begin(), text.end(), '\n'));
    }
    out.lift = (high - low) / 0.75;
    const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
    EXPECT_TRUE(layout);
    if (!layout) return out;
    if (const BandSpan* span = band_span(layout->paddings.bands[Side::Bottom], "bottomLabel")) out.room = span->size;
    return out;
}

// Names under an upright plot hidden through their by-index entry take no
// room: wrapped, the room is that of the most lines a shown name takes
// (the hidden name of four words would take more); staggered, that of the
// levels the shown names stand on (the hidden names alone stood a level
// up). One line takes the box it is drawn in, the family's line height
// round(0.9053 x 26.66) + round(0.2119 x 26.66) = 30 pixels (over the line
// step floor(1.1 x 20 x 1.333 + 0.5) = 29); names of two lines take theirs,
// round(1.07 x 26.66) + 1.2 x 20 x 1.333 pixels.
TEST(ValueAxisRoom, NamesUnderThePlotHiddenByIndexTakeNoRoom) {
    const std::string wide = "Wwwwwwwwww";
    const struct {
        const char* name;
        const char* fit;
        std::vector<std::string> names;
        std::vector<std::size_t> hidden;
        std::vector<std::string> drawn;
    } cases[] = {
        {"wrapped, long name hidden", "wrap", {"Aaaaaaaa Bbbbbbbb Cccccccc Dddddddd", "Ffffffff Gggggggg", "C"}, {0},
         {"Ffffffff Gggggggg", "C"}},
        {"wrapped, nothing hidden", "wrap", {"Aaaaaaaa Bbbbbbbb Cccccccc Dddddddd", "Ffffffff Gggggggg", "C"}, {},
         {"Aaaaaaaa Bbbbbbbb\nCccccccc Dddddddd", "Ffffffff Gggggggg", "C"}},
        {"staggered, upper level hidden", "alternating", {wide, wide, wide, wide}, {1, 3}, {wide, wide}},
        {"staggered, nothing hidden", "alternating", {wide, wide, wide, wide}, {}, {wide, wide, wide, wide}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("stackedBar");
        std::vector<std::pair<std::string, std::vector<double>>> rows{{"S1", {}}};
        for (std::size_t i = 0; i < c.names.size(); ++i) rows[0].second.push_back(10 + 5 * static_cast<double>(i));
        doc["seriesData"] = room_rows(c.names, rows);
        doc["legend"]["position"] = "top";
        doc["canvas"]["width"] = 800;
        doc["canvas"]["height"] = 600;
        Json& labels = doc["axes"]["bottom"]["labels"];
        labels["fontSize"] = 20;
        labels["fitMechanism"] = c.fit;
        for (std::size_t i : c.hidden) labels["overrides"]["byIndex"][std::to_string(i)] = {{"visible", false}};
        const BottomLabels drawn = bottom_labels(doc);
        EXPECT_EQ(drawn.texts, c.drawn);
        const double box = 29.0 + static_cast<double>(drawn.lines - 1) * 1.2 * 20 * 1.333;
        if (std::string_view(c.fit) == "wrap") EXPECT_DOUBLE_EQ(drawn.room, drawn.lines < 2 ? 30.0 : box);
        else EXPECT_NEAR(drawn.room, 30 + drawn.lift, 1e-9);
    }
}

// The room under an upright plot is the depth its one-line names are drawn
// in: from the highest box top to the lowest box foot. A name set as it
// stands is as tall as the family's line height (59 px at 40 pt, 27 at
// 18, 15 at 10: one or two more than round(1.07 px)), and staggered names
// stand on their levels in boxes as tall.
TEST(ValueAxisRoom, OneLineNamesUnderThePlotKeepTheDepthTheyAreDrawnIn) {
    const std::string wide(15, 'W');
    const struct {
        const char* name;
        double points;
        const char* family;
        const char* fit;
        std::vector<std::string> names;
        double box;  // each name's box height, px
    } cases[] = {
        {"10 pt", 10, "Arial", "wrap", {"Q1", "Q2", "Q3"}, 15},
        {"18 pt", 18, "Arial", "wrap", {"Q1", "Q2", "Q3"}, 27},
        {"40 pt", 40, "Arial", "wrap", {"Q1", "Q2", "Q3"}, 59},
        {"40 pt, Inter", 40, "Inter", "wrap", {"Q1", "Q2", "Q3"}, 65},
        {"18 pt, staggered", 18, "Arial", "alternating", {wide, wide, wide, wide}, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("clusteredBar");
        std::vector<std::pair<std::string, std::vector<double>>> rows{{"S1", {}}};
        for (std::size_t i = 0; i < c.names.size(); ++i) rows[0].second.push_back(10 + 5 * static_cast<double>(i));
        doc["seriesData"] = room_rows(c.names, rows);
        Json& labels = doc["axes"]["bottom"]["labels"];
        labels["fontSize"] = c.points;
        labels["fontFamily"] = c.family;
        labels["fitMechanism"] = c.fit;

        double top = 0, foot = 0;
        std::size_t drawn = 0;
        for (const DrawElement& e : built_drawing(doc).elements) {
            if (!e.id.starts_with("axisLabel-bottom-") || !e.visible) continue;
            EXPECT_DOUBLE_EQ(e.height / 0.75, c.box);
            top = drawn == 0 ? e.y : std::min(top, e.y);
            foot = std::max(foot, e.y + e.height);
            ++drawn;
        }
        EXPECT_EQ(drawn, c.names.size());
        const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
        ASSERT_TRUE(layout);
        const BandSpan* room = band_span(layout->paddings.bands[Side::Bottom], "bottomLabel");
        ASSERT_NE(room, nullptr);
        // Staggered names stand on more than one level.
        if (std::string_view(c.fit) == "alternating") {
            EXPECT_GT(foot - top, c.box * 0.75 + 1);
        }
        EXPECT_NEAR(room->size, (foot - top) / 0.75, 1e-9);
    }
}

// The margin along the canvas edges and the room above a plot without a
// title follow the largest label font of the axes that draw labels: 30-pt
// labels of an axis that draws nothing (over an upright plot, an unbound
// secondary axis, the top of a bar chart on its side with no secondary
// series) leave the plot where it is with that axis hidden; those of an axis
// that draws them widen both (a third of 30, and 8 scaled to 30 points).
TEST(ValueAxisRoom, MarginsFollowOnlyTheAxesThatDrawLabels) {
    const struct {
        const char* name;
        const char* type;
        bool on_its_side;
        const char* side;  // the axis given 30-pt labels
        const char* id;    // its id, when set
        bool draws;
        bool zero_lines = false;  // every line value 0: the secondary scale spans nothing
    } cases[] = {
        {"upright, right secondary with nothing bound", "stackedBar", false, "right", "secondaryRange", false},
        {"upright, right secondary over lines of zeros", "combo", false, "right", nullptr, false, true},
        {"upright, top", "stackedBar", false, "top", nullptr, false},
        {"upright, top with a value id", "stackedBar", false, "top", "primaryRange", false},
        {"on its side, top with nothing bound", "stackedBar", true, "top", "secondaryRange", false},
        {"upright, right primary", "stackedBar", false, "right", "primaryRange", true},
        {"upright, right secondary with a line on it", "combo", false, "right", nullptr, true},
        {"on its side, secondary line over the plot", "combo", true, "top", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type(c.type);
        if (c.on_its_side) lay_on_its_side(doc);
        Json& axes = doc["axes"];
        // A combo on its side has its secondary axis over the plot.
        if (c.on_its_side && std::string_view(c.type) == "combo") {
            std::swap(axes["top"], axes["right"]);
            axes["top"]["position"] = "top";
            axes["right"]["position"] = "right";
        }
        if (c.zero_lines) zero_line_values(doc);
        Json& axis = axes[c.side];
        if (c.id) axis["id"] = c.id;
        axis["visible"] = true;
        axis["enabled"] = true;
        axis["labels"]["visible"] = true;
        axis["labels"]["fontSize"] = 30;
        Json hidden = doc;
        hidden["axes"][c.side]["visible"] = false;

        const std::optional<ChartLayout> layout = layout_cartesian_chart(doc);
        const std::optional<ChartLayout> without = layout_cartesian_chart(hidden);
        ASSERT_TRUE(layout && without);
        const BandSpan* margin = band_span(layout->paddings.bands[Side::Left], "boundPadding");
        const BandSpan* above = band_span(layout->paddings.bands[Side::Top], "topOffsetIfNoTitle");
        ASSERT_TRUE(margin && above);
        EXPECT_EQ(margin->size, c.draws ? 10 : 4);
        EXPECT_EQ(above->size, c.draws ? 20 : 8);
        if (!c.draws) {
            EXPECT_EQ(layout->plot_frame(), without->plot_frame());
        }
    }
}

TEST(ValueAxisRoom, PlainLabelsOfANarrowChartAreDrawnWhole) {
    // "-400,0 Mio" at 12 pt is about 76 px wide: more than a fifth of a 300 px
    // canvas, but a label beside the plot keeps up to half of it when it
    // stands on one side only. Every label is drawn whole, with its room.
    Json doc = *default_document_for_type("waterfall");
    doc["canvas"]["width"] = 300;
    doc["seriesData"] = room_rows({"Start", "Drop", "Total"}, {{"Value", {200, -600, 0}}});
    Json& labels = doc["axes"]["left"]["labels"];
    labels["customTickInterval"] = nullptr;
    Json& format = labels["numberFormat"]["customFormat"];
    format["decimalPlaces"] = 1;
    format["decimalSeparator"] = ",";
    format["thousandSeparator"] = ".";
    format["postfix"] = " Mio";

    const LeftLabels drawn = left_labels(doc);
    EXPECT_EQ(drawn.texts, (std::vector<std::string>{"-400,0 Mio", "-300,0 Mio", "-200,0 Mio", "-100,0 Mio",
                                                     "0,0 Mio", "100,0 Mio", "200,0 Mio"}));
    EXPECT_GT(drawn.widest, 300 / 5.0);
    EXPECT_NEAR(drawn.room, drawn.widest, 1e-9);
}

}  // namespace
}  // namespace kg::chart

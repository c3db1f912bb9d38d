/*
 * Runs small scatter and bubble chart documents through the engine and checks the draw elements
 * that come out. The usual path is a JSON document, then a chart model, measured paddings and
 * settled scales, then the detail elements, which the tests look up by id. Ids carry the data row
 * and then the series, both from 0, so point-1-1 is the second row in the second series. Layout
 * values are in pixels and elements in points, hence the factor 0.75 throughout. Some tests call
 * one step directly, such as the marker, the value axis or the label text. Tests share no state,
 * only the helpers at the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_details.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_label_parts.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_marker.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::measured_chart_paddings;

// A scatter or bubble layout as the layout driver assembles it.
ChartLayout scatter_details_layout(const Json& document) {
    // ASSERT macros return without a value and so can't be used in a function that returns a
    // layout. EXPECT_TRUE records the failure and goes on, and the empty model below keeps the
    // code from dereferencing an empty optional.
    std::optional<ChartModel> model = build_chart_model(document);
    EXPECT_TRUE(model);
    ChartContext context{model ? std::move(*model) : ChartModel{}, {}};
    // The paddings are measured while the context is still whole. The next line moves it into the
    // layout, so swapping the two would measure a moved-from context.
    ChartPaddings paddings = measured_chart_paddings(context);
    ChartLayout layout{std::move(context)};
    layout.paddings = std::move(paddings);
    // Comes last because it works on the layout itself, which by now holds both the context and
    // the paddings.
    settle_value_scales(layout);
    return layout;
}

// The metrics keep a pointer into the layout's context, so the layout has to live through the
// call. A temporary passed straight in does, since it lasts until the end of the full expression,
// and the elements come back by value.
std::vector<DrawElement> scatter_details_of(const ChartLayout& layout) {
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    return build_chart_details(layout, metrics);
}

// The result is dereferenced without a check, so the type must be one that has a default document.
// "crowded" in the last test is not passed here for that reason.
Json scatter_details_default(std::string_view type) { return *default_document_for_type(type); }

// A scatter document of `rows` (name, x, y, size, group) over the default.
Json scatter_details_document(Json rows, std::string_view type = "scatter") {
    // Only seriesData is replaced; axes, legend and label settings stay those of the default
    // document. The header row goes in first, and the rows after it count from 0 in element ids.
    Json document = scatter_details_default(type);
    Json data = Json::array({Json::array({"", "X", "Y", "Size", "Group"})});
    for (Json& row : rows) data.push_back(std::move(row));
    document["seriesData"] = std::move(data);
    return document;
}

// Gives the first element with this id, or null if there is none. The pointer refers into the
// vector passed in, so keep that vector in a named variable for as long as the result is used.
const DrawElement* scatter_details_find(const std::vector<DrawElement>& elements, std::string_view id) {
    for (const DrawElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

// Keeps the order of the elements, so comparing the result with a list checks the drawing order as
// well as which ids exist.
std::vector<std::string> scatter_details_ids_with(const std::vector<DrawElement>& elements, std::string_view prefix) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements)
        if (e.id.starts_with(prefix)) ids.push_back(e.id);
    return ids;
}

// Checks the box, the stroke width if there is one, and all four numbers of every path command,
// whatever kind of command it is. Numbers a command has no use for must therefore be finite too.
void expect_scatter_details_finite(const std::vector<DrawElement>& elements) {
    for (const DrawElement& e : elements) {
        for (double v : {e.x, e.y, e.width, e.height}) EXPECT_TRUE(std::isfinite(v)) << e.id;
        if (e.stroke_width) {
            EXPECT_TRUE(std::isfinite(*e.stroke_width)) << e.id;
        }
        if (!e.path) continue;
        for (const PathCommand& c : *e.path)
            for (double v : {c.a, c.b, c.c, c.d}) EXPECT_TRUE(std::isfinite(v)) << e.id;
    }
}

TEST(ScatterDetails, BubbleDefaultGivesAxisLabelsMarkersLabelsAndLeadlines) {
    Json document = scatter_details_default("bubble");
    document["annotations"]["dataLabels"]["visible"] = true;
    const ChartLayout layout = scatter_details_layout(document);
    // Fatal, because without a scatter scale the axis labels and positions checked below would
    // mean nothing.
    ASSERT_TRUE(layout.paddings.scatter_scale);
    const std::vector<DrawElement> elements = scatter_details_of(layout);

    EXPECT_FALSE(scatter_details_ids_with(elements, "axisLabel-bottom-").empty());
    EXPECT_EQ(scatter_details_ids_with(elements, "point-"),
              (std::vector<std::string>{"point-0-0", "point-1-0", "point-2-0", "point-3-0", "point-4-0"}));
    EXPECT_EQ(scatter_details_ids_with(elements, "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-0", "dataLabel-1-0", "dataLabel-2-0", "dataLabel-3-0",
                                        "dataLabel-4-0"}));
    // Every leader line directly precedes its label.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].id.starts_with("leadline-")) {
            // Guards the read of the next element: a leader line at the very end would have no
            // label after it and would index past the vector.
            ASSERT_LT(i + 1, elements.size());
            EXPECT_EQ(elements[i].id, "leadline-" + elements[i + 1].id);
            EXPECT_EQ(elements[i].kind, ElementKind::Line);
        }
    const DrawElement* label = scatter_details_find(elements, "dataLabel-2-0");
    ASSERT_TRUE(label && label->text);
    EXPECT_EQ(label->text->text, "Point 3");
    EXPECT_EQ(label->kind, ElementKind::DataLabel);
    EXPECT_EQ(label->series, 0u);
    EXPECT_EQ(label->category, 2u);
    // A 10 pt label: 13.33 px, no recorded height, so round(14.27) + 4 = 18 px high.
    EXPECT_DOUBLE_EQ(label->height, 18 * 0.75);
    // Labels stay inside the plot.
    const Rect plot = layout.plot_frame();
    // The plot frame is in pixels and the elements in points, so the frame is scaled before
    // comparing. The 1e-9 allows for rounding when a label is pushed right up to an edge.
    for (const DrawElement& e : elements)
        if (e.kind == ElementKind::DataLabel) {
            EXPECT_GE(e.x, plot.x * 0.75 - 1e-9) << e.id;
            EXPECT_LE(e.x + e.width, (plot.x + plot.width) * 0.75 + 1e-9) << e.id;
        }
    expect_scatter_details_finite(elements);

    // Bubbles: sizes 20, 45, 30, 15, 50 against the largest 50 with R = 5.
    const DrawElement* largest = scatter_details_find(elements, "point-4-0");
    ASSERT_TRUE(largest);
    // The largest bubble has the full radius, 5 x 1.5 = 7.5 px. Its width is 15 px, or 11.25 pt.
    EXPECT_DOUBLE_EQ(largest->width, 2 * 7.5 * 0.75);
    ASSERT_TRUE(largest->stroke);
    EXPECT_EQ(largest->stroke->color, "#FFFFFF");  // bubbles are outlined in white, 1 px
    EXPECT_DOUBLE_EQ(*largest->stroke_width, 0.75);
    ASSERT_TRUE(largest->fill);
    EXPECT_EQ(largest->fill->color, "#8B0000");
}

// The default scatter document leaves data labels off, so the test sets nothing and expects axis
// labels and markers but no label elements.
TEST(ScatterDetails, ScatterDefaultDrawsAxisAndMarkersWithoutLabels) {
    const Json document = scatter_details_default("scatter");
    const ChartLayout layout = scatter_details_layout(document);
    const std::vector<DrawElement> elements = scatter_details_of(layout);
    EXPECT_FALSE(scatter_details_ids_with(elements, "point-").empty());
    EXPECT_FALSE(scatter_details_ids_with(elements, "axisLabel-bottom-").empty());
    EXPECT_TRUE(scatter_details_ids_with(elements, "dataLabel-").empty());
    expect_scatter_details_finite(elements);
}

TEST(ScatterDetails, LegendShowsScatterIcons) {
    // The two rows differ in their group, which makes two series and so two legend icons. With one
    // shared group there would be no second icon to compare colours with.
    Json document = scatter_details_document(
        Json::array({Json::array({"a", 1, 2, 1, "G1"}), Json::array({"b", 3, 4, 1, "G2"})}));
    document["legend"]["visible"] = true;
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    const DrawElement* first = scatter_details_find(elements, "legendIcon-0");
    const DrawElement* second = scatter_details_find(elements, "legendIcon-1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, "icon:0");
    EXPECT_EQ(second->key, "icon:1");
    ASSERT_TRUE(first->fill && second->fill);
    EXPECT_NE(first->fill->color, second->fill->color);  // each series takes its own palette colour
}

// Whatever order the list gives, the name comes first and then x, y and size in brackets. With
// "size", "x" and the name A the text is "A (1, 3)": the name shows although it is not listed.
// Without a name the brackets go as well, leaving "1", and entries that are not text, like the 7,
// are ignored.
TEST(ScatterDetails, LabelTextsFollowTheFixedPartOrder) {
    ScatterPoint point;
    point.name = "A";
    point.x = 1;
    point.y = 2;
    point.size = 3;
    struct Case {
        Json content;
        std::string name;
        std::string text;
    };
    const Case cases[] = {
        {Json::array({"size", "x"}), "A", "A (1, 3)"},
        {Json::array({"x"}), "", "1"},
        {Json(), "A", "A"},  // no list: the name only
        {Json::array({"name"}), "", ""},
        {Json::array({"y", 7, "name"}), "A", "A (2)"},
        {Json::array(), "A", "A"},
    };
    for (const Case& c : cases) {
        Json document = Json::object();
        // Null content leaves the member out of the document, while an empty array is written as
        // such. The two take different paths through the reader but must both end in the name
        // alone.
        if (!c.content.is_null()) document["scatter"]["labelContent"] = c.content;
        point.name = c.name;
        EXPECT_EQ(scatter_label_text(read_scatter_point_options(document), Json(), point), c.text) << c.content.dump();
    }
    point.name = "B";
    // A size that is not a number is dropped from the text. As it was the only value asked for, no
    // empty brackets may remain after the name.
    point.size = std::nan("");
    const Json named = {{"scatter", {{"labelContent", {"name", "size"}}}}};
    EXPECT_EQ(scatter_label_text(read_scatter_point_options(named), Json(), point), "B");
    const Json formatted = Json::parse(R"({"scatter": {"labelContent": ["x"]},
        "annotations": {"dataLabels": {"numberFormat": {"mode": "custom",
            "customFormat": {"decimalPlaces": 2, "prefix": "$"}}}}})");
    point.x = 1.5;
    // The number format is read from the data label options and handed over separately; the point
    // options only say which parts to show. With two decimals and the prefix, 1.5 becomes $1.50.
    const Json format = read_data_label_options(formatted).number_format;
    EXPECT_EQ(scatter_label_text(read_scatter_point_options(formatted), format, point), "B ($1.50)");
}

// The distances come back in ascending order without repeats, starting at 0 for a label right on
// its point. Some are fixed and some follow from D, which depends on the label's size and the
// marker's radius. An infinite width makes D infinite too, so nothing derived from it may enter
// the list.
TEST(ScatterDetails, CandidateDistancesMergeEqualNeighbours) {
    // W 48, H 20, r2 8: D = ceil(24 + 8 + 8) = 40.
    EXPECT_EQ(scatter_label_distances(48, 20, 8),
              (std::vector<double>{0, 24, 32, 40, 50, 60, 62, 76, 78, 96, 112, 128, 148}));
    // A non-finite size keeps the fixed list.
    EXPECT_EQ(scatter_label_distances(INFINITY, 20, 8).size(), 11u);
}

TEST(ScatterDetails, LabelOverridesByArrayOrMember) {
    // In the array form the position is the point's index. Entry 0 is a bare number here, so the
    // override under test belongs to point 1, and asking for point 5, past the end, gives the
    // defaults.
    const Json as_array = {{"scatter", {{"dataLabels", {{"overrides", {1, {{"visible", false}}}}}}}}};
    EXPECT_TRUE(read_scatter_point_options(as_array).label(1).hidden);
    EXPECT_FALSE(read_scatter_point_options(as_array).label(5).hidden);
    // In the object form the key is the point's index written as text. Only point 3 has an entry,
    // so the font size of point 2 stays unset.
    const Json as_object = {{"scatter", {{"dataLabels", {{"overrides", {{"3", {{"fontSize", 9}}}}}}}}}};
    EXPECT_EQ(read_scatter_point_options(as_object).label(3).font_size, 9);
    EXPECT_FALSE(read_scatter_point_options(as_object).label(2).font_size);
}

// A label on a marker takes the labels' one contrast rule.
TEST(ScatterDetails, ReadableTextColours) {
    // Dark red gets white text and gold gets black. Text that can't be read as a colour falls back
    // to black.
    EXPECT_EQ(contrast_text_color("#8B0000"), "#FFFFFF");
    EXPECT_EQ(contrast_text_color("#FFD700"), "#000000");
    EXPECT_EQ(contrast_text_color("not a colour"), "#000000");
}

// Markers of one point in a plain (non-bubble) scatter chart.
std::vector<DrawElement> scatter_details_markers(const Json& scatter_options, std::vector<MarkerFootprint>* prints = nullptr,
                                                 const Json& legend_colors = nullptr) {
    // Two rows in two groups give two series of one point each, so per-series options can be told
    // from per-point ones by looking at markers 0 and 1.
    Json document = scatter_details_document(Json::array({Json::array({"A", 1, 2, 5, "G1"}), Json::array({"B", 3, 4, 5, "G2"})}));
    // Merges into the default scatter options instead of replacing them. In a merge patch a null
    // member removes that key, but arrays are taken over whole, so a null inside an array such as
    // seriesStrokes arrives as it is.
    document["scatter"].merge_patch(scatter_options);
    if (!legend_colors.is_null()) document["legend"]["colors"] = legend_colors;
    const ChartLayout layout = scatter_details_layout(document);
    std::vector<DrawElement> elements;
    // Calls the marker step directly, so the result holds markers and nothing else, in point
    // order. Points that give no footprint are left out of prints, which means its indexes match
    // the elements only if every point gave one.
    for (const ScatterPoint& point : layout.context.model.scatter_series->points)
        if (std::optional<MarkerFootprint> print = layout_scatter_marker(layout, point, elements); print && prints)
            prints->push_back(*print);
    return elements;
}

TEST(ScatterDetails, MarkerShapesSizesAndStrokes) {
    // Sizes are in pixels and get scaled to points when compared: the 10 px circle must be 7.5 pt
    // wide. An empty stroke_px means the marker must have no stroke at all.
    struct Case {
        const char* shape;
        double box_px;
        bool filled;
        std::optional<double> stroke_px;
    };
    const Case cases[] = {
        {"circle", 10, true, std::nullopt},
        {"square", 7, true, std::nullopt},
        {"diamond", 12, true, std::nullopt},
        {"cross", 12, false, 1.5},
        {"triangle", 7.5, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<DrawElement> markers = scatter_details_markers({{"shape", c.shape}});
        ASSERT_EQ(markers.size(), 2u) << c.shape;
        const DrawElement& m = markers[0];
        EXPECT_EQ(m.id, "point-0-0");
        EXPECT_EQ(m.kind, ElementKind::Point);
        EXPECT_EQ(m.key, "0");
        EXPECT_DOUBLE_EQ(m.width, c.box_px * 0.75) << c.shape;
        EXPECT_EQ(m.fill.has_value(), c.filled) << c.shape;
        // Only the cross sets a stroke. It has no fill, so its 1.5 px line, 1.125 pt, is all there
        // is to see of it.
        if (c.stroke_px) {
            ASSERT_TRUE(m.stroke_width) << c.shape;
            EXPECT_DOUBLE_EQ(*m.stroke_width, *c.stroke_px * 0.75);
        } else {
            EXPECT_FALSE(m.stroke) << c.shape;  // no stroke without bubbles and stroke options
        }
        // The circle is described by its box alone; the other shapes carry a path.
        EXPECT_EQ(m.path.has_value(), std::string(c.shape) != "circle") << c.shape;
    }
    // Palette fallbacks: "spreadsheet" and "" take the series palette.
    const std::vector<DrawElement> fallback =
        scatter_details_markers(Json::object(), nullptr, Json::array({"spreadsheet", ""}));
    ASSERT_EQ(fallback.size(), 2u);
    EXPECT_EQ(fallback[0].fill->color, "#8B0000");
    EXPECT_EQ(fallback[1].fill->color, "#FF4500");
    // The point override's colour wins; strokes need both a colour and a width.
    const std::vector<DrawElement> palette = scatter_details_markers({{"seriesStrokes", {nullptr, "#00FF00"}},
                                                                      {"seriesStrokeWidths", {2, 0}},
                                                                      {"overrides", {{"1", {{"color", "#123456"}}}}}});
    ASSERT_EQ(palette.size(), 2u);
    // Series 0 has width 2 but a null colour, and series 1 a colour but width 0. The override is
    // keyed by point index, so it recolours only the second marker and the first keeps its palette
    // colour.
    EXPECT_EQ(palette[0].fill->color, "#8B0000");
    EXPECT_FALSE(palette[0].stroke);  // a width without a colour draws no stroke
    EXPECT_EQ(palette[1].fill->color, "#123456");
    EXPECT_FALSE(palette[1].stroke);  // a colour with width 0 neither
}

TEST(ScatterDetails, BubbleMarkersHollowForZeroAndNegativeSizes) {
    Json document = scatter_details_document(Json::array({Json::array({"a", 1, 1, 0, "G"}), Json::array({"b", 2, 2, -50, "G"}),
                                                          Json::array({"c", 3, 3, 100, "G"})}),
                                             "bubble");
    const ChartLayout layout = scatter_details_layout(document);
    std::vector<DrawElement> elements;
    std::vector<MarkerFootprint> prints;
    // Dereferencing the result requires a footprint for each point, hollow ones included. It also
    // keeps elements and prints in step, so index 2 means the same bubble in both.
    for (const ScatterPoint& point : layout.context.model.scatter_series->points)
        prints.push_back(*layout_scatter_marker(layout, point, elements));
    ASSERT_EQ(elements.size(), 3u);
    // Size 0 would scale to a radius of 0, so a minimum keeps the point visible: 2.5 px across the
    // radius, 3.75 pt across the box.
    EXPECT_DOUBLE_EQ(elements[0].width, 2 * 1.875);  // radius 2.5 px
    EXPECT_FALSE(elements[0].fill);
    EXPECT_DOUBLE_EQ(*elements[0].stroke_width, 1.125);  // at least 1.5 px
    EXPECT_EQ(elements[0].stroke->color, "#8B0000");
    // A hollow bubble is not a disc, since there is no filled area behind a label. Only the filled
    // third bubble reports one.
    EXPECT_FALSE(prints[0].disc);
    // Half the largest |size|: sqrt(0.5) x 5 x 1.5.
    EXPECT_DOUBLE_EQ(elements[1].width, 2 * std::sqrt(0.5) * 7.5 * 0.75);
    EXPECT_FALSE(elements[1].fill);
    EXPECT_DOUBLE_EQ(elements[2].width, 2 * 7.5 * 0.75);
    ASSERT_TRUE(prints[2].disc);
    // The obstacle reaches 3 px beyond the bubble on each side, so it is 2 x 10.5 = 21 px wide.
    // Its group equals the point's index, 2, and not its series, which is 0 for all three rows.
    EXPECT_EQ(prints[2].obstacle.kind, 2);
    EXPECT_EQ(prints[2].obstacle.group, 2u);
    EXPECT_DOUBLE_EQ(prints[2].obstacle.rect.width(), 2 * (7.5 + 3));
}

TEST(ScatterDetails, HiddenCategoryNeitherDrawsNorBlocks) {
    Json document = scatter_details_document(Json::array({Json::array({"a", 1, 1, 1, "G1"}), Json::array({"b", 2, 2, 1, "G2"})}));
    // Only a real false hides a category; the text "no" does not. The second point also keeps its
    // ids with 1-1, so hiding a category must not renumber what is left.
    document["scatter"]["categoryVisibility"] = {{"G1", false}, {"G2", "no"}};
    document["annotations"]["dataLabels"]["visible"] = true;
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    EXPECT_EQ(scatter_details_ids_with(elements, "point-"), (std::vector<std::string>{"point-1-1"}));
    EXPECT_EQ(scatter_details_ids_with(elements, "dataLabel-"), (std::vector<std::string>{"dataLabel-1-1"}));
}

TEST(ScatterDetails, ValueAxisTicksLabelsAndHiddenZero) {
    Json document = scatter_details_document(Json::array({Json::array({"a", 1, 1, 1, "G"}), Json::array({"b", 9, 2, 1, "G"})}));
    // The override is looked up by the tick's value, not its position. It hides only the label:
    // all five gridlines are still expected, and the other labels keep their tick indexes 1 to 4.
    document["axes"]["bottom"]["labels"]["overrides"]["byValue"]["0"] = {{"visible", false}};
    document["axes"]["bottom"]["gridlines"]["visible"] = true;
    ChartLayout layout = scatter_details_layout(document);
    AxisScale scale;
    scale.min = 0;
    scale.max = 10;
    scale.step = 2.5;
    // Replaces the scale after the layout is built, so the ticks are known: 0, 2.5, 5, 7.5 and 10.
    // The paddings and the bottom band were measured before this and stay as they were.
    layout.paddings.scatter_scale = scale;
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    std::vector<DrawElement> elements;
    layout_scatter_value_axis(layout, metrics, elements);
    EXPECT_EQ(scatter_details_ids_with(elements, "gridline-bottom-").size(), 5u);
    EXPECT_EQ(scatter_details_ids_with(elements, "axisLabel-bottom-"),
              (std::vector<std::string>{"axisLabel-bottom-1", "axisLabel-bottom-2", "axisLabel-bottom-3",
                                        "axisLabel-bottom-4"}));
    const DrawElement* last = scatter_details_find(elements, "axisLabel-bottom-4");
    ASSERT_TRUE(last && last->text);
    EXPECT_EQ(last->text->text, "10.0");  // the step 2.5 asks for one decimal
    EXPECT_EQ(scatter_details_find(elements, "axisLabel-bottom-1")->text->text, "2.5");
    EXPECT_EQ(last->side, Side::Bottom);
    const Rect plot = layout.plot_frame();
    // The last tick is the scale's maximum, so its label is centred on the plot's right edge and
    // half of it hangs over.
    EXPECT_DOUBLE_EQ(last->x + last->width / 2, (plot.x + plot.width) * 0.75);
    // 12 pt is 16 px, and 1.1 x 16 = 17.6 rounds to 18 px, or 13.5 pt.
    EXPECT_DOUBLE_EQ(last->height, std::floor(1.1 * 16 + 0.5) * 0.75);  // 12 pt labels
    // They stand where the bottom band keeps their room: 4 px under the plot
    // for 12 pt labels at the default distance 8, max(4 / 2, 8 - 4).
    const EdgeBand& band = layout.paddings.bands.bottom;
    const BandSpan* room = band_span(band, "bottomLabel");
    ASSERT_TRUE(room);
    // The band's total less the end of the label span is the gap next to the plot. The label's y
    // below has to use the same 4 px, or it would be drawn outside the room kept for it.
    EXPECT_DOUBLE_EQ(band.total - room->end, 4);
    EXPECT_DOUBLE_EQ(last->y, (plot.y + plot.height + 4) * 0.75);

    // With the visible member gone the axis counts as hidden, and then the gridlines go too,
    // although their own switch is still on.
    document["axes"]["bottom"].erase("visible");
    const ChartLayout hidden = scatter_details_layout(document);
    // The metrics still point at the first layout's context and must be moved to the new one
    // before measuring. The list is cleared as well, because elements left from the first call
    // would fail the check for an empty one.
    metrics.context = &hidden.context;
    elements.clear();
    layout_scatter_value_axis(hidden, metrics, elements);
    EXPECT_TRUE(elements.empty());
}

TEST(ScatterDetails, LabelSwitchesPerSeriesAndPoint) {
    Json document = scatter_details_document(Json::array({Json::array({"a", 1, 1, 1, "G1"}), Json::array({"b", 2, 2, 1, "G2"}),
                                                          Json::array({"c", 3, 3, 1, "G2"})}));
    // The array is read per series: labels are off for G1 and on for G2. The override then takes
    // the label from point 2, leaving only the one of point 1, while all three markers stay.
    document["annotations"]["dataLabels"]["visible"] = {false, true};
    document["scatter"]["dataLabels"]["overrides"] = {{"2", {{"visible", false}}}};
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    EXPECT_EQ(scatter_details_ids_with(elements, "dataLabel-"), (std::vector<std::string>{"dataLabel-1-1"}));
    EXPECT_EQ(scatter_details_ids_with(elements, "point-").size(), 3u);
}

TEST(ScatterDetails, ManualPlacementAndLeadlineSwitches) {
    // leadline is the option object put into the document, and line says whether the moved label
    // must get a leader line.
    struct Case {
        Json leadline;
        bool line;
    };
    const Case cases[] = {
        {Json::object(), true},
        {{{"mode", "never"}}, false},
        {{{"enabled", false}}, false},
        {{{"attachTo", "anchor"}}, true},
    };
    for (const Case& c : cases) {
        Json document = scatter_details_document(Json::array({Json::array({"a", 1, 1, 1, "G"}), Json::array({"b", 9, 9, 1, "G"})}));
        document["annotations"]["dataLabels"]["visible"] = true;
        document["annotations"]["dataLabels"]["leadline"] = c.leadline;
        // The ratio is a share of the plot's width, measured from the marker's centre to the
        // label's centre. At 0.1 a plot 600 px wide would move the label 60 px to the right.
        document["scatter"]["dataLabels"]["overrides"] = {{"0", {{"manualPlacement", {{"dxRatio", 0.1}}}}}};
        const ChartLayout layout = scatter_details_layout(document);
        const std::vector<DrawElement> elements = scatter_details_of(layout);
        const DrawElement* label = scatter_details_find(elements, "dataLabel-0-0");
        const DrawElement* marker = scatter_details_find(elements, "point-0-0");
        ASSERT_TRUE(label && marker);
        const Rect plot = layout.plot_frame();
        const double cx = (marker->x + marker->width / 2) / 0.75;
        EXPECT_NEAR((label->x + label->width / 2) / 0.75, cx + 0.1 * plot.width, 1e-9) << c.leadline.dump();
        const DrawElement* line = scatter_details_find(elements, "leadline-dataLabel-0-0");
        EXPECT_EQ(line != nullptr, c.line) << c.leadline.dump();
        // When attached to the anchor, the line must end at the point itself, so the last path
        // command has the marker centre's x.
        if (line && json_text(json_member(c.leadline, "attachTo")) == "anchor") {
            ASSERT_TRUE(line->path && !line->path->empty());
            EXPECT_NEAR(line->path->back().a / 0.75, cx, 1e-9);
        }
    }
}

TEST(ScatterDetails, OverTwoHundredLabelsTheDroppedStayHidden) {
    Json rows = Json::array();
    for (int i = 0; i < 250; ++i) rows.push_back(Json::array({"p" + std::to_string(i), i, i % 17, 1, "G"}));
    Json document = scatter_details_document(std::move(rows));
    document["annotations"]["dataLabels"]["visible"] = true;
    // Room for every kept label clear of the others.
    document["canvas"]["width"] = 9000;
    // A large canvas keeps collisions out of the test, so a hidden label can only come from the
    // limit of 200.
    document["canvas"]["height"] = 3000;
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    std::size_t shown = 0, hidden = 0;
    // Dropped labels stay in the list with visible set to 0, so all 250 are found and are told
    // apart by that flag.
    for (const DrawElement& e : elements)
        if (e.id.starts_with("dataLabel-")) (e.visible ? shown : hidden) += 1;
    EXPECT_EQ(shown, 200u);
    EXPECT_EQ(hidden, 50u);
    // Kept labels are spread evenly over the points: i x 1.25 rounded down gives 0, 1, 2, 3, 5, 6
    // and so on. One in five is skipped, which makes the 50 hidden ones, and 4 is the first.
    const DrawElement* dropped = scatter_details_find(elements, "dataLabel-4-0");  // floor(i x 250 / 200) skips 4
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->visible, 0);
    EXPECT_FALSE(scatter_details_find(elements, "leadline-dataLabel-4-0"));
}

TEST(ScatterDetails, HostileCoordinatesAndSizesGiveFiniteGeometry) {
    // The first set has a range of 2e308, more than a double can hold, so a plain max minus min is
    // infinite. The second has sizes given as the texts nan and inf, and values close to zero. The
    // third has a single point and so a range of zero.
    const Json rows[] = {
        Json::array({Json::array({"a", 1e308, -1e308, 1e308, "G"}), Json::array({"b", -1e308, 1e308, -1e308, "G"})}),
        Json::array({Json::array({"a", 1, 1, "nan", "G"}), Json::array({"b", 1, 1, "inf", "G"}),
                     Json::array({"c", 1e-300, 5e-324, 1e-308, "G"})}),
        Json::array({Json::array({"only", 5, 5, 5, "G"})}),
    };
    // Each set runs as both chart types. The helper takes the rows by value, so the array is
    // unchanged for the second run.
    for (const Json& r : rows)
        for (const char* type : {"scatter", "bubble"}) {
            Json document = scatter_details_document(r, type);
            document["annotations"]["dataLabels"]["visible"] = true;
            document["scatter"]["diameter"] = 1e300;
            document["scatter"]["labelContent"] = {"name", "x", "y", "size"};
            expect_scatter_details_finite(scatter_details_of(scatter_details_layout(document)));
        }
}

TEST(ScatterDetails, ManyPointsStayBounded) {
    Json rows = Json::array();
    // The steps 97 and 89 share no factor, so no two of the 1000 points fall on the same spot.
    // Sizes run from 1 to 5 over nine series.
    for (int i = 0; i < 1000; ++i) rows.push_back(Json::array({"p", i % 97, (i * 7) % 89, i % 5 + 1, "G" + std::to_string(i % 9)}));
    Json document = scatter_details_document(std::move(rows), "bubble");
    document["annotations"]["dataLabels"]["visible"] = true;
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    EXPECT_EQ(scatter_details_ids_with(elements, "point-").size(), 1000u);  // the most a document holds
    expect_scatter_details_finite(elements);
}

TEST(ScatterDetails, LabelOnAFilledBubbleReadsOnIt) {
    // A null background or override colour stands for none. The label's own font colour is set to
    // black below, so white text in the first case can only come from the contrast rule.
    struct Case {
        const char* marker_color;
        Json background;
        Json override_color;
        std::string text_color;
    };
    const Case cases[] = {
        {"#8B0000", nullptr, nullptr, "#FFFFFF"},        // dark bubble: white text
        {"#FFD700", "transparent", nullptr, "#000000"},  // light bubble: black text
        {"#8B0000", "#EEEEEE", nullptr, "#000000"},       // an opaque background keeps the text colour
        {"#8B0000", nullptr, "#00FF00", "#00FF00"},       // so does an explicit colour
    };
    for (const Case& c : cases) {
        Json document = scatter_details_document(
            Json::array({Json::array({"A", 5, 5, 100, "G"}), Json::array({"b", 1, 1, 1, "G"})}), "bubble");
        // Diameter 80 gives a radius of 40 x 1.5 = 60 px for the largest bubble, size 100. The
        // other, of size 1, gets a tenth of that.
        document["scatter"]["diameter"] = 80;
        document["legend"]["colors"] = {c.marker_color};
        document["annotations"]["dataLabels"]["visible"] = true;
        document["annotations"]["dataLabels"]["fontColor"] = "#000000";
        document["annotations"]["dataLabels"]["backgroundColor"] = c.background;
        if (!c.override_color.is_null())
            document["scatter"]["dataLabels"]["overrides"]["0"]["fontColor"] = c.override_color;
        const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
        const DrawElement* label = scatter_details_find(elements, "dataLabel-0-0");
        const DrawElement* bubble = scatter_details_find(elements, "point-0-0");
        ASSERT_TRUE(label && label->text && bubble) << c.marker_color;
        // The label fits inside the bubble (radius 60 px) and starts on the point.
        EXPECT_NEAR(label->x + label->width / 2, bubble->x + bubble->width / 2, 1e-9);
        EXPECT_EQ(label->text->font_color, c.text_color) << c.marker_color << " " << c.background.dump();
        // A label centred on its point needs no leader line, so none may be drawn.
        EXPECT_FALSE(scatter_details_find(elements, "leadline-dataLabel-0-0"));
    }
}

TEST(ScatterDetails, LabelsKeepClearOfFreeTextBoxes) {
    Json document = scatter_details_document(
        Json::array({Json::array({"Alpha", 5, 5, 1, "G"}), Json::array({"b", 1, 1, 1, "G"}), Json::array({"c", 9, 9, 1, "G"})}));
    document["annotations"]["dataLabels"]["visible"] = true;
    const std::vector<DrawElement> plain = scatter_details_of(scatter_details_layout(document));
    const DrawElement* marker = scatter_details_find(plain, "point-0-0");
    const DrawElement* free_label = scatter_details_find(plain, "dataLabel-0-0");
    ASSERT_TRUE(marker && free_label);
    // Converted back to pixels, because the text box below is placed in pixels. It gets its place
    // as a share of the chart, hence the divisors 800 and 450, which have to match the size of the
    // default canvas.
    const double cx = (marker->x + marker->width / 2) / 0.75, cy = (marker->y + marker->height / 2) / 0.75;
    // Without the box the label sits straight above its point.
    EXPECT_LT(free_label->y / 0.75 + free_label->height / 0.75, cy);

    // A text box (80 x 20 px) just above the point, where that label was.
    document["multilines"] = Json::array({{{"id", "note"}, {"text", "Note"}, {"positionRelativeTo", "fullChart"},
                                           {"leftXPercentage", (cx - 40) / 800}, {"topYPercentage", (cy - 32) / 450},
                                           {"width", 80}}});
    const std::vector<DrawElement> elements = scatter_details_of(scatter_details_layout(document));
    const DrawElement* label = scatter_details_find(elements, "dataLabel-0-0");
    ASSERT_TRUE(label);
    const double x0 = label->x / 0.75, y0 = label->y / 0.75;
    const double x1 = x0 + label->width / 0.75, y1 = y0 + label->height / 0.75;
    // The box covers cx - 40 to cx + 40 and cy - 32 to cy - 12. The test widens that by 4 px on
    // every side, so the label must keep a gap and not merely avoid touching.
    const bool overlaps = x0 < cx + 44 && x1 > cx - 44 && y0 < cy - 8 && y1 > cy - 36;
    EXPECT_FALSE(overlaps) << x0 << " " << y0 << " " << x1 << " " << y1 << " point " << cx << " " << cy;
}

// The pictures to look at: KG_SCATTER_DETAILS_SVG=<dir> writes them.
TEST(ScatterDetails, DefaultsDrawToSvg) {
    // Null when the variable is not set. Then nothing is written and the test only checks that SVG
    // text is produced. The directory has to exist already, as opening a file does not create it,
    // and a failed write goes unnoticed.
    const char* dir = std::getenv("KG_SCATTER_DETAILS_SVG");
    // Forty points in three series on a grid of 50 by 23, close enough for labels to compete.
    // Sizes run from -1 to 5, so hollow bubbles appear among the filled ones.
    Json crowded_rows = Json::array();
    for (int i = 0; i < 40; ++i)
        crowded_rows.push_back(Json::array({"P" + std::to_string(i), (i * 37) % 50, (i * 11) % 23, (i % 7) - 1,
                                            "S" + std::to_string(i % 3)}));
    for (const char* type : {"scatter", "bubble", "crowded"}) {
        const bool crowded = std::string_view(type) == "crowded";
        Json document = crowded ? scatter_details_document(crowded_rows, "bubble") : scatter_details_default(type);
        if (crowded) {
            // One shape for each of the three series.
            document["scatter"]["shapes"] = {"circle", "square", "diamond"};
            document["scatter"]["labelContent"] = {"name", "x", "y"};
        }
        document["annotations"]["dataLabels"]["visible"] = true;
        document["axes"]["bottom"]["gridlines"]["visible"] = true;
        document["legend"]["visible"] = true;
        const ChartLayout layout = scatter_details_layout(document);
        ChartDrawing drawing;
        drawing.id = type;
        // The canvas is in pixels, while the drawing's size must be in points like its elements,
        // or they would not fill the picture.
        drawing.width = layout.context.model.canvas_width * 0.75;
        drawing.height = layout.context.model.canvas_height * 0.75;
        drawing.elements = scatter_details_of(layout);
        const std::string svg = drawing_to_svg(drawing);
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        if (dir) std::ofstream(std::string(dir) + "/" + type + ".svg") << svg;
    }
}

}  // namespace
}  // namespace kg::chart

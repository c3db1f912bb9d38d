// The per-point, per-series and per-tick option records: which layer a value
// comes from, and that a value of the wrong type counts as absent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/model/line_label_options.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/model/pie_rows.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"
#include "src-pptx-com-addin/engine/model/series_outline_options.h"

namespace kg::chart {
namespace {

// Label overrides are accepted as an array by position or as an object keyed by the point index,
// while marker overrides are accepted only as an object. The same "overrides" name therefore
// follows two rules, depending on where it stands.
TEST(ModelPointOptions, ScatterOverridesByArrayOrObject) {
    const ScatterPointOptions listed = read_scatter_point_options(Json::parse(R"({"scatter": {
        "overrides": [{"color": "#ff0000"}],
        "dataLabels": {"overrides": [{"fontColor": 3}, {"visible": false, "fontFamily": 7}]},
        "labelContent": ["size", 4, "x", "name"],
        "categoryVisibility": {"A": false, "B": "false", "C": true}}})"));
    EXPECT_FALSE(listed.marker(0).color);  // marker overrides count only as an object
    // Given and usable are kept apart: the number 3 marks the font colour as given but yields no
    // colour, whereas the null in the keyed document below counts as not given.
    EXPECT_TRUE(listed.label(0).font_color_given);
    EXPECT_FALSE(listed.label(0).font_color);
    EXPECT_TRUE(listed.label(1).hidden);
    EXPECT_FALSE(listed.label(1).font_family);
    // The order of the content list does not matter, and the entry 4 is skipped without spoiling
    // the rest.
    EXPECT_TRUE(listed.label_x && listed.label_size);
    EXPECT_FALSE(listed.label_y);
    EXPECT_FALSE(listed.category_shown("A"));
    // Only the boolean false hides a category; the text "false" leaves it shown.
    EXPECT_TRUE(listed.category_shown("B"));
    EXPECT_TRUE(listed.category_shown("C"));

    const ScatterPointOptions keyed = read_scatter_point_options(Json::parse(R"({"scatter": {
        "overrides": {"2": {"shape": "square", "strokeWidth": "2"}},
        "dataLabels": {"overrides": {"2": {"fontColor": null, "fontSize": 9}}},
        "labelContent": "x"}})"));
    // The object key "2" is the point index written as text.
    EXPECT_EQ(keyed.marker(2).shape, "square");
    EXPECT_FALSE(keyed.marker(2).stroke_width);
    EXPECT_FALSE(keyed.label(2).font_color_given);
    EXPECT_EQ(keyed.label(2).font_size, 9);
    EXPECT_FALSE(keyed.label_x);  // not an array: the name only
}

// The first argument of tick_hidden chooses the lookup: by the tick's value text when true, by its
// index when false. The two maps are never mixed, so index 1 is hidden in one mode and shown in
// the other. As elsewhere, only the boolean false hides.
TEST(ModelPointOptions, AxisLabelTicksHiddenByTheirOverrides) {
    const AxisLabelOptions labels = read_axis_label_options(Json::parse(R"({"overrides": {
        "byValue": {"2.5": {"visible": false}, "5": {"visible": "false"}},
        "byIndex": {"1": {"visible": false}}}})"));
    EXPECT_TRUE(labels.given);
    EXPECT_TRUE(labels.tick_hidden(true, 0, "2.5"));
    EXPECT_FALSE(labels.tick_hidden(true, 0, "5"));
    EXPECT_FALSE(labels.tick_hidden(true, 1, "0"));  // by value, the index does not count
    EXPECT_TRUE(labels.tick_hidden(false, 1, ""));
    EXPECT_FALSE(read_axis_label_options(Json()).given);
}

// Bars and donut take their outlines from the bar block, waterfall and pie from their own. Only
// pie reports a shared line with a colour.
TEST(ModelPointOptions, SwatchOutlinesFollowTheChartType) {
    const Json document = Json::parse(R"({
        "bar": {"seriesStrokes": ["#b"], "seriesStrokeWidths": [2]},
        "waterfall": {"seriesStrokes": ["#w"]},
        "pie": {"seriesStrokes": [5, "#p"], "seriesStrokeDashArrays": ["4 2"],
                "line": {"color": "#l", "width": "3", "dashArray": "1 1"}}})");
    const struct {
        const char* type;
        const char* stroke0;
        bool shared_line;
    } cases[] = {{"stackedBar", "#b", false}, {"donut", "#b", false}, {"waterfall", "#w", false}, {"pie", "", true}};
    for (const auto& c : cases) {
        const SeriesOutlineOptions o = read_series_outline_options(document, c.type, 2);
        // An absent stroke is folded into the empty text so that it fits the table. For pie the
        // first entry is the number 5, which is no colour, hence the empty expectation.
        EXPECT_EQ(o.stroke_of(0).value_or(""), c.stroke0) << c.type;
        EXPECT_EQ(o.shared_line, c.shared_line) << c.type;
        EXPECT_EQ(o.line_color.has_value(), c.shared_line) << c.type;
    }
    const SeriesOutlineOptions pie = read_series_outline_options(document, "pie", 2);
    EXPECT_EQ(pie.stroke_of(1), "#p");
    EXPECT_FALSE(pie.line_width);  // a text is no width
    EXPECT_EQ(pie.dash_array_of(0), "4 2");
    // The dash list has one entry, so the second slice has none; the value is not repeated for
    // later slices.
    EXPECT_FALSE(pie.dash_array_of(1));
    // The lists may be objects keyed by the series index as well.
    const SeriesOutlineOptions keyed = read_series_outline_options(
        Json::parse(R"({"bar": {"seriesStrokes": {"1": "#k"}, "seriesStrokeWidths": {"0": 3}}})"), "stackedBar", 2);
    EXPECT_FALSE(keyed.stroke_of(0));
    EXPECT_EQ(keyed.stroke_of(1), "#k");
    EXPECT_EQ(keyed.width_of(0), 3);
    EXPECT_FALSE(keyed.width_of(1));
}

// A present value of the wrong type settles a field at its default, while an absent one leaves it
// open. "14pt" is read as 14, the family 5 becomes Arial, and the null font colour stays unset.
// The background has no such default: the number 3 gives no colour.
TEST(ModelPointOptions, LineLabelLayersPresentValuesDecide) {
    const LineLabelOptions options = read_line_label_options(Json::parse(R"({"line": {"dataLabels": {
        "series": {"1": {"fontSize": "14pt", "fontFamily": 5, "fontColor": null, "backgroundColor": 3}}}}})"));
    const LineLabelStyle& series = options.series_style(1);
    EXPECT_EQ(series.font_size, 14);
    EXPECT_EQ(series.font_family, "Arial");  // present but no text: the default, not the next layer
    EXPECT_FALSE(series.font_color);
    EXPECT_FALSE(series.background_color);
    // A series without an entry has an empty style rather than defaults, so a caller can tell that
    // nothing was set for it.
    EXPECT_FALSE(options.series_style(0).font_size);

    // The series layer may also be an array by position. The font size true is present but no
    // number, so it becomes the default 11.
    const LineLabelOptions listed = read_line_label_options(Json::parse(R"({"line": {"dataLabels": {
        "series": [{}, {"fontSize": true, "visible": false}]}}})"));
    EXPECT_EQ(listed.series_style(1).font_size, 11);
    EXPECT_EQ(listed.series_style(1).visible, false);
}

// One document serves both readers: read_pie_options for the settings and read_pie_rows for the
// data. Five rows follow the header, and four remain after the blank one is dropped.
TEST(ModelPointOptions, PieCentreLabelHiddenRowsAndDataRows) {
    const Json document = Json::parse(R"({
        "pie": {"centerLabel": {"visible": true, "content": "slice", "slice": 1.5, "fontSize": "9"}},
        "seriesLabels": {"fontColor": "#123456"},
        "seriesVisibility": {"overrides": {"1": false, "2": "false"}},
        "seriesData": [["h", "v"], ["a", " 7 "], ["", null], ["b", "7x"], [3, "1e400"], ["c"]]})");
    const PieOptions pie = read_pie_options(document);
    EXPECT_TRUE(pie.center_label.visible);
    EXPECT_FALSE(pie.center_label.slice);  // not a whole number
    EXPECT_FALSE(pie.center_label.font_size);
    EXPECT_EQ(pie.series_label_font_color, "#123456");
    // The hidden rows are keyed by index as text, and again the text "false" does not hide.
    EXPECT_TRUE(pie.row_hidden(1));
    EXPECT_FALSE(pie.row_hidden(2));

    const std::vector<PieDataRow> rows = read_pie_rows(document);
    ASSERT_EQ(rows.size(), 4u);  // the blank row is dropped
    EXPECT_EQ(rows[0].name, "a");
    // Spaces around the number are ignored, so " 7 " is 7, but trailing letters as in "7x" make
    // the whole cell no number.
    EXPECT_EQ(rows[0].value, 7);
    EXPECT_FALSE(rows[1].value);
    // Without a value the plain number is NaN, not 0, so an unreadable cell cannot pass for a real
    // zero.
    EXPECT_TRUE(std::isnan(rows[1].number));
    // A numeric name cell is turned into text and not treated as a wrong type.
    EXPECT_EQ(rows[2].name, "3");
    EXPECT_FALSE(rows[2].value);  // beyond the finite range
    EXPECT_EQ(rows[3].name, "");  // a row without a value cell draws nothing
    EXPECT_FALSE(rows[3].value);
}

}  // namespace
}  // namespace kg::chart

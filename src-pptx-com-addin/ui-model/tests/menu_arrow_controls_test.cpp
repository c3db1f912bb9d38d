// The arrow toolbars on small hand-made documents: an arrow's label parts
// and values, the preview lines and cards of the label-part choices, the
// "Arrow" module, the label text module and the number-format modules of
// the value parts.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/menu/arrow_controls.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_label_model.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;
using menu::test_support::hit_with;
using menu::test_support::Request;

// Turns a list of parts into one string with bars between them, so that a table row can state both
// the parts and their order.
std::string arrow_test_join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "|") + p;
    return out;
}

// Names are matched by exact letters, and repeats and non-strings are dropped: the first row keeps
// only percentage and label. A CAGR has no absolute part, so a list holding only that counts as
// empty and the default applies: percentage, with label in front if the arrow has a text. An
// old-style displayMode is read when there is no list, and an arrow that is not an object gets the
// default.
TEST(ArrowLabelParts, PartsAndText) {
    struct Case {
        const char* arrow;
        const char* kind;
        const char* parts;
    };
    const Case cases[] = {
        {R"({"labelParts": ["percentage", "label", "percentage", "Label", 3]})", "difference", "percentage|label"},
        {R"({"labelParts": ["absolute"], "label": "Growth"})", "cagr", "label|percentage"},
        {R"({"labelParts": ["absolute"]})", "cagr", "percentage"},
        {R"({"labelParts": []})", "level", "percentage"},
        {R"({"label": "  ", "text": "Sales"})", "difference", "label|percentage"},
        {R"({"displayMode": "absoluteWithPercentage"})", "level", "absolute|percentage"},
        {R"({"displayMode": "absoluteWithPercentage"})", "cagr", "percentage"},
        {R"({"displayMode": "percentage", "label": "x"})", "difference", "label|percentage"},
        {R"({"displayMode": "percentageWithAbsolute"})", "difference", "percentage|absolute"},
        {"7", "difference", "percentage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        EXPECT_EQ(arrow_test_join(arrow_label_parts(J(c.arrow), c.kind)), c.parts);
    }
    // A label of blanks counts as missing, so the text member is used, with its outer blanks
    // removed.
    EXPECT_EQ(arrow_label_text(J(R"({"label": "  ", "text": " Sales "})")), "Sales");
    EXPECT_EQ(arrow_label_text(J(R"({"label": 3})")), "");
}

// An arrow's values come from its two ends, found either by start and end columns or by anchor
// points. The absolute value is end minus start, and the percentage is that over the size of the
// start, except for a CAGR, which has a percentage only.
TEST(ArrowLabelValues, ValuesOfEachKind) {
    struct Case {
        const char* name;
        const char* document;
        const char* arrow;
        const char* kind;
        // An empty optional means the value cannot be worked out, which is not the same as 0: a
        // difference from 0 has a percentage of 0, but a CAGR from 0 has none.
        std::optional<double> absolute, percentage;
    };
    // In the sums row " 10 " counts as 10 and "x" as 0, so both columns come to 50. The CAGR over
    // two periods is the square root of 121/100, less 1: 10%. It needs a positive start, an end
    // not below 0 in these rows, and at least one period. On the 100% chart, 30 to 45 gives 15 for
    // both values, since the percentage there is the difference in points and not 15/30.
    const Case cases[] = {
        {"difference from 0", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 0, 5]]})",
         R"({"start": 0, "end": 1})", "difference", 5.0, 0.0},
        {"difference of sums", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 40, 50], ["t", " 10 ", "x"]]})",
         R"({"start": 0, "end": 1})", "difference", 0.0, 0.0},
        {"CAGR over two columns", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b", "c"], ["s", 100, 110, 121]]})",
         R"({"start": 0, "end": 2})", "cagr", std::nullopt, 10.0},
        {"CAGR from 0", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 0, 10]]})",
         R"({"start": 0, "end": 1})", "cagr", std::nullopt, std::nullopt},
        {"CAGR to below 0", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 10, -1]]})",
         R"({"start": 0, "end": 1})", "cagr", std::nullopt, std::nullopt},
        {"CAGR over no period", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 10, 20]]})",
         R"({"start": 1, "end": 1})", "cagr", std::nullopt, std::nullopt},
        {"level to a level line",
         R"({"chartType": "stackedBar", "seriesData": [["", "a"], ["s", 40]], "annotations": {"levelLines": {"h": {"value": " 50 "}}}})",
         R"({"anchorPoints": [{"columnIndex": 0, "seriesIndex": 0}, {"kind": "levelLine", "lineId": "h"}]})", "level", 10.0,
         25.0},
        {"level on a 100% chart", R"({"chartType": "stackedBar100", "seriesData": [["", "a", "b"], ["s", 30, 45]]})",
         R"({"anchorPoints": [{"columnIndex": 0, "seriesIndex": 0}, {"columnIndex": 1, "seriesIndex": 0}]})", "level", 15.0,
         15.0},
        {"stacked edge skips other signs",
         R"({"chartType": "stackedBar", "seriesData": [["", "a"], ["s", 5], ["t", -3], ["u", 4]]})",
         R"({"anchorPoints": [{"columnIndex": 0, "seriesIndex": 2}]})", "level", -9.0, -100.0},
        {"clustered takes the value", R"({"chartType": "clusteredBar", "seriesData": [["", "a"], ["s", 5], ["t", -3], ["u", 4]]})",
         R"({"anchorPoints": [{"columnIndex": 0, "seriesIndex": 2}]})", "level", -4.0, -100.0},
        {"negative column total", R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", -2, 2], ["t", -3, -3]]})",
         R"({"anchorPoints": [{"columnIndex": 0}, {"columnIndex": 1}]})", "level", 7.0, 140.0},
        {"waterfall levels", R"({"chartType": "waterfall", "seriesData": [["", "a", "b", "c", "d"], ["s", 10, 5, 0, 3]],
            "waterfall": {"columns": {"2": {"isTotal": true}}}})",
         R"({"start": 2, "end": 3})", "difference", 3.0, 20.0},
    };
    // In the stacked row the edge of series 2 is 5 + 4 = 9, without the -3, while a clustered bar
    // starts at the axis and gives 4. The missing second anchor counts as 0, hence -9 and -4, both
    // -100%. In the negative row the columns stand at -5 and 2, the second being its positive part
    // and not its net -1: the rise is 7, and 7/5 is 140%. The waterfall runs 10, 15, 15 for the
    // total, then 18, so the last step is 3 on 15, or 20%.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r{J(c.document), {}, {}, {}};
        const ArrowLabelValues v = arrow_label_values(r.context(), J(c.arrow), c.kind);
        // Both checks have to come before the values are read, because reading an empty optional
        // is undefined. A mismatch ends the whole test, so later rows do not run.
        ASSERT_EQ(v.absolute.has_value(), c.absolute.has_value());
        ASSERT_EQ(v.percentage.has_value(), c.percentage.has_value());
        if (c.absolute) {
            EXPECT_NEAR(*v.absolute, *c.absolute, 1e-9);
        }
        if (c.percentage) {
            EXPECT_NEAR(*v.percentage, *c.percentage, 1e-9);
        }
    }
}

// Cells are read leniently: text holding a number counts, even with blanks around it, while other
// text, a boolean and a row past the end give 0.
TEST(ArrowLabelValues, SeriesCells) {
    Request r{J(R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", " 2.5 ", "x"], ["t", true, null]]})"),
              {}, {}, {}};
    // The header row is left out, so row 0 is series "s" and row 1 is "t".
    const auto rows = arrow_series_rows(r.document);
    EXPECT_EQ(series_value_or_zero(r.context(), rows, 0, 0), 2.5);
    EXPECT_EQ(series_value_or_zero(r.context(), rows, 0, 1), 0.0);
    EXPECT_EQ(series_value_or_zero(r.context(), rows, 1, 0), 0.0);
    EXPECT_EQ(series_value_or_zero(r.context(), rows, 5, 0), 0.0);
    // A clustered chart finds a series by its place in the series list.
    Request clustered{J(R"({"chartType": "clusteredBar"})"), {}, {}, {}};
    // Series 7 stands second in this list, which makes its row 1. An index that is not listed is
    // taken as the row itself if there is such a row, so 1 stays 1; 9 is neither listed nor among
    // the two rows and gives -1.
    clustered.state.series_indices = {4, 7};
    EXPECT_EQ(series_row_index(clustered.context(), 2, 7), 1);
    EXPECT_EQ(series_row_index(clustered.context(), 2, 1), 1);
    EXPECT_EQ(series_row_index(clustered.context(), 2, 9), -1);
}

// The preview lines of the label parts (the arrow label preview cards
// are made of them).
TEST(ArrowLabelPreview, PreviewLines) {
    // Builds the expected markup in one place. The comparisons are exact, so a changed space or
    // style order in the preview fails them.
    const auto line = [](const char* colour, const char* weight, const char* text) {
        return std::string("<div style=\"font-size:11px; line-height:1.1; color:") + colour + "; font-weight:" + weight +
               ";\">" + text + "</div>";
    };
    // Without a label text the card shows a placeholder, whose angle brackets must be escaped or a
    // browser would take it for a tag.
    EXPECT_EQ(label_parts_preview_html("label", "", std::nullopt, std::nullopt, Json::object()),
              line("#444", "500", "&lt;text&gt;"));
    // As the second line the percentage gets brackets and the lighter colour. "(+25.5%)" has eight
    // characters, one more than the seven that fit, so its middle is cut.
    EXPECT_EQ(label_parts_preview_html("absolute|percentage", "", "+20", "+25.5%", Json::object()),
              line("#444", "400", "+20") + line("#666", "400", "(+...%)"));
    // Alone, the percentage is the first line: it takes the darker colour, and "(+25%)" with six
    // characters is shown in full.
    EXPECT_EQ(label_parts_preview_html("percentage", "", "+20", "(+25%)", Json::object()), line("#444", "400", "(+25%)"));
    // An absent value renders nothing and does not count as a line.
    EXPECT_EQ(label_parts_preview_html("absolute|percentage", "", std::nullopt, "+5%", J(R"({"fontColorPercentage": ""})")),
              line("#444", "400", "+5%"));
    // A colour set for the percentage replaces the default, while the empty one above does not.
    EXPECT_EQ(label_parts_preview_html("percentage", "", std::nullopt, "+5%", J(R"({"fontColorPercentage": "red"})")),
              line("red", "400", "+5%"));
    EXPECT_EQ(label_parts_preview_html("label", "A&B", std::nullopt, std::nullopt, Json::object()),
              line("#444", "500", "A&amp;B"));
    EXPECT_EQ(shorten_text_middle("abcdefg", 7), "abcdefg");
    // Seven places less three dots leave two characters at each end.
    EXPECT_EQ(shorten_text_middle("abcdefgh", 7), "ab...gh");
    EXPECT_EQ(shorten_text_middle("Revenues", 7), "Re...es");
}

TEST(ArrowControls, DisplayOptions) {
    // The first column is 0, so growth from it is undefined, and the data labels ask for one
    // decimal; both show in the cards below.
    Request r{J(R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 0, 10]],
                   "annotations": {"dataLabels": {"numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 1}}}}})"),
              {}, {}, {}};
    // A CAGR is offered only the four choices without an absolute part.
    const auto cagr = arrow_format_controls(r.context(), J(R"({"start": 0, "end": 1})"), "cagr");
    std::vector<std::string> order;
    for (const Json& o : cagr) order.push_back(o["value"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"percentage", "label", "percentage|label", "label|percentage"}));
    EXPECT_EQ(cagr[2]["triggerLabel"], "Percentage / Label");
    EXPECT_EQ(cagr[0]["gridColumns"], 3);
    // The angle brackets around the text make sure that it is the whole content of a line and not
    // part of a longer one.
    EXPECT_NE(cagr[0]["label"].get<std::string>().find(">N/M</div>"), std::string::npos);
    // Pins the line break and ten spaces in front of the markup, because the label is handed on as
    // an exact string.
    EXPECT_EQ(cagr[0]["label"].get<std::string>().substr(0, 11), "\n          ");

    const auto difference = arrow_format_controls(r.context(), J(R"({"start": 1, "end": 0})"), "difference");
    // Three single parts, six ordered pairs and six ordered triples make 15. The loop below
    // indexes up to 14, so the count must hold first.
    ASSERT_EQ(difference.size(), 15u);
    const char* expected[] = {"absolute", "percentage", "label", "absolute|percentage", "percentage|absolute",
                              "absolute|label", "percentage|label", "label|absolute", "label|percentage",
                              "absolute|label|percentage", "absolute|percentage|label", "percentage|absolute|label",
                              "percentage|label|absolute", "label|absolute|percentage", "label|percentage|absolute"};
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(difference[i]["value"], expected[i]);
    // -10 in the data labels' format of one decimal.
    EXPECT_NE(difference[0]["label"].get<std::string>().find(">-10.0</div>"), std::string::npos);
    // The same arrow turned round shows that a rise gets a plus sign.
    const auto rising = arrow_format_controls(r.context(), J(R"({"start": 0, "end": 1})"), "difference");
    EXPECT_NE(rising[0]["label"].get<std::string>().find(">+10.0</div>"), std::string::npos);
}

// The controls look the arrow up by its id in the annotation groups and report which group held
// it. The stroke is one string, the width, a bar and the dash pattern: width 3 with dash-dot gives
// "3|10,5,2,5", and a solid line leaves the part after the bar empty.
TEST(ArrowControls, StyleControl) {
    struct Case {
        const char* name;
        const char* annotations;
        AttributeMap attributes;
        // A missing width and a width of 0 both read as 1.5. Style names must match by letter
        // case, so "Dashed" falls back to a solid line.
        const char* stroke;
        // Names the member that must be true in the result. With the same id in two groups the
        // CAGR is found first.
        const char* kind_flag;
    };
    const Case cases[] = {
        {"empty style", R"({"cagrs": {"a": {}}})", {{"arrow-line-id", "a"}}, "1.5|", "isCAGR"},
        {"width 0", R"({"levelArrows": {"a": {"lineWidth": 0, "lineStyle": "dashed"}}})", {{"arrow-line-id", "a"}}, "1.5|5,5",
         "isLevel"},
        {"dash-dot", R"({"differenceArrows": {"a": {"lineWidth": 3, "lineStyle": "dash-dot"}}})", {{"arrow-line-id", "a"}},
         "3|10,5,2,5", "isDifference"},
        {"letter case", R"({"differenceArrows": {"a": {"lineWidth": 2, "lineStyle": "Dashed"}}})", {{"arrow-line-id", "a"}},
         "2|", "isDifference"},
        {"CAGR first", R"({"cagrs": {"a": {}}, "differenceArrows": {"a": {}}})", {{"arrow-line-id", "a"}}, "1.5|", "isCAGR"},
        {"data-arrow-id", R"({"cagrs": {"a": {}}})", {{"arrow-line-id", ""}, {"data-arrow-id", "a"}}, "1.5|", "isCAGR"},
        {"false counts as found", R"({"levelArrows": {"a": false}})", {{"arrow-line-id", "a"}}, "1.5|", "isLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r{Json{{"annotations", J(c.annotations)}}, hit_with({"contextMenu-arrow"}, c.attributes), {}, {}};
        const auto config = arrow_style_controls(r.context(), r.hit);
        // The result is optional and is dereferenced from here on, so an arrow that was not found
        // has to end the test.
        ASSERT_TRUE(config);
        EXPECT_EQ((*config)["strokeStyleValue"], c.stroke);
        EXPECT_EQ((*config)["controls"]["strokeStyle"]["currentValue"], c.stroke);
        EXPECT_EQ((*config)[c.kind_flag], true);
        // The identity is built from the id that was used, so the row with an empty arrow-line-id
        // also shows that data-arrow-id took over.
        EXPECT_EQ((*config)["identity"], "arrow-a");
        EXPECT_EQ((*config)["lineColor"], "#000000");
        EXPECT_EQ((*config)["labelShape"], "pill");
        EXPECT_EQ((*config)["controls"]["keyOrder"],
                  J(R"(["labelShape", "displayType", "lineColor", "strokeStyle", "reverseDirection"])"));
        // An arrow always needs a visible line, so the choices must offer neither "None" nor a
        // width of 0.
        for (const Json& option : (*config)["controls"]["strokeStyle"]["options"]) {
            EXPECT_NE(option["value"], "None");
            EXPECT_NE(option["value"], "0|");
        }
    }
    // Null counts as no arrow, unlike the false in the table above, which is found and gets the
    // defaults.
    Request none{J(R"({"annotations": {"cagrs": {"a": null}}})"), hit_with({"contextMenu-arrow"}, {{"arrow-line-id", "a"}}),
                 {}, {}};
    EXPECT_FALSE(arrow_style_controls(none.context(), none.hit));
    // A document without any annotations takes the same way out and gives no controls.
    Request no_annotations{J("{}"), hit_with({"contextMenu-arrow"}, {{"arrow-line-id", "a"}}), {}, {}};
    EXPECT_FALSE(arrow_style_controls(no_annotations.context(), no_annotations.hit));
}

// A click on one part of an arrow's label gives a list of modules: first the font module of that
// part, then number-format modules. A value part brings its own format, while the text part brings
// one for each value part shown beside it.
TEST(ArrowControls, LabelTextControls) {
    const Json doc = J(R"({"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["s", 40, 50]],
        "annotations": {"differenceArrows": {"d": {"start": 0, "end": 1, "label": "Gap", "labelParts": ["label", "percentage"],
                                                   "fontColorPercentage": "#123456", "fontSizeAbsolute": "14"},
                                             "e": {"labelParts": ["label", "absolute", "percentage"], "fontSizeAbsolute": "big"}},
                        "cagrs": {"c": {}, "f": false}}})");
    // Builds a new request for each call, so no state is carried from one part to the next. Font
    // families are set because the font menu lists them from the state.
    const auto controls_for = [&](const char* id, const char* part) {
        Request r{doc, hit_with({"contextMenu-arrowLabelPart"}, {{"data-arrow-id", id}, {"data-arrow-label-part-id", part}}),
                  {}, {}};
        r.state.font_families = {"Arial", "Carlito"};
        return arrow_label_font_controls(r.context(), r.hit);
    };
    const auto percentage = controls_for("d", "percentage");
    // The entries are read by index below, so the count is checked first.
    ASSERT_EQ(percentage.size(), 2u);
    EXPECT_EQ(percentage[0]["config"]["fontColor"], "#123456");
    // The arrow sets a size for its absolute part only, so the percentage falls back to 8.
    EXPECT_EQ(percentage[0]["config"]["fontSize"], 8);
    EXPECT_EQ(percentage[0]["config"]["identity"], "arrowLabelPart-d");
    EXPECT_EQ(percentage[0]["config"]["displayType"], "label|percentage");
    // Only the text part can edit the text; for a value part the member is left out altogether,
    // not set to an empty string.
    EXPECT_FALSE(percentage[0]["config"].contains("labelText"));
    EXPECT_EQ(percentage[1]["label"], "Percentage Format");
    // From 40 to 50 is 10/40, or 25%; the module keeps the number itself for its samples.
    EXPECT_EQ(percentage[1]["config"]["originalDataValue"], 25.0);
    EXPECT_EQ(percentage[1]["config"]["identity"], "arrowLabelPart-d-percentage-format");

    const auto label = controls_for("e", "label");
    // This arrow shows the text and both values, which makes one font module and two format
    // modules.
    ASSERT_EQ(label.size(), 3u);
    EXPECT_EQ(label[0]["config"]["controls"]["keyOrder"],
              J(R"(["fontFamily", "displayType", "labelText", "fontColor", "fontSize"])"));
    // An arrow without a label still gets the text field, empty, so that a text can be typed in.
    EXPECT_EQ(label[0]["config"]["labelText"], "");
    EXPECT_EQ(label[0]["config"]["controls"]["fontFamily"]["options"], J(R"(["Arial", "Carlito"])"));
    EXPECT_EQ(label[1]["label"], "Absolute Format");
    EXPECT_EQ(label[2]["label"], "Percentage Format");

    // The size is stored as the string "14" and comes out as a number. The part also need not be
    // listed in labelParts to get its controls.
    EXPECT_EQ(controls_for("d", "absolute")[0]["config"]["fontSize"], 14.0);
    // A size that is no number becomes null instead of the default 8.
    EXPECT_TRUE(controls_for("e", "absolute")[0]["config"]["fontSize"].is_null());
    EXPECT_EQ(controls_for("c", "percentage").size(), 2u);  // an empty object counts as set
    EXPECT_EQ(controls_for("c", "percentage")[1]["config"]["originalDataValue"], 12.3);  // no growth: the sample
    // Here false means no arrow, although the style controls accept it as one.
    EXPECT_TRUE(controls_for("f", "percentage").empty());
    // Part names are matched by exact letters, so "Label" is unknown and gives no modules.
    EXPECT_TRUE(controls_for("d", "Label").empty());
}

TEST(ArrowControls, NumberFormatControl) {
    const Json doc = J(R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 2}}}}})");
    // The percentage has a format of its own, no decimals and a percent sign, and does not take
    // the two decimals of the data labels: 12.5 shows as 13%.
    const Json percentage = arrow_percentage_format_controls(doc, J("{}"), "a", "percentage", 12.5);
    EXPECT_EQ(percentage["config"]["currentMode"], "custom");
    EXPECT_EQ(percentage["config"]["currentFormat"]["postfix"], "%");
    EXPECT_EQ(percentage["config"]["formatString"], "13%");
    // No source is linked, so both link members are null, not missing or empty.
    EXPECT_TRUE(percentage["config"]["currentSourceId"].is_null());
    EXPECT_TRUE(percentage["config"]["linkedDisplayLabel"].is_null());
    EXPECT_EQ(percentage["config"]["sectionLabel"], "Percentage format");
    EXPECT_EQ(percentage["config"]["scaleDownOptions"], J("[-3, -2, -1, 0, 1, 2, 3, 4, 5, 6]"));
    ASSERT_EQ(percentage["config"]["linkedSources"].size(), 3u);
    EXPECT_EQ(percentage["config"]["linkedSources"][0]["id"], "primaryRangeAxis");
    // Each choice of a source carries a sample in that source's format. The data labels use two
    // decimals, so 12.5 becomes 12.50 here although the arrow itself shows 13%.
    EXPECT_EQ(percentage["config"]["linkedSources"][1]["optionLabel"], "Follow Data labels (12.50)");
    EXPECT_EQ(percentage["config"]["linkedSources"][1]["tooltip"], "Inherit number format from Data labels");

    // Without a format of its own the absolute part starts from that of the data labels, mode and
    // decimals included: 3 shows as 3.00.
    const Json absolute = arrow_percentage_format_controls(doc, J("{}"), "a", "absolute", 3);
    EXPECT_EQ(absolute["config"]["currentMode"], "custom");
    EXPECT_EQ(absolute["config"]["currentFormat"]["decimalPlaces"], 2);
    EXPECT_EQ(absolute["config"]["formatString"], "3.00");

    // With a link the format string names the source and no longer shows a sample of the value.
    const Json linked = arrow_percentage_format_controls(
        doc, J(R"({"numberFormatAbsolute": {"mode": "linked", "source": "totalLabels"}})"), "a", "absolute", 3);
    EXPECT_EQ(linked["config"]["currentMode"], "linked");
    EXPECT_EQ(linked["config"]["currentSourceId"], "totalLabels");
    EXPECT_EQ(linked["config"]["formatString"], "Linked: Total labels");
    EXPECT_EQ(linked["config"]["linkedDisplayLabel"], "Linked: Total labels");
    EXPECT_EQ(linked["config"]["identity"], "arrowLabelPart-a-absolute-format");
}


// Members of the wrong kind read as absent: nothing throws.
TEST(ArrowControls, MalformedMembers) {
    // These mix numbers, booleans and lists into places that expect objects, and add columns out
    // of range such as -1 and 1e9, a combo setting that is a number, and a level line id that is
    // not text.
    const char* documents[] = {
        R"({"annotations": {"levelArrows": {"a": false}}, "seriesData": 5})",
        R"({"annotations": {"cagrs": {"a": 3}}, "seriesData": [7, [1, "x"]], "chartType": "waterfall", "waterfall": []})",
        R"({"annotations": {"differenceArrows": {"a": {"start": -1, "end": 1e9, "anchorPoints": {}, "labelParts": "label",
            "numberFormatAbsolute": 5, "numberFormatPercentage": [], "fontSizeAbsolute": [], "fontColor": 3}}},
            "chartType": "combo", "combo": 4})",
        R"({"annotations": {"levelArrows": {"a": {"anchorPoints": [3, {"kind": "levelLine", "lineId": 4}]}}, "levelLines": []},
            "chartType": "clusteredBar"})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        // Each document is tried with all three parts, since each part reads other members, such
        // as fontSizeAbsolute for the absolute one.
        for (const char* part : {"label", "absolute", "percentage"}) {
            // The hit carries both attributes, so one request can serve the style controls and the
            // label controls.
            Request r{J(text), hit_with({"contextMenu-arrow"}, {{"arrow-line-id", "a"}, {"data-arrow-label-part-id", part}}), {}, {}};
            // Series 9 has no row in these documents, which tests the lookup of combo bars past
            // the end.
            r.state.combo_bar_series = {0, 9};
            // The results are dropped on purpose: what the controls contain is left open, and only
            // an exception fails.
            EXPECT_NO_THROW({
                (void)arrow_style_controls(r.context(), r.hit);
                (void)arrow_label_font_controls(r.context(), r.hit);
            });
        }
    }
}

}  // namespace
}  // namespace kg::addin::menu

// The font, number-format, axis-label, size-key and bar layout toolbars.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/axis_format_controls.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/bar_layout_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/size_key_toolbar.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input_config.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using test_support::hit_with;
using test_support::Request;
using testing::J;

// Builds the menu state by hand, so a toolbar can be tested without drawing a chart. It fills the
// font families and the category scale and leaves the other facts at their defaults; tests that
// need more, such as size key values or series rows, set them on the result.
ChartMenuState style_facts(std::optional<std::string> scale = "band") {
    ChartMenuState state;
    state.font_families = {"Arial", "Calibri", "Courier New", "Helvetica", "Tahoma", "Times New Roman", "Trebuchet MS",
                           "Verdana"};
    state.category_scale = std::move(scale);
    return state;
}

// Reduces the controls to their types in order, so one comparison checks which controls appear and
// where. A control without a "type" member makes at() throw and fails the test.
std::vector<std::string> control_types(const std::vector<Json>& controls) {
    std::vector<std::string> out;
    for (const Json& c : controls) out.push_back(c.at("type").get<std::string>());
    return out;
}

Json axis_key(const char* key) { return Json{{"key", key}}; }

TEST(FontControls, TextControlDefaultsAndExactComparisons) {
    const ChartMenuState facts = style_facts();
    // An empty style object brings out the defaults. The third argument comes back unchanged as
    // the control's identity.
    const Json empty = font_controls(facts, Json::object(), "sizeKey");
    EXPECT_EQ(empty.at("type"), "text");
    const Json& config = empty.at("config");
    EXPECT_EQ(config.at("fontFamily"), "Arial");
    EXPECT_EQ(config.at("fontSize"), 11);
    EXPECT_EQ(config.at("fontColor"), "rgba(0,0,0,1)");
    EXPECT_EQ(config.at("isBold"), false);
    EXPECT_EQ(config.at("identity"), "sizeKey");
    // This order has no underline and puts the colour before bold; the axis label toolbar uses a
    // different order with underline, so the two lists must not be merged.
    EXPECT_EQ(config.at("controls").at("keyOrder"), J(R"(["fontFamily","fontSize","fontColor","bold","italic"])"));
    // One option for each of the eight families that style_facts lists.
    EXPECT_EQ(config.at("controls").at("fontFamily").at("options").size(), 8u);
    // A stored size of 0 and an empty family count as unset; "700" is not "bold".
    const Json odd = font_controls(facts, J(R"({"fontSize":0,"fontFamily":"","fontWeight":"700","fontStyle":"italic"})"), "x");
    EXPECT_EQ(odd.at("config").at("fontSize"), 11);
    EXPECT_EQ(odd.at("config").at("fontFamily"), "Arial");
    EXPECT_EQ(odd.at("config").at("isBold"), false);
    EXPECT_EQ(odd.at("config").at("isItalic"), true);
}

// style_key_text turns a stored value into one canonical text, so that different spellings can be
// compared. For weight both the text "700" and the number 700 mean bold, but the match is
// case-sensitive and "Bold" reads as normal. A decoration is searched for the word underline, so
// "line-through underline" counts. Colours are trimmed and lowercased, also beyond ASCII as "ÄBC"
// shows, and a blank or non-text colour reads as black.
TEST(FontControls, StyleKeyTexts) {
    struct Case {
        StyleKey key;
        const char* value;  // JSON, or nullptr for none
        const char* text;
    } cases[] = {
        {StyleKey::weight, R"("700")", "bold"},       {StyleKey::weight, "700", "bold"},
        {StyleKey::weight, R"("Bold")", "normal"},    {StyleKey::style, R"("oblique")", "italic"},
        {StyleKey::decoration, R"("line-through underline")", "underline"},
        {StyleKey::decoration, R"("Underline")", "none"},
        {StyleKey::colour, R"("  #FF0000 ")", "#ff0000"}, {StyleKey::colour, R"("   ")", "black"},
        {StyleKey::colour, "255", "black"},           {StyleKey::colour, R"("ÄBC")", "äbc"},
        {StyleKey::style, nullptr, "normal"},
    };
    for (const Case& c : cases) {
        const Json value = c.value ? J(c.value) : Json();
        // A missing value is passed as a null pointer, which is a different input from a pointer
        // to JSON null; the null case is checked separately below.
        EXPECT_EQ(style_key_text(c.key, c.value ? &value : nullptr), c.text) << (c.value ? c.value : "none");
    }
    const Json null_value, italic = "italic";
    // A JSON null counts as unset, so the fallback is read. With neither value the key's own
    // default is returned, "none" for decoration.
    EXPECT_EQ(style_text_with_fallback(StyleKey::style, &null_value, &italic), "italic");
    EXPECT_EQ(style_text_with_fallback(StyleKey::decoration, nullptr, nullptr), "none");
    const Json base = "bold";
    // When the labels agree, their shared text is the result. When they differ, the base's text is
    // used, and without a base the key's default, here "normal". An empty selection also gives the
    // base.
    EXPECT_EQ(common_font_style_value(&base, StyleKey::weight, {"bold", "bold"}), "bold");
    EXPECT_EQ(common_font_style_value(nullptr, StyleKey::weight, {"bold", "normal"}), "normal");
    EXPECT_EQ(common_font_style_value(&base, StyleKey::weight, {}), "bold");
}

TEST(FontControls, LookupsWithFallbacks) {
    const Json first = J(R"({"a":null})"), second = J(R"({"a":5,"b":6})");
    // The first object that holds the key ends the search, even when its value is null: the null
    // "a" hides the 5 of the second object and the default is returned. "b" is absent from the
    // first, so the second is read.
    EXPECT_EQ(member_from_either(&first, &second, "a", "d"), "d");
    EXPECT_EQ(member_from_either(&first, &second, "b", "d"), 6);
    const Json document = J(R"({"annotations":{"dataLabels":{"fontSize":14}},
                                "bar":{"seriesStrokes":["#111","#222"]}})");
    // Without a label object of its own the value comes from annotations.dataLabels. The check
    // after it has neither a usable own value nor a global "a", so the default 9 remains.
    EXPECT_EQ(data_label_member_or_global(nullptr, document, "fontSize", 9), 14);
    EXPECT_EQ(data_label_member_or_global(&first, document, "a", 9), 9);
    // The series key "1" picks the second entry of the chart type's colour list. A value in the
    // series' own style comes before that list, as the next check shows.
    EXPECT_EQ(series_style_value(nullptr, document, "bar", "1", "stroke", "seriesStrokes", "#fff"), "#222");
    EXPECT_EQ(series_style_value(&second, document, "bar", "1", "a", "seriesStrokes", "#fff"), 5);
    // The kind decides before the index does: a total ignores its 0, and a key that is no number
    // is spelled "NaN". Negative indices are written as they are, without clamping.
    EXPECT_EQ(column_key_text({LabelKey::Kind::total, 0}), "total");
    EXPECT_EQ(column_key_text({LabelKey::Kind::not_a_number, 0}), "NaN");
    EXPECT_EQ(column_key_text({LabelKey::Kind::index, -1}), "-1");
    const Json key = J(R"({"titleText":{"fontSize":14},"labelText":5})");
    const Json base = J(R"({"fontSize":11,"fontColor":"black"})");
    // Members of the named part replace those of the base, and the others stay. A part that is no
    // object, such as the 5 in labelText, or a missing key leaves the base unchanged.
    EXPECT_EQ(overlay_style_object(base, &key, "titleText"), J(R"({"fontSize":14,"fontColor":"black"})"));
    EXPECT_EQ(overlay_style_object(base, &key, "labelText"), base);
    EXPECT_EQ(overlay_style_object(base, nullptr, "titleText"), base);
}

TEST(FontControls, SelectedLabelStyles) {
    // Read where the label style command writes (a bar segment's `dataLabel`):
    // "bold" and "normal" give the base's text; two "bold" give "bold".
    const Json document = J(R"({"chartType":"stackedBar","bar":{"series":[{"overrides":{"0":{"dataLabel":{"fontWeight":"bold"}},
        "1":{"dataLabel":{"fontWeight":"bold"}}}},{"overrides":{"0":{"dataLabel":{"fontWeight":"normal"}}}}]},
        "annotations":{"totals":{"overrides":{"2":{"fontStyle":"italic"}}}}})");
    const Json style = J(R"({"fontWeight":"normal"})");
    // The label id gives the column first and the series second, the reverse of the stored path.
    // "dataLabel-1-0" is column 1 of series 0 and reads bar.series[0].overrides["1"], so both
    // labels here are bold.
    EXPECT_EQ(data_label_style_text({"dataLabel-0-0", "dataLabel-1-0"}, document, &style, StyleKey::weight), "bold");
    // "dataLabel-0-1" is column 0 of series 1, which is normal. The two labels differ, so the base
    // style decides.
    EXPECT_EQ(data_label_style_text({"dataLabel-0-0", "dataLabel-0-1"}, document, &style, StyleKey::weight),
              "normal");
    EXPECT_EQ(data_label_style_text({}, document, &style, StyleKey::weight), "normal");
    // Total labels have no series part: the number is the column that keys
    // annotations.totals.overrides. Label 1 in the next check has no override, so the pair is
    // mixed and falls to the default.
    EXPECT_EQ(total_label_style_text({"totalLabel-2"}, document, nullptr, StyleKey::style), "italic");
    EXPECT_EQ(total_label_style_text({"totalLabel-2", "totalLabel-1"}, document, nullptr, StyleKey::style), "normal");
}

// Three inputs decide the controls: the side hit, the orientation with the chart type, and the
// scale. A missing orientation works as vertical, so left is the value axis; "diagonal" does not,
// and left then gets category controls. Date format and overflow follow the axis' own scaleType:
// the waterfall with a stored "linear" loses both although the facts say "band". The mekko's
// linear bottom axis has no number format, while the barMekko's has one.
TEST(AxisLabelToolbar, ControlsBySideOrientationAndScale) {
    struct Case {
        const char* document;
        const char* side_class;
        // The category scale put into the facts, kept apart from the scaleType in the document so
        // that a row can make the two disagree.
        std::optional<std::string> scale;
        std::vector<std::string> types;
    } cases[] = {
        // No orientation: the left axis is the value axis, whatever scaleType says.
        {R"({"chartType":"stackedBar","axes":{"left":{"scaleType":"band"}}})", "left", "band", {"text", "numberFormat"}},
        {R"({"orientation":"horizontal","chartType":"stackedBar"})", "bottom", "band", {"text", "numberFormat"}},
        {R"({"chartType":"line","axes":{"bottom":{"id":"domain"}}})", "bottom", "linear",
         {"text", "numberFormat", "axisLabelPosition"}},
        {R"({"chartType":"mekko"})", "bottom", "linear", {"text", "axisLabelPosition"}},
        {R"({"chartType":"barMekko"})", "bottom", "linear", {"text", "numberFormat", "axisLabelPosition"}},
        {R"({"orientation":"horizontal","chartType":"stackedBar","axes":{"left":{"scaleType":"band"}}})", "left",
         "band", {"text", "dateFormat", "overflowStrategy"}},
        {R"({"chartType":"line","axes":{"bottom":{"id":"domain","scaleType":"point"}}})", "bottom", "point",
         {"text", "dateFormat", "overflowStrategy", "axisLabelPosition", "categoryAlignment"}},
        {R"({"chartType":"waterfall","axes":{"bottom":{"scaleType":"band"}}})", "bottom", "band",
         {"text", "dateFormat", "overflowStrategy", "axisLabelPosition", "waterfallColumn"}},
        {R"({"chartType":"waterfall","axes":{"bottom":{"scaleType":"linear"}}})", "bottom", "band",
         {"text", "axisLabelPosition", "waterfallColumn"}},
        {R"({"orientation":"diagonal","axes":{"left":{"scaleType":"band"}}})", "left", "band",
         {"text", "dateFormat", "overflowStrategy"}},
    };
    for (const Case& c : cases) {
        // The hit carries label index 2 in each row, although only the waterfall rows show a
        // control for a column.
        Request r{J(c.document), hit_with({std::string("contextMenu-axisLabel-") + c.side_class}, {{"data-label-index", "2"}}),
                  {}, style_facts(c.scale)};
        EXPECT_EQ(control_types(axis_label_toolbar(r.context())), c.types) << c.document << " " << c.side_class;
    }
    // A hit whose class names no axis label side gives an empty list, not a default axis.
    Request none{J("{}"), hit_with({"contextMenu-legend-main"}), {}, style_facts()};
    EXPECT_TRUE(axis_label_toolbar(none.context()).empty());
}

TEST(AxisLabelToolbar, FontOverflowAndPositionValues) {
    // Several members are off on purpose: fontSize 0 counts as unset and "Wrap" has the wrong
    // case. The target key "axisLabel-bottom-1-Q2" holds side, index and text, and its index 1
    // leads to the entry "1" under overrides.byIndex.
    Request r{J(R"({"orientation":"vertical","chartType":"stackedBar","axes":{"bottom":{"scaleType":"band",
        "labels":{"fontWeight":"bold","fontSize":0,"fitMechanism":"Wrap","position":"bottom","overrides":{
        "byIndex":{"1":{"fontWeight":"normal"}}}}}}})"),
              hit_with({"contextMenu-axisLabel-bottom"}), {axis_key("axisLabel-bottom-1-Q2")}, style_facts()};
    const std::vector<Json> controls = axis_label_toolbar(r.context());
    ASSERT_EQ(control_types(controls), (std::vector<std::string>{"text", "dateFormat", "overflowStrategy", "axisLabelPosition"}));
    const Json& font = controls[0].at("config");
    EXPECT_EQ(font.at("isBold"), false);  // the one selected label's override wins
    // The stored 0 falls back to 12 here, while the general text control falls back to 11.
    EXPECT_EQ(font.at("fontSize"), 12);
    // The identity names the side and not the single label, so it is the same whichever label of
    // the axis is selected.
    EXPECT_EQ(font.at("identity"), "axisLabel-bottom");
    EXPECT_EQ(font.at("controls").at("keyOrder"),
              J(R"(["fontFamily","fontSize","bold","italic","underline","fontColor"])"));
    EXPECT_EQ(controls[2].at("config").at("currentValue"), "Alternating Stacked");  // "Wrap" is not "wrap"
    EXPECT_EQ(controls[2].at("config").at("controls").at("overflowStrategy").at("options").size(), 3u);
    // The stored position is shown by its menu text: "bottom" becomes "Chart Bottom".
    EXPECT_EQ(controls[3].at("config").at("currentValue"), "Chart Bottom");
    // Labels of two sides: the labels object's values.
    r.targets = {axis_key("axisLabel-bottom-1-Q2"), axis_key("axisLabel-left-0-10")};
    EXPECT_EQ(axis_label_toolbar(r.context())[0].at("config").at("isBold"), true);
}

TEST(AxisLabelDateFormat, PreviewsAndCurrentFormat) {
    EXPECT_EQ(axis_label_date_formats().size(), 20u);
    // The parser returns an optional. The assertion after it must come first, because the loop
    // below dereferences the result.
    const auto date = parse_sample_date("2024-01-05");
    ASSERT_TRUE(date);
    const char* expected[] = {"Jan 5, 2024", "January 5, 2024", "5 Jan 2024", "5 January 2024", "Jan 5",
                              "01/05/2024",  "01/05/24",        "1/5/2024",   "1/5/24",         "05/01/2024",
                              "2024-01-05",  "Jan 24",          "Jan '24",    "Jan 2024",       "January 24",
                              "January 2024", "2024-Q1",        "Q1 2024",    "Q1 '24",         "2024"};
    // Formats and expected texts are matched by position, so a format added or moved in
    // axis_label_date_formats() needs the same change in the list above.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(format_sample_date(*date, axis_label_date_formats()[i]), expected[i]) << axis_label_date_formats()[i];
    const auto late = parse_sample_date("2005-11-30");
    EXPECT_EQ(format_sample_date(*late, "MMM 'YY"), "Nov '05");
    // Brackets mark literal text, while the bare Q is the quarter: month 11 falls in quarter 4,
    // which gives "2005-Q4".
    EXPECT_EQ(format_sample_date(*late, "YYYY-Q[Q]"), "2005-Q4");
    // The month is checked but the day is not: 45 is accepted and printed as it stands.
    EXPECT_EQ(format_sample_date(*parse_sample_date("2024-02-45"), "MMM D, YYYY"), "Feb 45, 2024");
    // A leading plus sign is accepted, and the year is printed as a number, so 0999 becomes "999"
    // without its zero.
    EXPECT_EQ(format_sample_date(*parse_sample_date("+0999-02-03"), "MMM D, YYYY"), "Feb 3, 999");
    // Parts after the third are ignored, so the extra "-x" does no harm. By contrast "T00:00" is
    // refused below, because it hangs on the day itself.
    EXPECT_TRUE(parse_sample_date("+2024-1-5-x"));
    for (const char* bad : {"2024-01", "2024-13-01", "2024-01-05T00:00", "", "-1-1", "invalid"})
        EXPECT_FALSE(parse_sample_date(bad)) << bad;

    Request r{J("{}"), hit_with({"contextMenu-axisLabel-bottom"}), {}, style_facts()};
    r.hit.text = "Q1";
    // The samples map a label's text to the date used for its previews, and hit.text selects the
    // entry. "invalid" stands for a sample that does not parse, and the empty text for no preview
    // at all.
    r.state.date_samples = {{"Q1", "invalid"}, {"Q2", ""}};
    const Json labels = J(R"({"dateFormat":{"format":"MMM YY","treatAsDate":true}})");
    const Json control = axis_label_date_format_control(r.context(), "bottom", labels, r.hit);
    const Json& options = control.at("config").at("dateFormatOptions");
    EXPECT_EQ(control.at("config").at("currentFormat"), "MMM YY");
    // Twenty formats plus the leading "Spreadsheet format" entry, so format i of the list is
    // option i + 1.
    ASSERT_EQ(options.size(), 21u);
    EXPECT_EQ(options[0].at("value"), "Spreadsheet format");
    EXPECT_EQ(options[5].at("label"), "Invalid Date");
    // The same options are present in two places of the config and have to stay equal.
    EXPECT_EQ(control.at("config").at("controls").at("dateFormat").at("options"), options);
    r.hit.text = "Q2";  // an empty sample: the format texts themselves
    const Json plain = axis_label_date_format_control(r.context(), "bottom", J(R"({"dateFormat":{"treatAsDate":false}})"), r.hit);
    // The current format depends on treatAsDate: when it is false, the spreadsheet entry is
    // current. When it is true without a stored format, the first format of the list is taken.
    EXPECT_EQ(plain.at("config").at("currentFormat"), "Spreadsheet format");
    EXPECT_EQ(plain.at("config").at("dateFormatOptions")[1].at("label"), "MMM D, YYYY");
    EXPECT_EQ(axis_label_date_format_control(r.context(), "bottom", J(R"({"dateFormat":{"treatAsDate":true}})"), r.hit)
                  .at("config").at("currentFormat"),
              "MMM D, YYYY");
}

TEST(FormatInputConfig, PreviewSampleAndSources) {
    const Json document = J(R"({"annotations":{"totals":{"numberFormat":{"mode":"linked","source":"dataLabels"}}}})");
    // The resolved format holds a source id, its display name, the format object and a flag that
    // tells whether it is a link. The target at the end names the labels being formatted, which is
    // needed to find link loops.
    numfmt::FormatInputSpec spec{numfmt::ResolvedNumberFormat{"custom", "Custom", numfmt::default_custom_format(), false},
                                 "totalLabel", Json::object(), std::string("totalLabels")};
    // The sample is a pair of the value as text and the text as shown. "abc" is no number, so the
    // shown text serves as the preview and the original value is null.
    const Json bad = numfmt::scale_down_controls(document, {std::string("abc"), "12 %"}, spec);
    EXPECT_EQ(bad.at("formatString"), "12 %");
    EXPECT_TRUE(bad.at("originalDataValue").is_null());
    // The preview inside a source's label does not depend on the clicked label: it reads 1,235
    // although the sample is "abc".
    EXPECT_EQ(bad.at("linkedSources")[0].at("optionLabel"), "Follow Y-axis (1,235)");
    const Json whole = numfmt::scale_down_controls(document, {std::string("1500"), ""}, spec);
    // A whole number is stored as a JSON integer and a fraction as a float. 1e16 is whole too, yet
    // stays a float; it lies above 2^53, where a double can no longer hold each integer.
    EXPECT_TRUE(whole.at("originalDataValue").is_number_integer());
    EXPECT_EQ(whole.at("formatString"), "1,500");
    EXPECT_TRUE(numfmt::scale_down_controls(document, {std::string("0.5"), ""}, spec).at("originalDataValue").is_number_float());
    EXPECT_TRUE(numfmt::scale_down_controls(document, {std::string("1e16"), ""}, spec).at("originalDataValue").is_number_float());
    // A missing value differs from an unreadable one: it gives 0 and the preview "0" instead of
    // null and the shown text.
    const Json zero = numfmt::scale_down_controls(document, {std::nullopt, ""}, spec);
    EXPECT_EQ(zero.at("originalDataValue"), 0);
    EXPECT_EQ(zero.at("formatString"), "0");
    // The totals follow the data labels: offering the data labels to the
    // totals is fine, offering the totals to the data labels is a loop.
    EXPECT_EQ(zero.at("linkedSources")[1].at("disabled"), false);
    EXPECT_EQ(zero.at("scaleDownOptions").size(), 10u);
    EXPECT_EQ(zero.at("controls").at("keyOrder"), J(R"(["formatInput"])"));
    // With the target changed to the data labels, the second source is now the totals. They
    // already follow the data labels, so the tooltip says why the choice is unavailable.
    spec.target = "dataLabels";
    const Json from_labels = numfmt::scale_down_controls(document, {std::nullopt, ""}, spec);
    EXPECT_EQ(from_labels.at("linkedSources")[1].at("tooltip"), "Unavailable: Total labels already points to Data labels");
    // Without a target there is nothing to link, and the source list is empty. The link flag then
    // makes the preview show the source's name in place of a formatted value, while the scale-down
    // of 3 still comes from the format behind the link.
    spec.target.reset();
    spec.resolved = numfmt::ResolvedNumberFormat{"dataLabels", "Data labels", J(R"({"scaleDown":3})"), true};
    const Json linked = numfmt::scale_down_controls(document, {std::nullopt, ""}, spec);
    EXPECT_EQ(linked.at("formatString"), "Linked: Data labels");
    EXPECT_EQ(linked.at("linkedDisplayLabel"), "Linked: Data labels");
    EXPECT_EQ(linked.at("currentMode"), "linked");
    EXPECT_EQ(linked.at("currentScaleDown"), 3);
    EXPECT_EQ(linked.at("linkedSources"), Json::array());
}

TEST(FormatInputConfig, DataLabelPartsAndPercentages) {
    // The value is already in percent: 25 becomes "25%" and is not multiplied by 100.
    EXPECT_EQ(numfmt::format_with_custom_format(25, numfmt::percentage_label_format(J("{}"))), "25%");
    // An absolute format that is present but empty still wins over the general numberFormat. The
    // result is the default format, and the "$" prefix does not carry over.
    EXPECT_EQ(numfmt::absolute_label_format(J(R"({"annotations":{"dataLabels":{"numberFormatAbsolute":{},
        "numberFormat":{"mode":"custom","customFormat":{"prefix":"$"}}}}})")),
              numfmt::default_custom_format());
    // Three series with one column each. The text "50" counts as the number 50 and -30 by its
    // size, so the share is 30 / (20 + 30 + 50) = 30 percent.
    const std::optional<std::vector<std::vector<Json>>> rows{{{Json(20)}, {Json(-30)}, {Json("50")}}};
    EXPECT_DOUBLE_EQ(numfmt::label_percentage_value(J(R"({"chartType":"stackedBar"})"), rows, -30, 0, 0), 30);
    EXPECT_EQ(numfmt::label_percentage_value(J(R"({"chartType":"line"})"), rows, -30, 0, 0), 0);
    // In a 100 percent chart the value is taken as the percentage itself, so 42 stays 42 and the
    // rows are not used.
    EXPECT_EQ(numfmt::label_percentage_value(J(R"({"chartType":"stackedBar100"})"), rows, 42, 0, 0), 42);
    // Column 1 does not exist in the rows, which gives 0. Missing rows and a chart type without
    // stacks give 0 in the same way.
    EXPECT_EQ(numfmt::label_percentage_value(J(R"({"chartType":"stackedBar"})"), rows, 5, 1, 0), 0);
    EXPECT_EQ(numfmt::label_percentage_value(J(R"({"chartType":"stackedBar"})"), std::nullopt, 5, 0, 0), 0);
}

TEST(AxisFormatControls, SizeKeyAndRangeAxis) {
    ChartMenuState facts = style_facts();
    const Json no_values = size_key_format_controls(J("{}"), facts);
    // Without size key values the sample is 1000, and without a stored format the size key follows
    // the data labels.
    EXPECT_EQ(no_values.at("config").at("originalDataValue"), 1000);
    EXPECT_EQ(no_values.at("config").at("formatString"), "Linked: Data labels");
    EXPECT_EQ(no_values.at("config").at("currentSourceId"), "dataLabels");
    facts.size_key_values = {10, 2500.5};
    const Json own = size_key_format_controls(J(R"({"sizeKey":{"numberFormat":{"mode":"custom","customFormat":{}}}})"), facts);
    // The float shows that the sample is 2500.5: the other value, 10, would have been stored as an
    // integer.
    EXPECT_TRUE(own.at("config").at("originalDataValue").is_number_float());
    // The empty custom format is passed on as stored, without the default members filled in.
    EXPECT_EQ(own.at("config").at("currentFormat"), Json::object());
    EXPECT_EQ(own.at("config").at("currentMode"), "custom");
    EXPECT_EQ(own.at("config").at("identity"), "sizeKey-numberFormat");
    EXPECT_EQ(own.at("config").at("linkedSources").size(), 1u);

    const Json document = J(R"({"axes":{"left":{"id":"primaryRange"}},
        "annotations":{"dataLabels":{"numberFormat":{"mode":"custom","customFormat":{"postfix":"k"}}}}})");
    Request r{document, hit_with({"contextMenu-axisLabel-left"}), {}, facts};
    const Json primary = range_axis_format_controls(r.context(), true, "left",
                                                    J(R"({"customTickInterval":0.25})"), r.hit).at("config");
    // The axis has no format of its own, so the decimals come from the tick interval: 0.25 needs
    // two places.
    EXPECT_EQ(primary.at("effectiveFormat").at("decimalPlaces"), 2);
    EXPECT_EQ(primary.at("linkedSources").size(), 2u);
    EXPECT_EQ(primary.at("identity"), "axisLabel-left");
    const Json kept = range_axis_format_controls(
        r.context(), true, "left",
        J(R"({"customTickInterval":"0.25","preferredTickInterval":0.5,"numberFormat":{}})"), r.hit).at("config");
    // The interval given as the text "0.25" is not read as a number, so the preferred interval 0.5
    // decides and needs one decimal place. The empty numberFormat does not prevent this.
    EXPECT_EQ(kept.at("effectiveFormat").at("decimalPlaces"), 1);
    // With the value-axis flag clear the primary axis is any other axis.
    const Json other = range_axis_format_controls(r.context(), false, "left",
                                                  J(R"({"numberFormat":{"customFormat":{"decimalPlaces":3}},
                                                        "customTickInterval":0.25})"), r.hit).at("config");
    // The stored 3 decimal places stay, although the interval 0.25 alone would ask for two. A
    // numberFormat without a mode counts as custom, and this axis is offered no link sources.
    EXPECT_EQ(other.at("effectiveFormat").at("decimalPlaces"), 3);
    EXPECT_EQ(other.at("currentMode"), "custom");
    EXPECT_EQ(other.at("linkedSources"), Json::array());
}

TEST(SizeKeyToolbar, PartsAndPanelConfig) {
    // "Compact" is not a known mode because of its capital letter, so the panel shows "wide". The
    // fourth heading of the table, "Size", becomes the title's placeholder.
    Request r{J(R"({"chartType":"bubble","seriesData":[["Name","X","Y","Size"]],"sizeKey":{"mode":"Compact",
        "text":{"fontSize":14},"titleText":{"fontColor":"#f00"}}})"),
              hit_with({"contextMenu-sizekey-main"}), {}, style_facts("linear")};
    r.state.size_key_values = {10, 20, 40};
    std::vector<Json> controls = size_key_toolbar(r.context());
    ASSERT_EQ(control_types(controls), (std::vector<std::string>{"sizeKey", "text", "numberFormat"}));
    const Json& panel = controls[0].at("config");
    // Fixes the number of panel members, so adding or removing one needs a change here too.
    EXPECT_EQ(panel.size(), 14u);
    EXPECT_EQ(panel.at("mode"), "wide");
    EXPECT_EQ(panel.at("titlePosition"), "beside");
    EXPECT_EQ(panel.at("labelPosition"), "beside");
    EXPECT_EQ(panel.at("valuesPlaceholder"), "Auto (10, 20, 40)");
    EXPECT_EQ(panel.at("titlePlaceholder"), "Size");
    EXPECT_EQ(controls[1].at("config").at("fontSize"), 14);
    // The whole key reads the general text style. The red stored in titleText belongs to the title
    // part and appears once that part is hit.
    EXPECT_EQ(controls[1].at("config").at("fontColor"), "black");
    // A hit on the title gives two controls, the panel and the text control. The text control lays
    // titleText over the general style and takes an identity of its own, so edits can be told
    // apart from those of the whole key.
    r.hit = hit_with({"contextMenu-sizekey-part"}, {{"data-part", "title"}});
    controls = size_key_toolbar(r.context());
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].at("label"), "Title");
    EXPECT_EQ(controls[1].at("config").at("fontColor"), "#f00");
    EXPECT_EQ(controls[1].at("config").at("identity"), "sizeKey-title");
    r.hit = hit_with({"contextMenu-sizekey-part"}, {{"data-part", "leader"}});
    // The "leader" part has no label of its own and is shown under the name of the whole key.
    EXPECT_EQ(size_key_toolbar(r.context())[0].at("label"), "Size key");

    SizeKeyState state;
    const Json key = J(R"({"title":5,"titleVisible":null,"values":[1000,2500.5,"5"],"gap":1})");
    const Json circles = J(R"({"fill":"","stroke":false,"strokeWidth":-2})");
    // The state holds pointers, so key and circles must live at least as long as the calls that
    // read them.
    state.size_key = &key;
    state.circles = &circles;
    const Json config = size_key_control_config(state, "circles");
    // Members of the wrong type fall back one by one: the number 5 as title gives an empty text,
    // and a null titleVisible counts as visible.
    EXPECT_EQ(config.at("title"), "");
    EXPECT_EQ(config.at("titleVisible"), true);
    // The values are joined as JSON text, so the string "5" keeps its quotes and can be told from
    // the number.
    EXPECT_EQ(config.at("values"), "1000, 2500.5, \"5\"");
    EXPECT_TRUE(config.at("gap").is_number_float());
    // An empty fill reads as "none", while a stroke of false is kept as a boolean.
    EXPECT_EQ(config.at("circleFill"), "none");
    EXPECT_EQ(config.at("circleStroke"), false);
    // A negative width is clamped to 0 and stays a float. That differs from a missing width, which
    // the empty state below turns into 1.
    EXPECT_EQ(config.at("circleStrokeWidth"), 0.0);
    EXPECT_TRUE(config.at("circleStrokeWidth").is_number_float());
    const SizeKeyState empty;
    EXPECT_EQ(size_key_control_config(empty, "key").at("circleStrokeWidth"), 1);
    EXPECT_EQ(size_key_control_config(empty, "key").at("valuesPlaceholder"), "Auto");
}

// The stack order appears for charts that stack and have at least two series. A clustered combo
// does not stack, and a stacked bar with one data row has nothing to reorder. Where the document
// has no table, the two legend colours are enough to count two series. The barMekko adds its own
// order control at the end.
TEST(BarLayoutControls, ControlsByChartType) {
    struct Case {
        const char* document;
        std::vector<std::string> types;
    } cases[] = {
        {R"({})", {"fillAndStroke"}},
        {R"({"chartType":"combo","combo":{"barLayout":"clustered"},"seriesData":[["",1],["a",1],["b",2]]})",
         {"fillAndStroke"}},
        {R"({"chartType":"combo","seriesData":[["",1],["a",1],["b",2]]})", {"fillAndStroke", "stackOrder"}},
        {R"({"chartType":"stackedBar","seriesData":[["",1],["a",1]]})", {"fillAndStroke"}},
        {R"({"chartType":"stackedBar","legend":{"colors":["#f00","#0f0"]}})", {"fillAndStroke", "stackOrder"}},
        {R"({"chartType":"mekko","seriesData":[["",1],["a",1],["b",2]]})", {"fillAndStroke", "stackOrder"}},
        {R"({"chartType":"barMekko","seriesData":[["",1],["a",1],["b",2]]})",
         {"fillAndStroke", "stackOrder", "barMekkoOrder"}},
    };
    for (const Case& c : cases) {
        Request r{J(c.document), hit_with({"contextMenu-bar"}), {}, style_facts()};
        EXPECT_EQ(control_types(bar_layout_controls(r.context(), false)), c.types) << c.document;
    }
    // The facts' series rows decide before the document's table.
    Request one{J(R"({"chartType":"stackedBar","seriesData":[["",1],["a",1],["b",2]],"bar":{"reverseStackOrder":"true"},
                     "barMekko":{"sort":"desc"}})"),
                hit_with({"contextMenu-bar"}), {}, style_facts()};
    // One row in the facts means one series, which hides the stack order although the table lists
    // two. Once the rows are reset, the table is counted and the control comes back as the second
    // entry.
    one.state.series_value_rows = std::vector<std::vector<Json>>{{Json(1)}};
    EXPECT_EQ(bar_layout_controls(one.context(), false).size(), 1u);
    one.state.series_value_rows.reset();
    // The stored text "true" is not the boolean true, so the order does not count as reversed.
    EXPECT_EQ(bar_layout_controls(one.context(), false)[1].at("config").at("reverseStackOrder"), false);
    // The short names "desc" and "asc" stand for the height orders. An unknown value such as
    // "WidthAsc", wrong only in its case, falls back to "heightDesc".
    for (const auto& [stored, shown] : std::vector<std::pair<const char*, const char*>>{
             {R"("desc")", "heightDesc"}, {R"("asc")", "heightAsc"}, {R"("widthAsc")", "widthAsc"}, {R"("WidthAsc")", "heightDesc"}}) {
        Request m{J((std::string(R"({"chartType":"barMekko","barMekko":{"sort":)") + stored + "}}").c_str()),
                  hit_with({"contextMenu-bar"}), {}, style_facts()};
        // The order control is taken from the back of the list, so the check does not depend on
        // which controls come before it.
        EXPECT_EQ(bar_layout_controls(m.context(), false).back().at("config").at("currentValue"), shown) << stored;
    }
    Request waterfall{J(R"({"chartType":"waterfall"})"), hit_with({"contextMenu-waterfall"}, {{"data-column-index", "3"}}),
                      {}, style_facts()};
    const std::vector<Json> column = bar_layout_controls(waterfall.context(), true);
    ASSERT_EQ(control_types(column), (std::vector<std::string>{"fillAndStroke", "waterfallColumn"}));
    EXPECT_EQ(column[1].at("label"), "Metadata");
    // Nothing is stored for column 3, and it is not the first column, so it counts as a
    // contribution.
    EXPECT_EQ(column[1].at("config").at("currentType"), "contribution");
}

TEST(BarLayoutControls, FillAndStrokeConfig) {
    Request r{J(R"({"chartType":"stackedBar"})"), hit_with({"contextMenu-bar"}, {{"data-series-index", "0"},
              {"data-column-index", "0"}}), {}, style_facts()};
    // Neither the document nor its legend gives a colour, so the built-in fill and stroke appear.
    // Five controls are offered for a bar; an area, further down, gets just the fill and the
    // reset.
    Json config = series_color_toolbar(r.context().document, r.hit.attributes, "stackedBar");
    EXPECT_EQ(config.at("fillColor"), "#4a90e2");
    EXPECT_EQ(config.at("strokeColor"), "#ffffff");
    EXPECT_EQ(config.at("controls").at("strokeStyle").at("currentValue"), "0.5|");
    EXPECT_EQ(config.at("controls").at("keyOrder").size(), 5u);
    r.document = J(R"({"chartType":"waterfall"})");
    // "total" is a valid series key for a waterfall: it is kept as text and not turned into a
    // number, and its default fill is grey.
    config = series_color_toolbar(r.context().document, {{"data-series-index", "total"}}, "waterfall");
    EXPECT_EQ(config.at("fillColor"), "#808080");
    EXPECT_EQ(config.at("seriesIndex"), "total");
    EXPECT_EQ(config.at("isBarChart"), false);
    // The legend entry "spreadsheet" hands the choice to the colours of the table cells. The
    // colour found is the one in row 1, column 1; the other cells are null.
    r.document = J(R"({"legend":{"colors":["spreadsheet"]},"seriesDataColors":[[null,null],[null,"#ff0000"]]})");
    config = series_color_toolbar(r.context().document, {}, "stackedBar");
    EXPECT_EQ(config.at("fillColor"), "#ff0000");
    EXPECT_EQ(config.at("controls").at("fillColor").at("isSpreadsheetColorsActive"), true);
    r.document = J(R"({"legend":{"colors":["red"]}})");
    config = series_color_toolbar(r.context().document, {{"data-series-index", "x"}}, "stackedArea");
    EXPECT_EQ(config.at("fillColor"), "#4a90e2");  // the key "NaN" finds no legend colour
    // A series attribute that is no number is reported as null, so no wrong series is named.
    EXPECT_TRUE(config.at("seriesIndex").is_null());
    EXPECT_EQ(config.at("controls").at("keyOrder"), J(R"(["fillColor","resetColor"])"));
    // With no attributes at all the stacked bar shows grey, neither the legend's "red" nor the
    // blue of the case before.
    EXPECT_EQ(series_color_toolbar(r.context().document, {}, "stackedBar").at("fillColor"), "#808080");
}

TEST(BarLayoutControls, WaterfallColumnAndCategoryPosition) {
    // The entries cover a false flag, a true one, the text "true" and a negative index.
    const Json document = J(R"({"waterfall":{"columns":{"0":{"isTotal":false},"2":{"isTotal":true},
        "3":{"isTotal":"true"},"-1":{"isTotal":true}}}})");
    const auto first = waterfall_column_control(document, {{"i", "0"}}, "i");
    ASSERT_TRUE(first);
    // Index 0 is the start by its position. Its type is locked for that reason, while the choice
    // to show segments stays open.
    EXPECT_EQ(first->at("currentType"), "start");
    EXPECT_EQ(first->at("controls").at("columnType").at("disabled"), true);
    EXPECT_EQ(first->at("controls").at("showSegments").at("disabled"), false);
    EXPECT_EQ(waterfall_column_control(document, {{"i", "2"}}, "i")->at("currentType"), "total");
    // Only the boolean true makes a total, so the text "true" leaves a contribution. Index -1 is a
    // contribution as well, although the entry stored for it says total.
    EXPECT_EQ(waterfall_column_control(document, {{"i", "3"}}, "i")->at("currentType"), "contribution");
    EXPECT_EQ(waterfall_column_control(document, {{"i", "-1"}}, "i")->at("currentType"), "contribution");
    // An attribute that does not parse and a missing one both give no control, so callers must
    // test the result before using it.
    EXPECT_FALSE(waterfall_column_control(document, {{"i", "abc"}}, "i"));
    EXPECT_FALSE(waterfall_column_control(document, {}, "i"));

    // The category axis is found by its id "domain", wherever it lies, and the side found becomes
    // part of the identity. Without such an axis the bottom side is used, as the empty document
    // below shows.
    Request line{J(R"({"axes":{"left":{"id":"domain","categoryAlignment":"center"}}})"), hit_with({}), {}, style_facts("point")};
    const auto centred = category_alignment_control(line.context());
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->at("config").at("currentValue"), "center");
    EXPECT_EQ(centred->at("config").at("identity"), "categoryAlignment-left");
    line.document = J(R"({"axes":{"left":{"id":"domain","categoryAlignment":"Center"}}})");
    // The comparison is exact: "Center" is not "center" and gives the default "edge".
    EXPECT_EQ(category_alignment_control(line.context())->at("config").at("currentValue"), "edge");
    line.document = J("{}");
    EXPECT_EQ(category_alignment_control(line.context())->at("config").at("identity"), "categoryAlignment-bottom");
    Request bars{J("{}"), hit_with({}), {}, style_facts("band")};
    // The document is as empty as in the case before; the band scale in the facts is what removes
    // the control.
    EXPECT_FALSE(category_alignment_control(bars.context()));
}

TEST(BarLayoutControls, SegmentOverridesAndLabelParts) {
    // The barMekko stores its overrides by column and then by series, while the bar chart stores
    // them under a series list and then by column. Both layouts are present here to show that each
    // lookup reads the right one.
    const Json document = J(R"({"chartType":"barMekko","barMekko":{"overrides":{"1":{"0":{"color":"#abc",
        "dataLabel":{"textLabel":"Mine"}}}}},"bar":{"series":[{"overrides":{"2":{"dataLabel":{"textLabel":"   "}}}}]}})");
    const LabelKey s0{LabelKey::Kind::index, 0}, c1{LabelKey::Kind::index, 1}, c2{LabelKey::Kind::index, 2};
    // This lookup takes the series first and the column second; label_text_override_value below
    // takes the column first. Both have the same key type, so swapped arguments would compile and
    // read another segment.
    ASSERT_NE(segment_override_value(document, "barMekko", s0, c1), nullptr);
    EXPECT_EQ(segment_override_value(document, "barMekko", s0, c1)->at("color"), "#abc");
    EXPECT_EQ(*label_text_override_value(document, c1, s0), "Mine");
    EXPECT_FALSE(has_label_text_override(document));  // Mekko overrides are not scanned; blanks do not count
    // The lookup returns the blank text as stored, although the scan above does not count it as an
    // override.
    EXPECT_EQ(*label_text_override_value(J(R"({"bar":{"series":[{"overrides":{"2":{"dataLabel":{"textLabel":"   "}}}}]}})"),
                                         c2, s0),
              "   ");
    // A total is no series of a stacked bar, so the lookup gives a null pointer.
    EXPECT_EQ(segment_override_value(document, "stackedBar", {LabelKey::Kind::total, 0}, c2), nullptr);
    // The display type alone would give percentage and absolute. The text override of one
    // waterfall segment puts "text" in front of them.
    EXPECT_EQ(document_label_parts(J(R"({"annotations":{"dataLabels":{"displayType":"percentageWithAbsolute"}},
        "waterfall":{"overrides":{"0":{"0":{"dataLabel":{"textLabel":"x"}}}}}})")),
              (std::vector<std::string>{"text", "percentage", "absolute"}));
    // A stored part list keeps its order, and a repeated part stays at its first place.
    EXPECT_EQ(document_label_parts(J(R"({"annotations":{"dataLabels":{"labelParts":["percentage","text","percentage"]}}})")),
              (std::vector<std::string>{"percentage", "text"}));
    EXPECT_EQ(document_label_parts(J("{}")), (std::vector<std::string>{"absolute"}));
}

TEST(ElementToolbarWiring, AxisLabelsSizeKeyAndBarsGetTheirToolbars) {
    // The document names no orientation, so the left labels belong to the value axis and the
    // second module is the number format.
    Request axis{J(R"({"chartType":"stackedBar"})"), hit_with({"contextMenu-axisLabel-left"}),
                 {Json{{"key", "axisLabel-left-0-10"}, {"type", "axisLabel"}}}, style_facts()};
    const auto reply = build_toolbar(axis.context());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at("modules").at(1).at("type"), "numberFormat");
    Request bar{J(R"({"chartType":"stackedBar"})"), hit_with({"contextMenu-bar"}), {}, style_facts()};
    EXPECT_EQ(build_toolbar(bar.context())->at("modules").at(0).at("type"), "fillAndStroke");
    Request key{J(R"({"chartType":"bubble"})"), hit_with({"contextMenu-sizekey-main"}), {}, style_facts()};
    EXPECT_EQ(build_toolbar(key.context())->at("modules").at(0).at("type"), "sizeKey");
}

// The facts the style toolbars read, from a default chart and its drawing.
TEST(ElementToolbarWiring, MenuStateFacts) {
    const testing::Drawn bars = testing::drawn_default("stackedBar");
    const ChartMenuState bar_state = build_menu_state(bars.document, bars.drawing);
    ASSERT_TRUE(bar_state.series_value_rows);
    // One row per series and one entry per category, so the table's heading row and name column
    // are not part of the facts.
    EXPECT_EQ(bar_state.series_value_rows->size(), bar_state.series_count);
    EXPECT_EQ(bar_state.series_value_rows->at(0).size(), bar_state.category_count);
    // The values the shown size key draws, read back through its format.
    const testing::Drawn bubbles = testing::drawn_default("bubble", J(R"({"sizeKey":{"visible":true,"values":[50,10]}})"));
    // The document lists 50 before 10, but the facts give the values in ascending order.
    EXPECT_EQ(build_menu_state(bubbles.document, bubbles.drawing).size_key_values, (std::vector<double>{10, 50}));
    const testing::Drawn hidden = testing::drawn_default("bubble");
    EXPECT_TRUE(build_menu_state(hidden.document, hidden.drawing).size_key_values.empty());
    const testing::Drawn dated = testing::drawn_default(
        "line", J(R"({"seriesData":[["","2024-01-05","2024-13-01","Q3"],["a",1,2,3]]})"));
    const ChartMenuState date_state = build_menu_state(dated.document, dated.drawing);
    // "2024-13-01" has no valid month and "Q3" is no date, so neither gets a sample. The sample's
    // date is written without leading zeros.
    EXPECT_EQ(date_state.date_samples, (std::map<std::string, std::string>{{"2024-01-05", "2024-1-5"}}));

    // Value bounds from the value axis' first and last label; where the
    // stacks end (0, running sums up and down).
    const testing::Drawn stacked = testing::drawn_default(
        "stackedBar", J(R"({"seriesData": [["", "A", "B"], ["s", 2, -1], ["t", 3, -4]]})"));
    const ChartMenuState stacked_state = build_menu_state(stacked.document, stacked.drawing);
    ASSERT_TRUE(stacked_state.value_bounds);
    ASSERT_TRUE(stacked_state.value_domain);
    // The domain may reach past the outer labels but must not end inside them.
    EXPECT_LE(stacked_state.value_domain->first, stacked_state.value_bounds->first);
    EXPECT_GE(stacked_state.value_domain->second, stacked_state.value_bounds->second);
    // Column A ends its stack at 2 and 2 + 3 = 5, column B at -1 and -1 - 4 = -5. Together with
    // the base 0 and sorted, that gives the five values.
    EXPECT_EQ(stacked_state.stack_values, (std::vector<double>{-5, -1, 0, 2, 5}));
    const testing::Drawn clustered = testing::drawn_default(
        "clusteredBar", J(R"({"seriesData": [["", "A", "B"], ["s", 2, -1], ["t", 3, -4]]})"));
    // Clustered bars do not add up, so the same table gives the four plain values and 0.
    EXPECT_EQ(build_menu_state(clustered.document, clustered.drawing).stack_values,
              (std::vector<double>{-4, -1, 0, 2, 3}));

    // Scatter labels: one place per point, shown as many as are drawn; the
    // size key is visible only when sizes differ and it is switched on.
    const ChartMenuState bubble_state = build_menu_state(bubbles.document, bubbles.drawing);
    ASSERT_TRUE(bubble_state.data_labels);
    EXPECT_GT(bubble_state.data_labels->count, 0u);
    EXPECT_TRUE(bubble_state.has_size_key);
    EXPECT_TRUE(bubble_state.size_key_visible);
    EXPECT_FALSE(build_menu_state(hidden.document, hidden.drawing).size_key_visible);

    // A pie's labels weigh 2 per slice: series labels hidden everywhere but
    // one slice, and no data labels, are mostly hidden.
    const testing::Drawn pie = testing::drawn_default(
        "pie", J(R"({"seriesLabels": {"visible": false, "overrides": {"0": {"visible": true}}}})"));
    const ChartMenuState pie_state = build_menu_state(pie.document, pie.drawing);
    ASSERT_TRUE(pie_state.series_labels);
    // Each slice counts twice here, so the count is twice the number of series and not the number
    // of labels drawn.
    EXPECT_EQ(pie_state.series_labels->count, 2 * pie_state.series_count);
    EXPECT_TRUE(pie_state.series_labels->mostly_hidden);
    // A pie has no value axis and no stacks, so both facts stay unset rather than empty.
    EXPECT_FALSE(pie_state.value_bounds);
    EXPECT_FALSE(pie_state.stack_values);
    const testing::Drawn shown_pie = testing::drawn_default("pie");
    EXPECT_FALSE(build_menu_state(shown_pie.document, shown_pie.drawing).series_labels->mostly_hidden);
}

// Axis-label data of a bar-Mekko's columns (their middle in percent, their
// place left to right) and of a secondary value axis (its own ticks).
TEST(ElementToolbarWiring, AxisLabelDataOfMekkoColumnsAndSecondaryAxes) {
    const testing::Drawn mekko = testing::drawn_default(
        "barMekko", J(R"({"seriesData": [["", "A", "B"], ["width", 1, 3], ["s", 1, 2]]})"));
    std::vector<std::string> middles, places;
    for (const chart::DrawElement& e : mekko.drawing.elements)
        if (e.kind == chart::ElementKind::AxisLabel && e.side == chart::Side::Bottom && e.id.starts_with("axisLabel-bottom-")) {
            // The map is not const because operator[] needs that; a missing attribute would read
            // as an empty text and show up in the comparison.
            AttributeMap data = axis_label_data(mekko.document, e);
            middles.push_back(data["data-value-original"]);
            places.push_back(data["data-label-index"]);
        }
    // The default sorts the wider column B first: it spans 0-75 %, A 75-100 %.
    EXPECT_EQ(middles, (std::vector<std::string>{"87.5", "37.5"}));
    EXPECT_EQ(places, (std::vector<std::string>{"1", "0"}));

    // Series 1 is bound to the right axis, and its values of 300 and 400 lie far from those of the
    // first series. Labels read against the primary scale would therefore show wrong values.
    const testing::Drawn line = testing::drawn_default("line", J(R"({"seriesData": [["", "Q1", "Q2"], ["a", 1, 2], ["b", 300, 400]],
        "axes": {"right": {"boundSeries": [1]}}})"));
    const auto layout = cached_chart_layout(line.document);
    // The layout and its secondary scale can both be absent, so they are asserted before the scale
    // is used.
    ASSERT_TRUE(layout && layout->secondary_scale);
    const std::vector<chart::TickPixel> ticks = layout->secondary_scale->ticks();
    for (const chart::DrawElement& e : line.drawing.elements) {
        if (e.kind != chart::ElementKind::AxisLabel || e.side != chart::Side::Right || e.category) continue;
        const AttributeMap data = axis_label_data(line.document, e);
        const std::size_t k = std::stoul(data.at("data-label-index"));
        // The index is checked before it is used, because operator[] on a vector does not test its
        // range.
        ASSERT_LT(k, ticks.size()) << e.id;
        EXPECT_EQ(data.at("data-value-original"), number_text(ticks[k].value)) << e.id;
    }
}

// The toolbar view of a selection: direct labels get their colour
// controls; the legend stands for a selection that holds it; the context
// lists the targets' keys, the axis labels and the gridline keys.
TEST(ElementToolbarWiring, ToolbarViewOfTheSelection) {
    const testing::Drawn line = testing::drawn_default("line");
    const toolbar::ToolbarView labels = toolbar::toolbar_view_for_selection(
        line.document, line.drawing, std::string("directLabel-3"), {"directLabel-1", "directLabel-3"});
    const toolbar::ToolbarItem* colour = toolbar::element_toolbar_item(labels, "directLabel.fontColor");
    ASSERT_NE(colour, nullptr);
    // The action covers the whole selection in order and not just the label that was hit.
    EXPECT_EQ(colour->action.indices, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(labels.context.selected_keys, (std::vector<std::string>{"directLabel-1", "directLabel-3"}));
    EXPECT_TRUE(labels.context.swatch_colors.empty());
    const toolbar::ToolbarView hit_only =
        toolbar::toolbar_view_for_selection(line.document, line.drawing, std::string("directLabel-2"), {"legendText-0"});
    // The hit label is not part of the selection here, so the action applies to that label alone.
    EXPECT_EQ(toolbar::element_toolbar_item(hit_only, "directLabel.fontColor")->action.indices,
              std::vector<std::uint32_t>{2});

    // A legend marker and text stand for the legend: its whole toolbar;
    // elements of two toolbar kinds close the toolbar. A segment's key is
    // its series and column.
    const testing::Drawn bars = testing::drawn_default("stackedBar", J(R"({"axes": {"left": {"gridlines": {"visible": true}}}})"));
    const toolbar::ToolbarView legend = toolbar::toolbar_view_for_selection(
        bars.document, bars.drawing, std::string("legendIcon-0"), {"legendIcon-0", "legendText-1"});
    ASSERT_TRUE(legend.reply.is_object());
    EXPECT_EQ(legend.reply.at("modules").at(0).at("label"), "Legend");
    // Icon and text both map to the key "legend", which is listed once.
    EXPECT_EQ(legend.context.selected_keys, std::vector<std::string>{"legend"});
    const toolbar::ToolbarView mixed = toolbar::toolbar_view_for_selection(
        bars.document, bars.drawing, std::string("segment-0-1"), {"segment-0-1", "legendText-0"});
    EXPECT_TRUE(mixed.reply.value("closed", false)) << mixed.reply.dump();
    // The drawn id "segment-0-1" has the column first, but the key has the series first: "1-0".
    EXPECT_EQ(mixed.context.selected_keys, (std::vector<std::string>{"1-0", "legend"}));
    std::size_t gridlines = 0, left_labels = 0;
    for (const chart::DrawElement& e : bars.drawing.elements) gridlines += e.kind == chart::ElementKind::Gridline ? 1 : 0;
    ASSERT_TRUE(legend.context.gridline_scope.first.is_array());
    // Without this check two empty lists would also satisfy the size comparison that follows.
    EXPECT_GT(gridlines, 0u);
    EXPECT_EQ(legend.context.gridline_scope.first.size(), gridlines);
    for (const Json& key : legend.context.gridline_scope.first) EXPECT_TRUE(key.get<std::string>().starts_with("gridLine-"));
    for (const Json& label : legend.context.axis_label_scope) left_labels += label.at("side") == "left" ? 1 : 0;
    EXPECT_GT(left_labels, 0u);

    // A pie has no gridlines and no value axes.
    const testing::Drawn pie = testing::drawn_default("pie");
    const toolbar::ToolbarView slice = toolbar::toolbar_view_for_selection(pie.document, pie.drawing, std::string("slice-0"), {"slice-0"});
    EXPECT_TRUE(slice.context.gridline_scope.first.empty());
    EXPECT_FALSE(slice.context.axis_ranges);
}

// The value scale the toolbar keeps: the cached layout's primary value
// axis and the range its ticks were computed over; nothing for a chart
// without cartesian layout or for a direct-label selection.
TEST(ElementToolbarWiring, ValueAxisOfTheToolbarContext) {
    // Each row changes one thing: the data, the orientation, the chart type or the hit. The two
    // line rows share the same data, so the missing axis in the second one comes from the
    // direct-label hit alone.
    struct Case {
        const char* type;
        const char* patch;
        const char* hit;
        bool has_value_axis;
        std::pair<double, double> range;  // layout and tick range alike
    };
    const Case cases[] = {
        {"stackedBar", R"({"seriesData": [["", "A", "B"], ["s", 3, 17]]})", "segment-0-0", true, {0, 20}},
        {"stackedBar", R"({"seriesData": [["", "A", "B"], ["s", -40, 75]]})", "segment-0-1", true, {-40, 80}},
        {"stackedBar", R"({"orientation": "horizontal", "seriesData": [["", "A", "B"], ["s", 3, 17]]})", "segment-0-0", true, {0, 20}},
        {"line", R"({"seriesData": [["", "Q1", "Q2"], ["a", 120, 480]]})", "plotArea", true, {0, 500}},
        {"line", R"({"seriesData": [["", "Q1", "Q2"], ["a", 120, 480]]})", "directLabel-0", false, {0, 0}},
        {"pie", "null", "slice-0", false, {0, 0}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the checks below are the same for each case.
        SCOPED_TRACE(std::string(c.type) + " " + c.patch + " " + c.hit);
        const testing::Drawn d = testing::drawn_default(c.type, J(c.patch));
        const toolbar::ToolbarView view =
            toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(c.hit), {c.hit});
        EXPECT_EQ(view.context.has_value_axis, c.has_value_axis);
        // The range is the rounded one of the ticks, not that of the data: values 3 and 17 give 0
        // to 20, and -40 and 75 give -40 to 80. Without a value axis both pairs are 0.
        EXPECT_EQ(view.context.layout_value_range, c.range);
        EXPECT_EQ(view.context.axis_range, c.range);
    }
}

// A press on the element toolbar's items of a default chart: a list item
// takes an option, a button none; anything else changes nothing.
TEST(ElementToolbarWiring, PressesBecomeEdits) {
    const testing::Drawn d = testing::drawn_default("stackedBar");
    const toolbar::ToolbarView value_label = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string("axisLabel-left-2"), {"axisLabel-left-2"});
    const toolbar::ToolbarItem* format = toolbar::element_toolbar_item(value_label, "numberFormat.format");
    ASSERT_NE(format, nullptr);
    const auto& options = std::get<toolbar::ListValue>(format->value).options;
    // The list size marks "not found": if no label matches, the index stays at the end and the
    // assertion below stops the test before it is used.
    std::size_t dollars = options.size();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].label == "$16.00") dollars = i;
    ASSERT_LT(dollars, options.size());
    const auto command = toolbar::element_toolbar_press(value_label, "numberFormat.format", dollars);
    ASSERT_TRUE(command);
    ASSERT_FALSE(command->writes.empty());
    EXPECT_EQ(command->writes[0].path, "axes.left.labels.numberFormat");
    EXPECT_EQ(command->writes[0].value.at("customFormat").at("prefix"), "$");
    // A list item needs an option index; without one the press gives no command.
    EXPECT_FALSE(toolbar::element_toolbar_press(value_label, "numberFormat.format", std::nullopt));
    EXPECT_FALSE(toolbar::element_toolbar_press(value_label, "text.fontFamily", std::nullopt));  // carries nothing
    EXPECT_FALSE(toolbar::element_toolbar_press(value_label, "no.such", std::nullopt));
    // A typed text reaches only items that take one: a typed number format,
    // never a list option with it.
    const auto typed = toolbar::element_toolbar_press(value_label, "numberFormat.format", std::nullopt, "0.0%");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->writes.at(0).path, "axes.left.labels.numberFormat");
    // An option index and a typed text together are refused, so it can never be unclear which of
    // the two was meant.
    EXPECT_FALSE(toolbar::element_toolbar_press(value_label, "numberFormat.format", dollars, "0.0%"));

    // The waterfall's total row label is a text cell of the chart's series
    // table: the typed text is written (trimmed), the unchanged text is not.
    const testing::Drawn waterfall = testing::drawn_default("waterfall");
    const toolbar::ToolbarView chart = toolbar::toolbar_view_for_selection(waterfall.document, waterfall.drawing, std::string("plotArea"), {"plotArea"});
    const std::string total_label = "generalChart.seriesVisibility.total.label";
    const toolbar::ToolbarItem* cell = toolbar::element_toolbar_item(chart, total_label);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(toolbar::toolbar_item_takes_text(*cell));
    EXPECT_FALSE(toolbar::element_toolbar_press(chart, total_label, std::nullopt));
    const auto renamed = toolbar::element_toolbar_press(chart, total_label, std::nullopt, "  Sum ");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->writes.at(0).path, "waterfall.totalLegendLabel");
    EXPECT_EQ(renamed->writes.at(0).value, "Sum");
    EXPECT_FALSE(toolbar::element_toolbar_press(chart, total_label, std::nullopt, "Total"));

    const toolbar::ToolbarView category = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string("axisLabel-bottom-0"), {"axisLabel-bottom-0"});
    const auto rotate = toolbar::element_toolbar_press(category, "overflowStrategy.overflowStrategy.rotation", std::nullopt);
    ASSERT_TRUE(rotate);
    EXPECT_EQ(rotate->writes.at(0).path, "axes.bottom.labels.fitMechanism");
    // The rotation item is a button: it acts without an index and refuses one, the opposite of the
    // list item above.
    EXPECT_FALSE(toolbar::element_toolbar_press(category, "overflowStrategy.overflowStrategy.rotation", 0));

    // A segment's fill: the selected drawn segment "segment-0-1" is the
    // style command's segment "0-1", and the colour lands on that segment
    // alone; the reset stays inert until the segment has a colour of its own.
    const toolbar::ToolbarView segment = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string("segment-0-1"), {"segment-0-1"});
    const toolbar::ToolbarItem* fill = toolbar::element_toolbar_item(segment, "fillAndStroke.fillColor");
    ASSERT_NE(fill, nullptr);
    const auto& swatches = std::get<toolbar::ListValue>(fill->value).options;
    // The same search as for the dollar format, this time by the option's value instead of its
    // label.
    std::size_t grey = swatches.size();
    for (std::size_t i = 0; i < swatches.size(); ++i)
        if (swatches[i].value == "#6D6D6D") grey = i;
    ASSERT_LT(grey, swatches.size());
    const auto recolour = toolbar::element_toolbar_press(segment, "fillAndStroke.fillColor", grey);
    ASSERT_TRUE(recolour) << "the fill of a selected segment changes it";
    // The edit is applied to a copy, so the default document stays unchanged for the comparison.
    Json after = d.document;
    apply_edit_command(after, *recolour);
    // "segment-0-1" is column 0 of series 1.
    ASSERT_TRUE(after.at("bar").at("series").size() > 1) << after.at("bar").dump();
    EXPECT_EQ(after.at("bar").at("series").at(1).at("overrides").at("0").at("color"), "#6D6D6D");
    EXPECT_FALSE(after.at("bar").at("series").at(1).at("overrides").contains("1"));
    // Series 0 may be a null placeholder that fills the list up to series 1, or an object without
    // overrides. Both mean that it was not recoloured.
    EXPECT_TRUE(after.at("bar").at("series").at(0).is_null() || !after.at("bar").at("series").at(0).contains("overrides"));
    // The view was built before the edit, so the segment still has no colour of its own to reset.
    EXPECT_FALSE(toolbar::element_toolbar_press(segment, "fillAndStroke.resetColor", std::nullopt));
}

}  // namespace
}  // namespace kg::addin::menu

// The label and series toolbars built from small hand-made documents: data
// label parts and override places, the shared font state of selected
// labels, the number-format controls of data, total and level-line labels,
// the data-label toolbar's variants and presets, the category position,
// a segment's fill and stroke and a waterfall column's type.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/label_number_formats.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"
#include "src-pptx-com-addin/ui-model/menu/label_style_values.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;
using menu::test_support::Request;

// Builds the request shared by the toolbar tests. The hit carries the data-label classes in each
// request, even in the total-label, level-line and category tests; those call their toolbar
// function directly, so the result does not depend on a dispatch by class. Callers keep the
// request in a named variable, because its context() is what the toolbar functions read.
Request label_request(const char* document, AttributeMap attributes, std::vector<std::string> selected = {}) {
    // The document is parsed first, since the value rows further down are read out of r.document
    // rather than out of the text.
    Request r{J(document), {}, {}, {}};
    r.hit.classes = {"contextMenu", "contextMenu-dataLabel"};
    r.hit.attributes = std::move(attributes);
    // The keys were taken by value, so they can be moved out. Their order is kept: selected[0]
    // becomes targets[0].
    for (std::string& key : selected) r.targets.push_back(Json{{"key", std::move(key)}});
    r.state.font_families = {"Arial", "Calibri"};
    // The series' value rows, as the menu state reads them from the data.
    if (const auto rows = r.document.find("seriesData"); rows != r.document.end() && rows->is_array())
        r.state.series_value_rows = series_value_rows(std::vector<Json>(rows->begin(), rows->end()), 1);
    // A document without a seriesData array leaves series_value_rows as it was default-built.
    // Tests of shares must therefore store the data, with a header row and a leading name column
    // as in [["", "A"], ["s1", 40], ["s2", 60]].
    return r;
}

// The list in labelParts is tried before displayType, and a label with neither shows its absolute
// value.
TEST(LabelParts, DisplayTypeParts) {
    struct Case {
        const char* document;
        // Whether the label has a text of its own. In the rows that set it, "text" is put in front
        // of the parts that displayType gives.
        bool with_text;
        std::vector<std::string> parts;
    };
    // The first row keeps the order of first appearance and drops the second "percentage", the
    // number 5 and "Absolute", as names match by exact case. An empty list, or one with no known
    // name such as ["value"], counts as no list, so displayType decides. "percentageWithAbsolute"
    // and "absolute_percentage" hold the same two parts in opposite order, and an empty
    // displayType ends at the default.
    const std::vector<Case> cases{
        {R"({"annotations": {"dataLabels": {"labelParts": ["percentage", "text", "percentage", 5, "Absolute"]}}})",
         false, {"percentage", "text"}},
        {R"({"annotations": {"dataLabels": {"labelParts": [], "displayType": "absolute_percentage"}}})", true,
         {"text", "absolute", "percentage"}},
        {R"({"annotations": {"dataLabels": {"labelParts": ["value"], "displayType": "percentageWithAbsolute"}}})",
         false, {"percentage", "absolute"}},
        {R"({})", false, {"absolute"}},
        {R"({"annotations": {"dataLabels": {"displayType": ""}}})", false, {"absolute"}},
        {R"({"annotations": {"dataLabels": {"displayType": "percentage"}}})", true, {"text", "percentage"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label_display_type_parts(J(c.document), c.with_text), c.parts) << c.document;
}

// The same label lives at a different path in each chart family, and the nesting order differs
// too. Waterfall and mekko go column, then series; the area map goes series, then column; bar
// keeps its overrides inside the series entry. A one-letter member marks each place, so the test
// can tell which one was read.
TEST(LabelParts, OverridePlacesByChartType) {
    const Json doc = J(R"({"waterfall": {"overrides": {"2": {"0": {"dataLabel": {"w": 1}}}}},
        "bar": {"series": [{"overrides": {"2": {"dataLabel": {"b": 1}}}}]},
        "area": {"dataLabels": {"overrides": {"0": {"2": {"a": 1}}}}},
        "mekko": {"overrides": {"2": {"0": {"dataLabel": {"m": 1}}}}}})");
    // The two indexes differ on purpose: with column 2 and series 0, a lookup that swapped them
    // would miss the stored entries.
    const LabelKey column{LabelKey::Kind::index, 2}, series{LabelKey::Kind::index, 0};
    // The "line" row expects "b": that chart type shares the bar's place.
    for (const auto& [type, member] : std::vector<std::pair<const char*, const char*>>{
             {"waterfall", "w"}, {"stackedBar", "b"}, {"stackedArea100", "a"}, {"mekko", "m"}, {"line", "b"}}) {
        Json d = doc;
        d["chartType"] = type;
        // The result is a pointer, so the copied document has to live as long as it is used; both
        // stay within one pass of the loop.
        const Json* found = data_label_override_at(d, column, series);
        // A fatal check, because the next statement dereferences the pointer.
        ASSERT_NE(found, nullptr) << type;
        EXPECT_TRUE(found->contains(member)) << type;
    }
    // The total label of a bar chart: bar.series.total is normally missing.
    EXPECT_EQ(data_label_override_at(doc, column, LabelKey{LabelKey::Kind::total, 0}), nullptr);
    // Keys read from attributes: missing "0", "total", unreadable "NaN".
    EXPECT_EQ(column_key_text(label_key_from_text(std::nullopt, true)), "0");
    // The second argument says whether "total" is accepted as a marker. Where it is not, the word
    // is just an unreadable number and turns into the key "NaN", which keeps it from landing on
    // column 0.
    EXPECT_EQ(column_key_text(label_key_from_text("total", true)), "total");
    EXPECT_EQ(column_key_text(label_key_from_text("total", false)), "NaN");
    // A readable key is normalised through its number, so "+07" finds the entry stored under "7".
    EXPECT_EQ(column_key_text(label_key_from_text("+07", false)), "7");
}

// Label keys read as kind, column, series: "dataLabel-2-0" is column 2 of series 0. Total labels
// use the column and, for a nested entry, a second index.
TEST(LabelStyleValues, DataAndTotalLabels) {
    // Column 1 stores a null weight and column 2 the text "700"; total 3 holds a style of its own
    // plus a nested entry "1", and total 4 is false instead of an object. These are the shapes the
    // lookups must get through.
    const Json doc = J(R"({"chartType": "stackedBar",
        "bar": {"series": [{"overrides": {"1": {"dataLabel": {"fontWeight": null}}, "2": {"dataLabel": {"fontWeight": "700"}}}}]},
        "annotations": {"totals": {"overrides": {"3": {"fontStyle": "oblique", "1": {"fontStyle": "italic"}}, "4": false}}}})");
    // The common style object. It is handed over by pointer, and a null pointer means that there
    // is none.
    const Json bold = J(R"({"fontWeight": "bold"})");
    // No override, no common object: the defaults.
    EXPECT_EQ(data_label_style_values(doc, LabelFontProperty::weight, nullptr, {"dataLabel-2-total"}),
              std::vector<std::string>{"normal"});
    EXPECT_EQ(data_label_style_values(doc, LabelFontProperty::colour, nullptr, {"dataLabel-2-total"}),
              std::vector<std::string>{"black"});
    // A null own value gives way to the common one.
    EXPECT_EQ(data_label_style_values(doc, LabelFontProperty::weight, &bold, {"dataLabel-1-0", "dataLabel-2-0"}),
              (std::vector<std::string>{"bold", "bold"}));
    // "oblique" is reported as "italic", so that the toolbar has one value for a slanted font. The
    // false entry of total 4 holds no style and yields the default.
    EXPECT_EQ(total_label_style_values(doc, LabelFontProperty::style, nullptr, {"totalLabel-3", "totalLabel-4"}),
              (std::vector<std::string>{"italic", "normal"}));
    EXPECT_EQ(total_label_style_values(doc, LabelFontProperty::style, nullptr, {"totalLabel-3-1"}),
              std::vector<std::string>{"italic"});
    // Disagreeing labels show the common value.
    const Json normal = J(R"({"fontWeight": "normal"})");
    // Column 2 is bold by its own 700 while column 0 has no override and takes the common
    // "normal". The two differ, so the common value is shown.
    EXPECT_EQ(data_label_style_text({"dataLabel-2-0", "dataLabel-0-0"}, doc, &normal, LabelFontProperty::weight),
              "normal");
    // With one label there is nothing to disagree with, so its own value beats the common one.
    EXPECT_EQ(data_label_style_text({"dataLabel-2-0"}, doc, &normal, LabelFontProperty::weight), "bold");
    // An empty selection falls back to the common value as well.
    EXPECT_EQ(data_label_style_text({}, doc, &bold, LabelFontProperty::weight), "bold");
}

// This lookup treats null differently from data_label_style_values above: there a null own value
// gives way to the common one, here it stands for the property's default.
TEST(LabelStyleValues, LabelKindOverridesOrTheCommonValue) {
    const Json doc = J(R"({"chartType": "stackedBar",
        "annotations": {"totals": {"overrides": {"3": {"fontStyle": "oblique"}, "4": false, "5": {"fontWeight": null}}}}})");
    // "bold" is used for style and size too, where it makes no sense as a value. That way a "bold"
    // in the result can only be the common value, and the test shows that it is passed on without
    // being checked against the property.
    const std::optional<std::string> common = "bold";
    // Total 3 has a style of its own, made canonical from "oblique". Total 4 is false, which
    // counts as no override, so it takes the common value.
    const auto styles = label_style_values(LabelKind::Total, doc, "fontStyle", common,
                                           {StyledLabel{3, std::nullopt}, StyledLabel{4, std::nullopt}});
    EXPECT_EQ(styles, (std::vector<std::optional<std::string>>{"italic", "bold"}));
    // A member that is present but null is the property's canonical default.
    EXPECT_EQ(label_style_values(LabelKind::Total, doc, "fontWeight", common, {StyledLabel{5, std::nullopt}}),
              std::vector<std::optional<std::string>>{"normal"});
    // An entry that exists but lacks the asked member is treated like no entry: total 3 stores a
    // style, not a size.
    EXPECT_EQ(label_style_values(LabelKind::Total, doc, "fontSize", common, {StyledLabel{3, std::nullopt}}),
              std::vector<std::optional<std::string>>{"bold"});
}

TEST(LabelStyleValues, AxisLabelKeysValuesAndSides) {
    // The third label has no index, so a lookup by index has nothing to go on, while one by value
    // still works.
    const std::vector<SelectedAxisLabel> labels{{"bottom", 0, "A"}, {"bottom", 1, "B"}, {"bottom", std::nullopt, "C"}};
    // The flag chooses the key: false takes the index, true the label's value. A missing index
    // becomes "NaN" and keeps its position, so keys and labels stay aligned one to one.
    EXPECT_EQ(axis_label_override_keys(false, labels), (std::vector<std::string>{"0", "1", "NaN"}));
    EXPECT_EQ(axis_label_override_keys(true, labels), (std::vector<std::string>{"A", "B", "C"}));

    // A stored 700 goes to the normaliser as it is; a null member hides the
    // common value; a key without entry reads the common style.
    const Json by_index = J(R"({"0": {"fontWeight": 700}, "1": {"fontWeight": null}})");
    const Json common = J(R"({"fontWeight": "bold", "fontColor": " #FF0000 "})");
    // Key "0" turns 700 into "bold", key "1" hides the common weight behind its null and gives
    // "normal", and key "2" has no entry and reads the common "bold".
    EXPECT_EQ(axis_label_style_values(&by_index, "fontWeight", &common, {"0", "1", "2"}),
              (std::vector<std::optional<std::string>>{"bold", "normal", "bold"}));
    // Colours are normalised as well: the spaces round " #FF0000 " go and the letters become lower
    // case.
    EXPECT_EQ(axis_label_style_values(nullptr, "fontColor", &common, {"0"}),
              std::vector<std::optional<std::string>>{"#ff0000"});
    // Neither the entry nor the common object has a size, and the answer is an empty optional
    // rather than a made-up default.
    EXPECT_EQ(axis_label_style_values(&by_index, "fontSize", &common, {"0"}),
              std::vector<std::optional<std::string>>{std::nullopt});

    // The mode follows the side, the scale kind and the chart type.
    const Json doc = J(R"({"axes": {
        "bottom": {"labels": {"overrides": {"byIndex": {"1": {"fontColor": "red"}}, "byValue": {"B": {"fontColor": "blue"}}}}},
        "left": {"labels": {"overrides": {"byIndex": {"1": {"fontColor": "red"}}, "byValue": {"B": {"fontColor": "blue"}}}}}}})");
    // The caller's default. It equals none of the stored colours, so a fallback cannot be mistaken
    // for a hit.
    const Json none = "none";
    struct Case {
        const char* side;
        const char* scale;
        const char* chart;
        const char* expected;
    };
    // The one label has index 1 and value "B", stored red by index and blue by value, so the
    // colour tells which map was used. A band scale reads by index at the bottom and by value at
    // the left; a linear bottom axis reads by value for scatter but by index for barMekko.
    for (const Case& c : {Case{"bottom", "band", "bar", "red"}, Case{"left", "band", "bar", "blue"},
                          Case{"bottom", "linear", "scatter", "blue"}, Case{"bottom", "linear", "barMekko", "red"}}) {
        const std::vector<SelectedAxisLabel> one{{c.side, 1, "B"}};
        EXPECT_EQ(axis_label_property_values(doc, c.side, c.scale, c.chart, "fontColor", none, one),
                  std::vector<Json>{Json(c.expected)})
            << c.side << " " << c.chart;
    }
    // Without a byValue map, or with a stored value that is no text: the default.
    const std::vector<SelectedAxisLabel> right{{"right", 0, "B"}};
    EXPECT_EQ(axis_label_property_values(doc, "right", "band", "bar", "fontColor", none, right), std::vector<Json>{none});
    // A stored number is not converted here: 700 gives the caller's default, whereas
    // axis_label_style_values turns the same 700 into "bold".
    const Json numeric = J(R"({"axes": {"bottom": {"labels": {"overrides": {"byIndex": {"0": {"fontWeight": 700}}}}}}})");
    const std::vector<SelectedAxisLabel> first{{"bottom", 0, "A"}};
    EXPECT_EQ(axis_label_property_values(numeric, "bottom", "band", "bar", "fontWeight", none, first),
              std::vector<Json>{none});

    // The first key names "band", which is no side, so it is skipped although it comes first. In
    // the second key everything after the index stays together as the rest, hyphens included.
    const auto on_side = first_axis_label_on_side({"axisLabel-band-3", "axisLabel-left-2-x-y"});
    ASSERT_TRUE(on_side);
    EXPECT_EQ(on_side->side, "left");
    EXPECT_EQ(on_side->index, 2);
    EXPECT_EQ(on_side->rest, "x-y");
    // A key that ends at the side has neither index nor rest.
    const auto top = first_axis_label_on_side({"axisLabel-top"});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->side, "top");
    EXPECT_FALSE(top->index);
    EXPECT_FALSE(top->rest);
    // Once an index is present the rest is present too, if only as an empty string. Callers can
    // thus tell "axisLabel-top" from "axisLabel-top-5".
    const auto five = first_axis_label_on_side({"axisLabel-top-5"});
    ASSERT_TRUE(five);
    EXPECT_EQ(five->index, 5);
    EXPECT_EQ(five->rest, "");
    // Neither a name that is no side nor a key without any second piece gives a result.
    EXPECT_FALSE(first_axis_label_on_side({"axisLabel-band-3", "axisLabel"}));
}

// The second argument names the control that asks. A source equal to it is still listed but
// disabled, with the reason in the tooltip and in the option label, because a format cannot follow
// itself.
TEST(LabelNumberFormats, LinkedOptionsAndFontSubControls) {
    const Json options =
        linked_format_options(J("{}"), "dataLabels", {"dataLabels", "primaryRangeAxis"}, 1234.56);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]["disabled"], true);
    EXPECT_EQ(options[0]["tooltip"], "Unavailable: Data labels already is Data labels");
    EXPECT_EQ(options[0]["optionLabel"], "Follow Data labels (Unavailable: Data labels already is Data labels)");
    EXPECT_EQ(options[1]["disabled"], false);
    EXPECT_EQ(options[1]["tooltip"], "Inherit number format from Y-axis");
    EXPECT_EQ(options[1]["label"], "Y-axis");

    // Entries come back in the order asked for. Asking for "strikethrough" gives an entry keyed
    // "underline" with an empty object, not null, as its settings.
    const auto controls = font_sub_controls({"fontSize", "strikethrough"}, {});
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].first, "fontSize");
    EXPECT_EQ(controls[0].second, J(R"({"type": "stepper", "min": 4, "max": 72, "step": 1})"));
    EXPECT_EQ(controls[1].first, "underline");
    EXPECT_EQ(controls[1].second, Json::object());
}

// Checks the stored format together with the sample value taken from the hit element. The hit is
// built by hand here because the function needs just the document and the hit.
TEST(LabelNumberFormats, DataLabelsFormat) {
    const char* own = R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "custom",
        "customFormat": {"decimalPlaces": 2, "thousandSeparator": ",", "decimalSeparator": "."}}}}})";
    struct Case {
        const char* document;
        AttributeMap attributes;
        std::string text;
        Json value;
        std::string format_string;
        std::string mode;
    };
    // Text that is no finite number, "abc" as well as "inf", gives the value 0, and the preview
    // falls back to the element's own text "lbl" instead of a formatted zero. 1e16 is written out
    // in full with its separators, not with an exponent. A linked format shows the name of its
    // source, yet the value 5 is still reported.
    const std::vector<Case> cases{
        {own, {{"data-value-original", "1234.5"}}, "", 1234.5, "1,234.50", "custom"},
        {own, {{"data-value-original", "12"}}, "", 12, "12.00", "custom"},
        {own, {{"data-value-original", "abc"}}, "lbl", 0, "lbl", "custom"},
        {own, {{"data-value-original", "inf"}}, "lbl", 0, "lbl", "custom"},
        {own, {{"data-value-original", "1e16"}}, "", 1e16, "10,000,000,000,000,000.00", "custom"},
        {R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "linked", "source": "totalLabels"}}}})",
         {{"data-value-original", "5"}}, "", 5, "Linked: Total labels", "linked"},
    };
    for (const Case& c : cases) {
        HitElement hit;
        hit.attributes = c.attributes;
        hit.text = c.text;
        const Json config = data_labels_format_toolbar(J(c.document), hit);
        EXPECT_TRUE(strict_equal(config["originalDataValue"], c.value)) << config["originalDataValue"];
        EXPECT_EQ(config["formatString"], c.format_string) << c.document;
        EXPECT_EQ(config["currentMode"], c.mode);
        EXPECT_EQ(config["identity"], "dataLabel");
        EXPECT_EQ(config["scaleDownOptions"], J("[-3, -2, -1, 0, 1, 2, 3, 4, 5, 6]"));
        EXPECT_EQ(config["controls"]["keyOrder"], J(R"(["formatInput"])"));
        // Data labels are not among their own sources, which leaves two. The size is checked
        // fatally before the entries are indexed.
        ASSERT_EQ(config["linkedSources"].size(), 2u);
        EXPECT_EQ(config["linkedSources"][0]["id"], "primaryRangeAxis");
        EXPECT_EQ(config["linkedSources"][1]["id"], "totalLabels");
        // The two link fields are filled together or null together; currentMode decides which.
        if (c.mode == "linked") {
            EXPECT_EQ(config["currentSourceId"], "totalLabels");
            EXPECT_EQ(config["linkedDisplayLabel"], "Linked: Total labels");
        } else {
            EXPECT_TRUE(config["currentSourceId"].is_null());
            EXPECT_TRUE(config["linkedDisplayLabel"].is_null());
        }
    }
    // The label's value on the label it fronts, when the hit has none.
    HitElement fronted;
    // The hit has no attributes here, so the 7 can come only from its label; two decimals from the
    // stored format make it "7.00".
    fronted.label = HitLabel{"7", {{"data-value-original", "7"}}};
    EXPECT_EQ(data_labels_format_toolbar(J(own), fronted)["formatString"], "7.00");
}

// A pie label offers text, family and size, followed by a number format, and has no colour or
// weight controls in its key order.
TEST(DataLabelToolbar, PieVariantDefaults) {
    Request r = label_request(R"({"chartType": "pie"})", {{"data-series-index", "0"}});
    const std::vector<Json> controls = data_label_toolbar(r.context());
    ASSERT_EQ(controls.size(), 2u);
    const Json& config = controls[0]["config"];
    EXPECT_EQ(controls[0]["type"], "text");
    EXPECT_EQ(config["fontFamily"], "Arial");
    EXPECT_EQ(config["fontSize"], 11);
    EXPECT_EQ(config["labelText"], "");
    EXPECT_EQ(config["isBold"], false);
    EXPECT_EQ(config["controls"]["keyOrder"], J(R"(["labelText", "fontFamily", "fontSize"])"));
    EXPECT_EQ(controls[1]["type"], "numberFormat");
    // Falsy stored fonts fall back.
    Request falsy = label_request(R"({"chartType": "pie", "annotations": {"dataLabels": {"fontSize": 0, "fontFamily": ""}}})", {});
    // Taken by value: the returned vector is a temporary that ends with this statement, so a
    // reference into it would dangle.
    const Json c2 = data_label_toolbar(falsy.context())[0]["config"];
    EXPECT_EQ(c2["fontSize"], 11);
    EXPECT_EQ(c2["fontFamily"], "Arial");
}

// A line label's font is settled member by member: first the override under series and column,
// then the series entry. A member present in the override counts even when it is null.
TEST(DataLabelToolbar, LineVariant) {
    const char* doc = R"({"chartType": "line", "line": {"dataLabels": {
        "overrides": {"2": {"0": {"fontColor": null, "fontSize": 9}}},
        "series": {"2": {"fontColor": "#00ff00", "fontFamily": "Georgia"}}}}})";
    // "x7" is no readable column, yet the size 9 stored under series 2, column 0 is expected: an
    // unreadable column ends up at 0 here.
    Request r = label_request(doc, {{"data-series-index", "2"}, {"data-column-index", "x7"}});
    const std::vector<Json> controls = data_label_toolbar(r.context());
    ASSERT_EQ(controls.size(), 2u);
    const Json& config = controls[0]["config"];
    EXPECT_EQ(config["fontColor"], "rgba(0,0,0,1)");  // the override's null wins over the series colour
    EXPECT_EQ(config["fontSize"], 9);
    // The override has no family, so this one comes from the series entry.
    EXPECT_EQ(config["fontFamily"], "Georgia");
    EXPECT_EQ(config["controls"]["keyOrder"], J(R"(["fontFamily", "fontSize", "fontColor", "resetFontColor"])"));
    // A combo chart: the line series takes the line variant, a bar series the general one.
    Request combo = label_request(R"({"chartType": "combo"})", {{"data-series-index", "1"}});
    // The kinds are keyed by the series index as text. The request builder does not fill them, so
    // they must be set before the context is taken.
    combo.state.combo_series_kinds = std::map<std::string, std::string>{{"0", "bar"}, {"1", "line"}};
    EXPECT_TRUE(data_label_toolbar(combo.context())[0]["config"]["controls"].contains("resetFontColor"));
    // Changing the hit and taking a new context is enough to switch variant. The control names
    // serve as markers: resetFontColor for the line variant, displayType for the general one.
    combo.hit.attributes["data-series-index"] = "0";
    EXPECT_TRUE(data_label_toolbar(combo.context())[0]["config"]["controls"].contains("displayType"));
}

// Scatter labels get a single control of their own type and no number format. They are addressed
// by point, which is read from the column attribute.
TEST(DataLabelToolbar, ScatterVariant) {
    Request r = label_request(R"({"chartType": "scatter", "scatter": {"labelContent": "name",
        "dataLabels": {"overrides": {"0": {}}}}})", {{"data-column-index", "-3"}});
    std::vector<Json> controls = data_label_toolbar(r.context());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]["type"], "scatterDataLabel");
    Json config = controls[0]["config"];
    // The negative index -3 is brought up to point 0, and the identity is built from the corrected
    // number.
    EXPECT_EQ(config["pointIndex"], 0);
    EXPECT_EQ(config["identity"], "scatterDataLabel-0");
    // A content stored as one string is handed on as a list of one.
    EXPECT_EQ(config["labelContent"], J(R"(["name"])"));
    // Point 0 has an override entry, but it is empty, so there is nothing to reset. In the second
    // request the stored size for point 4 enables the button.
    EXPECT_EQ(config["controls"]["resetAll"]["disabled"], true);
    Request sized = label_request(R"({"chartType": "scatter", "scatter": {"dataLabels": {"overrides": {"4": {"fontSize": 9}}}}})",
                                  {{"data-column-index", "4"}});
    config = data_label_toolbar(sized.context())[0]["config"];
    EXPECT_EQ(config["fontSize"], 9);
    EXPECT_EQ(config["controls"]["resetAll"]["disabled"], false);
}

// The number of controls follows the label parts: the text control comes first, then one format
// control for each numeric part. A label showing text alone therefore has no format control.
TEST(DataLabelToolbar, GeneralVariantPartsAndFonts) {
    Request text_only = label_request(R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"labelParts": ["text"]}}})", {});
    EXPECT_EQ(data_label_toolbar(text_only.context()).size(), 1u);
    Request all = label_request(
        R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"labelParts": ["absolute", "text", "percentage"]}}})", {});
    const std::vector<Json> controls = data_label_toolbar(all.context());
    ASSERT_EQ(controls.size(), 3u);
    // The parts are joined with "|" in their stored order, not in a fixed one.
    EXPECT_EQ(controls[0]["config"]["displayType"], "absolute|text|percentage");
    EXPECT_EQ(controls[1]["label"], "Absolute Format");
    EXPECT_EQ(controls[1]["config"]["identity"], "dataLabel-absolute-format");
    EXPECT_EQ(controls[2]["label"], "Percentage Format");
    EXPECT_EQ(controls[2]["config"]["sectionLabel"], "Percentage format");
    // No selected labels: the common style, canonical.
    Request common = label_request(R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"fontWeight": 700,
        "fontStyle": "oblique", "textDecoration": "underline overline"}}})", {});
    // The stored forms 700 and "oblique" count as bold and italic, and "underline" is found
    // although the decoration also names "overline".
    const Json config = data_label_toolbar(common.context())[0]["config"];
    EXPECT_EQ(config["isBold"], true);
    EXPECT_EQ(config["isItalic"], true);
    EXPECT_EQ(config["isUnderline"], true);
    // Two selected labels, one bold: the common weight.
    Request two = label_request(R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"fontWeight": "normal"}},
        "bar": {"series": [{"overrides": {"0": {"dataLabel": {"fontWeight": "bold"}}}}]}})",
                                {}, {"dataLabel-0-0", "dataLabel-1-0"});
    // The label of column 0 is bold by override, that of column 1 takes the common "normal"; they
    // differ, so the button follows the common weight.
    EXPECT_EQ(data_label_toolbar(two.context())[0]["config"]["isBold"], false);
    // A total label's text override is looked up with the total marker.
    Request total = label_request(R"({"chartType": "waterfall", "waterfall": {"overrides": {"3": {"total": {"dataLabel": {"textLabel": "Sum"}}}}}})",
                                  {{"data-column-index", "3"}, {"data-series-index", "total"}});
    const Json total_config = data_label_toolbar(total.context())[0]["config"];
    EXPECT_EQ(total_config["labelText"], "Sum");
    // No parts are stored. The label's own text puts "text" in front of the default "absolute".
    EXPECT_EQ(total_config["displayType"], "text|absolute");
}

// The order of the presets matters to this test and to users of the grid: entries are reached by
// position below, so a new preset has to be added to the names at the same place.
TEST(DataLabelToolbar, ContentPresetsInOrder) {
    Request r = label_request(R"({"chartType": "stackedBar", "seriesData": [["", "A"], ["s1", 40], ["s2", 60]],
        "bar": {"series": [{"overrides": {"0": {"dataLabel": {"textLabel": "  Q1  "}}}}]}})",
                              {{"data-value-original", "40"}, {"data-column-index", "0"}, {"data-series-index", "0"}});
    const std::vector<Json> controls = data_label_toolbar(r.context());
    const Json& options = controls[0]["config"]["controls"]["displayType"]["options"];
    const std::vector<std::string> names{"Absolute",
                                         "Percentage",
                                         "Text",
                                         "Absolute / Percentage",
                                         "Percentage / Absolute",
                                         "Text / Absolute",
                                         "Text / Percentage",
                                         "Text / Absolute / Percentage",
                                         "Text / Percentage / Absolute"};
    // Fatal, as the loop indexes the options by the length of the expected names.
    ASSERT_EQ(options.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(options[i]["triggerLabel"], names[i]);
        EXPECT_EQ(options[i]["gridColumns"], 3);
    }
    // The option's value uses the same joined form as the current displayType, which is how the
    // current choice can be matched with its preset.
    EXPECT_EQ(options[5]["value"], "text|absolute");
    EXPECT_EQ(controls[0]["config"]["displayType"], "text|absolute");
    // The preview shows the trimmed text, the value and its share (40 of 100).
    const std::string card = options[7]["label"];
    EXPECT_NE(card.find(">Q1</div>"), std::string::npos) << card;
    // The closing tag is part of the search, so that "40%" cannot satisfy the check for the plain
    // "40".
    EXPECT_NE(card.find(">40</div>"), std::string::npos) << card;
    EXPECT_NE(card.find(">40%</div>"), std::string::npos) << card;
    // The markup is compared with its line breaks and indentation; reformatting the template would
    // fail these two checks.
    EXPECT_TRUE(card.starts_with("\n          <div style=\"display:flex;align-items:center;"));
    EXPECT_TRUE(card.ends_with("</div>\n          </div>\n        "));
}

TEST(DataLabelToolbar, PartFormatSamples) {
    // Returns the config by value, since the request and the control it was read from end with the
    // call. The column comes from the first of the hit's two label keys.
    const auto part = [](const char* document, AttributeMap attributes, std::string_view which) {
        Request r = label_request(document, std::move(attributes));
        return part_format_control(r.context(), which, hit_label_keys(r.hit).first)["config"];
    };
    const char* stacked = R"({"chartType": "stackedBar", "seriesData": [["", "A"], ["s1", 40], ["s2", 60]]})";
    // No value anywhere: 1234.56 and 12.3.
    EXPECT_TRUE(strict_equal(part(stacked, {}, "absolute")["originalDataValue"], Json(1234.56)));
    EXPECT_TRUE(strict_equal(part(stacked, {}, "percentage")["originalDataValue"], Json(12.3)));
    // A value of 40 in a column of 40 and 60: its share is 40 %.
    Json pct = part(stacked, {{"data-value-original", "40"}}, "percentage");
    EXPECT_TRUE(strict_equal(pct["originalDataValue"], Json(40)));
    EXPECT_EQ(pct["formatString"], "40%");
    EXPECT_EQ(pct["currentMode"], "custom");
    EXPECT_TRUE(pct["linkedDisplayLabel"].is_null());
    // The absolute part takes the value as it stands; the two parts agree here because the column
    // adds up to 100.
    EXPECT_TRUE(strict_equal(part(stacked, {{"data-value-original", "40"}}, "absolute")["originalDataValue"], Json(40)));
    // A 100 % chart: the value is its own share; a stated share wins.
    EXPECT_TRUE(strict_equal(part(R"({"chartType": "stackedBar100"})", {{"data-value-original", "30"}}, "percentage")["originalDataValue"],
                             Json(30)));
    // The column would give 40, so the expected 25 can come only from the percentage attribute.
    EXPECT_TRUE(strict_equal(part(stacked, {{"data-value-original", "40"}, {"data-value-original-percentage", "25"}},
                                  "percentage")["originalDataValue"],
                             Json(25)));
    // A stored link ("link" or "linked") to the total labels.
    const Json linked = part(R"({"annotations": {"dataLabels": {"numberFormatAbsolute": {"mode": "link", "source": "totalLabels"}}}})",
                             {}, "absolute");
    EXPECT_EQ(linked["currentMode"], "linked");
    EXPECT_EQ(linked["formatString"], "Linked: Total labels");
    EXPECT_EQ(linked["linkedDisplayLabel"], "Linked: Total labels");
    // Nothing stored: previewed in the data labels' format, reported as custom.
    const Json own = part(R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 1}}}}})",
                          {{"data-value-original", "2"}}, "absolute");
    EXPECT_EQ(own["currentMode"], "custom");
    EXPECT_TRUE(own["currentSourceId"].is_null());
    EXPECT_EQ(own["formatString"], "2.0");
}

// The total-label toolbar has a font control and a number format. Its weight, style and underline
// follow the selected totals when they agree and the common style otherwise.
TEST(TotalLabelsToolbar, FontsAndSelection) {
    Request empty = label_request(R"({"chartType": "stackedBar"})", {});
    std::vector<Json> controls = total_labels_toolbar(empty.context());
    ASSERT_EQ(controls.size(), 2u);
    Json config = controls[0]["config"];
    EXPECT_EQ(config["fontFamily"], "Arial");
    EXPECT_EQ(config["fontSize"], 11);
    EXPECT_EQ(config["fontColor"], "black");
    EXPECT_EQ(config["isBold"], false);
    EXPECT_EQ(config["identity"], "totalLabel");
    EXPECT_EQ(config["controls"]["keyOrder"],
              J(R"(["fontFamily", "fontSize", "fontColor", "bold", "italic", "underline"])"));
    EXPECT_EQ(controls[1]["type"], "numberFormat");
    EXPECT_EQ(controls[1]["config"]["identity"], "totalLabel");
    // The empty size must fall back to 11, and the common weight is the opposite of the two
    // overrides, so each result below shows where it came from.
    const char* doc = R"({"annotations": {"totals": {"fontSize": "", "fontWeight": "normal",
        "overrides": {"0": {"fontWeight": "bold"}, "1": {"fontWeight": "bold"}}}}})";
    Request both = label_request(doc, {}, {"totalLabel-0", "totalLabel-1"});
    config = total_labels_toolbar(both.context())[0]["config"];
    // Both selected totals are bold by override, which beats the common "normal".
    EXPECT_EQ(config["isBold"], true);
    EXPECT_EQ(config["fontSize"], 11);
    // Total 2 has no override and counts as "normal", so it disagrees with total 0 and the common
    // weight is shown.
    Request one = label_request(doc, {}, {"totalLabel-0", "totalLabel-2"});
    EXPECT_EQ(total_labels_toolbar(one.context())[0]["config"]["isBold"], false);
    // Keys of data labels are not totals. The selection counts as empty for this toolbar, and the
    // common weight is used.
    Request data_only = label_request(doc, {}, {"dataLabel-0-0"});
    EXPECT_EQ(total_labels_toolbar(data_only.context())[0]["config"]["isBold"], false);
}

// The map of level lines also holds a plain member, fontFamily, next to the lines, and its entries
// may be false or 0 instead of objects.
TEST(LevelLineLabelToolbar, LabelAndFormat) {
    Request r = label_request(R"({"annotations": {"levelLines": {"a1b2": {"value": 250}, "off": false, "zero": 0,
        "sized": {"labelFontSize": 0, "labelFontFamily": "", "value": "250",
                  "labelNumberFormatSpec": {"mode": "custom", "customFormat": {"decimalPlaces": 1}}},
        "fontFamily": "Calibri"}}})", {});
    std::vector<Json> controls = level_line_label_toolbar(r.context(), "a1b2");
    ASSERT_EQ(controls.size(), 2u);
    Json label = controls[0]["config"];
    EXPECT_EQ(controls[0]["label"], "Label");
    // Equal to the fontFamily stored beside the lines, and not the Arial that other label toolbars
    // fall back to.
    EXPECT_EQ(label["fontFamily"], "Calibri");
    EXPECT_EQ(label["fontSize"], 10);
    EXPECT_EQ(label["fontColor"], "#000000");
    EXPECT_EQ(label["identity"], "level-line-label-a1b2");
    EXPECT_EQ(label["controls"]["keyOrder"], J(R"(["fontFamily", "fontSize", "fontColor"])"));
    Json format = controls[1]["config"];
    EXPECT_TRUE(strict_equal(format["originalDataValue"], Json(250)));
    EXPECT_EQ(format["identity"], "level-line-label-a1b2");
    // One source more than for data labels, because a level-line label can follow the data labels
    // too.
    ASSERT_EQ(format["linkedSources"].size(), 3u);
    EXPECT_EQ(format["linkedSources"][1]["id"], "dataLabels");
    controls = level_line_label_toolbar(r.context(), "sized");
    // A stored size of 0 is kept here, unlike in the pie and total toolbars, where an empty or
    // zero size becomes 11.
    EXPECT_EQ(controls[0]["config"]["fontSize"], 0);
    // The line's value is the text "250", not a number, so the sample is 0, and one decimal makes
    // the preview "0.0".
    EXPECT_TRUE(strict_equal(controls[1]["config"]["originalDataValue"], Json(0)));
    EXPECT_EQ(controls[1]["config"]["formatString"], "0.0");
    // An entry that is absent, false or 0 is no line and gives an empty list, so callers must
    // check before taking the first control.
    for (const char* key : {"missing", "off", "zero"}) EXPECT_TRUE(level_line_label_toolbar(r.context(), key).empty()) << key;
}

// The control exists for a point scale alone; band and linear scales yield nothing.
TEST(CategoryAlignment, PointScalesOnly) {
    struct Case {
        const char* document;
        std::optional<std::string> scale;
        std::optional<std::pair<std::string, std::string>> expected;  // identity, currentValue
    };
    // The identity names the side whose axis has the id "domain", and the bottom when no axis is
    // stored. The value must be exactly "center" to count; "Center" falls back to "edge".
    const std::vector<Case> cases{
        {R"({"axes": {"bottom": {"id": "domain"}}})", "point", {{"categoryAlignment-bottom", "edge"}}},
        {R"({"axes": {"left": {"id": "domain", "categoryAlignment": "center"}}})", "point", {{"categoryAlignment-left", "center"}}},
        {R"({"axes": {"left": {"id": "domain", "categoryAlignment": "Center"}}})", "point", {{"categoryAlignment-left", "edge"}}},
        {R"({})", "point", {{"categoryAlignment-bottom", "edge"}}},
        {R"({"axes": {"bottom": {"id": "domain"}}})", "band", std::nullopt},
        {R"({"axes": {"bottom": {"id": "domain"}}})", "linear", std::nullopt},
    };
    for (const Case& c : cases) {
        Request r = label_request(c.document, {});
        r.state.category_scale = c.scale;
        const auto control = category_alignment_control(r.context());
        ASSERT_EQ(control.has_value(), c.expected.has_value()) << c.document;
        // The presence was compared just above, so an empty control here is an expected one and
        // has no fields to check.
        if (!control) continue;
        EXPECT_EQ((*control)["config"]["identity"], c.expected->first);
        EXPECT_EQ((*control)["config"]["currentValue"], c.expected->second);
        EXPECT_EQ((*control)["config"]["controls"]["keyOrder"], J(R"(["categoryAlignment"])"));
    }
}

TEST(SeriesColorToolbar, FillAndStroke) {
    struct Case {
        const char* document;
        const char* type;
        AttributeMap attributes;
        std::string fill;
        std::size_t controls;
        // Left out in most rows. It says that the palette is set to spreadsheet colours, whether
        // or not a colour is found for the segment.
        bool spreadsheet_active = false;
    };
    // Sheet colours have a header row and column, so series 0, column 0 reads [1][1]; a colour at
    // [0][0] is ignored and the default fill is used. "red" and the hsl form give the grey
    // #808080, while the rgba form is passed on. A segment's own colour is found under its series
    // and column. The literals with colour functions need the R"j( delimiter, because their text
    // contains a bracket followed by a quote, which would end a plain raw string.
    const std::vector<Case> cases{
        {R"({})", "stackedBar", {{"data-series-index", "0"}, {"data-column-index", "0"}}, "#4a90e2", 5},
        {R"({})", "waterfall", {{"data-series-index", "total"}, {"data-column-index", "2"}}, "#808080", 5},
        {R"({})", "stackedArea", {{"data-series-index", "0"}}, "#4a90e2", 2},
        {R"({"legend": {"colors": ["spreadsheet"]}, "seriesDataColors": [[null, null], [null, "#ff0000"]]})",
         "stackedBar", {{"data-series-index", "0"}, {"data-column-index", "0"}}, "#ff0000", 5, true},
        {R"({"legend": {"colors": ["spreadsheet"]}, "seriesDataColors": [["#ff0000"]]})", "stackedBar",
         {{"data-series-index", "0"}, {"data-column-index", "0"}}, "#4a90e2", 5, true},
        {R"({"legend": {"colors": ["red"]}})", "stackedBar", {{"data-series-index", "0"}}, "#808080", 5},
        {R"j({"legend": {"colors": ["hsl(0,100%,50%)"]}})j", "stackedBar", {{"data-series-index", "0"}}, "#808080", 5},
        {R"j({"legend": {"colors": ["rgba(0,0,0,0.5)"]}})j", "stackedBar", {{"data-series-index", "0"}}, "rgba(0,0,0,0.5)", 5},
        {R"({"bar": {"series": [{"overrides": {"1": {"color": "#123456"}}}]}})", "clusteredBar",
         {{"data-series-index", "0"}, {"data-column-index", "1"}}, "#123456", 5},
    };
    for (const Case& c : cases) {
        const Json config = series_color_toolbar(J(c.document), c.attributes, c.type);
        EXPECT_EQ(config["fillColor"], c.fill) << c.document << " " << c.type;
        EXPECT_EQ(config["controls"]["keyOrder"].size(), c.controls) << c.type;
        EXPECT_EQ(config["controls"]["fillColor"]["isSpreadsheetColorsActive"], c.spreadsheet_active) << c.document;
    }
    const Json bar = series_color_toolbar(J("{}"), {{"data-series-index", "0"}}, "stackedBar");
    EXPECT_EQ(bar["strokeColor"], "#ffffff");
    EXPECT_EQ(bar["strokeWidth"], 0.5);
    // Width and dash pattern are joined by "|"; nothing after the bar means that there is no dash
    // pattern.
    EXPECT_EQ(bar["controls"]["strokeStyle"]["currentValue"], "0.5|");
    EXPECT_EQ(bar["chartTypeKey"], "bar");
    const Json total = series_color_toolbar(J("{}"), {{"data-series-index", "total"}}, "waterfall");
    // The marker stays a string, so readers of seriesIndex must expect a number, "total" or null.
    EXPECT_EQ(total["seriesIndex"], "total");
    EXPECT_EQ(total["chartTypeKey"], "waterfall");
    EXPECT_EQ(total["isBarChart"], false);
    const Json area = series_color_toolbar(J("{}"), {{"data-series-index", "0"}}, "stackedArea");
    EXPECT_EQ(area["isBarChart"], false);
    // An area chart keeps its settings under the "bar" key although it is not flagged as a bar
    // chart, so the two fields cannot be derived from each other.
    EXPECT_EQ(area["chartTypeKey"], "bar");
    // An unreadable series: null, and lookups under "NaN".
    const Json odd = series_color_toolbar(J(R"({"legend": {"colors": {"NaN": "#abcdef"}}})"), {{"data-series-index", "x"}},
                                          "stackedBar");
    EXPECT_TRUE(odd["seriesIndex"].is_null());
    // The palette is an object here, which shows that the lookup really uses the text "NaN" and
    // does not slip to entry 0.
    EXPECT_EQ(odd["fillColor"], "#abcdef");
    // A grid that holds nothing but nulls does not count as having colours.
    EXPECT_EQ(series_color_toolbar(J(R"({"seriesDataColors": [[null, null]]})"), {}, "stackedBar")["controls"]["fillColor"]
                  ["hasSpreadsheetColors"],
              false);
    // Per-series strokes and a segment's own stroke.
    const Json stroked = series_color_toolbar(
        J(R"({"bar": {"seriesStrokes": ["#111111"], "seriesStrokeWidths": [2], "seriesStrokeDashArrays": ["5,5"],
              "series": [{"overrides": {"1": {"strokeWidth": 3}}}]}})"),
        {{"data-series-index", "0"}, {"data-column-index", "1"}}, "stackedBar");
    EXPECT_EQ(stroked["strokeColor"], "#111111");
    // The segment's own width 3 beats the series width 2, while colour and dash pattern, which the
    // segment lacks, still come from the series. The joined style then reads "3|5,5".
    EXPECT_EQ(stroked["strokeWidth"], 3);
    EXPECT_EQ(stroked["controls"]["strokeStyle"]["currentValue"], "3|5,5");
}

// Checks how a column's stored flags turn into its type, and which of the two controls can be used
// for it.
TEST(WaterfallColumns, ColumnTypeControl) {
    struct Case {
        const char* columns;
        const char* index;
        const char* type;
        bool show_segments, type_disabled, display_disabled;
    };
    // Column 0 is the start whatever its entry says, and its type is locked. Elsewhere isTotal
    // must be the boolean true, so the text "true" does not count, and startBar matters only
    // together with it: both give "start", startBar alone a contribution. The segment switch is
    // disabled for contributions.
    const std::vector<Case> cases{
        {R"({})", "0", "start", false, true, false},
        {R"({"0": {"isTotal": false, "showSegments": true}})", "0", "start", true, true, false},
        {R"({})", "3", "contribution", false, false, true},
        {R"({"3": {"isTotal": true}})", "3", "total", false, false, false},
        {R"({"3": {"isTotal": true, "startBar": true}})", "3", "start", false, false, false},
        {R"({"3": {"startBar": true}})", "3", "contribution", false, false, true},
        {R"({"3": {"isTotal": "true"}})", "3", "contribution", false, false, true},
        {R"({})", "-1", "contribution", false, false, true},
        {R"({"-1": {"isTotal": true}})", "-1", "contribution", false, false, true},  // no entry for a negative column
    };
    for (const Case& c : cases) {
        Json doc{{"waterfall", Json{{"columns", J(c.columns)}}}};
        const auto control = waterfall_column_control(doc, {{"data-column-index", c.index}}, "data-column-index");
        ASSERT_TRUE(control) << c.columns;
        EXPECT_EQ((*control)["currentType"], c.type) << c.columns << " " << c.index;
        EXPECT_EQ((*control)["showSegments"], c.show_segments) << c.columns;
        // Compared as a string_view, because == on two plain character pointers would compare
        // addresses.
        EXPECT_EQ((*control)["isFirstColumn"], std::string_view(c.index) == "0");
        EXPECT_EQ((*control)["controls"]["columnType"]["disabled"], c.type_disabled) << c.columns;
        EXPECT_EQ((*control)["controls"]["showSegments"]["disabled"], c.display_disabled) << c.columns;
        EXPECT_EQ((*control)["controls"]["keyOrder"], J(R"(["columnType", "showSegments"])"));
    }
    // Without a readable column there is no control at all; a missing attribute is not taken as
    // column 0 here, as it is for label keys.
    EXPECT_FALSE(waterfall_column_control(J("{}"), {{"data-column-index", "abc"}}, "data-column-index"));
    EXPECT_FALSE(waterfall_column_control(J("{}"), {}, "data-column-index"));
}

// Rows are series and entries are columns. The flags are read more loosely than in the column
// control: "yes" counts as set, 0 as not set, and startBar works without isTotal.
TEST(WaterfallColumns, RunningLevels) {
    const std::vector<std::vector<Json>> one{{10, 5, -3, "x", 7}};
    // 10, 10 + 5 = 15, 15 - 3 = 12; the text "x" adds nothing, so 12 stays, and 12 + 7 = 19.
    EXPECT_EQ(waterfall_column_levels(J("{}"), one, 5), (std::vector<double>{10, 15, 12, 12, 19}));
    // A total column repeats the level reached, 15, and its own -3 is left out of the sum, so the
    // last column ends at 15 + 7 = 22.
    EXPECT_EQ(waterfall_column_levels(J(R"({"2": {"isTotal": true}})"), one, 5), (std::vector<double>{10, 15, 15, 15, 22}));
    // A start bar drops the level reached so far and begins again from its own value: "x" counts
    // as 0, then 0 + 7 = 7.
    EXPECT_EQ(waterfall_column_levels(J(R"({"3": {"startBar": true}})"), one, 5), (std::vector<double>{10, 15, 12, 0, 7}));
    EXPECT_EQ(waterfall_column_levels(J(R"({"2": {"isTotal": "yes"}})"), one, 5), (std::vector<double>{10, 15, 15, 15, 22}));
    EXPECT_EQ(waterfall_column_levels(J(R"({"2": {"isTotal": 0}})"), one, 5), (std::vector<double>{10, 15, 12, 12, 19}));
    // The series of a column are added up: 1 + 10 = 11, then 11 + 2 = 13. The second row is
    // shorter than the column count, and its absent entry counts as 0.
    EXPECT_EQ(waterfall_column_levels(J("{}"), {{1, 2}, {10}}, 2), (std::vector<double>{11, 13}));
}

}  // namespace
}  // namespace kg::addin::menu

/*
 * Checks the converters that turn JSON option rows into toolbar options, and the helpers for ids,
 * colours and arrow paths. A converter gives an empty optional for a row it cannot use, so the
 * tests check both the converted fields and the refusals. The inputs are built within each test,
 * except that the colour checks reuse one option list, where each call sees what the earlier ones
 * added.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

namespace kg::addin::toolbar {
namespace {

using addin::testing::J;

TEST(OptionConverters, FitStrategiesByOrientation) {
    // The lower-case "wrap" checks that values match by exact case; it is dropped in each
    // combination below.
    const char* values[] = {"Alternating Stacked", "Rotation", "None", "Wrap", "wrap"};
    // Joins the keys of the accepted rows, each followed by a space, which is why the expected
    // strings end in one.
    auto kept = [&](bool horizontal, bool wrap) {
        std::string keys;
        for (const char* v : values)
            if (auto o = axis_label_fit_options(Json{{"value", v}, {"tooltip", "t"}}, horizontal, wrap)) keys += o->key + " ";
        return keys;
    };
    EXPECT_EQ(kept(false, true), "alternating rotation wrap ");
    // The horizontal flag swaps the set: "None" replaces the alternating and rotation choices.
    // Wrap depends on its own flag instead.
    EXPECT_EQ(kept(true, true), "none wrap ");
    EXPECT_EQ(kept(false, false), "alternating rotation ");
    EXPECT_EQ(axis_label_fit_options(J(R"({"value": "Wrap"})"), false, true)->tooltip, "");
}

TEST(OptionConverters, RowsOfEachControl) {
    const Json base = J(R"({"format": "MMM yy", "treatAsDate": true})");
    // This special value keeps the base format "MMM yy" and turns treatAsDate off; another string
    // replaces the format and leaves the value treated as a date.
    EXPECT_EQ(date_format_options(J(R"({"value": "Spreadsheet format"})"), base)->value,
              J(R"({"format": "MMM yy", "treatAsDate": false})"));
    const auto dated = date_format_options(J(R"({"value": "dd.MM.yyyy", "label": "Day"})"), base);
    EXPECT_EQ(dated->value, J(R"({"format": "dd.MM.yyyy", "treatAsDate": true})"));
    EXPECT_EQ(dated->label, "Day");

    const auto below = axis_label_position_options(J(R"({"value": "Below Axis Line"})"));
    EXPECT_EQ(below->text, "auto");
    // Without a tooltip the row's value is shown instead, whereas the fit converter above leaves
    // the tooltip empty.
    EXPECT_EQ(below->tooltip, "Below Axis Line");
    EXPECT_EQ(axis_label_position_options(J(R"({"value": "Above Chart", "tooltip": "t"})"))->value, "chart-top");

    EXPECT_EQ(label_parts_option(J(R"({"value": "Name|Value"})"))->value, J(R"(["Name", "Value"])"));
    // A trailing bar gives an empty last part rather than being dropped.
    EXPECT_EQ(label_parts_option(J(R"({"value": "Value|", "triggerLabel": "V"})"))->value, J(R"(["Value", ""])"));
    EXPECT_EQ(label_parts_option(J(R"({"value": "Value"})"))->label, "Value");

    EXPECT_FALSE(tooltip_option(J(R"({"value": "solid"})")));
    EXPECT_EQ(tooltip_option(J(R"({"value": "solid", "tooltip": "Solid"})"))->value, "solid");
    // A numeric value is refused by all five converters, even with a tooltip present.
    const Json number = J(R"({"value": 5, "tooltip": "x"})");
    EXPECT_FALSE(tooltip_option(number));
    EXPECT_FALSE(date_format_options(number, base));
    EXPECT_FALSE(axis_label_position_options(number));
    EXPECT_FALSE(label_parts_option(number));
    EXPECT_FALSE(axis_label_fit_options(number, false, true));

    // The part after the dash comes first in the pair. Only the first dash splits, so "a-b-c"
    // gives "b-c" and "a".
    EXPECT_EQ(split_at_first_dash("series-3"), (std::pair<std::string, std::string>{"3", "series"}));
    EXPECT_EQ(split_at_first_dash("a-b-c"), (std::pair<std::string, std::string>{"b-c", "a"}));
    EXPECT_EQ(split_at_first_dash("-7"), (std::pair<std::string, std::string>{"7", ""}));
    EXPECT_FALSE(split_at_first_dash("series"));
    const Json doc = J(R"({"bar": {"series": [{}, {"color": "#fff"}]}})");
    EXPECT_EQ(value_at_indexed_path(doc, "bar.series", 1, "color"), Json("#fff"));
    // Element 0 exists but has no color, which gives an empty result rather than a null value.
    EXPECT_FALSE(value_at_indexed_path(doc, "bar.series", 0, "color"));
}

}  // namespace
}  // namespace kg::addin::toolbar

namespace kg::addin::toolbar {
namespace {

TEST(ControlHelpers, ColoursKeysAndArrowIdentities) {
    std::vector<ToolbarOption> options{{"Black", Json("#000000")}};
    // Surrounding spaces are trimmed and letter case is kept. The colour is appended after Black,
    // so the returned index is 1.
    EXPECT_EQ(add_current_colour_option(options, false, std::nullopt, " #12aBcF "), (std::pair{true, std::optional<std::size_t>(1)}));
    EXPECT_EQ(options.back().label, "#12aBcF");
    EXPECT_EQ(add_current_colour_option(options, false, std::nullopt, "#12345"), (std::pair{false, std::optional<std::size_t>()}));
    EXPECT_EQ(add_current_colour_option(options, false, std::nullopt, "red"), (std::pair{false, std::optional<std::size_t>()}));
    // When a current option is already found, the flag and index come back unchanged and nothing
    // is appended, so the list stays at two.
    EXPECT_EQ(add_current_colour_option(options, true, 0, "rgb(1,2,3)"), (std::pair{true, std::optional<std::size_t>(0)}));
    EXPECT_EQ(options.size(), 2u);
    // Only spaces are removed; the tab stays.
    EXPECT_EQ(remove_spaces("rgba(0, 0,\t0, 1)"), "rgba(0,0,\t0,1)");
    EXPECT_EQ(control_key_label("formatInput"), "Format");
    // A value that is not an object is replaced by a new object holding just the key.
    EXPECT_EQ(json_object_with_key_set(addin::testing::J("[1]"), "a", Json(1)), addin::testing::J(R"({"a": 1})"));
    EXPECT_EQ(json_object_with_key_set(addin::testing::J(R"({"a": 1, "b": 2})"), "a", Json(3)), addin::testing::J(R"({"a": 3, "b": 2})"));

    // The id d1 appears under two arrow kinds, but the first holds an array rather than an object,
    // so the lookup goes on to levelArrows.
    const Json doc = addin::testing::J(R"({"annotations": {"differenceArrows": {"d1": []},
        "levelArrows": {"d1": {}}, "cagrs": {"c-absolute-format": {}}}})");
    EXPECT_EQ(arrow_path_for_identity(doc, "arrowLabelPart-d1-percentage-format"), "annotations.levelArrows.d1");
    EXPECT_EQ(arrow_path_for_identity(doc, "arrowLabelPart-d1"), "annotations.levelArrows.d1");
    // One format suffix is stripped, not two, because the arrow's own id ends in the same words.
    EXPECT_EQ(arrow_path_for_identity(doc, "arrowLabelPart-c-absolute-format-absolute-format"), "annotations.cagrs.c-absolute-format");
    EXPECT_EQ(arrow_path_for_identity(doc, "arrow-d1"), std::nullopt);
    EXPECT_EQ(arrow_path_for_identity(doc, "arrowLabelPart-x"), std::nullopt);
}

}  // namespace
}  // namespace kg::addin::toolbar

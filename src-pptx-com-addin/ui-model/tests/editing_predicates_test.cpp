#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(MenuPredicates, BareDocumentDefaults) {
    const Json doc = J(R"({"chartType": "stackedBar"})");
    EXPECT_FALSE(data_label_visible_at(doc, nullptr, "0", "0"));
    EXPECT_TRUE(total_label_visible_at(doc, "0", std::nullopt));
    EXPECT_TRUE(axis_label_visible_at(doc, "bottom", "0", LabelValue{3.0}, "band"));
    EXPECT_FALSE(axis_label_visible_at(doc, "bottom", "0", LabelValue{std::string()}, "band"));
    EXPECT_FALSE(axis_label_visible_at(doc, "bottom", "0", LabelValue{}, "band"));
    EXPECT_FALSE(point_marker_visible_at(doc, "0", "0"));
}

TEST(MenuPredicates, DefaultVisibilityPerSeries) {
    const Json flags = J("[true, false]");
    struct Case {
        const char* series;
        bool visible;
    } cases[] = {{"1", false}, {"5", true}, {"x", true}, {"null", false}, {"0", true},
                 {"1.0", false}, {"-0", false}, {"+1", false}, {"nan", true}};
    for (const Case& c : cases) EXPECT_EQ(default_visible_for_series(&flags, c.series), c.visible) << c.series;
    const Json empty = J("[]");
    EXPECT_FALSE(default_visible_for_series(&empty, "0"));
    const Json text = J(R"("yes")");
    EXPECT_FALSE(default_visible_for_series(&text, "0"));
    EXPECT_FALSE(default_visible_for_series(nullptr, "0"));
}

TEST(MenuPredicates, DataLabelOverrideChains) {
    struct Case {
        const char* doc;
        const char* column;
        const char* series;
        bool visible;
    } cases[] = {
        // The default as a string does not count, the same string in an override does.
        {R"({"annotations": {"dataLabels": {"visible": "yes"}}})", "0", "0", false},
        {R"({"bar": {"series": [{"overrides": {"2": {"dataLabel": {"visible": "yes"}}}}]}})", "2", "0", true},
        // A waterfall total reads its own entry, not the series one.
        {R"({"chartType": "waterfall", "waterfall": {"overrides": {"1": {"total": {"dataLabel": {"visible": true}},
            "0": {"dataLabel": {"visible": false}}}}}})", "1", "total", true},
        {R"({"chartType": "waterfall", "annotations": {"dataLabels": {"visible": [1, 0]}}})", "0", "total", true},
        {R"({"chartType": "waterfall", "annotations": {"dataLabels": {"visible": []}}})", "0", "total", false},
        // Mekko: the column before the series.
        {R"({"chartType": "mekko", "mekko": {"overrides": {"3": {"1": {"dataLabel": {"visible": true}}}}}})", "3", "1", true},
        {R"({"chartType": "mekko", "mekko": {"overrides": {"1": {"3": {"dataLabel": {"visible": true}}}}}})", "3", "1", false},
        // Overrides stored as arrays are indexed like objects.
        {R"({"bar": {"series": [{}, {"overrides": [null, {"dataLabel": {"visible": 1}}]}]}})", "1", "1", true},
    };
    for (const Case& c : cases) EXPECT_EQ(data_label_visible_at(J(c.doc), nullptr, c.column, c.series), c.visible) << c.doc;

    const Json combo = J(R"({"chartType": "combo",
        "line": {"dataLabels": {"overrides": {"1": {"0": {"visible": true}}}}},
        "bar": {"series": [{"overrides": [{"dataLabel": {"visible": true}}]}]}})");
    const ComboSeriesTypes types{{"0", "bar"}, {"1", "line"}};
    EXPECT_TRUE(data_label_visible_at(combo, &types, "0", "1"));
    EXPECT_TRUE(data_label_visible_at(combo, &types, "0", "0"));
    EXPECT_FALSE(data_label_visible_at(combo, nullptr, "0", "1"));  // no types: the bar path

    const Json area = J(R"({"chartType": "stackedArea", "area": {"dataLabels": {"overrides": {"0": {"2": {"visible": 1}}}}},
        "annotations": {"dataLabels": {"visible": true}}})");
    EXPECT_TRUE(type_data_label_visible_at(area, "0", "2"));  // 1 is no boolean: the default answers
    const Json area_off = J(R"({"chartType": "stackedArea", "area": {"dataLabels": {"overrides": {"0": {"2": {"visible": false}}}}},
        "annotations": {"dataLabels": {"visible": true}}})");
    EXPECT_FALSE(type_data_label_visible_at(area_off, "0", "2"));
}

TEST(MenuPredicates, TotalLabelsAndMarkers) {
    struct Case {
        const char* doc;
        const char* column;
        const char* row;  // nullptr: none
        bool visible;
    } cases[] = {
        {R"({"annotations": {"totals": {"overrides": {"2": {"1": {"visible": false}, "visible": true}}}}})", "2", "1", false},
        {R"({"annotations": {"totals": {"overrides": {"2": {"visible": 0}}}}})", "2", "1", false},
        {R"({"chartType": "mekko", "annotations": {"totals": {"visible": 0}}, "mekko": {"showTotals": false}})", "0", nullptr, false},
        {R"({"chartType": "bar", "annotations": {"totals": {"visible": 0}}, "mekko": {"showTotals": false}})", "0", nullptr, true},
        {R"({"annotations": {"totals": {"visible": false}}})", "0", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(total_label_visible_at(J(c.doc), c.column, c.row ? std::optional<std::string_view>(c.row) : std::nullopt),
                  c.visible)
            << c.doc;

    const Json line = J(R"({"chartType": "line", "line": {"drawPoints": false,
        "overrides": {"0": {"drawPoints": 1}}, "pointMarker": {"overrides": {"1": {"0": {"visible": 1}, "1": {"visible": true}}}}}})");
    EXPECT_TRUE(point_marker_visible_at(line, "0", "5"));
    EXPECT_FALSE(point_marker_visible_at(line, "1", "0"));  // 1 is no boolean; drawPoints false
    EXPECT_TRUE(point_marker_visible_at(line, "1", "1"));
    EXPECT_EQ(line_or_area_type_key(J(R"({"chartType": "combo"})")), "line");
    EXPECT_EQ(line_or_area_type_key(J(R"({"chartType": "stackedArea100"})")), "area");
    EXPECT_EQ(line_or_area_type_key(J(R"({"chartType": "Line"})")), std::nullopt);
}

TEST(MenuPredicates, AxisLabelFamilies) {
    const Json overrides = J(R"({"byIndex": [{"visible": false}], "byValue": {"3": {"visible": false}, "2.5": {"visible": 0}}})");
    Json scatter = J(R"({"chartType": "scatter", "axes": {"bottom": {"labels": {}}, "left": {"labels": {}}}})");
    scatter["axes"]["bottom"]["labels"]["overrides"] = overrides;
    scatter["axes"]["left"]["labels"]["overrides"] = overrides;
    Json mekko = scatter;
    mekko["chartType"] = "mekko";
    EXPECT_FALSE(axis_label_visible_at(scatter, "bottom", "1", LabelValue{3.0}, "linear"));  // by value
    EXPECT_TRUE(axis_label_visible_at(mekko, "bottom", "1", LabelValue{3.0}, "linear"));     // by index 1: none
    EXPECT_FALSE(axis_label_visible_at(mekko, "bottom", "0", LabelValue{3.0}, "linear"));
    EXPECT_FALSE(axis_label_visible_at(mekko, "left", "0", LabelValue{2.5}, std::nullopt));
    EXPECT_FALSE(axis_label_visible_at(scatter, "bottom", "0", LabelValue{std::string("x")}, std::nullopt));

    EXPECT_EQ(json_number_or_null_text(json_number_from_text("3")), "3");
    EXPECT_EQ(json_number_or_null_text(json_number_from_text("Infinity")), "Infinity");
    EXPECT_EQ(json_number_or_null_text(json_number_from_text(std::nullopt)), "null");
    EXPECT_EQ(json_number_from_text(""), LabelValue{std::string()});
    EXPECT_EQ(json_number_from_text("NaN"), LabelValue{std::string("NaN")});
}

}  // namespace
}  // namespace kg::addin

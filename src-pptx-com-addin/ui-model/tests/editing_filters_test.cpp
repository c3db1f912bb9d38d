/*
 * Exercises the small filters that editing code runs over selected items, element ids, part lists
 * and combo series. Selected items are loose JSON, so much of the input is deliberately malformed:
 * missing keys, numbers where text belongs, types that differ in case. Filters on items by type or
 * side return pointers to the kept items, while id parsers return fresh texts or index pairs.
 * Apart from the label part combinations, which have an order of their own, results are expected
 * in input order.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"

namespace kg::addin {
namespace {

using testing::J;
using Texts = std::vector<std::string>;

// Copies the elements into a vector of its own, so the result does not depend on the parsed array,
// which ends with this function.
std::vector<Json> items(const char* array) {
    const Json a = J(array);
    return std::vector<Json>(a.begin(), a.end());
}

std::size_t count(const std::vector<const Json*>& kept) { return kept.size(); }

TEST(ElementFilters, ItemsByTypeAndKeys) {
    // The list stays in a named variable because the filters return pointers to items, not copies.
    const auto list = items(R"([{"type": "bar", "key": "bar-1"}, {"type": "bar"}, {"type": 3},
        {"type": "legendIcons"}, {"type": "LegendIcon"}, {"type": "legendIcon"}, {"key": 4}])");
    EXPECT_EQ(count(filter_items_by_type(list, {"bar"}, {})), 2u);
    EXPECT_EQ(count(filter_items_by_type(list, {"bar"}, {"key"})), 1u);
    // An empty list of types matches nothing; it does not mean that any type will do.
    EXPECT_EQ(count(filter_items_by_type(list, {}, {})), 0u);
    // One of seven items goes, although three have types close to "legendIcon": the comparison is
    // exact in case and ending.
    EXPECT_EQ(count(items_without_legend_icons(list)), 6u);
    // With an empty prefix each text key qualifies, but the numeric key 4 is still left out.
    EXPECT_EQ(control_keys_with_prefix(list, ""), (Texts{"bar-1"}));
    EXPECT_EQ(collect_json_strs(items(R"(["a", 1, null, "b"])")), (Texts{"a", "b"}));

    std::vector<Json> labelled = items(R"([{"id": "m1"}, {"id": "m2"}, {"id": "m1"}, 5])");
    // Both items with the id "m1" go, not just the first, and the 5 without an id stays.
    remove_items_by_id(labelled, "m1");
    EXPECT_EQ(Json(labelled), J(R"([{"id": "m2"}, 5])"));
    std::vector<std::uint64_t> series{0, 1, 2, 3};
    // The indices to remove may come in any order; here 2 is listed before 0.
    remove_listed_indices(series, {2, 0});
    EXPECT_EQ(series, (std::vector<std::uint64_t>{1, 3}));
}

TEST(ElementFilters, ItemsAtASide) {
    // Kept in selection order; a missing or non-text type or position, a
    // side that differs in case and other types are left out.
    const auto list = items(R"([{"type": "gridLine", "position": "left", "n": 1},
                                {"type": "axisLabel", "position": "left", "n": 2},
                                {"type": "axisLabel", "position": "Left"}, {"type": "axisLabel"},
                                {"type": "axisLabel", "position": 1}, {"position": "left"},
                                {"type": "bar", "position": "left"}, "left",
                                {"type": "axisLabel", "position": "left", "n": 3}])");
    const auto ns = [](const std::vector<const Json*>& kept) {
        std::vector<int> out;
        // Reads the "n" marks back. A const lookup of a missing key is not allowed in the JSON
        // library, so the items expected to be kept are the ones that carry an "n".
        for (const Json* item : kept) out.push_back((*item)["n"].get<int>());
        return out;
    };
    EXPECT_EQ(ns(items_at_side(list, "left")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ns(axis_label_items_at_side(list, "left")), (std::vector<int>{2, 3}));
    EXPECT_TRUE(items_at_side(list, "right").empty());
    EXPECT_TRUE(items_at_side({}, "left").empty());
}

TEST(ElementFilters, IdsAndTexts) {
    // The side must be followed by a dash: "leftx" is another side, and an id that ends after
    // "left" names no line.
    EXPECT_EQ(ids_with_gridline_prefix({"gridLine-left-0", "gridLine-leftx-0", "gridLine-left"}, "left"),
              (Texts{"gridLine-left-0"}));
    // An id without a value is dropped, but one whose value is no number is kept as NaN. NaN does
    // not equal itself, hence the isnan check instead of a comparison of pairs.
    const auto values = gridline_id_values({"gridLine-left", "gridLine-left-2.5", "gridLine-bottom-x"});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<std::string, double>{"left", 2.5}));
    EXPECT_EQ(values[1].first, "bottom");
    EXPECT_TRUE(std::isnan(values[1].second));
    // The pair comes out in reverse of the id: "3-total" gives "total" first and then "3".
    EXPECT_EQ(data_label_id_parts({"dataLabel-3-total", "dataLabel-4"}),
              (std::vector<std::pair<std::string, std::string>>{{"total", "3"}}));
    EXPECT_EQ(line_point_id_indices({"linePoint-1-2-3", "linePoint-+1-02", "linePoint-a-1"}),
              (std::vector<IndexPair>{{1, 2}}));
    EXPECT_EQ(index_pair_texts({"3-4", "3", "-4", "5-x"}), (std::vector<IndexPair>{{3, 4}}));
    EXPECT_EQ(split_trimmed_list(" value | | percentage", '|'), (Texts{"value", "percentage"}));
    const std::vector<Json> items{J(R"({"id": "a"})"), J(R"({"id": 3})"), J("{}"), J(R"({"id": "b"})")};
    // Items whose id is missing or is a number match no text id, so they survive.
    EXPECT_EQ(items_without_ids(items, {"a", "b"}), (std::vector<Json>{items[1], items[2]}));
    EXPECT_EQ(items_without_ids(items, {}), items);
    EXPECT_EQ(items_other_than_id(items, "b"), (std::vector<Json>{items[0], items[1], items[2]}));
    // Headers and the option with the value "0|" are not offered.
    EXPECT_EQ(offered_options({J(R"({"isHeader": true, "value": "None"})"), J(R"({"value": "0|"})"), J(R"({"value": "1|"})")}),
              (std::vector<Json>{J(R"({"value": "1|"})")}));
}

TEST(ElementFilters, PartListsAndTheirOrder) {
    // The flag tells whether the part is selected now: false adds it, true takes it out. An added
    // part is placed by the order of the first list, so "value" comes before "percentage" and is
    // not appended.
    EXPECT_EQ(toggle_part_list({"value", "percentage"}, {"percentage"}, "value", false), (Texts{"value", "percentage"}));
    EXPECT_EQ(toggle_part_list({"value", "percentage"}, {"percentage"}, "percentage", true), Texts{});
    EXPECT_EQ(selected_part_names({"a", "b", "c"}, {true, false, true}), (Texts{"a", "c"}));
    EXPECT_EQ(names_present_as_keys({"fontSize", "color"}, {{"color", Json(1)}}), (Texts{"color"}));
    EXPECT_EQ(quick_style_keys({"chartType", "fontSize", "columnProperties", "legend"}), (Texts{"fontSize", "legend"}));
    EXPECT_EQ(items_except_index(Texts{"a", "b", "c"}, 1), (Texts{"a", "c"}));

    using C = LabelPartCombination;
    // Shorter combinations come first, and within one length "value" sorts before "label".
    const std::vector<C> ordered{{{"value"}, "Value"}, {{"label"}, "Label"}, {{"value", "label"}, "Value, label"},
                                 {{"label", "value"}, "Label, value"}};
    EXPECT_EQ(order_label_part_combinations({ordered[3], ordered[1], ordered[2], ordered[0]}), ordered);
    // With equal lengths the first differing part decides, so the input comes back exactly
    // reversed.
    EXPECT_EQ(order_label_part_combinations({{{"value", "label", "label"}, "b"}, {{"value", "value", "label"}, "c"},
                                             {{"value", "value", "value"}, "d"}}),
              (std::vector<C>{{{"value", "value", "value"}, "d"}, {{"value", "value", "label"}, "c"},
                              {{"value", "label", "label"}, "b"}}));
    std::vector<Json> values;
    append_json_strings(values, {"a", "b"});
    EXPECT_EQ(Json(values), J(R"(["a", "b"])"));
}

TEST(ElementFilters, SelectedLabelAndBarPairs) {
    const std::vector<Json> items{
        J(R"({"type": "dataLabel", "seriesIndex": 1, "columnIndex": 2})"),
        J(R"({"type": "dataLabel", "seriesIndex": "+3", "columnIndex": "04"})"),
        J(R"({"type": "dataLabel", "seriesIndex": "total", "columnIndex": 0})"),
        J(R"({"type": "dataLabel", "seriesIndex": -1, "columnIndex": 0})"),
        J(R"({"type": "dataLabel", "seriesIndex": 1.5, "columnIndex": 0})"),
        J(R"({"type": "bar", "seriesIndex": 0, "columnIndex": 5})"),
        J(R"({"type": "bar", "seriesIndex": 0})"),
        J(R"({"type": "Bar", "seriesIndex": 0, "columnIndex": 1})"),
    };
    // Labels keep their keys as texts ("total" of a waterfall's total
    // labels among them); bars need a whole column and keep their series.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(data_label_elements(items), (Pairs{{"1", "2"}, {"+3", "04"}, {"total", "0"}, {"-1", "0"}, {"1.5", "0"}}));
    // Only the first bar remains: one other item lacks a column, and "Bar" differs in case.
    const std::vector<ElementSelector> bars = bar_elements(items);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].column_index, 5u);
    EXPECT_EQ(bars[0].series_index, Json(0));
}

TEST(ElementFilters, OtherNonLineSeriesOfACombo) {
    const Json combo = J(R"({"chartType": "combo", "combo": {"seriesTypes": {"0": "bar", "1": "bar", "2": "line"}}})");
    // The second and third arguments are a start and an exclusive end, and the last is the series
    // to leave out. Of 0 to 2, series 1 is excluded and series 2 is a line, which leaves 0.
    EXPECT_EQ(other_non_line_series(combo, 0, 3, 1), (std::vector<std::uint64_t>{0}));
    // Series 3 has no entry in "seriesTypes" and counts as a non-line series here.
    EXPECT_EQ(other_non_line_series(combo, 0, 4, 0), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_TRUE(other_non_line_series(combo, 2, 2, 0).empty());
    // With "line" as the base type, series without an entry are lines, so nothing is left, even
    // though the excluded index 9 lies outside the range.
    EXPECT_TRUE(other_non_line_series(J(R"({"chartType": "combo", "combo": {"baseChartType": "line"}})"), 0, 3, 9).empty());
}

}  // namespace
}  // namespace kg::addin

// The toolbar's option lists, per-item writes, edit lists, option rows and
// waterfall column choices, checked against the examples of their rules.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/menu/icon_options.h"
#include "src-pptx-com-addin/ui-model/menu/option_rows.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin {
namespace {

using addin::testing::J;

std::vector<std::string> option_labels(const std::vector<toolbar::ToolbarOption>& options) {
    std::vector<std::string> out;
    for (const auto& o : options) out.push_back(o.label);
    return out;
}

// Each stepped list includes both ends of its range, so steps 1 to 20 give 20 entries and sizes 4
// to 48 give 45. Labels and values are checked separately because the label is display text while
// the value is what a choice stands for.
TEST(OptionLists, SteppedLists) {
    const auto percent = toolbar::percent_step_options(1, 20);
    ASSERT_EQ(percent.size(), 20u);
    EXPECT_EQ(percent.front().label, "5%");
    // One step is 5%, so step 1 carries the fraction 0.05 and step 20 carries 1.0. strict_equal
    // also tells an integer from a floating-point number, which matters for whole values such as
    // 1.0.
    EXPECT_TRUE(strict_equal(percent.front().value, Json(0.05)));
    EXPECT_EQ(percent.back().label, "100%");
    EXPECT_TRUE(strict_equal(percent.back().value, Json(1.0)));
    const auto sizes = toolbar::point_size_options(4, 48);
    ASSERT_EQ(sizes.size(), 45u);
    // The list starts at 4, so index 8 holds 4 + 8 = 12.
    EXPECT_EQ(sizes[8].label, "12 pt");
    EXPECT_TRUE(strict_equal(sizes[8].value, Json(12)));  // the integer, not 12.0
    const auto twentieths = toolbar::twentieths_options(0, 20);
    EXPECT_EQ(twentieths.front().label, "0");
    // The label shows the bare step count while the value is that count over twenty: step 20 reads
    // "20" and holds 20 / 20 = 1.0.
    EXPECT_EQ(twentieths.back().label, "20");
    EXPECT_TRUE(strict_equal(twentieths.back().value, Json(1.0)));
    const auto widths = toolbar::stroke_width_options(1, 30);
    EXPECT_EQ(widths[2].label, "0.6");
    // In doubles 3 * 0.2 is 0.6000000000000001, so this exact comparison holds only if the value
    // is rounded after the multiplication.
    EXPECT_EQ(widths[2].value.get<double>(), 0.6);  // rounded, not 3 × 0.2
    EXPECT_EQ(widths[4].label, "1.0");
    EXPECT_EQ(widths.back().label, "6.0");
    EXPECT_EQ(widths.back().value.get<double>(), 6.0);
    // Zero stands for no limit, and 1 takes the singular "line".
    EXPECT_EQ(option_labels(toolbar::max_line_options(0, 5)),
              (std::vector<std::string>{"No limit", "1 line", "2 lines", "3 lines", "4 lines", "5 lines"}));
    // A range whose first step lies past its last gives an empty list.
    EXPECT_TRUE(toolbar::percent_step_options(3, 2).empty());
    // At the top of the 64-bit range a loop that increments before testing its bound would
    // overflow; the one valid size must come out once and the loop must stop.
    EXPECT_EQ(toolbar::point_size_options(INT64_MAX, INT64_MAX).size(), 1u);
}

TEST(OptionLists, Tables) {
    // The two pair helpers read their pairs in opposite orders: here the label comes first and the
    // value second, below the value comes first. Swapping the helpers would still compile, as both
    // sides are text.
    const auto colours = toolbar::options_from_str_pairs({{"Grey", "#666666"}, {"Black", "#000000"}});
    EXPECT_EQ(colours[1].label, "Black");
    EXPECT_EQ(colours[1].value, "#000000");
    const auto order = toolbar::options_from_value_label_pairs({{"heightDesc", "Value descending"}});
    EXPECT_EQ(order[0].label, "Value descending");
    EXPECT_EQ(order[0].value, "heightDesc");
    const auto types = toolbar::chart_type_options({"stackedBar100", "pie"});
    EXPECT_EQ(types[0].label, "100% Stacked Bar");
    // This type is labelled with its own text, whereas stackedBar100 gets a display name.
    EXPECT_EQ(types[1].label, "pie");
    EXPECT_EQ(menu::marker_shape_options({"circle"}), J(R"([{"value": "circle", "label": "svg"}])"));
    // The first field serves as both value and text, and the last becomes the tooltip; the middle
    // one, "bottom", does not appear in the resulting option.
    EXPECT_EQ(menu::label_position_options({{"Chart Bottom", "bottom", "Labels at the chart bottom"}}),
              J(R"([{"value": "Chart Bottom", "text": "Chart Bottom", "icon": "svg", "tooltip": "Labels at the chart bottom"}])"));
    // The second field of each triple supplies both the text and the value; the first, "shown" or
    // "x", turns up in neither.
    const auto specs = toolbar::overflow_strategy_specs({{"shown", "wrap", "Wrap labels"}, {"x", "rotate", ""}});
    EXPECT_EQ(specs[0].text, "wrap");
    EXPECT_EQ(specs[0].tooltip, "Wrap labels");
    EXPECT_EQ(specs[1].value, "rotate");
}

// Each selected item gets a command of its own, with the item's key or index built into the path,
// so items 3 and 7 give two commands and not one combined write.
TEST(PerItemWrites, CommandsPerItem) {
    const auto scatter = scatter_label_override_commands({"3", "7"}, "fontColor", Json("#ff0000"));
    ASSERT_EQ(scatter.size(), 2u);
    EXPECT_EQ(scatter[0].writes[0].path, "scatter.dataLabels.overrides.3.fontColor");
    EXPECT_EQ(scatter[1].writes[0].path, "scatter.dataLabels.overrides.7.fontColor");
    const auto legend = legend_colour_commands({0, 2}, Json("#123456"));
    EXPECT_EQ(legend[0].writes[0].path, "legend.colors.0");
    EXPECT_EQ(legend[1].writes[0].path, "legend.colors.2");
    EXPECT_EQ(series_override_commands({4}, "line", "strokeWidth", Json(2))[0].writes[0].path,
              "line.overrides.4.strokeWidth");
}

// Removing the visibility flag also prunes what it leaves empty. In the first case series 1 keeps
// its font size, series 2 loses its dataLabel and then its whole override since nothing else was
// in them, and series 4 is untouched. An overrides value of false is kept as it is, while true or
// a text becomes an empty object. A dataLabel that is not an object is left alone along with its
// siblings.
TEST(PerItemWrites, SeriesWithoutLabelVisibility) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"overrides": {"1": {"dataLabel": {"visible": false, "fontSize": 9}}, "2": {"dataLabel": {"visible": true}}, "4": {"color": "#fff"}}})",
         R"({"overrides": {"1": {"dataLabel": {"fontSize": 9}}, "4": {"color": "#fff"}}})"},
        {R"({"overrides": {}})", R"({"overrides": {}})"},
        {R"({"overrides": false})", R"({"overrides": false})"},
        {R"({"overrides": {"1": {"dataLabel": false, "color": "#fff"}}})", R"({"overrides": {"1": {"dataLabel": false, "color": "#fff"}}})"},
        {R"({"overrides": true})", R"({"overrides": {}})"},
        {R"({"overrides": "x"})", R"({"overrides": {}})"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(series_without_label_visibility({J(entry)}).at(0), J(expected)) << entry;
    // The keyed variant applies the same rule to the value and carries the key through.
    const auto keyed = strip_data_label_visibility({{"0", J(R"({"overrides": true})")}});
    EXPECT_EQ(keyed[0].first, "0");
    EXPECT_EQ(keyed[0].second, J(R"({"overrides": {}})"));
}

TEST(PerItemWrites, TextsAndAttributes) {
    // The texts are JSON texts, so a string keeps its quotes and null is spelled out.
    EXPECT_EQ(value_texts({Json(1000000), Json(0.5), Json("Q1"), Json(nullptr)}),
              (std::vector<std::string>{"1000000", "0.5", "\"Q1\"", "null"}));
    // Colours are trimmed and get a leading # where it is missing, but the word "spreadsheet"
    // passes through unchanged. A number and an empty text both come out as a lone #, so the
    // result keeps one entry per input.
    EXPECT_EQ(normalized_colour_values({Json(" ff0000 "), Json("#00ff00"), Json("spreadsheet"), Json(5), Json("")}),
              (std::vector<Json>{"#ff0000", "#00ff00", "spreadsheet", "#", "#"}));
    // The three leading bytes are the UTF-8 byte order mark, which is trimmed just as spaces are.
    EXPECT_EQ(normalized_colour_values({Json("\xEF\xBB\xBF#abc")}), (std::vector<Json>{"#abc"}));
    // Only a text key counts; a numeric key or an entry that is not an object gives an empty text,
    // which keeps the results aligned with the inputs.
    EXPECT_EQ(item_key_texts({J(R"({"key": "a"})"), J(R"({"key": 1})"), Json(3)}), (std::vector<std::string>{"a", "", ""}));
    // Matches of color=" in the lower-cased tag text.
    const std::string tag = R"(<font bgcolor="#fff" color="#000">)";
    const std::size_t length = std::string_view(R"(color=")").size();
    EXPECT_EQ(find_attribute_assignment({8, 20}, tag, length), std::optional<std::size_t>(20));
    // The match at 11 is the tail of data-color, a different attribute, so the search goes on to
    // 24, where color stands as a name of its own after a space.
    const std::string data = R"(<font data-color="#000" color="#f00">)";
    EXPECT_EQ(find_attribute_assignment({11, 24}, data, length), std::optional<std::size_t>(24));
    // The value's closing quote is missing, so even a properly placed match gives no result.
    const std::string open = R"(<font color="#000)";
    EXPECT_EQ(find_attribute_assignment({6}, open, length), std::nullopt);
}

TEST(EditLists, ChangedKeysAndPaths) {
    const Json before = J(R"({"a": 1, "b": 2})"), after = J(R"({"a": 1, "b": 3, "c": 4})"), source = J(R"({"b": 5})");
    // Before and after decide which keys get a command, but the value written comes from source.
    // Here a is equal in both and d is absent from both, so neither is written; b went from 2 to 3
    // and takes 5 from source; c is new but absent from source, so null is written.
    const auto changed = changed_key_commands({"a", "b", "c", "d"}, before, after, source);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].writes[0].path, "b");
    EXPECT_EQ(changed[0].writes[0].value, 5);
    EXPECT_EQ(changed[1].writes[0].path, "c");
    EXPECT_TRUE(changed[1].writes[0].value.is_null());
    // Nothing changed: exactly the prepared command.
    const auto only = chart_type_change_commands({"a"}, before, before, source, {"x.y"}, J("{}"), J("{}"), J("{}"),
                                                 make_change_property_command("p", 1));
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].writes[0].path, "p");
    // Paths are compared between the first two documents and read from the third: x.y went from 1
    // to 2 and is written as 7. Unlike a changed key, a changed path that the source lacks gives
    // no command at all, not a null write.
    const auto by_path = chart_type_change_commands({}, before, before, source, {"x.y", "x.z"}, J(R"({"x": {"y": 1, "z": 1}})"),
                                                    J(R"({"x": {"y": 2}})"), J(R"({"x": {"y": 7}})"), std::nullopt);
    ASSERT_EQ(by_path.size(), 1u);  // x.z differs but is absent from the source document
    EXPECT_EQ(by_path[0].kind, CommandKind::SetProperty);
    EXPECT_EQ(by_path[0].writes[0].value, 7);
}

TEST(EditLists, EntriesAndIndices) {
    // Only a needs a write: white entries are left as they are, c already has the target colour,
    // and d is not a text.
    const auto recoloured = recolor_style_entries(
        {{"a", Json("#000000")}, {"b", Json("#ffffff")}, {"c", Json("#FF0000")}, {"d", Json(3)}}, "#FF0000");
    ASSERT_EQ(recoloured.size(), 1u);
    EXPECT_EQ(recoloured[0].first, "a");
    EXPECT_EQ(recoloured[0].second, "#FF0000");
    // A non-text value is replaced here, whereas recolouring skips it; only the entry that already
    // has the family is left out.
    const auto refamilied = refamily_style_entries({{"a", Json(3)}, {"b", Json("Arial")}}, "Arial");
    ASSERT_EQ(refamilied.size(), 1u);
    EXPECT_EQ(refamilied[0].first, "a");
    // Every copy of an excluded index is dropped and the rest keep their order.
    EXPECT_EQ(indices_not_in({1, 2, 2, 3}, {2}), (std::vector<std::uint64_t>{1, 3}));
    // The first field is matched against the key, and the other two become the resulting pair, in
    // input order.
    const auto picked = entry_values_for_key({{"k", "1", Json(1)}, {"j", "2", Json(2)}, {"k", "3", Json(3)}}, "k");
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1].first, "3");
    // False shifts down: b moves from 1 to 0, and a, which has no lower index to move to, is gone.
    // The key x is not an index and stays, and an entry that is not an object passes through
    // unchanged.
    const auto down = shift_index_keyed_entries({{"s", J(R"({"0": "a", "1": "b", "x": "c"})")}, {"t", Json(4)}}, false);
    EXPECT_EQ(down[0].second, J(R"({"0": "b", "x": "c"})"));
    EXPECT_EQ(down[1].second, 4);
    // Shifting up also reads "+1" as the index 1 and writes it back in plain form as "2".
    const auto up = shift_index_keyed_entries({{"s", J(R"({"0": "a", "+1": "b"})")}}, true);
    EXPECT_EQ(up[0].second, J(R"({"1": "a", "2": "b"})"));
}

TEST(OptionRows, PresetsAndRows) {
    const auto joined = menu::joined_preset_values({{{"absolute", "percentage"}, "A / P"}, {{"text"}, "T"}});
    EXPECT_EQ(joined[0].first, "absolute|percentage");
    EXPECT_EQ(joined[1].first, "text");
    // The three sample values belong to text, absolute and percentage. The text sample is empty,
    // so its row shows the placeholder <text>, which must be escaped because the label is markup.
    // The later checks pin the differing weight and colour of each row.
    const Json options = menu::label_preset_options({{{"text", "absolute", "percentage"}, "All"}}, {"", "1,234", "12%"});
    EXPECT_EQ(options[0]["gridColumns"], 3);
    const std::string card = options[0]["label"];
    EXPECT_NE(card.find(R"(<div style="font-size:11px; line-height:1.1; color:#444; font-weight:500;">&lt;text&gt;</div>)"),
              std::string::npos)
        << card;
    EXPECT_NE(card.find(R"(color:#444; font-weight:400;">1,234</div>)"), std::string::npos) << card;
    EXPECT_NE(card.find(R"(color:#666; font-weight:400;">12%</div>)"), std::string::npos) << card;
    // A long value is cut to its first three and last two characters around three dots, so
    // 1,234,567.89 shows as 1,2...89.
    const Json long_value = menu::label_preset_options({{{"absolute"}, "A"}}, {"", "1,234,567.89", ""});
    EXPECT_NE(long_value[0]["label"].get<std::string>().find(">1,2...89<"), std::string::npos);
    const Json arrow = menu::preset_value_options({{"absolute|label", "Both"}}, {"", "5", std::nullopt});
    EXPECT_EQ(arrow[0]["value"], "absolute|label");
    EXPECT_EQ(arrow[0]["triggerLabel"], "Both");

    // Each entry lacks some field on purpose: the first has no trigger label, the second no
    // tooltip, the third no value.
    const Json list = J(R"([{"value": 5, "tooltip": "Five"}, {"value": "#AbC", "triggerLabel": "T"}, {"label": "x"}])");
    const Json second = J(R"([{"value": "White"}, {"value": 7}])");
    // A null list pointer is accepted next to a real one.
    const auto tips = menu::option_tooltip_rows({&list, nullptr});
    EXPECT_EQ(std::get<0>(tips[0]), "");
    EXPECT_EQ(std::get<1>(tips[0]), "Five");
    EXPECT_EQ(std::get<2>(tips[0]), 5);
    const auto triggers = menu::option_trigger_rows({&list});
    EXPECT_EQ(triggers[1].first, "T");
    // An entry without a value still gets a row, with null in its place, so rows keep the
    // positions of their options.
    EXPECT_TRUE(triggers[2].second.is_null());
    const auto colours = menu::color_option_values({&list, &second});
    // Only text values count as colours, so 5, 7 and the entry without a value drop out and two of
    // the five entries across both lists remain. Each pair holds the original spelling first and
    // the lower-cased form second.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].first, "#AbC");
    EXPECT_EQ(colours[0].second, "#abc");
    EXPECT_EQ(colours[1].second, "white");
}

TEST(WaterfallColumnItems, TypesDisplaysAndRows) {
    const std::vector<menu::ColumnTypeOption> types{{"start", "Start"}, {"contribution", "Contribution"}, {"total", "Total"}};
    // The current type is checked and carries nothing to write, so choosing it again changes
    // nothing. The others write their type, and the action lists the target columns 2 and 4, since
    // the write's path names only waterfall.columns.
    auto items = menu::column_type_items(types, "total", false, {2, 4});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(items[2].value));
    EXPECT_EQ(std::get<ItemWrite>(items[0].value), (ItemWrite{"waterfall.columns", "start"}));
    EXPECT_EQ(items[0].id, "waterfallColumn.type.start");
    EXPECT_EQ(items[0].action.kind, ItemActionKind::waterfall_column_type);
    EXPECT_EQ(items[0].action.columns, (std::vector<std::int64_t>{2, 4}));
    // With the third argument true no item carries a write, not even the types that are not
    // current.
    for (const ModuleItem& item : menu::column_type_items(types, "total", true, {0}))
        EXPECT_TRUE(std::holds_alternative<std::monostate>(item.value));
    // The current state is unsegmented, so the solid item is checked and the segmented one writes
    // true.
    const auto display = menu::column_display_items(
        {{"solid", "Solid total bar", false}, {"segmented", "Segmented (stacked series)", true}}, false, false, {3});
    EXPECT_TRUE(display[0].checked);
    EXPECT_EQ(std::get<ItemWrite>(display[1].value), (ItemWrite{"waterfall.columns", true}));
    EXPECT_EQ(display[1].action.kind, ItemActionKind::waterfall_column_display);
    const auto row = menu::column_row_type_items("generalChart.columnProperties", 3, "contribution");
    // The column number is part of both ids; the action id stops before the type, so all items of
    // one row share it.
    EXPECT_EQ(row[0].id, "generalChart.columnProperties.3.type.start");
    EXPECT_EQ(row[0].action_id, "generalChart.columnProperties.3.type");
    EXPECT_TRUE(row[1].checked);
    EXPECT_FALSE(row[0].checked);
    // In the row for column 0 no item carries a write, whichever type it names.
    for (const ModuleItem& item : menu::column_row_type_items("p", 0, "start"))
        EXPECT_TRUE(std::holds_alternative<std::monostate>(item.value));
}

TEST(WaterfallColumnItems, AnchorPoints) {
    // Column 4 is the only one with settings of its own: a total that shows its segments.
    menu::test_support::Request r{J(R"({"chartType": "waterfall", "waterfall": {"columns": {"4": {"isTotal": true, "showSegments": true}}}})"),
                                  {}, {}, {}};
    // Column 0 anchors as a solid total even without settings, while column 1 anchors at the bar's
    // top and carries the null series it was given.
    const auto pair = menu::anchor_point_selectors(r.context(), Json(nullptr), 0, 1);
    EXPECT_EQ(pair[0], J(R"({"columnIndex": 0, "seriesIndex": "total", "type": "waterfallTotal"})"));
    EXPECT_EQ(pair[1], J(R"({"columnIndex": 1, "seriesIndex": null, "type": "barTop"})"));
    // A segmented total anchors at the given series' segment, so index 2 is kept instead of
    // "total".
    const auto segmented = menu::anchor_point_selectors(r.context(), Json(2), 4, 0);
    EXPECT_EQ(segmented[0]["seriesIndex"], 2);
    EXPECT_EQ(segmented[0]["type"], "waterfallSegment");
    EXPECT_EQ(segmented[1]["seriesIndex"], "total");  // column 0 is a solid start bar
    // The bar names no series, and its selector says so with an explicit null.
    const auto selectors = menu::element_anchor_selectors(r.context(), bar_elements({J(R"({"type": "bar", "columnIndex": 3})")}));
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_TRUE(selectors[0]["seriesIndex"].is_null());
}

}  // namespace
}  // namespace kg::addin

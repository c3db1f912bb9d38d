// Option lists of the settings controls, the delete action's id predicates
// and the tidying of override maps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"

#include "src-pptx-com-addin/ui-model/chart_writes/override_pruning.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/settings_option_lists.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

// "id:label" with "*" when selected and "->value" when it carries an action.
std::string option_text(const ModuleItem& item) {
    std::string out = item.id + ":" + item.label;
    if (item.checked) out += "*";
    // The value is a variant, so an item holding another alternative prints no arrow. dump() gives
    // JSON text, which is why a written string shows its quotes, as in ->"start", and a boolean
    // has none.
    if (const auto* write = std::get_if<ItemWrite>(&item.value)) out += "->" + write->value.dump();
    return out;
}

std::vector<std::string> option_texts(const std::vector<ModuleItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(option_text(item));
    return out;
}

TEST(SettingOptionLists, WaterfallColumnRows) {
    const Json document = J(R"({"waterfall":{"columns":{"2":{"isTotal":true,"showSegments":true}}}})");
    const auto rows = menu::waterfall_column_rows(document, {"Start", "  ", "End"}, 0, "p");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Start");
    // The first column is the start. Its type options carry no write, so its type cannot be
    // changed from here; the segmented display is the one option that writes a value.
    EXPECT_EQ(option_texts(rows[0].options),
              (std::vector<std::string>{"p.0.type.start:Start*", "p.0.type.contribution:Contribution",
                                        "p.0.type.total:Total", "p.0.display.solid:Solid total bar*",
                                        "p.0.display.segmented:Segmented (stacked series)->true"}));
    // A blank name is replaced by the one-based position: index 1 gives "Column 2".
    EXPECT_EQ(rows[1].title, "Column 2");
    // For a contribution the roles swap: the two unchosen types write their own name, while
    // neither display option writes anything.
    EXPECT_EQ(option_texts(rows[1].options),
              (std::vector<std::string>{"p.1.type.start:Start->\"start\"", "p.1.type.contribution:Contribution*",
                                        "p.1.type.total:Total->\"total\"", "p.1.display.solid:Solid total bar*",
                                        "p.1.display.segmented:Segmented (stacked series)"}));
    // Column 2 is a stored total with showSegments set, so the solid option is unchecked and
    // writes false to switch the segments off.
    EXPECT_EQ(option_texts(rows[2].options)[2], "p.2.type.total:Total*");
    EXPECT_EQ(option_texts(rows[2].options)[3], "p.2.display.solid:Solid total bar->false");
    EXPECT_EQ(rows[2].options[4].action_id, std::optional<std::string>("p.2.display"));
    EXPECT_EQ(rows[2].options[4].action.kind, ItemActionKind::waterfall_column_display);
    EXPECT_EQ(rows[2].options[4].action.columns, (std::vector<std::int64_t>{2}));
    // The third argument is the index of the first name. A name with text keeps its spaces, while
    // an empty one at offset 3 becomes 3 + 1 = 4.
    EXPECT_EQ(menu::waterfall_column_rows(document, {" Q1 "}, 3, "p")[0].title, " Q1 ");
    EXPECT_EQ(menu::waterfall_column_rows(document, {""}, 3, "p")[0].title, "Column 4");
    EXPECT_TRUE(menu::waterfall_column_rows(document, {}, 0, "p").empty());
    // A start flag without the total flag: the column is drawn as a step,
    // and both the table and the column toolbar call it a contribution.
    const Json start_only = J(R"({"waterfall":{"columns":{"1":{"startBar":true}}}})");
    EXPECT_EQ(option_texts(menu::waterfall_column_rows(start_only, {"A", "B"}, 0, "p")[1].options)[1],
              "p.1.type.contribution:Contribution*");
    EXPECT_EQ(menu::waterfall_column_toggle_state(start_only, 1), "contribution");
}

TEST(SettingOptionLists, FontColoursAndPixelWidths) {
    // The last argument is the position of the current colour. Unlike the waterfall options, the
    // checked item still carries its write.
    const auto colours = menu::font_color_preset_options("generalChart.quickStyle", 0, 1);
    EXPECT_EQ(option_texts(colours),
              (std::vector<std::string>{"generalChart.quickStyle.colour.0:Black->\"#000000\"",
                                        "generalChart.quickStyle.colour.1:Dark grey*->\"#333333\"",
                                        "generalChart.quickStyle.colour.2:Grey->\"#595959\"",
                                        "generalChart.quickStyle.colour.3:Navy->\"#1f3864\""}));
    EXPECT_EQ(std::get<ItemWrite>(colours[0].value).path, "quickStyle.fontColor");
    EXPECT_EQ(colours[0].action.kind, ItemActionKind::quick_style_font);
    EXPECT_FALSE(colours[0].action_id);
    for (const auto& item : menu::font_color_preset_options("q", 0, std::nullopt)) EXPECT_FALSE(item.checked);
    // Both ends are included: 1 to 4 gives four widths and 2 to 2 gives one. A start above the end
    // gives an empty list.
    const auto widths = menu::pixel_width_options(1, 4);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[3].first, "4 px");
    EXPECT_EQ(widths[3].second, 4);
    EXPECT_EQ(menu::pixel_width_options(2, 2).size(), 1u);
    EXPECT_TRUE(menu::pixel_width_options(3, 2).empty());
}

TEST(DeletePredicates, DeletableIdsAndIndexTexts) {
    // The deletable member is judged like a truth value: the non-empty text "no" counts as true,
    // while 0, "" and a missing member count as false.
    const Json document = J(R"({"multilines":[{"id":"multiline-title","deletable":true},{"id":"m1","deletable":"no"},
        {"id":"m2","deletable":0},{"id":"m3","deletable":""},{"id":"m4"}],"annotations":{"cagrs":{"c1":{}}}})");
    // A numbered multiline passes on its id alone, even with an empty document, but the title
    // needs a stored entry that allows it.
    EXPECT_TRUE(is_deletable_part(J("{}"), "multiline-3"));
    EXPECT_FALSE(is_deletable_part(J("{}"), "multiline-title"));
    EXPECT_TRUE(is_deletable_part(document, "multiline-title"));
    EXPECT_TRUE(is_deletable_part(document, "m1"));
    for (const char* id : {"m2", "m3", "m4", "level-line", "shaded-region"}) EXPECT_FALSE(is_deletable_part(document, id)) << id;
    EXPECT_TRUE(is_deletable_part(document, "c1"));
    EXPECT_TRUE(is_deletable_part(document, "level-line-"));

    EXPECT_EQ(split_three_part_id("segment-2-5"), (std::optional<std::pair<std::string, std::string>>{{"2", "5"}}));
    EXPECT_FALSE(split_three_part_id("segment-2"));
    EXPECT_FALSE(split_three_part_id("segment-2-5-x"));
    // 4294967295 is the largest 32-bit value. The text 4294967296 is one above it and must be
    // refused: clamping it to the maximum would find a false match in this list.
    const std::vector<std::uint32_t> list{7, 4294967295u};
    EXPECT_TRUE(text_index_in_list(list, "+7"));
    EXPECT_TRUE(text_index_in_list(list, "4294967295"));
    for (const char* text : {"7a", "-7", "", "+", "4294967296"}) EXPECT_FALSE(text_index_in_list(list, text)) << text;
    // The stacked area answers by its chart type alone. A combo chart looks the series up in the
    // list, and a stacked bar ignores that list.
    EXPECT_TRUE(series_is_line_or_area("stackedArea100", {}, "x"));
    EXPECT_TRUE(series_is_line_or_area("combo", {1}, "1"));
    EXPECT_FALSE(series_is_line_or_area("combo", {1}, "0"));
    EXPECT_FALSE(series_is_line_or_area("stackedBar", {1}, "1"));
}

TEST(OverridePruning, TheFourOperations) {
    Json by_index = J(R"({"0":{"fontWeight":"bold"},"1":{"fontWeight":"normal","visible":false}})");
    // Removes the matching member but leaves the emptied entry "0" in place;
    // drop_empty_override_entries clears such entries in a step of its own.
    drop_matching_font_overrides(by_index, "fontWeight", "bold");
    EXPECT_EQ(by_index, J(R"({"0":{},"1":{"fontWeight":"normal","visible":false}})"));
    drop_empty_override_entries(by_index);
    EXPECT_EQ(by_index, J(R"({"1":{"fontWeight":"normal","visible":false}})"));
    Json colours = J(R"({"a":{"color":"#f00"},"b":{"fontColor":" #ABC "},"c":{"fontColor":5}})");
    drop_matching_font_overrides(colours, "color", std::nullopt);  // no canonical value: all go
    // Colours are compared trimmed and in lower case, so " #ABC " matches "#abc"; the number 5
    // does not match and stays.
    drop_matching_font_overrides(colours, "fontColor", "#abc");
    EXPECT_EQ(colours, J(R"({"a":{},"b":{},"c":{"fontColor":5}})"));
    drop_matching_font_overrides(colours, "fontColor", "");  // a colour that is no text reads ""
    EXPECT_EQ(colours.at("c"), Json::object());

    Json stale = J(R"({"1":{"fontStyle":"italic"},"2":{},"3":{"visible":true},"4":5})");
    // Entry "1" goes because it has no visible member. "2" stays because the list names it, "3"
    // because of its visible member, and "4" because it is no object.
    drop_overrides_without_visible(stale, {"2"});
    EXPECT_EQ(stale, J(R"({"2":{},"3":{"visible":true},"4":5})"));
    Json lines = J(R"({"a":{"color":"#f00"},"b":{"color":"#0f0","width":2},"c":true,"d":{}})");
    // Entries left without members go as well, which takes "a" and also "d", empty from the start.
    // The non-object "c" is left alone.
    remove_member_from_overrides(lines, "color");
    EXPECT_EQ(lines, J(R"({"b":{"width":2},"c":true})"));
}

}  // namespace
}  // namespace kg::addin

// The small list conversions of the ribbon, dialogs and panes.
#include <gtest/gtest.h>

#include <limits>

#include "components/ui-desktop/widgets/ui_services.h"

namespace kg::sheet::ui {

// Only a JSON `true` counts as a flag: the text "true" and the number 1 are ignored. The unlocked
// note appears only beside the password note. A title that is not a text, or a missing range,
// becomes empty while its separators stay, hence the two spaces in the last case.
TEST(UiServices, EditRangeLabelsNameTheirPassword) {
    const struct {
        const char* range;
        const char* line;
    } cases[] = {
        {R"({"title": "Budget", "range": "A1:B4", "password": true})", "Budget: A1:B4 (password)"},
        {R"({"title": "Budget", "range": "A1:B4", "password": true, "unlocked": true})", "Budget: A1:B4 (password, unlocked)"},
        {R"({"title": "Budget", "range": "A1:B4", "password": "true", "unlocked": true})", "Budget: A1:B4"},
        {R"({"title": 3, "password": true, "unlocked": 1})", ":  (password)"},
    };
    for (const auto& c : cases) EXPECT_EQ(edit_range_label(Json::parse(c.range)), c.line) << c.range;
}

// Type names match by exact case; a type without a family, an unknown one or an empty one takes
// the general chart pictogram.
TEST(UiServices, ChartTypesTakeTheirFamilysPictogram) {
    const std::pair<const char*, IconKind> cases[] = {
        {"column", IconKind::ChangeChartType}, {"waterfall", IconKind::ChangeChartType}, {"area", IconKind::LineChart},
        {"radar", IconKind::LineChart},        {"doughnut", IconKind::PieChart},         {"bubble", IconKind::Scatter},
        {"Column", IconKind::Chart},           {"treemap", IconKind::Chart},             {"", IconKind::Chart},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(chart_type_icon_kind(type), kind) << type;
    // The kinds' numbers as the pictogram table counts them.
    EXPECT_EQ(static_cast<int>(IconKind::Chart), 61);
    // Inserting or removing a kind ahead of these shifts their numbers, and this check then fails.
    EXPECT_EQ(static_cast<int>(IconKind::Scatter), 65);
}

// Both conversions keep one text for each element, so positions still match the array. One writes
// elements that are not texts as compact JSON, the other leaves them empty. An object instead of
// an array gives an empty list.
TEST(UiServices, JsonArraysBecomeTexts) {
    const Json array = Json::parse(R"([1, "x", null, {"a": [true]}])");
    EXPECT_EQ(json_texts_or_json(array), (std::vector<std::string>{"1", "x", "null", R"({"a":[true]})"}));
    EXPECT_EQ(json_texts_or_empty(array), (std::vector<std::string>{"", "x", "", ""}));
    EXPECT_TRUE(json_texts_or_empty(Json::object()).empty());
    // A label that is a number and a field that is absent both become empty texts.
    EXPECT_EQ(chart_choice_from_json(Json::parse(R"({"type": "bar", "label": 2})")), (ChartChoice{"bar", "", ""}));
}

// Values that do not match stay in the list, in their order, with the check cleared. The new check
// is the old one and the match together: "Östra" matches but was unchecked, so it stays so.
TEST(UiServices, FilterValuesKeepTheirCheckOnlyWhileTheyMatch) {
    const std::vector<std::pair<std::string, bool>> values{{"North", true}, {"South", true}, {"Östra", false}, {"ÖSTERSUND", true}};
    EXPECT_EQ(filter_value_matches(values, ""), values) << "an empty search keeps every check";
    EXPECT_EQ(filter_value_matches(values, "ö"),
              (std::vector<std::pair<std::string, bool>>{{"North", false}, {"South", false}, {"Östra", false}, {"ÖSTERSUND", true}}))
        << "an unchecked value stays unchecked; the text is lower-cased, not ASCII only";
}

// Sizes are cut toward zero, so 10.9 gives 10 and -3.5 gives -3. NaN gives 0, and values beyond 32
// bits stop at the nearest limit; a plain cast of those to an integer would be undefined in C++.
TEST(UiServices, FontSizesAndIntegersAsTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> sizes{10.9, -3.5, 11, nan, 1e12, -1e12};
    EXPECT_EQ(font_size_texts(sizes), (std::vector<std::string>{"10", "-3", "11", "0", "2147483647", "-2147483648"}));
    const std::vector<std::int32_t> ints{8, -2};
    EXPECT_EQ(integer_texts(ints), (std::vector<std::string>{"8", "-2"}));
}

// Kind k is 10 k wide, and kind 9 stands in for a width that is not a number. The widest row is 10
// + 20 + 30 plus two gaps of 2, or 64, against 0 for the empty row and 50 for the last.
TEST(UiServices, ButtonRowsAreTheirWidthsAndTheirGaps) {
    const auto width_of = [](std::uint8_t kind) { return kind == 9 ? std::numeric_limits<double>::quiet_NaN() : 10.0 * kind; };
    const auto row_sum = [&](std::span<const std::uint8_t> row) { return sum_button_widths(row, width_of); };
    const std::vector<std::vector<std::uint8_t>> rows{{1, 2, 3}, {}, {5}};
    EXPECT_EQ(widest_button_row(std::span<const std::vector<std::uint8_t>>(rows), row_sum), 64);  // 60 + 2 gaps
    // The NaN of kind 9 carries through the sum of its row, so the empty row's 0 is the result
    // even though the other button is 10 wide.
    const std::vector<std::vector<std::uint8_t>> odd{{}, {9, 1}};
    EXPECT_EQ(widest_button_row(std::span<const std::vector<std::uint8_t>>(odd), row_sum), 0)
        << "an empty row is 0 and a row whose width is NaN does not count";
}

// Each item pairs the bare preset name with a line in which the name is padded to 15 characters:
// "Percentage" gets 5 spaces and "General" 8, so the previews line up. Without a workbook the
// padding stays and only the preview is left out.
TEST(UiServices, NumberFormatPresetsArePaddedNamesAndPreviews) {
    Workbook workbook = new_workbook();
    const std::vector<std::string> presets{"Percentage", "General"};
    const auto items = number_format_preset_items(presets, Value::number(0.5), UiLanguage::En, &workbook);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"Percentage", "Percentage     50.00%"}));
    EXPECT_EQ(items[1].second, "General        0.5");
    EXPECT_EQ(number_format_preset_items(presets, Value::number(0.5), UiLanguage::En, nullptr)[0].second, "Percentage     ")
        << "no preview without a workbook";
}

// Carriage returns are skipped wherever they stand, not only before a line feed, so texts of
// different lengths can be equal. Line feeds still count, and a text that is only the beginning of
// the other is not equal to it.
TEST(UiServices, TextsEqualIgnoringCarriageReturns) {
    EXPECT_TRUE(texts_equal_ignoring_cr("a\r\nb\r\n", "a\nb\n"));
    EXPECT_TRUE(texts_equal_ignoring_cr("a\rb", "ab"));
    EXPECT_TRUE(texts_equal_ignoring_cr("\r", ""));
    EXPECT_FALSE(texts_equal_ignoring_cr("a\nb", "ab"));
    EXPECT_FALSE(texts_equal_ignoring_cr("ab", "abc"));
}

TEST(UiServices, SheetsNamesAndCommentsAsListItems) {
    Workbook workbook = new_workbook();
    ASSERT_EQ(workbook.sheets.size(), 1u);
    // The workbook holds its sheets as shared constant objects, so the test changes copies and
    // adds those as new sheets.
    Sheet hidden = *workbook.sheets[0], data = *workbook.sheets[0];
    hidden.name = "Hidden";
    hidden.visibility = SheetVisibility::Hidden;
    data.name = "Data";
    workbook.sheets.push_back(std::make_shared<const Sheet>(std::move(hidden)));
    workbook.sheets.push_back(std::make_shared<const Sheet>(std::move(data)));
    // The first text is the sheet's index in the whole workbook, not its place in the list: "Data"
    // keeps "2" although the hidden sheet before it is left out.
    EXPECT_EQ(sheet_navigator_items(workbook),
              (std::vector<std::pair<std::string, std::string>>{{"0", workbook.sheets[0]->name}, {"2", "Data"}}));

    std::map<CellRef, Comment> comments;
    // Keys are {row, column} counted from 0, so {4, 0} is A5 and {0, 2} is C1. The later cell is
    // inserted first on purpose of order: the map sorts by key, and both lists below give C1
    // before A5.
    comments[{4, 0}] = Comment{"Ann", "later", {{"Bo", "ok"}}, true, false, false, {"2026-01-02"}, std::nullopt, {}, {}};
    comments[{0, 2}] = Comment{"Bo", "first", {}, false, false, true, {}, std::nullopt, {}, {}};
    EXPECT_EQ(comment_list_json(comments), Json::parse(R"([{"author":"Bo","cell":"C1","text":"first"},
                                                           {"author":"Ann","cell":"A5","text":"later"}])"));
    // Pane rows follow the same cell order as the JSON list but also carry the date, the replies
    // and the flags, which that list leaves out.
    const auto rows = comment_pane_rows(comments);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (CommentPaneRow{"A5", "Ann", "later", "2026-01-02", {{"Bo", "ok"}}, true, false, false}));
    EXPECT_TRUE(rows[0].visible);
}

}  // namespace kg::sheet::ui

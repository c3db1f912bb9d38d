#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/ui-desktop/ribbon/common/font_pickers.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

std::vector<ComboOption> combo_options_of(std::vector<std::string> labels) {
    std::vector<ComboOption> out;
    for (std::string& l : labels) out.push_back({l, l, l});
    return out;
}

std::vector<ComboOption> combo_font_options() {
    std::vector<std::string> names;
    for (std::string_view f : font_picker_families()) names.emplace_back(f);
    return combo_options_of(names);
}

TEST(SearchableCombo, FilteringAndPicking) {
    const auto fonts = combo_font_options();
    const auto five = combo_options_of({"8", "9", "10", "11", "12"});
    const std::vector<ComboOption> none;
    struct Case {
        const char* what;
        const std::vector<ComboOption>* options;
        const char* filter;
        std::int32_t highlighted;
        bool down, up, enter;
        std::int32_t highlighted_after;
        std::optional<ComboPick> pick;
    };
    using K = ComboPick::Kind;
    const Case cases[] = {
        {"down from the last match wraps to the first", &five, "", 4, true, false, false, 0, std::nullopt},
        {"up from the first wraps to the last", &five, "", 0, false, true, false, 4, std::nullopt},
        {"letter case is ignored", &fonts, "ari", 0, false, false, true, 0, ComboPick{K::Option, "Arial"}},
        {"Enter picks the highlighted match", &fonts, "a", 2, false, false, true, 2, ComboPick{K::Option, "Arial"}},
        {"a highlight past the matches picks the last", &fonts, "ari", 7, false, false, true, 7, ComboPick{K::Option, "Arial"}},
        {"a negative highlight picks the first", &five, "1", -3, false, false, true, -3, ComboPick{K::Option, "10"}},
        {"no match hands back the trimmed text", &five, "  13.5 ", 0, false, false, true, 0, ComboPick{K::Typed, "13.5"}},
        {"nothing typed and no options: nothing", &none, "", 0, false, false, true, 0, std::nullopt},
        {"arrows with no match do nothing", &five, "x", 3, true, false, false, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        std::int32_t h = c.highlighted;
        EXPECT_EQ(combo_filter_keys(c.filter, h, *c.options, c.down, c.up, c.enter), c.pick) << c.what;
        EXPECT_EQ(h, c.highlighted_after) << c.what;
    }
    // "a" keeps, in list order: Aptos, Aptos Narrow, Arial, Calibri, ...
    EXPECT_EQ(combo_matches("a", fonts).size(), 14u);
    EXPECT_EQ(combo_matches("ARI", fonts), std::vector<std::size_t>{2});
}

TEST(SearchableCombo, TheListOpensOnTheCurrentValue) {
    const auto fonts = combo_font_options();
    EXPECT_EQ(combo_open_highlight("Georgia", fonts), 9);
    EXPECT_EQ(combo_open_highlight("Wingdings", fonts), 0);
    EXPECT_EQ(combo_open_highlight("georgia", fonts), 0) << "values are compared exactly";
}

}  // namespace
}  // namespace kg::sheet::ui

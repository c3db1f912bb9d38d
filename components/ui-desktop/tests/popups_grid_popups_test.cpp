#include <gtest/gtest.h>

#include "components/ui-desktop/popups/grid_popups.h"

namespace kg::sheet::ui {
namespace {

TEST(FilterPopup, TheSearchIsTrimmedAndMatchesWithoutLetterCase) {
    const std::string needle = filter_search_needle("  ab ");
    EXPECT_EQ(needle, "ab");
    EXPECT_TRUE(filter_search_matches("CAB", needle));
    EXPECT_FALSE(filter_search_matches("a b", needle));
    EXPECT_TRUE(filter_search_matches("anything", filter_search_needle("   ")));
}

TEST(FilterPopup, ApplySendsTheCheckedValuesThatMatchTheSearch) {
    const std::vector<FilterValue> values = {{"east", true}, {"West", true}, {"(Blanks)", true}, {"Next", false}};
    struct Case {
        const char* name;
        std::vector<FilterValue> values;
        const char* search;
        Json expected;
    };
    const Case cases[] = {
        {"everything checked, no search: the filter is cleared", {{"a", true}, {"b", true}}, "",
         Json{{"column", "AB"}, {"clear", true}}},
        {"(Blanks) goes as blanks", values, "", Json{{"column", "AB"}, {"values", {"east", "West"}}, {"blanks", true}}},
        {"values outside the search count as unchecked", values, " E", Json{{"column", "AB"}, {"values", {"east", "West"}}, {"blanks", false}}},
        {"a search for x keeps only its results", values, "x", Json{{"column", "AB"}, {"values", Json::array()}, {"blanks", false}}},
        {"nothing checked: an empty list", {{"a", false}}, "", Json{{"column", "AB"}, {"values", Json::array()}, {"blanks", false}}},
        {"an empty list clears", {}, "", Json{{"column", "AB"}, {"clear", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filter_apply_args(27, c.values, c.search), c.expected);
    }
}

}  // namespace
}  // namespace kg::sheet::ui

// Rules over ranges as cells are pasted under them: ranges joined into
// rectangles, formats cleared from cells, pieces of one rule joined.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/cells/rule_ranges.h"
#include "components/engine/cmd/support/cells/validation_cells.h"

namespace kg::sheet {
namespace {

std::vector<RangeRef> rule_ranges_list(std::initializer_list<const char*> texts) {
    std::vector<RangeRef> out;
    for (const char* t : texts) out.push_back(*parse_range_ref(t));
    return out;
}

TEST(RuleRanges, JoinedRangesMakeRectangles) {
    struct Case {
        std::initializer_list<const char*> given;
        std::initializer_list<const char*> joined;
    };
    const Case cases[] = {
        {{"A1", "A2", "B1", "B2"}, {"A1:B2"}},                       // single cells of a block
        {{"A1:A2", "A3:A4", "C1:C4", "B1:B4"}, {"A1:C4"}},           // copies side by side and stacked
        {{"A1", "A1", "C1"}, {"A1", "C1"}},                          // a repeat counts once; a gap stays
        {{"D5:E6", "A1:A2", "A2:A3"}, {"A1:A3", "D5:E6"}},           // overlapping, ordered by first cell
        {{"A1:B1", "A2"}, {"A1:B1", "A2"}},                          // different widths stay apart
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined_ranges(rule_ranges_list(c.given)), rule_ranges_list(c.joined));
    }
}

TEST(RuleRanges, ClearedFormatsKeepWhatTheyRead) {
    std::vector<CondFormat> formats(2);
    formats[0].ranges = rule_ranges_list({"B2:B5"});
    formats[0].rule.formula = "B2>$A$1";
    formats[0].rule.a = "C2";
    formats[1].ranges = rule_ranges_list({"B2:B3"});
    const std::vector<RangeRef> cut = rule_ranges_list({"A1:C3"});
    clear_cond_formats_in_ranges(formats, cut);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].ranges, rule_ranges_list({"B4:B5"}));
    EXPECT_EQ(formats[0].rule.formula, "B4>$A$1");
    EXPECT_EQ(formats[0].rule.a, "C4");
}

TEST(RuleRanges, PiecesOfOneRuleJoin) {
    auto format = [](const char* range, const char* formula) {
        CondFormat f;
        f.ranges = rule_ranges_list({range});
        f.rule.formula = formula;
        return f;
    };
    // The same rule placed at C1 (its formula written at C1) and at A3, and a
    // rule reading other cells.
    std::vector<CondFormat> formats = {format("A1:A2", "A1>0"), format("C1:C2", "=C1>0"), format("E1", "A1>0"),
                                       format("A3:A4", "A3>0")};
    EXPECT_TRUE(same_rule_placed(formats[0], formats[1]));
    EXPECT_FALSE(same_rule_placed(formats[0], formats[2]));
    CondFormat bold = formats[1];
    bold.rule.style.font.bold = !bold.rule.style.font.bold;
    EXPECT_FALSE(same_rule_placed(formats[0], bold));

    std::vector<CondFormat> newer_only = formats;
    join_placed_rules(formats, 1, true);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].ranges, rule_ranges_list({"A1:A4", "C1:C2"}));
    EXPECT_EQ(formats[1].ranges, rule_ranges_list({"E1"}));
    join_placed_rules(newer_only, 1, false);  // the rule before them is left alone
    ASSERT_EQ(newer_only.size(), 3u);
    EXPECT_EQ(newer_only[0].ranges, rule_ranges_list({"A1:A2"}));
    EXPECT_EQ(newer_only[1].ranges, rule_ranges_list({"C1:C2", "A3:A4"}));  // by first cell: C1 stays first
    EXPECT_EQ(newer_only[1].rule.formula, "=C1>0");

    std::vector<Validation> rules(2);
    rules[0].ranges = rule_ranges_list({"B1"});
    rules[0].f1 = "B1<5";
    rules[1].ranges = rule_ranges_list({"A1"});
    rules[1].f1 = "=A1<5";
    join_placed_rules(rules, 1, true);
    ASSERT_EQ(rules.size(), 1u);
    // Joined, its first cell is A1: the formula reads from there.
    EXPECT_EQ(rules[0].ranges, rule_ranges_list({"A1:B1"}));
    EXPECT_EQ(rules[0].f1, "A1<5");
}

}  // namespace
}  // namespace kg::sheet

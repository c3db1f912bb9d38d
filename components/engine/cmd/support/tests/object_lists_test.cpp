// Removals from a sheet's lists.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/edits/object_lists.h"

namespace kg::sheet {
namespace {

using Texts = std::vector<std::string>;

// The helpers change the list in place and return how many entries were removed.
TEST(ObjectLists, TextLists) {
    Texts watch = {"Sheet1!B5", "Sheet1!b5", "Sheet1!B5", "Data!A1"};
    // Cell texts are compared exactly, so "Sheet1!b5" stays.
    EXPECT_EQ(remove_string_from_list(watch, "Sheet1!B5"), 2u);
    EXPECT_EQ(watch, (Texts{"Sheet1!b5", "Data!A1"}));
    Texts words = {"a", "a", "b", "a", "a", "a"};
    // Only neighbours are compared: one "a" goes before the "b" and two after it, and an "a"
    // remains on each side.
    EXPECT_EQ(dedup_adjacent_texts(words), 3u);
    EXPECT_EQ(words, (Texts{"a", "b", "a"}));
    Texts items = {"East", "west", "North", "EAST"};
    const Texts collapse = {"east", "WEST"};
    // Letter case is ignored here, so one listed "east" removes both "East" and "EAST".
    EXPECT_EQ(remove_names_listed_ci(items, collapse), 3u);
    EXPECT_EQ(items, (Texts{"North"}));
}

TEST(ObjectLists, RulesTablesAndDrawings) {
    // New rules start without ranges, so only the middle one, which gets a range, is kept.
    std::vector<CondFormat> rules(3);
    rules[1].ranges = {RangeRef::cell({0, 0})};
    EXPECT_EQ(retain_cond_formats_with_ranges(rules), 2u);
    EXPECT_EQ(rules.size(), 1u);
    std::vector<Validation> checks(2);
    EXPECT_EQ(retain_validations_with_ranges(checks), 2u);
    std::vector<EditRange> edits(1);
    edits[0].ranges = {RangeRef::cell({2, 2})};
    EXPECT_EQ(retain_edit_ranges_with_ranges(edits), 0u);

    std::vector<Table> tables(3);
    tables[0].range = RangeRef{};  // all zero: gone
    tables[0].columns.resize(1);
    tables[1].range = *parse_range_ref("A1:B3");  // no columns: gone
    tables[2].range = *parse_range_ref("A1:B3");
    tables[2].columns.resize(2);
    EXPECT_EQ(retain_tables_with_range(tables), 2u);
    ASSERT_EQ(tables.size(), 1u);

    std::vector<Image> images(3);
    images[0].alt = "Sheet background";
    images[1].alt = "sheet background";
    images[2].id = 7;
    images[1].id = 7;
    // The marker text must match exactly; the lower-case one is an ordinary image and stays.
    EXPECT_EQ(remove_sheet_background_images(images), 1u);
    // Both remaining images share id 7, and all matches go, not just the first.
    EXPECT_EQ(remove_drawing_object_by_id(images, 7), 2u);
    EXPECT_TRUE(images.empty());
    // A new background keeps its place while the earlier ones go.
    images.resize(3);
    for (std::uint32_t i = 0; i < 3; ++i) images[i].id = i + 1;
    images[0].alt = images[2].alt = "Sheet background";
    // Image 3 is also a background but is the one to keep, so only image 1 is removed; image 2 has
    // no marker and is left alone.
    EXPECT_EQ(remove_sheet_background_images(images, 3u), 1u);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].id, 2u);
    EXPECT_EQ(images[1].id, 3u);

    std::vector<Sparkline> lines(2);
    lines[0].cell = {4, 1};
    // The second sparkline still has its default cell, so it stays.
    EXPECT_EQ(remove_sparklines_at(lines, {4, 1}), 1u);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace kg::sheet

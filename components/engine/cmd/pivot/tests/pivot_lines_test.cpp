// Row label lines in each layout, with and without a value level on rows.
#include <gtest/gtest.h>

#include "components/engine/cmd/pivot/pivot_lines.h"

namespace kg::sheet {
namespace {

PivotField line_field(const char* name) {
    PivotField f;
    f.source_col = name;
    return f;
}

// Two row fields: East > (A, B), West > (C); items are interned per level.
struct Fixture {
    Workbook wb = new_workbook();
    PivotTable def = new_pivot_table();
    // One item table per level. The index in a tree node is meaningful just with its own level's
    // table: index 0 is East in `outer` and A in `inner`.
    PivotItemTable outer, inner;
    std::vector<PivotTreeNode> roots;

    Fixture() {
        def.rows = {line_field("Region"), line_field("City")};
        // Interning returns the item's index, which is what the tree nodes store in place of the
        // text.
        const auto o = [&](const char* t) { return intern_pivot_item(outer, wb, Value::text(t), PivotDateGroup::None, "General", 0); };
        const auto i = [&](const char* t) { return intern_pivot_item(inner, wb, Value::text(t), PivotDateGroup::None, "General", 0); };
        // Braced lists are evaluated from left to right, so East and West become items 0 and 1,
        // and A, B and C become 0, 1 and 2.
        roots = {PivotTreeNode{o("East"), {PivotTreeNode{i("A"), {}}, PivotTreeNode{i("B"), {}}}},
                 PivotTreeNode{o("West"), {PivotTreeNode{i("C"), {}}}}};
    }

    // One text per line: kind, leaf/values marks, then the cells as label@column+indent.
    std::vector<std::string> lines(std::vector<std::string> captions = {"Sum of Sales"}, bool on_rows = false,
                                   std::size_t values_level = 0) {
        RowAxisLayout layout;
        // The value level needs at least two captions; asking for it with a single caption changes
        // nothing.
        layout.values_here = on_rows && captions.size() >= 2;
        layout.values_level = values_level;
        layout.fields = def.rows;
        // The value level counts as one more level beside the two fields, so this must agree with
        // `values_here`.
        layout.levels = 2 + (layout.values_here ? 1 : 0);
        layout.items = {&outer.items, &inner.items};
        layout.level_formats = {std::nullopt, std::nullopt};
        // `captions` is emptied by this move, so its size has to be read before, as `values_here`
        // does above.
        layout.value_captions = std::move(captions);
        layout.definition = &def;
        std::vector<std::string> out;
        for (const LabelLine& line : pivot_row_label_lines(layout, roots)) {
            // For example, "1-V0 East@0+1" is a line of kind 1 that is not a leaf, shows values,
            // belongs to value 0 and has East in column 0 with indent 1. An underscore means the
            // line has no value index.
            std::string s = std::to_string(static_cast<int>(line.kind)) + (line.is_leaf ? "L" : "-") +
                            (line.shows_values ? "V" : "-") +
                            (line.value_index ? std::to_string(*line.value_index) : std::string("_"));
            for (const LabelCell& c : line.cells) {
                s += " " + (c.label.is_text() ? c.label.as_text() : std::string("?")) + "@" + std::to_string(c.level) +
                     "+" + std::to_string(c.indent);
            }
            out.push_back(s);
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST(PivotLines, CompactOutlineTabular) {
    Fixture f;
    // In the compact layout children stay in column 0 and are set off by an indent. The parent's
    // own line carries its subtotal, hence the V on East.
    EXPECT_EQ(f.lines(), (Lines{"1-V_ East@0+0", "0LV_ A@0+1", "0LV_ B@0+1", "1-V_ West@0+0", "0LV_ C@0+1"}));
    // With subtotals at the bottom the parent line loses its V, and a "Total" line of kind 2 after
    // the children shows the values instead. Outline also gives the children a column of their
    // own, without an indent.
    f.def.subtotals_top = false;
    f.def.layout = PivotLayout::Outline;
    EXPECT_EQ(f.lines(), (Lines{"1--_ East@0+0", "0LV_ A@1+0", "0LV_ B@1+0", "2-V_ East Total@0+0", "1--_ West@0+0",
                                "0LV_ C@1+0", "2-V_ West Total@0+0"}));
    // Tabular puts the first child on the parent's line, so East and A share one line and B's line
    // has no Region cell. The subtotals are still at the bottom from the step above.
    f.def.layout = PivotLayout::Tabular;
    EXPECT_EQ(f.lines(), (Lines{"0LV_ East@0+0 A@1+0", "0LV_ B@1+0", "2-V_ East Total@0+0", "0LV_ West@0+0 C@1+0",
                                "2-V_ West Total@0+0"}));
}

TEST(PivotLines, CollapsedItems) {
    Fixture f;
    // The stored name is in other letter case than the item East and must still match.
    f.def.rows[0].collapsed_items = {"east"};
    EXPECT_EQ(f.lines()[0], "1LV_ East@0+0");  // one line of kind 1 that shows values
    f.def.layout = PivotLayout::Tabular;
    // In the tabular layout the collapsed item's line has kind 0, like an ordinary leaf, and not
    // 1.
    EXPECT_EQ(f.lines()[0], "0LV_ East@0+0");
}

TEST(PivotLines, ValueLevelOnRows) {
    Fixture f;
    // At position 0 each caption heads all the row items.
    EXPECT_EQ(f.lines({"Sum of Sales", "Count of Units"}, true, 0),
              (Lines{"1--0 Sum of Sales@0+0", "1-V0 East@0+1", "1LV0 A@0+2", "1LV0 B@0+2", "1-V0 West@0+1",
                     "1LV0 C@0+2", "1--1 Count of Units@0+0", "1-V1 East@0+1", "1LV1 A@0+2", "1LV1 B@0+2",
                     "1-V1 West@0+1", "1LV1 C@0+2"}));
    // Below the first level, a parent gets one "{item} {caption}" line per value field after its children.
    const Lines inner = f.lines({"S", "C"}, true, 1);
    EXPECT_EQ(inner[0], "1--_ East@0+0");
    EXPECT_EQ(inner[1], "1--0 S@0+1");
    // East comes first, then each of the two captions with A and B below it, which fills indices 0
    // to 6. The parent's own lines therefore start at 7.
    EXPECT_EQ(inner[7], "2-V0 East S@0+0");
    EXPECT_EQ(inner[8], "2-V1 East C@0+0");
}

TEST(PivotLines, IndentIsCapped) {
    Fixture f;
    RowAxisLayout layout;
    // More levels than the indent cap, with a chain of single children to match. Just the first
    // level is given an item table, so deeper levels have to cope without one.
    layout.levels = 300;
    layout.definition = &f.def;
    layout.items = {&f.outer.items};
    std::vector<PivotTreeNode> deep{PivotTreeNode{0, {}}};
    // Wraps the tree so far as the only child of a new root; after 299 rounds it is 300 nodes
    // deep. The new node has taken over the old contents before the assignment, so moving from
    // `deep` here loses nothing.
    for (int i = 0; i < 299; ++i) deep = {PivotTreeNode{0, std::move(deep)}};
    const auto lines = pivot_row_label_lines(layout, deep);
    // At one indent per level the deepest line would reach 299.
    EXPECT_EQ(lines.back().cells[0].indent, 250u);
}

}  // namespace
}  // namespace kg::sheet

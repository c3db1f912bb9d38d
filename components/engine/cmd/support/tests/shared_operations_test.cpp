// Small operations other modules call: new table columns, marked slicer
// items, outline group runs, the cell tests of command scans and the line
// comparison of the sort commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/cmd/support/data/outline_groups.h"
#include "components/engine/cmd/support/data/slicers.h"
#include "components/engine/cmd/support/data/table_columns.h"

namespace kg::sheet {
namespace {

TEST(TableColumns, OnePlainColumnPerName) {
    // The empty name is not filled in or skipped: it still makes a column, so positions match the
    // list of names.
    const std::vector<TableColumn> columns = table_columns_from_names({"Region", "", "Sales"});
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, "Region");
    EXPECT_EQ(columns[1].name, "");
    EXPECT_EQ(columns[2].name, "Sales");
    for (const TableColumn& c : columns) {
        EXPECT_EQ(c.totals, TotalsFunction::None);
        EXPECT_FALSE(c.totals_label || c.formula || c.unique_name || c.xml);
    }
    EXPECT_TRUE(table_columns_from_names({}).empty());
}

TEST(Slicers, MarkSelectedItems) {
    using Marked = std::vector<std::pair<std::string, bool>>;
    using Selection = std::optional<std::vector<std::string>>;
    struct Case { Selection selected; Marked expected; };
    // No selection marks every item, while an empty selection marks none. Listed names match
    // whatever their ASCII case, but a trailing space counts, so "east " does not select "East".
    // In the last case the non-ASCII name differs from the item in its final byte and does not
    // match.
    const Case cases[] = {
        {std::nullopt, {{"East", true}, {"west", true}, {"\xC3\x9C", true}}},
        {std::vector<std::string>{}, {{"East", false}, {"west", false}, {"\xC3\x9C", false}}},
        {std::vector<std::string>{"WEST", "east "}, {{"East", false}, {"west", true}, {"\xC3\x9C", false}}},
        {std::vector<std::string>{"\xC3\xBC", "EAST"}, {{"East", true}, {"west", false}, {"\xC3\x9C", false}}},
    };
    for (const Case& c : cases) {
        Slicer slicer;
        slicer.selected = c.selected;
        EXPECT_EQ(mark_selected_slicer_items({"East", "west", "\xC3\x9C"}, slicer), c.expected);
    }
}

TEST(OutlineRuns, RunsFromLevels) {
    struct Line { std::uint32_t index; std::uint8_t level; bool hidden; };
    struct Case { std::vector<Line> lines; std::vector<OutlineGroup> groups; std::uint8_t deepest; };
    const Case cases[] = {
        {{{2, 1, false}, {3, 2, false}, {4, 2, false}, {5, 1, false}}, {{3, 4, 2, false}, {2, 5, 1, false}}, 2},
        {{{2, 1, false}, {3, 1, false}, {5, 1, false}, {6, 1, false}}, {{2, 3, 1, false}, {5, 6, 1, false}}, 1},
        {{{2, 1, false}, {3, 1, false}, {4, 0, false}, {5, 1, false}, {6, 1, false}},
         {{2, 3, 1, false}, {5, 6, 1, false}}, 1},
        {{{1, 1, true}, {2, 1, true}, {4, 1, true}, {5, 1, false}}, {{1, 2, 1, true}, {4, 5, 1, false}}, 1},
        {{{7, 9, false}}, {{7, 7, 7, false}, {7, 7, 6, false}, {7, 7, 5, false}, {7, 7, 4, false},
                           {7, 7, 3, false}, {7, 7, 2, false}, {7, 7, 1, false}}, 7},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        LineMap lines;
        // Only the listed indices get an entry, so the second case tests a line absent from the
        // map and the third one that is present at level 0.
        for (const Line& l : c.lines) {
            lines[l.index].outline = l.level;
            lines[l.index].hidden = l.hidden;
        }
        EXPECT_EQ(outline_groups(lines), c.groups);
        EXPECT_EQ(max_outline_level(lines), c.deepest);
    }
}

TEST(CellTests, CheckedCheckboxCells) {
    StyleTable styles = default_style_table();
    // Copies the base style, changes only its number format and returns the index of the interned
    // style, which cells and columns store.
    const auto with_format = [&](const char* code) {
        Style st = styles.get(0);
        st.num_fmt = make_format_code(code);
        return styles.intern(st);
    };
    Sheet sheet;
    sheet.cells.set(0, 0, Cell{Value(), nullptr, with_format("checkbox")});
    // The format code is compared with its case, so this cell is not a check box even when its
    // value is true.
    sheet.cells.set(1, 0, Cell{Value(), nullptr, with_format("Checkbox")});
    sheet.cols[2].style = with_format("checkbox");  // an empty cell of a check-box column
    struct Case { std::uint32_t row, col; Value value; bool checked; };
    // The value is passed in rather than read from the sheet, so one cell can be tried with
    // several. Only a boolean true counts as checked; the number 1 does not. Row 5 has no cells:
    // column 2 gives its format there, and column 3 has none to give.
    const Case cases[] = {
        {0, 0, Value::boolean(true), true},  {0, 0, Value::boolean(false), false}, {0, 0, Value::number(1), false},
        {1, 0, Value::boolean(true), false}, {5, 2, Value::boolean(true), true},   {5, 3, Value::boolean(true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_checked_checkbox_cell(sheet, styles, c.row, c.col, c.value), c.checked) << c.row << "," << c.col;
}

TEST(CellTests, ArrayFormulaOverlaps) {
    // Without a range the cell holds an ordinary formula. The formula text is the same in each
    // case, so the array range alone makes the difference.
    const auto array_cell = [](std::optional<const char*> array) {
        Formula f;
        f.set_text("A1:B2");
        if (array) f.array = parse_range_ref(*array);
        return Cell{Value(), make_formula(std::move(f)), 0};
    };
    struct Case { Cell cell; const char* rect; bool overlaps; };
    // C3:D4 and D4:F9 share just the cell D4, which is enough, while E1:F9 begins one column to
    // the right. An array of the single cell C3 does not count, though the rectangle covers it;
    // neither does an ordinary formula or a plain number.
    const Case cases[] = {
        {array_cell("C3:D4"), "D4:F9", true},   {array_cell("C3:D4"), "E1:F9", false},
        {array_cell("C3"), "A1:Z99", false},    {array_cell(std::nullopt), "A1:Z99", false},
        {Cell{Value::number(1), nullptr, 0}, "A1:Z99", false},
    };
    for (const Case& c : cases) EXPECT_EQ(array_formula_overlaps(c.cell, *parse_range_ref(c.rect)), c.overlaps) << c.rect;
}

TEST(CellTests, TextsRangesPositionsAndFilteredRows) {
    // An empty text is still a text and gives "", which keeps it apart from the values that are
    // not texts and give no result.
    EXPECT_EQ(text_of_value(Value::text("a b")), "a b");
    EXPECT_EQ(text_of_value(Value::text("")), "");
    for (const Value& v : {Value(), Value::number(1), Value::boolean(true), Value::error(CellError::NA)})
        EXPECT_EQ(text_of_value(v), std::nullopt);
    Sheet text_sheet = new_sheet("S");
    text_sheet.cells.set(0, 0, Cell{Value::text("Month"), nullptr, 0});
    text_sheet.cells.set(0, 1, Cell{Value::number(1), nullptr, 0});
    // The spilled text has no entry among the cells, so the test at column 2 passes only if
    // spilled values are looked up as well.
    text_sheet.spilled[CellRef{0, 2}] = Value::text("spilled");
    EXPECT_TRUE(is_text_cell(text_sheet, 0, 0));
    EXPECT_FALSE(is_text_cell(text_sheet, 0, 1));
    EXPECT_TRUE(is_text_cell(text_sheet, 0, 2));
    EXPECT_FALSE(is_text_cell(text_sheet, 5, 5));

    const std::vector<RangeRef> ranges{*parse_range_ref("A1:B2"), *parse_range_ref("D4")};
    // C3 lies between the two ranges; B2 and D4 are the last cells of theirs, and the ends count
    // as inside. With no ranges at all, a cell is outside.
    EXPECT_TRUE(cell_outside_ranges({2, 2}, ranges));
    EXPECT_FALSE(cell_outside_ranges({1, 1}, ranges));
    EXPECT_FALSE(cell_outside_ranges({3, 3}, ranges));
    EXPECT_TRUE(cell_outside_ranges({0, 0}, {}));

    // Three of these positions lie in E5:Z99, and the set's order by row and then column makes {5,
    // 5} the first, before {5, 9} and {6, 6}. A rectangle that holds none gives no result.
    const std::set<CellRef> positions{{0, 0}, {5, 9}, {5, 5}, {6, 6}};
    EXPECT_EQ(first_cell_in_rect(positions, *parse_range_ref("E5:Z99")), (CellRef{5, 5}));
    EXPECT_EQ(first_cell_in_rect(positions, *parse_range_ref("A2:C3")), std::nullopt);

    Sheet sheet;
    sheet.autofilter = AutoFilter{*parse_range_ref("A1:A10"), {}};
    sheet.autofilter->criteria.emplace_back(0, FilterValues{{"x"}, false});
    sheet.rows[0].hidden = true;   // the header row: hidden, not filtered out
    sheet.rows[3].size = 30.0f;    // a record, shown
    sheet.rows[4].hidden = true;
    sheet.rows[12].hidden = true;  // below the filter
    // The filter covers rows 0 to 9 with the header at 0, so of these rows only 3 and 4 are
    // records, and only 4 is hidden. Without it, the hidden header and the hidden row 12 do not
    // count.
    const std::vector<std::uint32_t> rows{0, 3, 4, 12};
    EXPECT_EQ(first_filtered_out_row(sheet, rows), 4u);
    EXPECT_EQ(first_filtered_out_row(sheet, std::vector<std::uint32_t>{0, 3, 12}), std::nullopt);
}

// Lines of one key each, stably sorted by compare_sort_lines; their values
// as texts ("" for an empty cell).
std::vector<std::string> sorted_lines(const SortKey& key, bool match_case, const std::vector<SortKeyRecord>& records) {
    // Indices are sorted instead of records, and the sort is stable: lines that compare equal keep
    // their input order, which several expectations below use to show a tie.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Only Less may answer true here, since the sort needs a strict order in which equal lines
        // are not before each other.
        return compare_sort_lines({&key, 1}, match_case, {&records[a], 1}, {&records[b], 1}) == Ordering::Less;
    });
    std::vector<std::string> out;
    for (const std::size_t i : order) {
        const Value& v = records[i].value;
        out.push_back(v.is_empty() ? "" : v.is_text() ? v.as_text() : value_display_text(v));
    }
    return out;
}

TEST(SortLines, CompareSortLines) {
    using Texts = std::vector<std::string>;
    SortKey up;
    SortKey down;
    down.descending = true;
    const std::vector<SortKeyRecord> mixed{{Value::number(3)}, {Value::text("b")}, {Value::boolean(true)},
                                           {Value::error(CellError::NA)}, {Value()}, {Value::number(1)}};
    // Ascending order by kind is numbers, texts, booleans, errors. Descending reverses all of that
    // except the empty cell, which stays last both ways.
    EXPECT_EQ(sorted_lines(up, false, mixed), (Texts{"1", "3", "b", "TRUE", "#N/A", ""}));
    EXPECT_EQ(sorted_lines(down, false, mixed), (Texts{"#N/A", "TRUE", "b", "3", "1", ""}));

    // Different errors tie, so both directions leave them in input order.
    const std::vector<SortKeyRecord> errors{{Value::error(CellError::Div0)}, {Value::error(CellError::NA)}};
    EXPECT_EQ(sorted_lines(up, false, errors), (Texts{"#DIV/0!", "#N/A"}));
    EXPECT_EQ(sorted_lines(down, false, errors), (Texts{"#DIV/0!", "#N/A"}));

    // With case matched, lower case comes before upper at the first letter that differs, and
    // descending turns this round. Without it all three tie and stay as given.
    const std::vector<SortKeyRecord> cased{{Value::text("APPLE")}, {Value::text("apple")}, {Value::text("Apple")}};
    EXPECT_EQ(sorted_lines(up, true, cased), (Texts{"apple", "Apple", "APPLE"}));
    EXPECT_EQ(sorted_lines(down, true, cased), (Texts{"APPLE", "Apple", "apple"}));
    EXPECT_EQ(sorted_lines(up, false, cased), (Texts{"APPLE", "apple", "Apple"}));

    SortKey listed;
    listed.custom_list = std::vector<std::string>{"High", "Medium", "Low"};
    // Listed texts sort by their place in the list, whatever their case, so "low" follows "High".
    // The unlisted ones come next and tie: "Other" stays ahead of 5, although the ordinary order
    // puts numbers first. The empty cell is last.
    const std::vector<SortKeyRecord> levels{{Value::text("Other")}, {Value::text("low")}, {Value::number(5)},
                                            {Value()}, {Value::text("High")}};
    EXPECT_EQ(sorted_lines(listed, false, levels), (Texts{"High", "low", "Other", "5", ""}));

    SortKey capital;
    capital.by = "Values";
    SortKey unknown;
    unknown.by = "shade";
    // A key kind that is not recognised, including one that differs only in its capital, makes all
    // lines equal. The input order stays, with even the empty cell left in the middle.
    for (const SortKey& key : {capital, unknown})
        EXPECT_EQ(sorted_lines(key, false, mixed), (Texts{"3", "b", "TRUE", "#N/A", "", "1"})) << key.by;

    SortKey font;
    font.by = "fontColor";
    // The colour number decides, ascending from 0 through 0xFF0000 to 0xFFFFFFFF. The texts play
    // no part: by text, "auto" would come first.
    const std::vector<SortKeyRecord> colours{{Value::text("auto"), 0xFFFFFFFFu}, {Value::text("red"), 0xFF0000u},
                                             {Value::text("black"), 0u}};
    EXPECT_EQ(sorted_lines(font, false, colours), (Texts{"black", "red", "auto"}));

    // Several keys: the first that differs decides.
    SortKey second;
    second.descending = true;
    const std::vector<SortKey> keys{up, second};
    const std::vector<SortKeyRecord> a{{Value::number(1)}, {Value::number(2)}};
    const std::vector<SortKeyRecord> b{{Value::number(1)}, {Value::number(5)}};
    // The first key ties at 1. The second is descending, so 2 belongs after 5 and the answer is
    // Greater: the direction is already part of the result, and a caller must not reverse it
    // again.
    EXPECT_EQ(compare_sort_lines(keys, false, a, b), Ordering::Greater);
    EXPECT_EQ(compare_sort_lines(keys, false, a, a), Ordering::Equal);
}

}  // namespace
}  // namespace kg::sheet

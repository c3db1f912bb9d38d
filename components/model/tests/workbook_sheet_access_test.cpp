#include <gtest/gtest.h>

#include <random>

#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

LineInfo sized(float size) {
    LineInfo l;
    l.size = size;
    return l;
}
LineInfo hidden() {
    LineInfo l;
    l.hidden = true;
    return l;
}
LineInfo styled(std::uint32_t style) {
    LineInfo l;
    l.style = style;
    return l;
}

TEST(ShownValue, StyleOnlyCellsLetSpillsShowThrough) {
    Sheet s = new_sheet("S");
    s.spilled[CellRef{1, 0}] = Value::number(7);
    s.spilled[CellRef{2, 0}] = Value::number(8);
    Cell style_only;
    style_only.style = 4;
    s.cells.set(1, 0, style_only);
    Cell empty_formula = cell_from_formula(parse_formula_input("=A9"));  // result Empty
    s.cells.set(2, 0, empty_formula);

    EXPECT_EQ(cell_value_at(s, 1, 0).as_number(), 7);
    EXPECT_TRUE(cell_value_at(s, 2, 0).is_empty());
    EXPECT_NE(cell_or_spill_at(s, 2, 0), nullptr);
    EXPECT_EQ(cell_or_spill_at(s, 3, 0), nullptr);
    EXPECT_TRUE(cell_value_at(s, 3, 0).is_empty());
}

TEST(ShownValue, AnAreaReadsAsEachCellDoesAndListsItsFormulas) {
    Sheet s = new_sheet("S");
    s.spilled[CellRef{1, 0}] = Value::number(7);  // shows through a style-only cell
    s.spilled[CellRef{2, 0}] = Value::number(8);  // hidden by a formula with an Empty result
    s.spilled[CellRef{3, 1}] = Value::number(9);  // hidden by a stored value
    s.spilled[CellRef{5, 1}] = Value::number(10);  // outside the area
    Cell style_only;
    style_only.style = 4;
    s.cells.set(1, 0, style_only);
    s.cells.set(2, 0, cell_from_formula(parse_formula_input("=A9")));
    Cell with_result = cell_from_formula(parse_formula_input("=1+1"));
    with_result.value = Value::number(2);
    s.cells.set(0, 1, with_result);
    Cell stored;
    stored.value = Value::text("t");
    s.cells.set(3, 1, stored);

    const RangeRef rect{{0, 0}, {3, 1}};
    std::vector<CellRef> formulas;
    const std::vector<Value> area = read_sheet_area(s, rect, &formulas);
    ASSERT_EQ(area.size(), 8u);
    for (std::uint32_t r = 0; r <= 3; ++r)
        for (std::uint32_t c = 0; c <= 1; ++c)
            EXPECT_TRUE(values_equal(area[r * 2 + c], cell_value_at(s, r, c))) << r << "," << c;
    EXPECT_EQ(area[1].as_number(), 2);
    EXPECT_EQ(area[2].as_number(), 7);
    EXPECT_TRUE(area[4].is_empty());
    EXPECT_EQ(area[7].as_text(), "t");
    EXPECT_EQ(formulas, (std::vector<CellRef>{{0, 1}, {2, 0}}));
}

TEST(EffectiveStyle, CellThenRowThenColumn) {
    Sheet s = new_sheet("S");
    s.rows[0] = styled(5);
    s.cols[0] = styled(7);
    s.cols[1] = styled(7);
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    EXPECT_EQ(effective_style_id(s, 0, 0), 0u);  // the stored cell's own 0
    EXPECT_EQ(effective_style_id(s, 0, 1), 5u);  // row wins over column
    EXPECT_EQ(effective_style_id(s, 1, 1), 7u);
    EXPECT_EQ(effective_style_id(s, 1, 2), 0u);

    set_value_keep_style(s, 3, 1, Value::number(2));
    EXPECT_EQ(s.cells.get(3, 1)->style, 7u);  // the column's style becomes the cell's own

    set_cell_style_at(s, 9, 9, 3);
    EXPECT_EQ(s.cells.get(9, 9)->style, 3u);
    set_cell_style_at(s, 9, 9, 0);  // nothing left: the cell goes
    EXPECT_EQ(s.cells.get(9, 9), nullptr);
}

// The first column of a run whose effective style stops it, found from the
// row's cells and the column records, is the one a walk asking
// effective_style_id column by column finds: random rows of stored cells,
// row styles and column records (with and without styles) over a short row.
TEST(EffectiveStyle, FirstInARowAsColumnByColumn) {
    std::mt19937 random(29);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    constexpr std::uint32_t kWidth = 16;
    for (int round = 0; round < 400; ++round) {
        Sheet s = new_sheet("S");
        if (pick(4) == 0) s.rows[0] = styled(pick(3));
        if (pick(4) == 0) s.rows[0] = hidden();  // a record without a style
        for (std::uint32_t c = 0; c < kWidth; ++c) {
            switch (pick(4)) {
                case 0: s.cols[c] = styled(pick(3)); break;
                case 1: s.cols[c] = hidden(); break;
                default: break;
            }
            if (pick(4) == 0) s.cells.set(0, c, Cell{pick(2) ? Value::number(1) : Value{}, nullptr, pick(3)});
        }
        const std::uint32_t stopping = pick(3);
        const auto stops = [&](std::uint32_t id) { return id == stopping; };
        const std::uint32_t from = pick(kWidth), to = pick(kWidth);
        std::optional<std::uint32_t> want;
        for (std::uint32_t c = from; !want && c <= to; ++c)
            if (stops(effective_style_id(s, 0, c))) want = c;
        ASSERT_EQ(first_effective_style_in_row(s, 0, from, to, stops), want) << "round " << round;
    }
    // The far end of the sheet is reached without wrapping round.
    Sheet s = new_sheet("S");
    s.cols[kLastCol] = styled(4);
    EXPECT_EQ(first_effective_style_in_row(s, 0, kLastCol - 5, kLastCol, [](std::uint32_t id) { return id == 4; }),
              kLastCol);
    EXPECT_EQ(first_effective_style_in_row(s, 0, 0, kLastCol, [](std::uint32_t id) { return id == 5; }), std::nullopt);
}

TEST(CellPictures, PictureCellsShowValueErrorAndNoInputText) {
    Sheet s = new_sheet("S");
    put_cell_picture(s, 2, 2, std::make_shared<const CellPicture>());
    EXPECT_EQ(cell_value_at(s, 2, 2).as_error(), CellError::Value);
    EXPECT_EQ(cell_input_text_at(s, 2, 2), "");
    set_cell_at(s, 2, 2, Cell{Value::number(3), nullptr, 0});
    EXPECT_TRUE(s.cell_pictures.empty());
    EXPECT_EQ(cell_input_text_at(s, 2, 2), "3");

    put_cell_picture(s, 4, 4, std::make_shared<const CellPicture>());
    put_cell_picture(s, 9, 9, std::make_shared<const CellPicture>());
    const auto taken = take_range_with_pictures(s, RangeRef{{0, 0}, {5, 5}});
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(s.cell_pictures.size(), 1u);
    EXPECT_TRUE(remove_cell_and_picture(s, 9, 9));
    EXPECT_TRUE(s.cell_pictures.empty());
}

TEST(Filters, ButtonsAndFilteredRows) {
    Sheet s = new_sheet("S");
    s.rows[3] = hidden();
    s.rows[0] = hidden();
    s.rows[20] = hidden();
    EXPECT_FALSE(row_filtered_out(s, 3));  // hidden, but no filter
    s.autofilter = AutoFilter{RangeRef{{0, 0}, {10, 3}}, {}};
    EXPECT_FALSE(row_filtered_out(s, 3));  // a filter without criteria
    s.autofilter->criteria.push_back({0, FilterValues{{"a"}, false}});
    EXPECT_TRUE(row_filtered_out(s, 3));
    EXPECT_FALSE(row_filtered_out(s, 0));  // the header row
    EXPECT_FALSE(row_filtered_out(s, 4));  // not hidden
    EXPECT_FALSE(row_filtered_out(s, 20));

    Table t;
    t.range = RangeRef{{18, 5}, {21, 6}};
    t.filter.push_back({0, FilterTop10{}});
    s.tables.push_back(t);
    EXPECT_TRUE(row_filtered_out(s, 20));
    s.tables[0].totals_row = true;
    s.tables[0].range.end.row = 20;  // row 20 is now the totals row
    EXPECT_FALSE(row_filtered_out(s, 20));

    EXPECT_TRUE(has_filter_button(s, 0, 3));
    EXPECT_FALSE(has_filter_button(s, 0, 4));
    EXPECT_FALSE(has_filter_button(s, 1, 0));
    EXPECT_TRUE(has_filter_button(s, 18, 6));
    s.tables[0].filter_button = false;
    EXPECT_FALSE(has_filter_button(s, 18, 6));
    EXPECT_EQ(find_table_at(s, 19, 5), &s.tables[0]);
    EXPECT_EQ(find_table_at(s, 19, 7), nullptr);
}

TEST(Merges, FirstContainingMergeWins) {
    Sheet s = new_sheet("S");
    s.merges = {RangeRef{{0, 0}, {1, 1}}, RangeRef{{1, 1}, {3, 3}}};
    EXPECT_EQ(find_merge_at(s, 1, 1), s.merges[0]);
    EXPECT_EQ(find_merge_at(s, 3, 2), s.merges[1]);
    EXPECT_FALSE(find_merge_at(s, 5, 5));
}

TEST(UsedRange, CoversCellsAndSpills) {
    Sheet s = new_sheet("S");
    EXPECT_FALSE(sheet_used_range(s));
    s.spill_anchors[CellRef{5, 5}] = RangeRef{{5, 5}, {9, 6}};
    EXPECT_EQ(sheet_used_range(s), (RangeRef{{5, 5}, {9, 6}}));
    s.cells.set(1, 7, Cell{Value::number(1), nullptr, 0});
    EXPECT_EQ(sheet_used_range(s), (RangeRef{{1, 5}, {9, 7}}));
}

// Default height 20; row 2 is 40 high, row 3 hidden.
LineMap sample_rows() {
    LineMap rows;
    rows[2] = sized(40);
    rows[3] = hidden();
    return rows;
}

TEST(Geometry, LineAtOffsetBothWays) {
    const LineMap rows = sample_rows();
    const LineOffsets index = LineOffsets::build(rows, 20, kSheetRows);
    const std::pair<double, std::uint32_t> cases[] = {
        {-5, 0}, {0, 0}, {39.9, 1}, {40, 2}, {79.9, 2}, {80, 4}, {100, 5}, {1e12, kLastRow},
    };
    for (const auto& [offset, row] : cases) {
        EXPECT_EQ(line_at_offset(offset, 20, rows, kSheetRows), row) << offset;
        EXPECT_EQ(index.index_at(offset), row) << offset;
    }
}

TEST(Geometry, OffsetsOfLines) {
    Sheet s = new_sheet("S");
    s.rows = sample_rows();
    const LineOffsets index = LineOffsets::build(s.rows, 20, kSheetRows);
    const std::pair<std::uint32_t, double> cases[] = {{0, 0}, {2, 40}, {3, 80}, {4, 80}, {5, 100}, {10, 200}};
    for (const auto& [row, offset] : cases) {
        EXPECT_EQ(index.offset_of(row), offset) << row;
        EXPECT_EQ(row_top_offset(s, row), offset) << row;
    }
    EXPECT_EQ(row_height(s, 2), 40.0f);
    EXPECT_EQ(row_height(s, 3), 0.0f);
    EXPECT_EQ(row_height(s, 4), 20.0f);
    s.cols[1] = sized(100);
    EXPECT_EQ(column_width(s, 1), 100.0f);
    EXPECT_EQ(column_left_offset(s, 2), 164.0);
}

TEST(Geometry, AnchorEndCell) {
    Sheet s = new_sheet("S");
    s.rows = sample_rows();  // row 2 is 40 high, row 3 hidden
    struct Case {
        Anchor anchor;
        AnchorEnd end;
    };
    const Case cases[] = {
        // Column B plus 10 ends 10 into column C.
        {Anchor{{1, 1}, 0, 0, 64 + 10, 5, AnchorMode::MoveAndSize}, AnchorEnd{2, 1, 10, 5}},
        // Negative sizes count as 0.
        {Anchor{{0, 0}, 3, 4, -5, -5, AnchorMode::MoveOnly}, AnchorEnd{0, 0, 3, 4}},
        // A hidden row holds no corner: 45 below row 2's top passes it.
        {Anchor{{2, 0}, 0, 0, 1, 45, AnchorMode::MoveAndSize}, AnchorEnd{0, 4, 1, 5}},
        // Past the sheet's edge the end stays on the last row.
        {Anchor{{0, 0}, 0, 1e9f, 0, 0, AnchorMode::Absolute},
         AnchorEnd{0, kLastRow, 0, static_cast<float>(1e9 + 0.0 - row_top_offset(s, kLastRow))}},
    };
    for (const Case& c : cases) {
        const AnchorEnd end = anchor_end_cell(s, c.anchor);
        EXPECT_EQ(end, c.end) << end.column << " " << end.row << " " << end.offset_x << " " << end.offset_y;
    }
}

TEST(Geometry, ZeroDefaultSizeNeverDivides) {
    LineMap cols;
    cols[4] = sized(10);
    const LineOffsets index = LineOffsets::build(cols, 0, kSheetCols);
    EXPECT_EQ(line_at_offset(5, 0, cols, kSheetCols), 4u);
    EXPECT_EQ(index.index_at(5), 4u);
    EXPECT_EQ(line_at_offset(50, 0, cols, kSheetCols), 5u);
    EXPECT_EQ(index.index_at(50), 5u);
}

// The next line shown jumps a run of hidden lines in one look-up, wherever
// the run lies; a line sized 0 counts as hidden, a line after the run may
// be one of its own size or a default one.
TEST(Geometry, NextShownLineJumpsHiddenRuns) {
    const auto hide = [](LineMap& lines, std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t i = first; i <= last; ++i) lines[i] = hidden();
    };
    LineMap start, middle, end, all, none, sized_after;
    hide(start, 0, 4);
    hide(middle, 10, 99'999);
    middle[50'000] = sized(0);
    hide(end, kLastRow - 1000, kLastRow);
    hide(all, 0, 999);  // of a sheet of 1,000 lines
    none[3] = sized(40);
    hide(sized_after, 10, 19);
    sized_after[20] = sized(40);
    const struct {
        const char* name;
        const LineMap& rows;
        std::uint32_t from, shown;  // the line count: none shown from there on
        std::uint32_t count = kSheetRows;
    } cases[] = {
        {"start", start, 0, 5},
        {"start", start, 5, 5},
        {"middle", middle, 9, 9},
        {"middle", middle, 10, 100'000},
        {"middle", middle, 50'000, 100'000},
        {"middle", middle, 99'999, 100'000},
        {"end", end, kLastRow - 1000, kSheetRows},
        {"end", end, kLastRow - 1001, kLastRow - 1001},
        {"all", all, 0, 1000, 1000},
        {"none", none, 3, 3},
        {"none", none, kLastRow, kLastRow},
        {"past the last", none, kSheetRows, kSheetRows},
        {"sized after the run", sized_after, 12, 20},
    };
    for (const auto& c : cases) {
        const LineOffsets index = LineOffsets::build(c.rows, 20, c.count);
        EXPECT_EQ(index.next_shown(c.from), c.shown) << c.name << " from " << c.from;
    }
    // The lines shown between two: each once, in order, the runs left out.
    const LineOffsets index = LineOffsets::build(middle, 20, kSheetRows);
    EXPECT_EQ(index.shown_lines(8, 100'001), (std::vector<std::uint32_t>{8, 9, 100'000, 100'001}));
    EXPECT_TRUE(LineOffsets::build(all, 20, 1000).shown_lines(0, 999).empty());
    // With a default size of 0 only the lines of a size of their own show.
    LineMap cols;
    cols[4] = sized(10);
    const LineOffsets zero = LineOffsets::build(cols, 0, kSheetCols);
    EXPECT_EQ(zero.next_shown(0), 4u);
    EXPECT_EQ(zero.next_shown(5), kSheetCols);
}

// A text's overflow from (row, col) and what it should reach.
struct OverflowCase {
    std::uint32_t row, col;
    OverflowSide side;
    double excess;
    std::uint32_t first_col = 0, last_col = kLastCol;
    TextOverflow want;
};

template <std::size_t N>
void expect_overflows(const Sheet& s, const std::vector<RangeRef>& merges, const OverflowCase (&cases)[N]) {
    const LineOffsets columns = LineOffsets::build(s.cols, s.default_col_width, kSheetCols);
    for (const OverflowCase& c : cases) {
        const TextOverflow got =
            text_overflow(s, columns, c.row, c.col, c.side, c.excess, merges, c.first_col, c.last_col);
        EXPECT_EQ(got.left, c.want.left) << c.row << "," << c.col;
        EXPECT_EQ(got.right, c.want.right) << c.row << "," << c.col;
        EXPECT_EQ(got.first_col, c.want.first_col) << c.row << "," << c.col;
        EXPECT_EQ(got.last_col, c.want.last_col) << c.row << "," << c.col;
    }
}

// A one-line text runs over free neighbours only: a value, a formula whose
// result is a value (the empty text and 0 too), a spilled value or a merged
// range stops it; a formula whose result is the empty value, an empty
// spilled value and a style alone do not. Whole columns are taken until the
// excess is covered, half each way when centred; the window's column limits
// end a side too.
TEST(Geometry, TextOverflowRunsOverFreeNeighbours) {
    Sheet s = new_sheet("S");  // columns 64 pixels wide
    s.cells.set(0, 4, Cell{Value::text("x"), nullptr, 0});
    s.cells.set(1, 1, Cell{Value::text(""), make_formula(Formula("\"\"")), 0});
    s.spilled[CellRef{2, 4}] = Value::number(1);
    s.cells.set(3, 3, Cell{Value{}, nullptr, 5});  // a style alone leaves it free
    s.cells.set(6, 3, Cell{Value{}, make_formula(Formula("Z99")), 0});
    s.cells.set(7, 3, Cell{Value::number(0), make_formula(Formula("0")), 0});
    s.spilled[CellRef{8, 3}] = Value{};
    // A formula's own result is what it shows, over a spilled value there.
    s.cells.set(9, 3, Cell{Value{}, make_formula(Formula("Z99")), 0});
    s.spilled[CellRef{9, 3}] = Value::number(1);
    const std::vector<RangeRef> merges = {RangeRef{{4, 4}, {5, 5}}};
    const OverflowCase cases[] = {
        {0, 2, OverflowSide::Right, 10, 0, kLastCol, {0, 64, 2, 3}},       // one column covers 10
        {0, 2, OverflowSide::Right, 100, 0, kLastCol, {0, 64, 2, 3}},      // E1 holds a value
        {0, 6, OverflowSide::Left, 100, 0, kLastCol, {64, 0, 5, 6}},       // and stops it from the right too
        {1, 3, OverflowSide::Left, 200, 0, kLastCol, {64, 0, 2, 3}},       // B2's formula gives ""
        {6, 2, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 2, 4}},     // D7's gives the empty value
        {7, 2, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 2, 2}},       // D8's gives 0
        {8, 2, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 2, 4}},     // D9's spilled value is empty
        {9, 2, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 2, 4}},     // D10's formula over a spill
        {2, 2, OverflowSide::Right, 200, 0, kLastCol, {0, 64, 2, 3}},      // E3's spilled value
        {3, 1, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 1, 3}},     // D4 has only a style
        {4, 1, OverflowSide::Right, 500, 0, kLastCol, {0, 128, 1, 3}},     // E5:F6 is merged
        {0, 2, OverflowSide::Both, 100, 0, kLastCol, {64, 64, 1, 3}},      // 50 each way
        {0, 1, OverflowSide::Both, 300, 0, kLastCol, {64, 128, 0, 3}},     // A1 is the first column
        {0, 8, OverflowSide::Right, 300, 0, 9, {0, 64, 8, 9}},             // the window's last column
        {0, 8, OverflowSide::Left, 300, 7, kLastCol, {64, 0, 7, 8}},       // and its first
        {0, 2, OverflowSide::Right, 0, 0, kLastCol, {0, 0, 2, 2}},         // it fits
    };
    expect_overflows(s, merges, cases);
}

// A text runs on through hidden columns as through shown ones of no width:
// one holding a value, a formula, a spilled value or lying in a merged
// range stops it there, wherever it lies in a run of 16,000; past the run
// the text takes the shown columns as before.
TEST(Geometry, TextOverflowPassesHiddenRuns) {
    Sheet s = new_sheet("S");  // columns 64 pixels wide
    for (std::uint32_t c = 10; c < 16'010; ++c) s.cols[c] = hidden();  // K to a run of 16,000
    s.cells.set(1, 9'000, Cell{Value::text("x"), nullptr, 0});
    s.cells.set(2, 10, Cell{Value::text(""), make_formula(Formula("\"\"")), 0});
    s.cells.set(8, 4'000, Cell{Value{}, make_formula(Formula("Z99")), 0});  // shows nothing
    s.cells.set(8, 5'000, Cell{Value::number(0), make_formula(Formula("0")), 0});
    s.spilled[CellRef{3, 16'009}] = Value::number(1);
    s.cells.set(4, 700, Cell{Value{}, nullptr, 5});  // a style alone leaves it free
    s.cells.set(5, 12'000, Cell{Value::number(2), nullptr, 0});
    const std::vector<RangeRef> merges = {RangeRef{{6, 500}, {7, 600}}};
    const OverflowCase cases[] = {
        {0, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 9, 16'011}},        // through the run, on past it
        {1, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 9, 8'999}},           // a value in the run
        {2, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 9, 9}},               // a formula at its start
        {3, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 9, 16'008}},          // a spilled value at its end
        {4, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 128, 9, 16'011}},        // a style alone
        {6, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 9, 499}},             // a merged range in the run
        {8, 9, OverflowSide::Right, 100, 0, kLastCol, {0, 0, 9, 4'999}},           // past an empty result to a 0
        {8, 16'010, OverflowSide::Left, 100, 0, kLastCol, {0, 0, 5'001, 16'010}},
        {0, 9, OverflowSide::Right, 100, 0, 12'345, {0, 0, 9, 12'345}},            // the window ends in the run
        {0, 9, OverflowSide::Right, 50, 0, kLastCol, {0, 64, 9, 16'010}},          // covered at the first shown one
        {0, 16'010, OverflowSide::Left, 100, 0, kLastCol, {128, 0, 8, 16'010}},    // back through the run
        {5, 16'010, OverflowSide::Left, 100, 0, kLastCol, {0, 0, 12'001, 16'010}}, // a value in it
        {6, 16'010, OverflowSide::Left, 100, 0, kLastCol, {0, 0, 601, 16'010}},    // the merged range's last column
        {0, 16'010, OverflowSide::Left, 100, 3'000, kLastCol, {0, 0, 3'000, 16'010}},
        {0, 16'010, OverflowSide::Both, 100, 0, kLastCol, {64, 64, 9, 16'011}},
        {1, 12'000, OverflowSide::Both, 100, 0, kLastCol, {0, 64, 9'001, 16'010}},
    };
    expect_overflows(s, merges, cases);
}

// Runs passed at once reach what a walk column by column reaches: small
// rows of hidden, sized-0 and shown columns holding values, formulas,
// styles, spilled values and merged ranges, from every cell, each way.
TEST(Geometry, TextOverflowAsColumnByColumn) {
    const auto one_by_one = [](const Sheet& s, std::uint32_t col, OverflowSide side, double excess,
                               const std::vector<RangeRef>& merges, std::uint32_t first, std::uint32_t last) {
        TextOverflow out{0, 0, col, col};
        const double want = side == OverflowSide::Both ? excess / 2 : excess;
        if (side != OverflowSide::Left)
            for (std::uint32_t c = col + 1; out.right < want && c <= last && cell_free_for_overflow(s, 0, c, merges); ++c) {
                out.right += column_width(s, c);
                out.last_col = c;
            }
        if (side != OverflowSide::Right)
            for (std::uint32_t c = col; out.left < want && c > first && cell_free_for_overflow(s, 0, c - 1, merges); --c) {
                out.left += column_width(s, c - 1);
                out.first_col = c - 1;
            }
        return out;
    };
    std::mt19937 random(17);
    const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    constexpr std::uint32_t kWidth = 14;
    for (int round = 0; round < 400; ++round) {
        Sheet s = new_sheet("S");
        std::vector<RangeRef> merges;
        for (std::uint32_t c = 0; c < kWidth; ++c) {
            switch (pick(4)) {
                case 0: s.cols[c] = hidden(); break;
                case 1: s.cols[c] = sized(0); break;
                case 2: s.cols[c] = sized(30); break;
                default: break;
            }
            switch (pick(10)) {
                case 0: s.cells.set(0, c, Cell{Value::text("x"), nullptr, 0}); break;
                case 1: s.cells.set(0, c, Cell{Value::number(1), make_formula(Formula("1")), 0}); break;
                case 2: s.cells.set(0, c, Cell{Value{}, nullptr, 3}); break;
                case 3: s.spilled[CellRef{0, c}] = Value::number(1); break;
                case 4: merges.push_back(RangeRef{{0, c}, {1, c + pick(3)}}); break;
                case 5: s.cells.set(0, c, Cell{Value{}, make_formula(Formula("Z9")), 0}); break;
                case 6: s.spilled[CellRef{0, c}] = Value{}; break;
                case 7:
                    s.cells.set(0, c, Cell{Value{}, make_formula(Formula("Z9")), 0});
                    s.spilled[CellRef{0, c}] = Value::number(1);
                    break;
                default: break;
            }
        }
        const LineOffsets columns = LineOffsets::build(s.cols, s.default_col_width, kSheetCols);
        const std::uint32_t first = pick(3), last = kWidth - 1 - pick(3);
        for (std::uint32_t col = first; col <= last; ++col) {
            for (const OverflowSide side : {OverflowSide::Right, OverflowSide::Left, OverflowSide::Both}) {
                const double excess = 10.0 + pick(200);
                const TextOverflow got = text_overflow(s, columns, 0, col, side, excess, merges, first, last);
                const TextOverflow want = one_by_one(s, col, side, excess, merges, first, last);
                ASSERT_EQ(std::tie(got.left, got.right, got.first_col, got.last_col),
                          std::tie(want.left, want.right, want.first_col, want.last_col))
                    << "round " << round << " col " << col << " side " << static_cast<int>(side);
            }
        }
    }
}

// The last line shown at or before one jumps a run of hidden lines back in
// one look-up: every arrangement of default, hidden, sized-0 and sized lines
// on a short axis, with a default size and without one.
TEST(Geometry, PrevShownLineJumpsHiddenRunsBack) {
    constexpr std::uint32_t kLines = 7;
    for (const double default_size : {20.0, 0.0}) {
        for (std::uint32_t pattern = 0; pattern < (1u << (2 * kLines)); ++pattern) {
            LineMap lines;
            std::vector<bool> shows(kLines, default_size > 0);
            for (std::uint32_t i = 0; i < kLines; ++i) {
                switch ((pattern >> (2 * i)) & 3) {
                    case 1: lines[i] = hidden(); shows[i] = false; break;
                    case 2: lines[i] = sized(0); shows[i] = false; break;
                    case 3: lines[i] = sized(30); shows[i] = true; break;
                    default: break;
                }
            }
            const LineOffsets index = LineOffsets::build(lines, default_size, kLines);
            for (std::uint32_t from = 0; from <= kLines; ++from) {
                std::uint32_t want = kLines;
                for (std::uint32_t i = std::min(from, kLines - 1) + 1; i-- > 0;)
                    if (shows[i]) {
                        want = i;
                        break;
                    }
                ASSERT_EQ(index.prev_shown(from), want) << "pattern " << pattern << " from " << from
                                                         << " default " << default_size;
            }
        }
    }
}

// The data rows given to many tables at once are those given one table
// after the other by the plain rule: a table of its header row alone takes
// the row under it unless that row lies past the sheet's end or meets
// another table with columns (as the tables stand when its turn comes),
// and otherwise makes its header row its data row; a totals row alone with
// the header becomes the data row. Compared on small sheets crowded with
// tables of every kind, overlapping ones, ones at the sheet's last row and
// ones whose rows run the wrong way among them.
TEST(TableDataRows, ManyAtOnceAsOneAfterAnother) {
    const auto one_after_another = [](Sheet& sheet, const std::vector<std::size_t>& indexes) {
        std::vector<std::size_t> given;
        for (const std::size_t index : indexes) {
            Table& table = sheet.tables[index];
            if (table.has_data_row()) continue;
            given.push_back(index);
            if (table.totals_row) {
                table.totals_row = false;
                continue;
            }
            bool free = table.range.end.row < kLastRow;
            const std::uint32_t row = table.range.end.row + 1;
            for (std::size_t k = 0; k < sheet.tables.size() && free; ++k)
                if (k != index && !sheet.tables[k].columns.empty() &&
                    range_intersection(sheet.tables[k].range, RangeRef{{row, table.range.start.col}, {row, table.range.end.col}}))
                    free = false;
            if (free) table.range.end.row += 1;
            else table.header_row = false;
        }
        return given;
    };
    const auto table = [](std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2, bool header,
                          bool totals, bool columns) {
        Table t;
        t.range = RangeRef{{r1, c1}, {r2, c2}};
        t.header_row = header;
        t.totals_row = totals;
        if (columns) t.columns.resize(c2 - c1 + 1);
        return t;
    };
    std::vector<std::vector<Table>> sheets = {
        // The first takes row 2, which the second then asks for.
        {table(1, 0, 1, 1, true, false, true), table(1, 1, 1, 2, true, false, true)},
        // The first takes row 2, which holds the second.
        {table(1, 0, 1, 1, true, false, true), table(2, 1, 4, 1, true, false, true)},
        // A table without columns holds no row.
        {table(1, 0, 1, 1, true, false, true), table(2, 1, 4, 1, true, false, false)},
        // At the sheet's last row; a header and totals row alone.
        {table(kLastRow, 0, kLastRow, 3, true, false, true), table(5, 0, 6, 3, true, true, true)},
    };
    std::mt19937 random(20270102);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    for (int s = 0; s < 3000; ++s) {
        std::vector<Table> tables;
        const std::uint32_t count = 1 + below(12);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t r1 = below(10) == 0 ? kLastRow - below(2) : below(8);
            const std::uint32_t c1 = below(8);
            std::uint32_t r2 = std::min(kLastRow, r1 + (below(3) == 0 ? below(4) : 0));
            const std::uint32_t c2 = c1 + below(3);
            // Now and then rows the wrong way round, as a hand-written
            // workbook may give them (a read keeps no table whose columns
            // run so: it would count four thousand million of them).
            if (below(15) == 0 && r1 > 0) r2 = r1 - 1;
            tables.push_back(table(r1, c1, r2, c2, below(5) != 0, below(4) == 0, below(6) != 0));
        }
        sheets.push_back(std::move(tables));
    }
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        Sheet at_once = new_sheet("S");
        at_once.tables = sheets[s];
        Sheet one_by_one = at_once;
        // Every table, and every other one.
        for (const bool every_other : {false, true}) {
            std::vector<std::size_t> indexes;
            for (std::size_t i = 0; i < at_once.tables.size(); i += every_other ? 2 : 1) indexes.push_back(i);
            Sheet a = at_once, b = one_by_one;
            EXPECT_EQ(give_tables_data_rows(a, indexes), one_after_another(b, indexes)) << "sheet " << s;
            for (std::size_t i = 0; i < a.tables.size(); ++i) {
                EXPECT_EQ(a.tables[i].range, b.tables[i].range) << "sheet " << s << ", table " << i;
                EXPECT_EQ(a.tables[i].header_row, b.tables[i].header_row) << "sheet " << s << ", table " << i;
                EXPECT_EQ(a.tables[i].totals_row, b.tables[i].totals_row) << "sheet " << s << ", table " << i;
            }
        }
    }
    // The first case as it comes out: the first table grew, the second lost
    // its header row to it.
    Sheet first = new_sheet("S");
    first.tables = sheets[0];
    EXPECT_EQ(give_tables_data_rows(first, {0, 1}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(first.tables[0].range, (RangeRef{{1, 0}, {2, 1}}));
    EXPECT_FALSE(first.tables[1].header_row);
}

}  // namespace
}  // namespace kg::sheet

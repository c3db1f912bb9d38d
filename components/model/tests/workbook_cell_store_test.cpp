#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string_view>

#include "components/model/workbook/cell_store.h"

namespace kg::sheet {
namespace {

Cell num_cell(double x, std::uint32_t style = 0) {
    Cell c;
    c.value = Value::number(x);
    c.style = style;
    return c;
}

double num_at(const CellStore& s, std::uint32_t row, std::uint32_t col) {
    const Cell* c = s.get(row, col);
    return c != nullptr && c->value.is_number() ? c->value.as_number() : std::nan("");
}

// Cells of one row at the columns, each holding row * 100 + column.
std::vector<PlacedCell> placed_cells(std::uint32_t row, std::vector<std::uint32_t> cols) {
    std::vector<PlacedCell> out;
    for (const std::uint32_t c : cols) out.push_back(PlacedCell{row, c, num_cell(row * 100.0 + c)});
    return out;
}

std::vector<CellRef> positions(const CellStore& s) {
    std::vector<CellRef> out;
    s.for_each([&](std::uint32_t r, std::uint32_t c, const Cell&) { out.push_back({r, c}); });
    return out;
}

// The smallest rectangle holding a reference model's cells.
std::optional<RangeRef> model_used_range(const std::map<std::pair<std::uint32_t, std::uint32_t>, double>& model) {
    if (model.empty()) return std::nullopt;
    RangeRef r{{kLastRow, kLastCol}, {0, 0}};
    for (const auto& [pos, v] : model) {
        r.start = CellRef{std::min(r.start.row, pos.first), std::min(r.start.col, pos.second)};
        r.end = CellRef{std::max(r.end.row, pos.first), std::max(r.end.col, pos.second)};
    }
    return r;
}

TEST(CellStore, EmptyCellsAreNeverStored) {
    CellStore s;
    s.set(3, 3, Cell{});
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.band_count(), 0u);
    s.set(3, 3, num_cell(1));
    s.set(3, 3, Cell{});
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.get(3, 3), nullptr);
    EXPECT_EQ(s.band_count(), 0u);

    Cell styled;
    styled.style = 5;  // formatting without content
    s.set(0, 0, styled);
    ASSERT_NE(s.get(0, 0), nullptr);
    EXPECT_EQ(s.get(0, 0)->style, 5u);
    EXPECT_EQ(s.size(), 1u);
}

TEST(CellStore, AppendsARowOnlyPastItsLastCell) {
    CellStore s;
    s.set(3, 4, num_cell(1));
    const CellStore before = s;
    // Refused, nothing stored or moved: columns not ascending, not past the
    // row's last cell, two rows, an empty cell, outside the sheet.
    std::vector<PlacedCell> mixed = placed_cells(5, {0, 1});
    mixed[1].row = 6;
    std::vector<PlacedCell> empty = placed_cells(5, {0, 1});
    empty[1].cell = Cell{};
    std::vector<std::vector<PlacedCell>> refused = {placed_cells(5, {2, 1}), placed_cells(5, {1, 1}),
                                                     placed_cells(3, {4, 5}),
                                                     placed_cells(3, {2}), mixed, empty, placed_cells(kSheetRows, {0}),
                                                     placed_cells(5, {kSheetCols})};
    for (auto& cells : refused) {
        EXPECT_FALSE(s.append_row(cells));
        EXPECT_TRUE(CellStore::changed_cells(before, s).empty());
        EXPECT_EQ(s.band_count(), before.band_count());
        for (const PlacedCell& c : cells) EXPECT_EQ(c.cell.is_empty(), c.row == 5 && c.col == 1 && &cells == &refused[5]);
    }
    // A new row, and a row past its last cell; the used range, asked for
    // before, follows them.
    ASSERT_EQ(s.used_range(), (RangeRef{{3, 4}, {3, 4}}));
    std::vector<PlacedCell> fresh = placed_cells(70, {0, 2, 9});
    std::vector<PlacedCell> after = placed_cells(3, {5, 7});
    EXPECT_TRUE(s.append_row(fresh));
    EXPECT_TRUE(s.append_row(after));
    EXPECT_EQ(positions(s), (std::vector<CellRef>{{3, 4}, {3, 5}, {3, 7}, {70, 0}, {70, 2}, {70, 9}}));
    EXPECT_EQ(s.size(), 6u);
    EXPECT_EQ(num_at(s, 70, 9), 7009);
    EXPECT_EQ(num_at(s, 3, 7), 307);
    EXPECT_EQ(s.used_range(), (RangeRef{{3, 0}, {70, 9}}));
}

// A row appended to one cell at a time, as a file giving one row again per
// cell has it read: the row's block grows at least twofold, so it moves a
// few times (its first cell seen at another address), not once per append.
TEST(CellStore, ARowAppendedToCellByCellMovesAFewTimes) {
    constexpr std::uint32_t kCells = 4096;
    for (const bool as_block : {false, true}) {
        SCOPED_TRACE(as_block ? "row blocks" : "placed cells");
        CellStore s;
        std::size_t moves = 0;
        const Cell* first = nullptr;
        for (std::uint32_t c = 0; c < kCells; ++c) {
            if (as_block) {
                RowCells one;
                RowEntry e;
                static_cast<Cell&>(e) = num_cell(c);
                e.col = c;
                one.push_back(std::move(e));
                ASSERT_TRUE(s.append_row(7, std::move(one)));
            } else {
                std::vector<PlacedCell> one = placed_cells(7, {c});
                ASSERT_TRUE(s.append_row(one));
            }
            if (s.get(7, 0) != first) ++moves;
            first = s.get(7, 0);
        }
        EXPECT_LE(moves, 16u);
        EXPECT_EQ(s.size(), kCells);
        EXPECT_EQ(num_at(s, 7, kCells - 1), as_block ? kCells - 1 : 700.0 + kCells - 1);
    }
}

// Cells merged into a row's stored cells: the same store as set one by one,
// refused (nothing stored or moved) where not ascending, of two rows, empty
// or outside; a copy of the store taken before keeps its cells.
TEST(CellStore, MergesCellsIntoARowAsSetOneByOne) {
    CellStore s;
    for (const std::uint32_t c : {2u, 5u, 9u}) s.set(3, c, num_cell(1));
    const CellStore before = s;
    std::vector<PlacedCell> mixed = placed_cells(3, {0, 1});
    mixed[1].row = 6;
    std::vector<PlacedCell> empty = placed_cells(3, {0, 1});
    empty[1].cell = Cell{};
    std::vector<std::vector<PlacedCell>> refused = {placed_cells(3, {4, 4}), placed_cells(3, {5, 3}), mixed, empty,
                                                     placed_cells(kSheetRows, {0}), placed_cells(3, {kSheetCols})};
    for (auto& cells : refused) {
        EXPECT_FALSE(s.merge_row(cells));
        EXPECT_TRUE(CellStore::changed_cells(before, s).empty());
        EXPECT_EQ(s.size(), before.size());
    }
    CellStore one_by_one = s;
    for (auto& cells :
         {placed_cells(3, {0, 5, 7, 12}), placed_cells(3, {1}), placed_cells(10, {4, 6}), placed_cells(10, {5})}) {
        for (const PlacedCell& c : cells) one_by_one.set(c.row, c.col, c.cell);
        std::vector<PlacedCell> merged = cells;
        EXPECT_TRUE(s.merge_row(merged));
    }
    EXPECT_TRUE(CellStore::changed_cells(one_by_one, s).empty());
    EXPECT_EQ(positions(s), (std::vector<CellRef>{
                                {3, 0}, {3, 1}, {3, 2}, {3, 5}, {3, 7}, {3, 9}, {3, 12}, {10, 4}, {10, 5}, {10, 6}}));
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(num_at(s, 3, 5), 305);
    EXPECT_EQ(num_at(s, 3, 9), 1);
    EXPECT_EQ(s.used_range(), (RangeRef{{3, 0}, {10, 12}}));
    EXPECT_EQ(positions(before), (std::vector<CellRef>{{3, 2}, {3, 5}, {3, 9}}));
    EXPECT_EQ(num_at(before, 3, 5), 1);
}

// A row's block made elsewhere: moved in whole as a new row, its cells
// appended past a row's last cell, refused (nothing stored or moved) where
// the row holds a cell at or past its first column or it lies outside.
TEST(CellStore, AppendsARowBlockMadeElsewhere) {
    auto block = [](std::uint32_t row, std::vector<std::uint32_t> cols) {
        RowCells cells;
        for (const std::uint32_t c : cols) {
            RowEntry e;
            static_cast<Cell&>(e) = num_cell(row * 100.0 + c);
            e.col = c;
            cells.push_back(std::move(e));
        }
        return cells;
    };
    CellStore s;
    s.set(3, 4, num_cell(1));
    const CellStore before = s;
    for (auto [row, cols] : {std::pair{3u, std::vector<std::uint32_t>{4, 5}}, std::pair{3u, std::vector<std::uint32_t>{2}},
                             std::pair{kSheetRows, std::vector<std::uint32_t>{0}},
                             std::pair{5u, std::vector<std::uint32_t>{kSheetCols}}}) {
        RowCells cells = block(row, cols);
        EXPECT_FALSE(s.append_row(row, std::move(cells)));
        EXPECT_EQ(cells.size(), cols.size());
        EXPECT_TRUE(CellStore::changed_cells(before, s).empty());
        EXPECT_EQ(s.band_count(), before.band_count());
    }
    RowCells fresh = block(70, {0, 2, 9});
    const RowEntry* held = fresh.data();
    EXPECT_TRUE(s.append_row(70, std::move(fresh)));
    EXPECT_TRUE(s.append_row(3, block(3, {5, 7})));
    EXPECT_TRUE(s.append_row(80, RowCells()));
    EXPECT_EQ(positions(s), (std::vector<CellRef>{{3, 4}, {3, 5}, {3, 7}, {70, 0}, {70, 2}, {70, 9}}));
    EXPECT_EQ(s.size(), 6u);
    EXPECT_EQ(s.get(70, 0), static_cast<const Cell*>(held));  // the very block
    EXPECT_EQ(num_at(s, 3, 7), 307);
    EXPECT_EQ(s.used_range(), (RangeRef{{3, 0}, {70, 9}}));
}

TEST(CellStore, RowsAreGroupedInBandsOf64) {
    CellStore s;
    s.set(63, 0, num_cell(1));
    s.set(64, 0, num_cell(2));
    EXPECT_EQ(s.band_count(), 2u);
    EXPECT_EQ(s.remove(64, 0)->value.as_number(), 2);
    EXPECT_EQ(s.band_count(), 1u);
    EXPECT_FALSE(s.remove(64, 0));
    EXPECT_EQ(s.size(), 1u);
}

TEST(CellStore, ReplacingACellKeepsTheCount) {
    CellStore s;
    s.set(1, 1, num_cell(1));
    s.set(1, 1, num_cell(2));
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(num_at(s, 1, 1), 2);
}

TEST(CellStore, IterationIsRowMajorAndBounded) {
    CellStore s;
    for (std::uint32_t r : {200u, 5u, 70u})
        for (std::uint32_t c : {9u, 0u, 4u}) s.set(r, c, num_cell(r * 100.0 + c));
    const std::vector<CellRef> want = {{5, 0}, {5, 4}, {5, 9}, {70, 0}, {70, 4}, {70, 9}, {200, 0}, {200, 4}, {200, 9}};
    EXPECT_EQ(positions(s), want);

    std::vector<CellRef> inside;
    s.for_each_in_range(RangeRef{{6, 1}, {200, 4}},
                        [&](std::uint32_t r, std::uint32_t c, const Cell&) { inside.push_back({r, c}); });
    EXPECT_EQ(inside, (std::vector<CellRef>{{70, 4}, {200, 4}}));

    std::vector<std::uint32_t> cols;
    s.for_each_in_row(5, 1, 16383, [&](std::uint32_t c, const Cell&) { cols.push_back(c); });
    EXPECT_EQ(cols, (std::vector<std::uint32_t>{4, 9}));

    int visited = 0;
    s.for_each([&](std::uint32_t, std::uint32_t, const Cell&) { return ++visited < 4; });
    EXPECT_EQ(visited, 4);
}

TEST(CellStore, UsedRange) {
    CellStore s;
    EXPECT_FALSE(s.used_range());
    s.set(2, 1, num_cell(1));  // B3
    s.set(1, 3, num_cell(2));  // D2
    EXPECT_EQ(s.used_range(), (RangeRef{{1, 1}, {2, 3}}));
}

TEST(CellStore, TakeRange) {
    CellStore s;
    EXPECT_TRUE(s.take_range(RangeRef{{0, 0}, {10, 10}}).empty());
    s.set(1, 1, num_cell(1));
    s.set(1, 5, num_cell(2));
    s.set(100, 2, num_cell(3));
    s.set(101, 20, num_cell(4));
    const auto taken = s.take_range(RangeRef{{1, 2}, {200, 10}});
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].row, 1u);
    EXPECT_EQ(taken[0].col, 5u);
    EXPECT_EQ(taken[1].row, 100u);
    EXPECT_EQ(taken[1].cell.value.as_number(), 3);
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(positions(s), (std::vector<CellRef>{{1, 1}, {101, 20}}));
}

TEST(CellStore, ShiftRows) {
    CellStore s;
    s.set(4, 0, num_cell(4));
    s.set(5, 0, num_cell(5));
    s.set(kLastRow - 1, 0, num_cell(9));
    s.shift_rows_from(5, 2);
    EXPECT_EQ(num_at(s, 4, 0), 4);
    EXPECT_EQ(num_at(s, 7, 0), 5);
    EXPECT_EQ(s.get(kLastRow, 0), nullptr);  // pushed past the last row: dropped
    EXPECT_EQ(s.size(), 2u);

    s.shift_rows_from(7, -3);  // lands on row 4, replacing the cell there
    EXPECT_EQ(num_at(s, 4, 0), 5);
    EXPECT_EQ(s.size(), 1u);

    s.shift_rows_from(0, INT64_MAX);  // far past the end: everything is dropped
    s.set(0, 0, num_cell(1));
    s.shift_columns_from(0, INT64_MIN);
    s.set(1, 1, num_cell(1));
    s.shift_cols_in_rows(0, 5, 0, INT64_MAX);
    EXPECT_EQ(s.size(), 0u);
}

TEST(CellStore, ShiftColumns) {
    CellStore s;
    s.set(0, 2, num_cell(2));
    s.set(0, 10, num_cell(10));
    s.set(0, 16383, num_cell(16383));
    s.shift_columns_from(10, -3);
    EXPECT_EQ(num_at(s, 0, 2), 2);
    EXPECT_EQ(num_at(s, 0, 7), 10);
    EXPECT_EQ(num_at(s, 0, 16380), 16383);

    CellStore t;
    t.set(0, 3, num_cell(3));
    t.shift_columns_from(1, -5);  // column 3 - 5 < 0: dropped
    EXPECT_EQ(t.size(), 0u);
}

TEST(CellStore, ShiftInsideABand) {
    CellStore s;
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 4; ++c) s.set(r, c, num_cell(r * 10.0 + c));
    s.shift_rows_in_columns(2, 1, 1, 1);  // columns B:C from row 2 move down one
    EXPECT_EQ(num_at(s, 1, 0), 10);        // column A stays
    EXPECT_EQ(s.get(1, 1), nullptr);
    EXPECT_EQ(num_at(s, 2, 1), 11);
    EXPECT_EQ(num_at(s, 4, 2), 32);
    EXPECT_EQ(num_at(s, 3, 3), 33);        // column D stays

    s.shift_cols_in_rows(0, 0, 1, 2);      // row 1 from column B moves right two
    EXPECT_EQ(num_at(s, 0, 0), 0);
    EXPECT_EQ(num_at(s, 0, 3), 1);
    EXPECT_EQ(num_at(s, 0, 5), 3);
    EXPECT_EQ(num_at(s, 1, 3), 13);        // other rows stay
}

// A snapshot of rows 64..191 (bands 1 and 2) tells any change there from
// none, written in place or not: while it holds the bands, a write copies them.
TEST(CellStore, RowsSnapshotSeesChangesInItsRowsOnly) {
    const auto filled = [] {
        CellStore s;
        for (std::uint32_t r = 0; r < 640; r += 2) s.set(r, 0, num_cell(r));
        return s;
    };
    struct Case {
        const char* change;
        bool unchanged;
        void (*apply)(CellStore&);
    };
    const Case cases[] = {
        {"nothing", true, [](CellStore&) {}},
        {"a value above", true, [](CellStore& s) { s.set(10, 0, num_cell(-1)); }},
        {"a value below", true, [](CellStore& s) { s.set(300, 3, num_cell(-1)); }},
        {"a value inside", false, [](CellStore& s) { s.get_mut(100, 0)->value = Value::number(-1); }},
        {"a cell added inside", false, [](CellStore& s) { s.set(191, 7, num_cell(1)); }},
        {"a cell removed inside", false, [](CellStore& s) { (void)s.remove(64, 0); }},
        {"rows shifted into them", false, [](CellStore& s) { s.shift_rows_from(0, 64); }},
    };
    for (const Case& c : cases) {
        CellStore s = filled();
        const CellStore::RowsSnapshot seen = s.snapshot_rows(64, 191);
        c.apply(s);
        EXPECT_EQ(seen.unchanged_in(s), c.unchanged) << c.change;
    }
    CellStore empty;
    const CellStore::RowsSnapshot none = empty.snapshot_rows(64, 191);
    empty.set(200, 0, num_cell(1));
    EXPECT_TRUE(none.unchanged_in(empty));
    empty.set(150, 0, num_cell(1));
    EXPECT_FALSE(none.unchanged_in(empty)) << "a band where none was";
}

TEST(CellStore, CopyOnWriteTouchesOneBand) {
    CellStore a;
    for (std::uint32_t r = 0; r < 640; ++r) a.set(r, 0, num_cell(r));
    CellStore b = a;
    EXPECT_EQ(b.shared_band_count(a), 10u);

    EXPECT_EQ(b.get_mut(1000, 0), nullptr);  // absent: nothing copied
    EXPECT_FALSE(b.remove(1000, 5));
    EXPECT_EQ(b.shared_band_count(a), 10u);

    b.set(130, 0, num_cell(-1));
    EXPECT_EQ(b.shared_band_count(a), 9u);
    EXPECT_EQ(num_at(a, 130, 0), 130);  // the original keeps its value
    EXPECT_EQ(num_at(b, 130, 0), -1);

    b.get_mut(131, 0)->value = Value::number(-2);  // same band: no further copy
    EXPECT_EQ(b.shared_band_count(a), 9u);
    EXPECT_EQ(num_at(a, 131, 0), 131);

    EXPECT_EQ(CellStore::changed_cells(a, b), (std::vector<CellRef>{{130, 0}, {131, 0}}));
}

// What an older version holds apart from a newer one is what the newer
// one wrote, not what it moved or kept: a kept row's block, a moved row's
// block and a formula left in its place are shared, so they do not count.
TEST(CellStore, BytesHeldApartFromANewerVersion) {
    constexpr std::uint32_t kRows = 640;
    const auto list = [](bool formulas) {
        CellStore s;
        for (std::uint32_t r = 0; r < kRows; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) s.set(r, c, num_cell(r * 10.0 + c));
            if (formulas) s.set(r, 4, Cell{Value(), make_formula(Formula("A1*2")), 0});
        }
        return s;
    };
    struct Case {
        const char* change;
        bool formulas;
        void (*apply)(CellStore&);
        double at_least, at_most;  // of the whole store's bytes
        int bands_shared = -1;     // where it tells the case apart
    };
    void (*const rewrite)(CellStore&) = [](CellStore& s) {
        for (std::uint32_t r = 0; r < kRows; ++r) s.get_mut(r, 0)->value = Value::number(-1.0 * r);
    };
    const Case cases[] = {
        {"nothing", false, [](CellStore&) {}, 0, 0.02, 10},
        {"one cell", false, [](CellStore& s) { s.set(130, 1, num_cell(-1)); }, 0.001, 0.15},
        {"rows reversed", false,
         [](CellStore& s) {
             std::vector<std::uint32_t> perm(kRows);
             for (std::uint32_t k = 0; k < kRows; ++k) perm[k] = kRows - 1 - k;
             s.permute_rows(0, 0, 3, perm, [](std::uint32_t, std::uint32_t, Cell&) {});
         },
         0.01, 0.25, 0},
        {"a value in every row", false, rewrite, 0.9, 1.0},
        {"a value in every row beside formulas", true, rewrite, 0.5, 0.95},
        {"every formula", true,
         [](CellStore& s) {
             for (std::uint32_t r = 0; r < kRows; ++r) s.set(r, 4, Cell{Value(), make_formula(Formula("A1*3")), 0});
         },
         0.95, 1.0},
    };
    for (const Case& c : cases) {
        const CellStore older = list(c.formulas);
        CellStore newer = older;
        c.apply(newer);
        const double whole = static_cast<double>(older.approx_bytes_not_in(CellStore()));
        const double apart = static_cast<double>(older.approx_bytes_not_in(newer));
        EXPECT_GE(apart, c.at_least * whole) << c.change;
        EXPECT_LE(apart, c.at_most * whole) << c.change;
        if (c.bands_shared >= 0) {
            EXPECT_EQ(newer.shared_band_count(older), static_cast<std::size_t>(c.bands_shared)) << c.change;
        }
    }
    // The whole store counts its rows' cells and each formula's record.
    const CellStore with_formulas = list(true);
    EXPECT_GE(with_formulas.approx_bytes_not_in(CellStore()), kRows * (5 * sizeof(RowEntry) + sizeof(Formula)));
}

TEST(CellStore, ShiftingACopyLeavesTheOriginal) {
    CellStore a;
    for (std::uint32_t r = 60; r < 70; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) a.set(r, c, num_cell(r * 10.0 + c));
    CellStore b = a;
    b.shift_cols_in_rows(62, 65, 1, 1);  // part of band 0, not all of its cells
    b.shift_rows_from(66, 100);
    EXPECT_EQ(b.size(), 30u);
    EXPECT_EQ(num_at(b, 62, 0), 620);
    EXPECT_EQ(num_at(b, 62, 2), 621);
    EXPECT_EQ(num_at(b, 62, 3), 622);
    EXPECT_EQ(num_at(b, 166, 1), 661);
    EXPECT_EQ(a.size(), 30u);
    for (std::uint32_t r = 60; r < 70; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) ASSERT_EQ(num_at(a, r, c), r * 10.0 + c);
    EXPECT_EQ(a.get(62, 3), nullptr);
}

TEST(CellStore, ChangedCells) {
    CellStore a;
    a.set(0, 0, num_cell(1));
    a.set(1, 1, num_cell(2));
    CellStore b = a;
    EXPECT_TRUE(CellStore::changed_cells(a, b).empty());
    b.remove(1, 1);       // deleted in the copy: from a's walk
    b.set(0, 5, num_cell(3));  // added in the copy: from b's walk
    b.set(0, 0, num_cell(1, 4));  // restyled
    b.set(200, 0, num_cell(4));   // a band only b has
    EXPECT_EQ(CellStore::changed_cells(a, b), (std::vector<CellRef>{{0, 0}, {1, 1}, {0, 5}, {200, 0}}));

    CellStore x, y;
    x.set(0, 0, num_cell(std::nan("")));
    y.set(0, 0, num_cell(std::nan("")));
    EXPECT_EQ(CellStore::changed_cells(x, y), (std::vector<CellRef>{{0, 0}}));
    CellStore t1, t2;
    t1.set(0, 0, Cell{Value::text("a"), nullptr, 0});
    t2.set(0, 0, Cell{Value::text("a"), nullptr, 0});
    EXPECT_TRUE(CellStore::changed_cells(t1, t2).empty());  // equal bytes, separate texts
}

// Random edits checked against a plain map of the same cells.
TEST(CellStore, AgreesWithAReferenceModelUnderRandomEdits) {
    std::mt19937 rng(7);
    CellStore s;
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> model;
    auto pick_row = [&] { return std::uniform_int_distribution<std::uint32_t>(0, 400)(rng); };
    auto pick_col = [&] { return std::uniform_int_distribution<std::uint32_t>(0, 40)(rng); };
    std::vector<std::pair<CellStore, std::map<std::pair<std::uint32_t, std::uint32_t>, double>>> snapshots;
    using Model = std::map<std::pair<std::uint32_t, std::uint32_t>, double>;
    // The reference rule: take every cell at or past the first line out, put
    // each back n lines on; off the sheet is lost, landing on a cell replaces it.
    auto shift_model = [&](bool rows, std::uint32_t first, std::int64_t n) {
        Model next;
        for (auto [pos, v] : model)
            if ((rows ? pos.first : pos.second) < first) next[pos] = v;
        for (auto [pos, v] : model) {
            if ((rows ? pos.first : pos.second) < first) continue;
            const std::int64_t moved = std::int64_t{rows ? pos.first : pos.second} + n;
            if (moved < 0 || moved > (rows ? kLastRow : kLastCol)) continue;
            auto p = pos;
            (rows ? p.first : p.second) = static_cast<std::uint32_t>(moved);
            next[p] = v;
        }
        model = std::move(next);
    };
    for (int step = 0; step < 1500; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 13)(rng);
        if (op < 6) {
            const auto r = pick_row(), c = pick_col();
            s.set(r, c, num_cell(step));
            model[{r, c}] = step;
        } else if (op < 8) {
            const auto r = pick_row(), c = pick_col();
            s.remove(r, c);
            model.erase({r, c});
        } else if (op == 8) {
            const auto first = pick_row();
            const std::int64_t n = std::uniform_int_distribution<int>(-70, 70)(rng);
            s.shift_rows_from(first, n);
            shift_model(true, first, n);
        } else if (op == 9) {
            const auto first = pick_col();
            const std::int64_t n = std::uniform_int_distribution<int>(-5, 5)(rng);
            s.shift_columns_from(first, n);
            shift_model(false, first, n);
        } else if (op == 11) {
            // Written in place: a row a snapshot shares is copied first.
            const auto r = pick_row(), c = pick_col();
            if (Cell* cell = s.get_mut(r, c)) {
                cell->value = Value::number(-step);
                model[{r, c}] = -step;
            }
        } else if (op == 12) {
            // Cells of some columns move down or up; landing replaces.
            const auto first = pick_row();
            const auto ca = pick_col(), cb = pick_col();
            const std::int64_t n = std::uniform_int_distribution<int>(-70, 70)(rng);
            s.shift_rows_in_columns(ca, cb, first, n);
            Model next;
            const auto inside = [&](const auto& pos) { return pos.first >= first && pos.second >= std::min(ca, cb) && pos.second <= std::max(ca, cb); };
            for (auto [pos, v] : model)
                if (!inside(pos)) next[pos] = v;
            for (auto [pos, v] : model) {
                if (!inside(pos)) continue;
                const std::int64_t moved = std::int64_t{pos.first} + n;
                if (moved < 0 || moved > kLastRow) continue;
                next[{static_cast<std::uint32_t>(moved), pos.second}] = v;
            }
            model = std::move(next);
        } else if (op == 13) {
            const auto r1 = pick_row(), c1 = pick_col();
            const RangeRef taken{{r1, c1}, {r1 + std::uniform_int_distribution<std::uint32_t>(0, 70)(rng), c1 + 3}};
            const std::vector<PlacedCell> out = s.take_range(taken);
            std::size_t want_taken = 0;
            for (auto it = model.begin(); it != model.end();) {
                if (taken.contains(CellRef{it->first.first, it->first.second})) {
                    ++want_taken;
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
            ASSERT_EQ(out.size(), want_taken) << step;
        } else {
            snapshots.emplace_back(s, model);
        }
        if (step % 100 == 0) {
            ASSERT_EQ(s.size(), model.size()) << step;
        }
        // Asked after every step: the kept column bounds follow each change.
        ASSERT_EQ(s.used_range(), model_used_range(model)) << step;
    }
    ASSERT_EQ(s.size(), model.size());
    std::vector<CellRef> want;
    for (auto [pos, v] : model) {
        want.push_back({pos.first, pos.second});
        ASSERT_EQ(num_at(s, pos.first, pos.second), v);
    }
    EXPECT_EQ(positions(s), want);
    // Copies taken on the way still hold exactly what they held then, and
    // the comparison finds precisely the positions where they differ now.
    for (const auto& [snap, then] : snapshots) {
        ASSERT_EQ(snap.size(), then.size());
        ASSERT_EQ(snap.used_range(), model_used_range(then));
        for (auto [pos, v] : then) ASSERT_EQ(num_at(snap, pos.first, pos.second), v);
        std::vector<CellRef> differ;
        for (auto [pos, v] : then) {
            auto now = model.find(pos);
            if (now == model.end() || now->second != v) differ.push_back({pos.first, pos.second});
        }
        for (auto [pos, v] : model)
            if (!then.contains(pos)) differ.push_back({pos.first, pos.second});
        auto got = CellStore::changed_cells(snap, s);
        std::sort(got.begin(), got.end());
        std::sort(differ.begin(), differ.end());
        ASSERT_EQ(got, differ);
    }
}

// Writing cells at listed places, against a plain map: stored places are
// handed over once each with their index in the list, missing ones are
// skipped, a band a copy holds is copied first, and a list out of order
// still finds every place.
TEST(CellStore, ModifySortedAgreesWithAReferenceModel) {
    std::mt19937 rng(5);
    for (int round = 0; round < 30; ++round) {
        CellStore s;
        std::map<std::pair<std::uint32_t, std::uint32_t>, double> model;
        const int filled = std::uniform_int_distribution<int>(0, 800)(rng);
        for (int i = 0; i < filled; ++i) {
            const auto r = std::uniform_int_distribution<std::uint32_t>(0, 200)(rng);
            const auto c = std::uniform_int_distribution<std::uint32_t>(0, 300)(rng);
            s.set(r, c, num_cell(1));
            model[{r, c}] = 1;
        }
        const CellStore copy = s;
        std::vector<CellRef> places;
        for (std::uint32_t r = 0; r <= 200; ++r) {
            for (std::uint32_t c = 0; c <= 300; ++c) {
                if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) places.push_back({r, c});
            }
        }
        if (round % 5 == 4) std::shuffle(places.begin(), places.end(), rng);
        std::vector<std::size_t> handed;
        s.modify_sorted(places, [&](std::size_t i, Cell& cell) {
            handed.push_back(i);
            cell.value = Value::number(cell.value.as_number() + 1 + static_cast<double>(i));
        });
        std::vector<std::size_t> want;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (auto it = model.find({places[i].row, places[i].col}); it != model.end()) {
                want.push_back(i);
                it->second += 1 + static_cast<double>(i);
            }
        }
        ASSERT_EQ(handed, want) << round;
        ASSERT_EQ(s.size(), model.size());
        for (auto [pos, v] : model) {
            ASSERT_EQ(num_at(s, pos.first, pos.second), v) << round;
            ASSERT_EQ(num_at(copy, pos.first, pos.second), 1);
        }
    }
}

// A copy whose results are written (values only) holds its formulas through
// the rows it was copied from, not a use each: the formulas stay alive and
// readable once the original store is gone, a copy of such a copy and any
// later ordinary write (a cell inserted, a formula replaced, rows sorted, a
// cell removed) keep them right, and every use is given back at the end.
TEST(CellStore, ValuesOnlyWritesKeepTheFormulasOfTheRowsCopiedFrom) {
    const auto f = make_formula(Formula("1+1"));
    const auto g = make_formula(Formula("2+2"));
    constexpr std::uint32_t kRows = 100;
    const auto values_of_column_1 = [](CellStore& s, double offset) {
        std::vector<CellStore::IndexedPlace> places;
        for (std::uint32_t r = 0; r < kRows; ++r) places.emplace_back(CellRef{r, 1}, r % 2 == 0 ? 1 : UINT32_MAX);
        s.modify_values_sorted(std::span<const CellStore::IndexedPlace>(places),
                               [&](std::size_t i, Value& v) { v = Value::number(offset + static_cast<double>(i)); });
    };
    using Write = void (*)(CellStore&);
    const std::pair<const char*, Write> later_writes[] = {
        {"none", [](CellStore&) {}},
        {"insert", [](CellStore& s) { s.set(5, 3, num_cell(7)); }},
        {"formula", [](CellStore& s) { s.get_mut(7, 1)->formula = nullptr; }},
        {"remove", [](CellStore& s) { (void)s.remove(9, 2); }},
        {"sort", [](CellStore& s) {
             std::vector<std::uint32_t> perm(kRows);
             std::iota(perm.rbegin(), perm.rend(), 0u);
             s.permute_rows(0, 0, 2, perm, [](std::uint32_t, std::uint32_t, Cell&) {});
         }},
    };
    for (const auto& [name, write] : later_writes) {
        {
            auto a = std::make_unique<CellStore>();
            for (std::uint32_t r = 0; r < kRows; ++r) {
                a->set(r, 0, num_cell(r));
                for (std::uint32_t c = 1; c <= 2; ++c) {
                    Cell cell = num_cell(-1);
                    cell.formula = f;
                    a->set(r, c, std::move(cell));
                }
            }
            CellStore b = *a;
            values_of_column_1(b, 1000);
            EXPECT_EQ(f.use_count(), 1 + 2 * kRows) << name;  // no use taken per formula
            EXPECT_EQ(num_at(*a, 3, 1), -1) << name;
            EXPECT_EQ(num_at(b, 3, 1), 1003) << name;
            CellStore c = b;
            values_of_column_1(c, 2000);
            a.reset();  // the rows b and c were copied from, held by them alone now
            EXPECT_EQ(num_at(b, 4, 1), 1004) << name;
            write(c);
            const std::uint32_t kept_row = std::string_view(name) == "sort" ? kRows - 1 - 8 : 8;
            EXPECT_EQ(num_at(c, kept_row, 1), 2008) << name;
            ASSERT_NE(c.get(kept_row, 2), nullptr) << name;
            EXPECT_EQ(c.get(kept_row, 2)->formula, f) << name;
            EXPECT_EQ(c.get(kept_row, 2)->formula->text(), "1+1") << name;
            EXPECT_EQ(b.get(9, 2)->formula->text(), "1+1") << name;
            Cell other = num_cell(1);
            other.formula = g;
            b.set(11, 1, std::move(other));  // an ordinary write on the middle copy
            EXPECT_EQ(b.get(11, 1)->formula, g) << name;
            EXPECT_EQ(b.get(11, 2)->formula, f) << name;
        }
        EXPECT_EQ(f.use_count(), 1) << name;  // every use given back, none twice
        EXPECT_EQ(g.use_count(), 1) << name;
    }
}

// The ordered reader answers as get() does, in ascending order, with
// columns and rows asked again or out of order, and over rows and bands
// holding nothing; one place a row is a long row (halving past the steps).
// The formula walk visits exactly the cells the full walk finds holding a
// formula, in the same order, across bands, sparse rows and a copy edited
// after sharing its bands; a callback answering false stops it there; the
// index it hands out finds the cell again.
TEST(CellStore, FormulaWalkAgreesWithTheFullWalk) {
    std::mt19937 rng(5);
    CellStore s;
    const auto formula = make_formula(Formula("A1*2"));
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t row = std::uniform_int_distribution<std::uint32_t>(0, 700)(rng);
        const std::uint32_t col = std::uniform_int_distribution<std::uint32_t>(0, 60)(rng);
        Cell c = num_cell(i);
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) c.formula = formula;
        s.set(row, col, std::move(c));
    }
    s.set(kLastRow, kLastCol, Cell{Value::number(1), formula, 0});
    CellStore copy = s;
    copy.shift_rows_from(100, 3);
    copy.set(5, 5, Cell{Value::number(2), formula, 0});
    for (const CellStore* store : {&s, &copy}) {
        std::vector<CellRef> full;
        store->for_each([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            if (cell.formula) full.push_back({r, c});
        });
        std::vector<CellRef> walked;
        store->for_each_formula([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            EXPECT_TRUE(cell.formula);
            walked.push_back({r, c});
        });
        EXPECT_EQ(walked, full);
        ASSERT_GT(full.size(), 10u);
        std::vector<CellRef> first_ten;
        store->for_each_formula([&](std::uint32_t r, std::uint32_t c, const Cell&) {
            first_ten.push_back({r, c});
            return first_ten.size() < 10;
        });
        EXPECT_EQ(first_ten, std::vector<CellRef>(full.begin(), full.begin() + 10));
        // The walk's index is the cell's place in its row: the reader finds
        // the cell by it, and writes placed by it (or by wrong indexes, or
        // none) reach the same cells.
        std::vector<std::uint32_t> indexes;
        CellStore::OrderedReader reader(*store);
        store->for_each_formula([&](std::uint32_t r, std::uint32_t c, std::uint32_t index, const Cell& cell) {
            EXPECT_EQ(reader.get(r, c, index), &cell);
            EXPECT_EQ(reader.get(r, c + 1, index), store->get(r, c + 1));  // the index of another cell
            indexes.push_back(index);
        });
        std::vector<std::uint32_t> wrong = indexes;
        for (std::size_t i = 0; i < wrong.size(); ++i) wrong[i] = i % 3 == 0 ? wrong[i] + 1 : i % 3 == 1 ? UINT32_MAX : 0;
        std::vector<CellStore> written;
        const std::vector<std::uint32_t>* const ways[] = {&indexes, &wrong, nullptr};
        for (const std::vector<std::uint32_t>* by : ways) {
            CellStore w = *store;
            const auto mark = [&](std::size_t i, Cell& cell) { cell.value = Value::number(-0.5 - static_cast<double>(i)); };
            if (by != nullptr) {
                std::vector<CellStore::IndexedPlace> placed;
                for (std::size_t i = 0; i < full.size(); ++i) {
                    placed.emplace_back(full[i], (*by)[i]);
                    ASSERT_EQ(placed.back().at(), full[i]);
                }
                w.modify_sorted(std::span<const CellStore::IndexedPlace>(placed), mark);
            } else {
                w.modify_sorted(full, mark);
            }
            written.push_back(std::move(w));
        }
        EXPECT_TRUE(CellStore::changed_cells(written[0], written[2]).empty());
        EXPECT_TRUE(CellStore::changed_cells(written[1], written[2]).empty());
        EXPECT_EQ(CellStore::changed_cells(*store, written[2]).size(), full.size());
    }
}

TEST(CellStore, OrderedReaderAnswersAsGetDoes) {
    std::mt19937 rng(11);
    CellStore s;
    for (int i = 0; i < 600; ++i) {
        s.set(std::uniform_int_distribution<std::uint32_t>(0, 300)(rng), std::uniform_int_distribution<std::uint32_t>(0, 40)(rng),
              num_cell(i));
    }
    for (std::uint32_t c = 0; c < 200; c += 2) s.set(150, c, num_cell(c));
    for (int round = 0; round < 3; ++round) {
        std::vector<CellRef> asked;
        for (std::uint32_t r = 0; r <= 310; ++r) {
            for (std::uint32_t c = 0; c <= 200; ++c) {
                if (std::uniform_int_distribution<int>(0, 6)(rng) == 0) asked.push_back({r, c});
            }
        }
        if (round == 1) {  // pairs out of order and repeated
            for (std::size_t i = 0; i + 1 < asked.size(); i += 3) std::swap(asked[i], asked[i + 1]);
            asked.insert(asked.begin() + static_cast<std::ptrdiff_t>(asked.size() / 2), asked[asked.size() / 2]);
        }
        if (round == 2) std::shuffle(asked.begin(), asked.end(), rng);
        CellStore::OrderedReader reader(s);
        for (const CellRef& at : asked) {
            const Cell* found = reader.get(at.row, at.col);
            ASSERT_EQ(found, s.get(at.row, at.col)) << round << ": " << at.row << "," << at.col;
            if (found == nullptr) continue;
            // The found cell's index: how many cells of its row lie left of it.
            std::uint32_t left = 0;
            s.for_each_in_row(at.row, 0, at.col, [&](std::uint32_t col, const Cell&) { left += col < at.col ? 1 : 0; });
            ASSERT_EQ(reader.found_index(), left) << round << ": " << at.row << "," << at.col;
        }
    }
}

// Rows put in a new order within some columns, against a plain map: cells
// outside the columns stay, bands a copy still holds are left as they were,
// and rows that end up empty are not kept.
TEST(CellStore, PermuteRowsAgreesWithAReferenceModel) {
    using Model = std::map<std::pair<std::uint32_t, std::uint32_t>, double>;
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        CellStore s;
        Model model;
        const int filled = std::uniform_int_distribution<int>(0, 600)(rng);
        for (int i = 0; i < filled; ++i) {
            const auto r = std::uniform_int_distribution<std::uint32_t>(0, 300)(rng);
            const auto c = std::uniform_int_distribution<std::uint32_t>(0, 12)(rng);
            Cell cell = num_cell(r * 100.0 + c);
            if (c % 3 == 0) cell.formula = make_formula(Formula("1"));
            s.set(r, c, std::move(cell));
            model[{r, c}] = r * 100.0 + c;
        }
        std::optional<CellStore> copy;  // every third round no copy holds the bands: cells are moved
        if (round % 3 != 0) copy = s;
        const Model then = model;
        const auto first = std::uniform_int_distribution<std::uint32_t>(0, 200)(rng);
        const auto rows = std::uniform_int_distribution<std::uint32_t>(1, 150)(rng);
        const auto c1 = std::uniform_int_distribution<std::uint32_t>(0, 12)(rng);
        const auto c2 = std::uniform_int_distribution<std::uint32_t>(c1, 12)(rng);
        std::vector<std::uint32_t> perm(rows);
        std::iota(perm.begin(), perm.end(), 0u);
        std::shuffle(perm.begin(), perm.end(), rng);
        CellStore* target = &s;
        Model want;
        for (auto [pos, v] : model) {
            const bool inside = pos.first >= first && pos.first < first + rows && pos.second >= c1 && pos.second <= c2;
            if (!inside) want[pos] = v;
        }
        for (std::uint32_t k = 0; k < rows; ++k) {
            for (std::uint32_t c = c1; c <= c2; ++c) {
                if (auto it = model.find({first + perm[k], c}); it != model.end()) want[{first + k, c}] = it->second;
            }
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> handed;
        target->permute_rows(first, c1, c2, perm, [&](std::uint32_t from, std::uint32_t to, Cell& cell) {
            handed.emplace_back(from, to);
            EXPECT_TRUE(cell.formula);
            EXPECT_EQ(std::floor(cell.value.as_number() / 100), from);
        });
        ASSERT_EQ(target->size(), want.size()) << round;
        std::vector<CellRef> want_at;
        for (auto [pos, v] : want) {
            want_at.push_back({pos.first, pos.second});
            ASSERT_EQ(num_at(*target, pos.first, pos.second), v) << round;
        }
        EXPECT_EQ(positions(*target), want_at) << round;
        for (auto [from, to] : handed) ASSERT_EQ(from, first + perm[to - first]);
        // The moving cells holding formulas are handed over in source order,
        // each once; the others move without a call.
        EXPECT_TRUE(std::is_sorted(handed.begin(), handed.end())) << round;
        std::size_t moving = 0;
        for (auto [pos, v] : model)
            moving += pos.first >= first && pos.first < first + rows && pos.second >= c1 && pos.second <= c2 && pos.second % 3 == 0;
        EXPECT_EQ(handed.size(), moving) << round;
        if (copy) {
            ASSERT_EQ(copy->size(), then.size());
            for (auto [pos, v] : then) ASSERT_EQ(num_at(*copy, pos.first, pos.second), v);
        }
        target->set(first, 13, num_cell(1));  // still writable: rows and bands in order
        EXPECT_EQ(num_at(*target, first, 13), 1);
        // Writing every moved row leaves the copy's rows (shared until then) alone.
        for (std::uint32_t k = 0; k < rows; ++k) {
            if (Cell* c = target->get_mut(first + k, c1)) c->value = Value::number(-1);
        }
        if (copy) {
            for (auto [pos, v] : then) ASSERT_EQ(num_at(*copy, pos.first, pos.second), v) << round;
        }
    }
}

// A permutation of more moving cells than one run takes is carried out a run
// of destination rows at a time: every cell lands where the permutation sends
// it, each formula is handed over once with its own rows, the cells beside the
// columns stay, and the copy holding the old bands keeps them.
TEST(CellStore, PermuteRowsOfManyCellsMovesEachOnce) {
    constexpr std::uint32_t kRows = 90'000;  // three columns moving: 270,000 cells, several runs
    constexpr std::uint32_t kFirst = 5;
    CellStore s;
    for (std::uint32_t r = kFirst; r < kFirst + kRows; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            if (r % 7 == 3 && c == 1) continue;  // gaps in a moving column
            Cell cell = num_cell(r * 10.0 + c);
            if (c == 2) cell.formula = make_formula(Formula("1"));
            s.set(r, c, std::move(cell));
        }
    }
    const CellStore copy = s;
    std::vector<std::uint32_t> perm(kRows);
    std::iota(perm.begin(), perm.end(), 0u);
    std::shuffle(perm.begin(), perm.end(), std::mt19937(5));
    std::vector<std::uint32_t> handed(kRows, 0);
    s.permute_rows(kFirst, 0, 2, perm, [&](std::uint32_t from, std::uint32_t to, Cell& cell) {
        ASSERT_EQ(from, kFirst + perm[to - kFirst]);
        ASSERT_EQ(cell.value.as_number(), from * 10.0 + 2);
        ++handed[from - kFirst];
    });
    EXPECT_TRUE(std::all_of(handed.begin(), handed.end(), [](std::uint32_t n) { return n == 1; }));
    EXPECT_EQ(s.size(), copy.size());
    for (std::uint32_t k = 0; k < kRows; ++k) {
        const std::uint32_t to = kFirst + k;
        const std::uint32_t from = kFirst + perm[k];
        ASSERT_EQ(num_at(s, to, 0), from * 10.0) << k;
        ASSERT_EQ(s.get(to, 1) != nullptr, from % 7 != 3) << k;
        if (from % 7 != 3) {
            ASSERT_EQ(num_at(s, to, 1), from * 10.0 + 1) << k;
        }
        ASSERT_EQ(num_at(s, to, 2), from * 10.0 + 2) << k;
        ASSERT_EQ(num_at(s, to, 3), to * 10.0 + 3) << k;
        ASSERT_EQ(num_at(copy, to, 0), to * 10.0) << k;
    }
}

}  // namespace
}  // namespace kg::sheet

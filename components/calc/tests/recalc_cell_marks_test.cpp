// CellMarks against std::set: random cells in shapes a closure walk makes
// (runs down a few columns, rows met out of order so the bits grow both
// ways, several sheets, more than 64 columns on a sheet), the cells handed
// out in sorted order; and the bound on its bits, past which a mark answers
// Over and changes nothing.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "components/calc/recalc/cell_marks.h"

namespace kg::sheet {
namespace {

struct MarksShape {
    const char* name;
    std::uint64_t sheets;
    std::uint32_t cols;
    std::uint32_t rows;
};

TEST(RecalcCellMarks, AgreesWithAnOrderedSet) {
    const MarksShape shapes[] = {
        {"one column", 1, 1, 5'000},
        {"a few columns", 1, 5, 20'000},
        {"three sheets", 3, 4, 3'000},
        {"wide rows", 1, 200, 300},
    };
    std::mt19937 rng(122);
    for (const MarksShape& shape : shapes) {
        CellMarks marks;
        std::set<CellKey> model;
        std::uniform_int_distribution<std::uint64_t> sheet(0, shape.sheets - 1);
        std::uniform_int_distribution<std::uint32_t> col(0, shape.cols - 1);
        std::uniform_int_distribution<std::uint32_t> row(0, shape.rows - 1);
        for (int i = 0; i < 6'000; ++i) {
            // Half the cells continue a run down the last cell's column.
            CellKey k{sheet(rng), row(rng), col(rng)};
            if (i % 2 == 1 && !model.empty()) k.row = std::min(shape.rows - 1, k.row / 8);
            const CellMarks::Mark m = marks.mark(k);
            ASSERT_NE(m, CellMarks::Mark::Over) << shape.name;
            EXPECT_EQ(m == CellMarks::Mark::Fresh, model.insert(k).second) << shape.name << " cell " << i;
        }
        EXPECT_EQ(marks.size(), model.size()) << shape.name;
        std::vector<CellKey> out{CellKey{9, 9, 9}};  // appended after what was there
        marks.sorted_cells(out);
        const std::vector<CellKey> want = [&] {
            std::vector<CellKey> v{CellKey{9, 9, 9}};
            v.insert(v.end(), model.begin(), model.end());
            return v;
        }();
        EXPECT_EQ(out, want) << shape.name;
    }
}

TEST(RecalcCellMarks, FarApartRowsPassTheBound) {
    CellMarks marks;
    EXPECT_EQ(marks.mark(CellKey{0, 1'000'000, 3}), CellMarks::Mark::Fresh);
    EXPECT_EQ(marks.mark(CellKey{0, 5, 3}), CellMarks::Mark::Over);  // 15,000 words below for two cells
    EXPECT_EQ(marks.mark(CellKey{0, 999'000, 3}), CellMarks::Mark::Fresh);  // near: still marked
    EXPECT_EQ(marks.mark(CellKey{0, 999'000, 3}), CellMarks::Mark::Seen);
    EXPECT_EQ(marks.mark(CellKey{1, 0, 0}), CellMarks::Mark::Fresh);  // another column costs one word
    // Columns of one sheet far apart are handed out sorted all the same.
    EXPECT_EQ(marks.mark(CellKey{0, 7, 0}), CellMarks::Mark::Fresh);
    std::vector<CellKey> out;
    marks.sorted_cells(out);
    EXPECT_EQ(out, (std::vector<CellKey>{{0, 7, 0}, {0, 999'000, 3}, {0, 1'000'000, 3}, {1, 0, 0}}));
}

}  // namespace
}  // namespace kg::sheet

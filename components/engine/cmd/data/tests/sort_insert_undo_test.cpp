// Sorts and row inserts over lists of every kind of cell, columns of them
// filled with one shared formula as a file holds them: the moved formulas
// keep the trees a plain copy of each would get, undo gives back the book as
// it was byte for byte, redo the edited one, and a sort over far more rows
// than the list holds leaves the rows past it as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/model/formula/expr.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::saved_text;
using datatest::error_text;
using datatest::run;

struct Column {
    SharedFirstTree first;  // the shared formula's first cell's tree
    std::uint32_t at = 0;   // that cell's row
};

Column shared_column(const char* text, std::uint32_t at) {
    Formula f = parse_formula_input(text);
    EXPECT_TRUE(f.ast) << text;
    return Column{SharedFirstTree(f.ast), at};
}

// A list of `rows` rows from row 1 under a header: A numbers with repeats,
// B texts, C truth values, errors, styled blanks and gaps, D and E columns
// of one shared formula each (E's reads the row above, so a sort that moves
// its first rows up moves a reference off the sheet), F a formula of its
// own in each cell. With `plain`, the shared formulas' cells hold the same
// formulas each with its own tree, as a book typed by hand would.
Workbook mixed_list(std::uint32_t seed, std::uint32_t rows, bool plain) {
    Workbook wb = new_workbook();
    const std::uint32_t bold = [&] {
        Style s;
        s.font.bold = true;
        return wb.styles.intern(s);
    }();
    const std::uint32_t dated = wb.styles.with_number_format(0, "yyyy-mm-dd");
    Sheet& sheet = *wb.sheet_mut(0);
    const char* header[] = {"Amount", "Name", "Flag", "Twice", "Above", "Total"};
    for (std::uint32_t c = 0; c < 6; ++c) {
        Cell cell;
        cell.value = Value::text(header[c]);
        sheet.cells.set(0, c, std::move(cell));
    }
    const Column twice = shared_column("A2*2+LEN(B2)", 1);
    const Column above = shared_column("A1+C2", 1);
    std::mt19937 rng(seed);
    const char* names[] = {"pear", "Apple", "apple", "fig", "", "Zebra", "10"};
    const auto follower = [&](const Column& col, std::uint32_t row, bool legacy) {
        SharedFormula f = shared_formula_follower(col.first, static_cast<std::int32_t>(row - col.at), 0, legacy);
        if (!plain) return f;
        Formula own = formula_from_expr(*f->ast_copy());
        if (legacy) own.mark_legacy();
        return make_formula(std::move(own));
    };
    for (std::uint32_t r = 1; r <= rows; ++r) {
        Cell a;
        if (rng() % 9 != 0) a.value = Value::number(static_cast<double>(rng() % 40) / 4 - 3);
        a.style = rng() % 5 == 0 ? dated : 0;
        if (!a.is_empty()) sheet.cells.set(r, 0, std::move(a));
        Cell b;
        b.value = Value::text(names[rng() % 7]);
        b.style = rng() % 4 == 0 ? bold : 0;
        sheet.cells.set(r, 1, std::move(b));
        Cell c;
        switch (rng() % 4) {
        case 0: c.value = Value::boolean(rng() % 2 == 0); break;
        case 1: c.value = Value::error(CellError::NA); break;
        case 2: c.style = bold; break;
        default: break;
        }
        if (!c.is_empty()) sheet.cells.set(r, 2, std::move(c));
        Cell d;
        d.formula = follower(twice, r, r % 2 == 0);
        sheet.cells.set(r, 3, std::move(d));
        if (r >= 2) {
            Cell e;
            e.formula = follower(above, r, false);
            sheet.cells.set(r, 4, std::move(e));
        }
        Cell f;
        f.formula = make_formula(parse_formula_input("SUM($A$2:A" + std::to_string(r + 1) + ")"));
        sheet.cells.set(r, 5, std::move(f));
    }
    return wb;
}

// "" for equal texts, else where they part (a saved book is megabytes: a
// failure shows the place, not the two texts).
std::string first_difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 200 ? at - 200 : 0;
    return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 300) + "\n---- against ----\n" + b.substr(from, 300);
}

std::size_t followers_in(const Engine& engine, std::uint32_t col) {
    std::size_t n = 0;
    datatest::sheet0(engine).cells.for_each([&](std::uint32_t, std::uint32_t c, const Cell& cell) {
        n += c == col && cell.formula && cell.formula->follows_shared();
    });
    return n;
}

// The book after each step is the one a list of plain formulas gives, undo
// restores the book before the step exactly and redo the one after it.
TEST(SortInsertUndo, SharedFormulaListsMatchPlainOnesAndUndoExactly) {
    constexpr std::uint32_t kRows = 700;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Engine shared = engine_with(mixed_list(seed, kRows, false));
        Engine plain = engine_with(mixed_list(seed, kRows, true));
        std::mt19937 rng(seed * 31);
        const std::string last = std::to_string(kRows + 1 + rng() % 3000);
        const std::string steps[][2] = {
            {"data.sort", R"({"range":"A1:E)" + last + R"(","header":true,"keys":[{"column":")" +
                              std::string(1, static_cast<char>('A' + rng() % 3)) + R"(","order":")" +
                              (rng() % 2 == 0 ? "desc" : "asc") + R"("},{"column":"B"}]})"},
            {"home.insertRows", R"({"rows":")" + std::to_string(2 + rng() % 300) + ":" + std::to_string(302 + rng() % 10) + R"("})"},
            {"data.sort", R"({"range":"A2:F)" + std::to_string(kRows + 40) + R"(","keys":[{"column":"D"}]})"},
            {"home.insertRows", R"({"rows":"1:2"})"},
        };
        for (const auto& [command, args] : steps) {
            SCOPED_TRACE(command + " " + args);
            const std::string before = saved_text(shared);
            ASSERT_EQ(first_difference(before, saved_text(plain)), "");
            const CmdResult done = run(shared, command, args);
            ASSERT_TRUE(done.ok()) << error_text(done);
            ASSERT_TRUE(run(plain, command, args).ok());
            const std::string after = saved_text(shared);
            ASSERT_NE(first_difference(after, before), "");
            ASSERT_EQ(first_difference(after, saved_text(plain)), "");
            ASSERT_TRUE(run(shared, "edit.undo").ok());
            ASSERT_EQ(first_difference(saved_text(shared), before), "");
            ASSERT_TRUE(run(shared, "edit.redo").ok());
            ASSERT_EQ(first_difference(saved_text(shared), after), "");
        }
        // The moved cells of the shared formulas still follow it, each a
        // small record rather than a tree of its own; only a cell whose
        // reference the sort moved off the sheet holds its own.
        EXPECT_EQ(followers_in(shared, 3), kRows);
        EXPECT_GE(followers_in(shared, 4), kRows - 2);
    }
}

// A sort of A1:C1000000 over a list of a few rows: the rows past it keep
// their heights, the cells beside the sorted columns stay, and a picture
// starting in the list and ending past it keeps its end corner where it was
// while its start follows its row.
TEST(SortInsertUndo, SortPastTheListLeavesTheRowsBelowAsTheyWere) {
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    const double keys[] = {3, 1, 2, 5, 4};
    for (std::uint32_t r = 0; r < 5; ++r) {
        Cell a;
        a.value = Value::number(keys[r]);
        sheet.cells.set(r, 0, std::move(a));
        sheet.rows[r].size = 20.0f + static_cast<float>(r);
        sheet.rows[r].custom = true;
    }
    Cell beside;  // outside the sorted columns
    beside.value = Value::text("kept");
    sheet.cells.set(2, 5, std::move(beside));
    sheet.rows[30].size = 44.0f;
    sheet.rows[30].custom = true;
    Image picture;
    picture.id = 1;
    picture.anchor.cell = CellRef{1, 1};  // the row of the 1, sorted to the top
    picture.anchor.dy = 3;
    picture.anchor.width = 30;
    picture.anchor.height = 400;  // down to about row 20
    picture.mime = "image/png";
    sheet.images.push_back(picture);
    const AnchorEnd end = anchor_end_cell(sheet, picture.anchor);
    ASSERT_GT(end.row, 10u);

    Engine engine = engine_with(std::move(wb));
    const CmdResult r = run(engine, "data.sort", R"({"range":"A1:C1000000","header":false,"keys":[{"column":"A"}]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(datatest::column_texts(engine, 0, 0, 5), (datatest::Texts{"1", "2", "3", "4", "5", ""}));
    const Sheet& sorted = datatest::sheet0(engine);
    const float heights[] = {21, 22, 20, 24, 23};  // each row's height went with it
    for (std::uint32_t row = 0; row < 5; ++row) EXPECT_EQ(sorted.rows.at(row).size, heights[row]) << row;
    EXPECT_EQ(sorted.rows.at(30).size, 44.0f);
    EXPECT_EQ(value_display_text(cell_value_at(sorted, 2, 5)), "kept");
    ASSERT_EQ(sorted.images.size(), 1u);
    const Anchor& moved = sorted.images[0].anchor;
    EXPECT_EQ(moved.cell, (CellRef{0, 1}));
    const double want = end.offset_y + row_top_offset(sorted, end.row) - (moved.dy + row_top_offset(sorted, 0));
    EXPECT_FLOAT_EQ(moved.height, static_cast<float>(want));
    EXPECT_EQ(anchor_end_cell(sorted, moved).row, end.row);
}

}  // namespace
}  // namespace kg::sheet

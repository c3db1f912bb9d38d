// Fill down, right, up and left, autofill with its series, and the Series
// dialog's fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "components/engine/cmd/edit/fill_series.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::fill_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

Cell formula_cell(const char* text) { return cell_from_formula(parse_formula_input(text)); }

// Column A from row 1 holds the values (a number, or a text in quotes).
Workbook column_book(const std::vector<std::string>& values, std::string_view format = "General") {
    Workbook wb = new_workbook();
    Style style = wb.styles.get(0);
    style.num_fmt = make_shared_text(std::string(format));
    const std::uint32_t id = format == "General" ? 0 : wb.styles.intern(style);
    std::uint32_t row = 0;
    for (const std::string& text : values) {
        Value value = text.front() == '"' ? Value::text(text.substr(1, text.size() - 2)) : Value::number(std::stod(text));
        wb.sheet_mut(0)->cells.set(row++, 0, Cell{value, nullptr, id});
    }
    return wb;
}

std::string shown(const Value& v) {
    if (v.is_number()) {
        std::string t = std::to_string(v.as_number());
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
    }
    if (v.is_text()) return v.as_text();
    if (v.is_error()) return "#err";
    return "(empty)";
}

std::string column_after(const Engine& engine, std::uint32_t from, std::uint32_t to, std::uint32_t col = 0) {
    std::string out;
    for (std::uint32_t r = from; r <= to; ++r) out += (out.empty() ? "" : ", ") + shown(value_at(engine, 0, r, col));
    return out;
}

// Serial of a date in the 1900 system.
double serial(int y, int m, int d) { return *date_serial_from_ymd(DateSystem::D1900, y, m, d); }
std::string num(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}
std::string book_formula(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = engine.active_document()->workbook->sheet(0).cells.get(row, col);
    return cell == nullptr || !cell->formula ? "(none)" : cell->formula->text();
}

TEST(AutoFill, SeriesOfNumbersTextsAndLists) {
    struct Case {
        std::vector<const char*> source;
        const char* mode;
        const char* expected;  // A(n+1).. for 6 target positions
        const char* format = "General";
    };
    const Case cases[] = {
        {{"1", "3"}, "series", "5, 7, 9, 11, 13, 15"},
        {{"1", "2", "4"}, "series", "5.333333, 6.833333, 8.333333, 9.833333, 11.333333, 12.833333"},
        {{"10"}, "series", "10, 10, 10, 10, 10, 10"},
        {{"10"}, "alternate", "11, 12, 13, 14, 15, 16"},
        {{"0.1", "0.2"}, "series", "0.3, 0.4, 0.5, 0.6, 0.7, 0.8"},
        {{"\"Mon\"", "\"Wed\""}, "series", "Fri, Sun, Tue, Thu, Sat, Mon"},
        {{"\"JAN\""}, "series", "FEB, MAR, APR, MAY, JUN, JUL"},
        {{"\"jan\""}, "series", "Feb, Mar, Apr, May, Jun, Jul"},
        {{"\"May\""}, "series", "Jun, Jul, Aug, Sep, Oct, Nov"},
        {{"\"Q3\""}, "series", "Q4, Q1, Q2, Q3, Q4, Q1"},
        {{"\"Item 9\"", "\"Item 10\""}, "series", "Item 11, Item 12, Item 13, Item 14, Item 15, Item 16"},
        {{"\"File 007\""}, "series", "File 008, File 009, File 010, File 011, File 012, File 013"},
        {{"\"1st\""}, "series", "2nd, 3rd, 4th, 5th, 6th, 7th"},
        {{"\"3RD\""}, "series", "4TH, 5TH, 6TH, 7TH, 8TH, 9TH"},
        // The teens take "th" in every hundred; the endings come back after them.
        {{"\"9th\""}, "series", "10th, 11th, 12th, 13th, 14th, 15th"},
        {{"\"19th\""}, "series", "20th, 21st, 22nd, 23rd, 24th, 25th"},
        {{"\"109th\""}, "series", "110th, 111th, 112th, 113th, 114th, 115th"},
        {{"\"Qtr 3\""}, "series", "Qtr 4, Qtr 1, Qtr 2, Qtr 3, Qtr 4, Qtr 1"},
        {{"\"1st\"", "\"2nd\""}, "series", "2nd, 3rd, 3rd, 4th, 4th, 5th"},
        {{"\"Mon\"", "\"Item 1\""}, "series", "Tue, Item 2, Wed, Item 3, Thu, Item 4"},
        {{"\"Mon\""}, "alternate", "Mon, Mon, Mon, Mon, Mon, Mon"},
        {{"1", "3"}, "copy", "1, 3, 1, 3, 1, 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source[0]);
        Engine engine = engine_with(column_book(std::vector<std::string>(c.source.begin(), c.source.end())));
        const std::uint32_t m = static_cast<std::uint32_t>(c.source.size());
        const std::string args = R"({"source":"A1:A)" + std::to_string(m) + R"(","target":"A1:A)" + std::to_string(m + 6) +
                                 R"(","mode":")" + c.mode + "\"}";
        const CmdResult r = run(engine, "edit.autoFill", args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(column_after(engine, m, m + 5), c.expected);
    }
}

TEST(AutoFill, DatesTimesAndMonths) {
    struct Case {
        std::vector<double> source;
        const char* format;
        const char* mode;
        std::vector<double> expected;  // the next three
    };
    const Case cases[] = {
        {{serial(2024, 1, 15), serial(2024, 3, 15)}, "yyyy-mm-dd", "series",
         {serial(2024, 5, 15), serial(2024, 7, 15), serial(2024, 9, 15)}},
        {{serial(2023, 12, 31), serial(2024, 1, 31)}, "yyyy-mm-dd", "series",
         {serial(2024, 2, 29), serial(2024, 3, 31), serial(2024, 4, 30)}},
        // Different days: a trend of days.
        {{serial(2024, 1, 31), serial(2024, 2, 29)}, "yyyy-mm-dd", "series",
         {serial(2024, 2, 29) + 29, serial(2024, 2, 29) + 58, serial(2024, 2, 29) + 87}},
        {{serial(2024, 1, 1)}, "yyyy-mm-dd", "series", {serial(2024, 1, 2), serial(2024, 1, 3), serial(2024, 1, 4)}},
        {{serial(2024, 1, 1)}, "yyyy-mm-dd", "alternate", {serial(2024, 1, 1), serial(2024, 1, 1), serial(2024, 1, 1)}},
        {{0.25}, "h:mm", "series", {0.25 + 1.0 / 24, 0.25 + 2.0 / 24, 0.25 + 3.0 / 24}},
        {{0.25}, "mm:ss", "series", {1.25, 2.25, 3.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> texts;
        for (double v : c.source) texts.push_back(num(v));
        Engine engine = engine_with(column_book(texts, c.format));
        const std::uint32_t m = static_cast<std::uint32_t>(c.source.size());
        ASSERT_TRUE(run(engine, "edit.autoFill", R"({"source":"A1:A)" + std::to_string(m) + R"(","target":"A1:A)" +
                                                     std::to_string(m + 3) + R"(","mode":")" + c.mode + "\"}").ok());
        for (std::uint32_t k = 0; k < 3; ++k) EXPECT_NEAR(value_at(engine, 0, m + k, 0).as_number(), c.expected[k], 1e-9);
    }
}

TEST(AutoFill, BackwardFormatsValuesAndFormulas) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(4, 0, Cell{Value::number(5), nullptr, 0});
    s.cells.set(5, 0, Cell{Value::number(6), nullptr, 0});
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.autoFill", R"({"source":"A5:A6","target":"A1:A6"})").ok());
    EXPECT_EQ(column_after(engine, 0, 3), "1, 2, 3, 4");

    Workbook f = new_workbook();
    f.sheet_mut(0)->cells.set(0, 0, formula_cell("=B1+$C$1"));
    f.sheet_mut(0)->cells.set(2, 2, formula_cell("=A1"));
    Engine formulas = engine_with(f);
    ASSERT_TRUE(run(formulas, "edit.fillDown", R"({"range":"A1:A3"})").ok());
    EXPECT_EQ(book_formula(formulas, 2, 0), "B3+$C$1");
    ASSERT_TRUE(run(formulas, "edit.fillUp", R"({"range":"C1:C3"})").ok());
    EXPECT_EQ(book_formula(formulas, 0, 2), "#REF!");

    Workbook styled = column_book({"1", "2"});
    Style bold = styled.styles.get(0);
    bold.font.bold = true;
    const std::uint32_t b = styled.styles.intern(bold);
    styled.sheet_mut(0)->cells.set(0, 1, Cell{Value::number(7), nullptr, b});
    styled.sheet_mut(0)->cells.set(1, 1, Cell{Value::text("keep"), nullptr, 0});
    Engine formats = engine_with(styled);
    ASSERT_TRUE(run(formats, "edit.autoFill", R"({"source":"B1","target":"B1:B2","mode":"formats"})").ok());
    const Cell* kept = formats.active_document()->workbook->sheet(0).cells.get(1, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->value.as_text(), "keep");
    EXPECT_EQ(kept->style, b);
    Engine values = engine_with(styled);
    ASSERT_TRUE(run(values, "edit.autoFill", R"({"source":"B1","target":"B1:B2","mode":"values"})").ok());
    EXPECT_EQ(values.active_document()->workbook->sheet(0).cells.get(1, 1)->style, 0u);
    EXPECT_EQ(value_at(values, 0, 1, 1).as_number(), 7.0);
}

// In-cell pictures go with the cells they sit in: a target copies its
// source's picture, or loses its own to a source without one; undo gives
// the pictures back where they were.
TEST(AutoFill, PicturesFollowTheirSourceCells) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const auto picture = [](const char* alt) { return std::make_shared<const CellPicture>(CellPicture{{1, 2}, "image/png", alt}); };
    put_cell_picture(s, 0, 0, picture("source"));
    s.cells.set(1, 0, Cell{Value::number(2), nullptr, 0});
    put_cell_picture(s, 3, 0, picture("target"));
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.autoFill", R"({"source":"A1:A2","target":"A1:A5","mode":"copy"})").ok());
    const auto alt_at = [&](std::uint32_t row) -> std::string {
        const Sheet& now = engine.active_document()->workbook->sheet(0);
        const auto it = now.cell_pictures.find(CellRef{row, 0});
        return it == now.cell_pictures.end() ? "(none)" : it->second->alt;
    };
    EXPECT_EQ(alt_at(2) + ", " + alt_at(3) + ", " + alt_at(4), "source, (none), source");
    EXPECT_EQ(value_at(engine, 0, 3, 0).as_number(), 2.0);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(alt_at(0) + ", " + alt_at(2) + ", " + alt_at(3) + ", " + alt_at(4), "source, (none), target, (none)");
}

// Whole columns or rows as the source (a selection of them) fill the lines
// that hold cells; the sheet keeps no cell outside them.
TEST(AutoFill, WholeLinesFillTheUsedLines) {
    struct Case {
        const char* args;
        std::vector<std::pair<CellRef, double>> expected;
        RangeRef used;
    };
    const Case cases[] = {
        {R"({"source":"A:B","target":"A:D"})", {{{0, 2}, 3}, {{0, 3}, 4}, {{1, 2}, 5}, {{1, 3}, 6}}, {{0, 0}, {1, 3}}},
        {R"({"source":"1:2","target":"1:4"})", {{{2, 0}, 5}, {{3, 0}, 7}, {{2, 1}, 6}, {{3, 1}, 8}}, {{0, 0}, {3, 1}}},
        // A target inside the source: nothing to fill.
        {R"({"source":"A:B","target":"A1:B9"})", {{{1, 1}, 4}}, {{0, 0}, {1, 1}}},
    };
    Workbook wb = new_workbook();
    for (std::uint32_t k = 0; k < 4; ++k) wb.sheet_mut(0)->cells.set(k / 2, k % 2, Cell{Value::number(k + 1.0), nullptr, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = engine_with(wb);
        const CmdResult r = run(engine, "edit.autoFill", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        for (const auto& [at, value] : c.expected) EXPECT_EQ(value_at(engine, 0, at.row, at.col).as_number(), value);
        EXPECT_EQ(sheet_used_range(engine.active_document()->workbook->sheet(0)), c.used);
    }
    // A source running past the last stored row, the target a row or two
    // beyond it: the cells nearest the target are the ones copied, each its
    // own series.
    Workbook tall = new_workbook();
    tall.sheet_mut(0)->cells.set(1, 0, Cell{Value::number(5), nullptr, 0});
    tall.sheet_mut(0)->cells.set(3, 0, Cell{Value::text("Item 1"), nullptr, 0});
    Engine down = engine_with(tall);
    ASSERT_TRUE(run(down, "edit.autoFill", R"({"source":"A4:A9","target":"A4:A11"})").ok());
    EXPECT_EQ(column_after(down, 9, 10), "Item 2, (empty)");
    Engine up = engine_with(tall);
    ASSERT_TRUE(run(up, "edit.autoFill", R"({"source":"A3:A9","target":"A1:A9"})").ok());
    EXPECT_EQ(column_after(up, 0, 3), "(empty), (empty), (empty), Item 1");
}

TEST(DirectionalFill, SourcesTargetsAndLimits) {
    Workbook wb = new_workbook();
    for (std::uint32_t c = 0; c < 3; ++c) wb.sheet_mut(0)->cells.set(3, c, Cell{Value::number(c + 1.0), nullptr, 0});
    for (std::uint32_t r = 0; r < 10; ++r) wb.sheet_mut(0)->cells.set(r, 5, Cell{Value::number(r == 0 ? 42 : 0), nullptr, 0});
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"A5:C5"})").ok());
    EXPECT_EQ(column_after(engine, 4, 4, 2), "3");
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"F:F"})").ok());
    EXPECT_EQ(column_after(engine, 0, 10, 5), "42, 42, 42, 42, 42, 42, 42, 42, 42, 42, (empty)");
    // A one-column range takes the column to its left as the source.
    ASSERT_TRUE(run(engine, "edit.fillRight", R"({"range":"D4"})").ok());
    EXPECT_EQ(column_after(engine, 3, 3, 3), "3");
    EXPECT_EQ(error_text(run(engine, "edit.fillDown", R"({"range":"A1:Z200000"})")),
              "invalid parameters for `edit.fill`: range too large");
    EXPECT_EQ(error_text(run(engine, "edit.autoFill", R"({"source":"A1"})")),
              "invalid parameters for `edit.autoFill`: missing `target`");
    // A source or target that is no range is refused, never read as the
    // selection (which would fill from A1 down to the target).
    const struct {
        const char* args;
        const char* error;
    } refused[] = {
        {R"({"source":"A1048575:A2097152","target":"A1048570:A1048576"})",
         "invalid parameters for `edit.autoFill`: not a range: `A1048575:A2097152` for `source`"},
        {R"({"source":5,"target":"A1:A3"})", "invalid parameters for `edit.autoFill`: not a range: `5` for `source`"},
        {R"({"source":"A1:A2","target":"B"})", "invalid parameters for `edit.autoFill`: not a range: `B` for `target`"},
    };
    Workbook two = new_workbook();
    two.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    two.sheet_mut(0)->cells.set(1, 0, Cell{Value::number(-3), nullptr, 0});
    Engine kept = engine_with(two);
    for (const auto& c : refused) {
        EXPECT_EQ(error_text(run(kept, "edit.autoFill", c.args)), c.error);
        EXPECT_EQ(column_after(kept, 0, 2), "1, -3, (empty)") << c.args;
    }
    // A small target far beyond the source would fill every row between.
    EXPECT_EQ(error_text(run(engine, "edit.autoFill", R"({"source":"A1:F1","target":"A1048576:F1048576"})")),
              "invalid parameters for `edit.autoFill`: range too large");
    // An empty sheet: whole columns are cut to nothing and nothing changes.
    Engine empty = engine_with(new_workbook());
    EXPECT_TRUE(run(empty, "edit.fillDown", R"({"range":"A:B"})").ok());
    EXPECT_TRUE(empty.active_document()->undo.empty());
}

// A formula filled down a column: each copy follows the source's tree at
// its offset instead of holding a moved tree of its own (a fill of 200,000
// rows of =A1*2 cost 200 MB more that way), and shows what the moved tree
// shows. A copy whose reference would leave the sheet is #REF! as a moved
// tree is, where a follower would wrap round the edge.
TEST(DirectionalFill, FormulaCopiesFollowTheSourceTree) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 5; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    wb.sheet_mut(0)->cells.set(0, 1, formula_cell("=A1*2+$A$5"));
    wb.sheet_mut(0)->cells.set(0, 2, formula_cell("=A1048576+A1"));
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"B1:C5"})").ok());
    EXPECT_EQ(column_after(engine, 0, 4, 1), "7, 9, 11, 13, 15");
    for (std::uint32_t r = 1; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(book_formula(engine, r, 1), "A" + std::to_string(r + 1) + "*2+$A$5");
        EXPECT_TRUE(engine.active_document()->workbook->sheet(0).cells.get(r, 1)->formula->follows_shared());
        EXPECT_EQ(book_formula(engine, r, 2), "#REF!+A" + std::to_string(r + 1));
    }
    // Undone, the source alone is left; a copy of a copy follows the same tree.
    ASSERT_TRUE(run(engine, "edit.undo", "{}").ok());
    EXPECT_EQ(book_formula(engine, 1, 1), "(none)");
    ASSERT_TRUE(run(engine, "edit.redo", "{}").ok());
    ASSERT_TRUE(run(engine, "edit.fillRight", R"({"range":"B2:D2"})").ok());
    EXPECT_EQ(book_formula(engine, 1, 3), "C2*2+$A$5");
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).cells.get(1, 3)->formula->shared_first_tree(),
              engine.active_document()->workbook->sheet(0).cells.get(1, 1)->formula->shared_first_tree());
}

// Whole rows and columns are filled cell by cell over the used cells; past
// them the lines take the look their source shows there. Cells in A2:C4;
// A2 has the style `s`, column C and row 6 the style `t`.
TEST(DirectionalFill, WholeLinesCarryTheSourceLookPastTheUsedCells) {
    Workbook wb = new_workbook();
    Style style = wb.styles.get(0);
    style.num_fmt = make_shared_text("0.00");
    const std::uint32_t s = wb.styles.intern(style);
    style.num_fmt = make_shared_text("0%");
    const std::uint32_t t = wb.styles.intern(style);
    for (std::uint32_t r = 1; r <= 3; ++r)
        for (std::uint32_t c = 0; c <= 2; ++c) wb.sheet_mut(0)->cells.set(r, c, Cell{Value::number(r * 10.0 + c), nullptr, 0});
    wb.sheet_mut(0)->cells.get_mut(1, 0)->style = s;
    wb.sheet_mut(0)->cols[2].style = t;
    wb.sheet_mut(0)->rows[5].style = t;
    const auto look = [](const Engine& e, std::uint32_t row, std::uint32_t col) {
        return effective_style_id(e.active_document()->workbook->sheet(0), row, col);
    };
    const struct {
        const char* command;
        const char* range;
        std::uint32_t row, col;  // a place past the used cells
        std::uint32_t shown;     // its look after the fill
    } cases[] = {
        // Row 2 from A2 to the right: past column C it shows A2's look.
        {"edit.fillRight", "2:2", 1, 500, s},
        // B:B down starts at B2, not at the top of the column: the rows
        // below keep their look, as do those above.
        {"edit.fillDown", "B:B", 1000, 1, 0},
        {"edit.fillUp", "B:B", 1000, 1, 0},
        // B from C to the left, past the used rows: column C's format.
        {"edit.fillLeft", "B:C", 1000, 1, t},
        // Rows past the used ones, row 7 from row 6: row 6's format.
        {"edit.fillDown", "6:7", 6, 1, t},
        // Down to the last row from row 5, which has none: row 6 loses its
        // format.
        {"edit.fillDown", "5:1048576", 5, 1, 0},
    };
    for (const auto& c : cases) {
        Engine engine = engine_with(wb);
        ASSERT_TRUE(run(engine, c.command, std::string(R"({"range":")") + c.range + R"("})").ok()) << c.command << c.range;
        EXPECT_EQ(look(engine, c.row, c.col), c.shown) << c.command << " " << c.range;
    }
    // With no cell to fill and no look to carry, nothing changes.
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"9:10"})").ok());
    EXPECT_TRUE(engine.active_document()->undo.empty());
}

TEST(FillSeries, LinearGrowthAndDates) {
    struct Case {
        double start;
        const char* args;  // besides the range A1:A6
        std::vector<double> expected;  // A2:A6; NaN: unchanged (empty)
    };
    const double none = std::nan("");
    const Case cases[] = {
        {1, "", {2, 3, 4, 5, 6}},
        {3, R"(,"type":"growth","step":2)", {6, 12, 24, 48, 96}},
        {3, R"(,"type":"growth","step":2,"stop":20)", {6, 12, none, none, none}},
        {10, R"(,"step":-1,"stop":7)", {9, 8, 7, none, none}},
        {0.1, R"(,"step":0.1)", {0.2, 0.3, 0.4, 0.5, 0.6}},
        {1, R"(,"type":"autofill")", {2, 3, 4, 5, 6}},
        {serial(2024, 5, 3), R"(,"type":"date","dateUnit":"weekday")",  // a Friday
         {serial(2024, 5, 6), serial(2024, 5, 7), serial(2024, 5, 8), serial(2024, 5, 9), serial(2024, 5, 10)}},
        {serial(2024, 5, 4), R"(,"type":"date","dateUnit":"weekday","step":2)",  // a Saturday
         {serial(2024, 5, 7), serial(2024, 5, 9), serial(2024, 5, 13), serial(2024, 5, 15), serial(2024, 5, 17)}},
        {serial(2024, 1, 31), R"(,"type":"date","dateUnit":"month")",
         {serial(2024, 2, 29), serial(2024, 3, 31), serial(2024, 4, 30), serial(2024, 5, 31), serial(2024, 6, 30)}},
        {serial(2024, 2, 29), R"(,"type":"date","dateUnit":"year")",
         {serial(2025, 2, 28), serial(2026, 2, 28), serial(2027, 2, 28), serial(2028, 2, 29), serial(2029, 2, 28)}},
        {serial(2024, 1, 1), R"(,"type":"date","step":0.5)",
         {serial(2024, 1, 1) + 0.5, serial(2024, 1, 2), serial(2024, 1, 2) + 0.5, serial(2024, 1, 3), serial(2024, 1, 3) + 0.5}},
        {1, R"(,"type":"Date","dateUnit":"month")", {2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string start = num(c.start);
        Engine engine = engine_with(column_book({start}));
        const CmdResult r = run(engine, "edit.fillSeries", std::string(R"({"range":"A1:A6")") + c.args + "}");
        ASSERT_TRUE(r.ok()) << error_text(r);
        for (std::uint32_t k = 0; k < 5; ++k) {
            const Value v = value_at(engine, 0, k + 1, 0);
            if (std::isnan(c.expected[k])) EXPECT_TRUE(v.is_empty()) << k;
            else EXPECT_NEAR(v.as_number(), c.expected[k], 1e-9) << k;
        }
    }
    // Wider than tall: rows; a text start leaves its line alone.
    Workbook wb = column_book({"1", "\"x\""});
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.fillSeries", R"({"range":"A1:E2"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 4).as_number(), 5.0);
    EXPECT_TRUE(value_at(engine, 0, 1, 1).is_empty());
    // A weekday series running past the last date fails as a whole: the
    // lines before it and its own members before the end are not kept.
    Workbook late = new_workbook();
    late.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(serial(2024, 5, 3)), nullptr, 0});
    late.sheet_mut(0)->cells.set(0, 1, Cell{Value::number(serial(9999, 12, 30)), nullptr, 0});  // a Thursday
    Engine past = engine_with(late);
    EXPECT_EQ(error_text(run(past, "edit.fillSeries", R"({"range":"A1:B6","type":"date","dateUnit":"weekday"})")),
              "The weekday series runs past the supported date range.");
    EXPECT_TRUE(value_at(past, 0, 1, 0).is_empty());
    EXPECT_TRUE(value_at(past, 0, 1, 1).is_empty());
    EXPECT_TRUE(past.active_document()->undo.empty());
}

TEST(FillSeriesHelpers, SplitLastNumberAndMonths) {
    const auto a = split_last_number("Item 007");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->prefix, "Item ");
    EXPECT_EQ(a->number, 7);
    EXPECT_EQ(a->width, 3u);
    const auto b = split_last_number("Q3 2024");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->prefix, "Q3 ");
    EXPECT_EQ(b->number, 2024);
    EXPECT_EQ(b->width, 1u);
    EXPECT_FALSE(split_last_number("none"));
    EXPECT_FALSE(split_last_number("x99999999999999999999"));
    EXPECT_EQ(add_months_to_serial(DateSystem::D1900, serial(2024, 1, 31) + 0.5, 1), serial(2024, 2, 29));
    EXPECT_FALSE(add_months_to_serial(DateSystem::D1900, serial(2024, 1, 31), 12 * 20000));
}

TEST(FillSeriesHelpers, NamesPartsAndSourceCells) {
    using Positions = std::vector<std::optional<std::int64_t>>;
    const std::vector<std::string> months = {"January", "February", "March"};
    EXPECT_EQ(fill_name_positions({"january", "MARCH", "Jan"}, months), (Positions{0, 2, std::nullopt}));
    // Three bytes, never a split character: "Ma" + a two-byte letter stays whole.
    EXPECT_EQ(fill_name_abbreviations({"January", "Ma\xC3\xA4rz", "Mai", "Q"}),
              (std::vector<std::string>{"Jan", "Ma\xC3\xA4rz", "Mai", "Q"}));
    const auto parts = fill_text_number_parts({"Item 1", "none"});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->prefix, "Item ");
    EXPECT_FALSE(parts[1]);

    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.cells.set(1, 2, Cell{Value::number(1), nullptr, 0});
    sheet.cells.set(3, 2, Cell{Value::text("Item 4"), nullptr, 0});
    const auto down = fill_line_cells(sheet, false, 2, 1, 0, 2);  // C2:C4
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[0].at, (CellRef{1, 2}));
    EXPECT_EQ(down[0].cell->value.as_number(), 1.0);
    EXPECT_FALSE(down[1].cell);
    EXPECT_EQ(down[2].at, (CellRef{3, 2}));
    const auto across = fill_line_cells(sheet, true, 1, 0, 16382, 16390);  // clipped at the last column
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[1].at, (CellRef{1, 16383}));

    const std::uint32_t dated = wb.styles.with_number_format(0, "yyyy-mm-dd");
    const std::vector<std::optional<Cell>> cells = {Cell{Value::number(45000), nullptr, dated}, std::nullopt,
                                                    Cell{Value::text("Item 4"), nullptr, 0}};
    const std::vector<Value> values = fill_source_values(cells);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].as_number(), 45000.0);
    EXPECT_TRUE(values[1].is_empty());
    const auto per_cell = fill_values_per_cell(cells, wb.styles, {}, DateSystem::D1900);
    ASSERT_EQ(per_cell.size(), 3u);
    EXPECT_TRUE(per_cell[0] && std::holds_alternative<LinearSeries>(*per_cell[0]));
    EXPECT_FALSE(per_cell[1]);
    EXPECT_TRUE(per_cell[2] && std::holds_alternative<NumberedSeries>(*per_cell[2]));
}

// A workbook comes by one of three roads: typed, opened from the native JSON
// file, or opened from a package. Every command that copies formulas moves
// their relative references the same way whichever road it came by.
TEST(FormulaCopies, RelativeReferencesMoveWhateverTheWorkbookCameFrom) {
    Workbook typed = new_workbook();
    Sheet& s = *typed.sheet_mut(0);
    for (std::uint32_t r = 0; r < 3; ++r) s.cells.set(r, 0, Cell{Value::number(100.0 * (r + 1)), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::number(1), nullptr, 0});
    s.cells.set(0, 2, formula_cell("=A1+$B$1"));
    s.cells.set(1, 4, formula_cell("=SUM(B2:D2)"));
    s.cells.set(1, 5, formula_cell("=A1"));

    // `hand_written`: the texts as a person might write them in the file, in
    // lower case and with spaces, which the reader keeps as they stand.
    auto from_json = [](const Workbook& wb, bool hand_written = false) {
        auto text = io::write_workbook_json(wb);
        EXPECT_TRUE(text.ok());
        std::string json = text.ok() ? *text : std::string();
        if (hand_written) {
            for (auto [from, to] : {std::pair{R"("text": "A1+$B$1")", R"("text": "a1 + $b$1")"},
                                    {R"x("text": "SUM(B2:D2)")x", R"x("text": "sum( b2:d2 )")x"},
                                    {R"("text": "A1")", R"("text": "a1")"}}) {
                const std::size_t at = json.find(from);
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos) json.replace(at, std::string_view(from).size(), to);
            }
        }
        auto read = io::read_workbook_json(json);
        EXPECT_TRUE(read.ok());
        return read.ok() ? std::move(*read) : new_workbook();
    };
    auto from_package = [](const Workbook& wb) {
        auto bytes = io::write_xlsx_workbook(wb);
        EXPECT_TRUE(bytes.ok());
        auto read = io::read_xlsx_workbook(bytes.ok() ? *bytes : std::string());
        EXPECT_TRUE(read.ok());
        return read.ok() ? std::move(read->workbook) : new_workbook();
    };
    const std::pair<const char*, Workbook> roads[] = {
        {"typed", typed},
        {"json", from_json(typed)},
        {"json written by hand", from_json(typed, true)},
        {"xlsx", from_package(typed)}};

    struct Step {
        const char* command;
        const char* args;
    };
    struct Case {
        std::vector<Step> steps;
        CellRef cell;
        const char* formula;
    };
    const Case cases[] = {
        {{{"edit.fillDown", R"({"range":"C1:C3"})"}}, {2, 2}, "A3+$B$1"},
        {{{"edit.fillDown", R"({"range":"E2:E3"})"}}, {2, 4}, "SUM(B3:D3)"},
        {{{"edit.fillRight", R"({"range":"E2:G2"})"}}, {1, 6}, "SUM(D2:F2)"},
        {{{"edit.fillUp", R"({"range":"F1:F2"})"}}, {0, 5}, "#REF!"},
        {{{"edit.autoFill", R"({"source":"C1","target":"C1:C3"})"}}, {2, 2}, "A3+$B$1"},
        {{{"edit.autoFill", R"({"source":"C1","target":"C1:C3","mode":"copy"})"}}, {2, 2}, "A3+$B$1"},
        {{{"edit.copy", R"({"range":"C1"})"}, {"edit.paste", R"({"at":"D2"})"}}, {1, 3}, "B2+$B$1"},
        {{{"edit.copy", R"({"range":"C1"})"}, {"home.insertCopiedCells", R"({"at":"D5"})"}}, {4, 3}, "B5+$B$1"},
    };
    for (const auto& [road, wb] : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road) + " " + c.steps.back().command + " " + c.steps.back().args);
            Engine engine = engine_with(wb);
            for (const Step& step : c.steps) {
                const CmdResult r = run(engine, step.command, step.args);
                ASSERT_TRUE(r.ok()) << error_text(r);
            }
            EXPECT_EQ(book_formula(engine, c.cell.row, c.cell.col), c.formula);
        }
    }
}

}  // namespace
}  // namespace kg::sheet::fill_test

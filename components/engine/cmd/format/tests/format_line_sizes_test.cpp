// Row heights, column widths, autofit and hiding of lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "base/test_files.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/cell_text_measure.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/tables_filters.h"
#include "formats/opc/zip.h"

namespace kg::sheet::line_sizes_test {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

const Sheet& first_sheet(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }

// The book's default style with its text wrapped.
std::uint32_t wrapped_style(Workbook& wb) {
    Style wrapped = wb.styles.get(0);
    wrapped.align.wrap = true;
    return wb.styles.intern(wrapped);
}

// Takes the measurer a test handed the engine back at the end of its scope.
struct MeasurerDropped {
    MeasurerDropped() = default;
    MeasurerDropped(const MeasurerDropped&) = delete;
    MeasurerDropped& operator=(const MeasurerDropped&) = delete;
    ~MeasurerDropped() { set_cell_text_measure(nullptr); }
};

TEST(LineSizes, HeightsAndWidthsWithTheirLimits) {
    struct Case {
        const char* id;
        const char* args;
        const char* error;  // "(ok)" when accepted
        float size;         // the size stored on row 2 or column B
    };
    const Case cases[] = {
        {"home.rowHeight", R"({"rows":"2:5","height":30})", "(ok)", 30},
        {"home.rowHeight", R"({"rows":"2:2","height":546})", "(ok)", 546},
        {"home.rowHeight", R"({"rows":"2:2","height":546.5})", "Row height must be between 0 and 409 points.", 0},
        {"home.rowHeight", R"({"rows":"2:2","height":-1})", "Row height must be between 0 and 409 points.", 0},
        {"home.rowHeight", R"({"rows":"2:2"})", "invalid parameters for `home.rowHeight`: missing `height`", 0},
        {"home.rowHeight", R"({"rows":"3:x","height":20})", "invalid parameters for `rows`: not a range: 3:x", 0},
        {"home.columnWidth", R"({"cols":"B:B","chars":8.43})", "(ok)", 64},
        {"home.columnWidth", R"({"cols":"B:B","chars":1})", "(ok)", 12},
        {"home.columnWidth", R"({"cols":"B:B","chars":0.5})", "(ok)", 6},
        {"home.columnWidth", R"({"cols":"B:B","chars":255})", "(ok)", 1790},
        {"home.columnWidth", R"({"cols":"B:B","chars":256})", "(ok)", 1797},
        {"home.columnWidth", R"({"cols":"B:B","chars":257})", "Column width must be between 0 and 255 characters.", 0},
        {"home.columnWidth", R"({"cols":"B:B","width":64,"chars":10})", "(ok)", 64},
        {"home.columnWidth", R"({"cols":"B:B","width":1800})", "(ok)", 1800},
        {"home.columnWidth", R"({"cols":"B:B","width":1800.5})", "Column width must be between 0 and 255 characters.", 0},
        {"home.columnWidth", R"({"cols":"B:B"})", "invalid parameters for `home.columnWidth`: missing `width`", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = engine_with_new_book();
        EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error);
        if (std::string(c.error) != "(ok)") continue;
        const bool rows = std::string(c.id) == "home.rowHeight";
        const LineInfo& info = (rows ? first_sheet(engine).rows : first_sheet(engine).cols).at(1);
        EXPECT_EQ(info.size, c.size);
        EXPECT_FALSE(info.hidden);
        EXPECT_EQ(info.custom, rows);
    }
    for (const char* zero : {R"({"cols":"B:B","chars":0})", R"({"cols":"B:B","chars":-3})"}) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "home.columnWidth", zero).ok());
        EXPECT_TRUE(first_sheet(engine).cols.at(1).hidden);
    }
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.defaultWidth", R"({"width":2000})").ok());
    EXPECT_EQ(first_sheet(engine).default_col_width, 1800.0f);
    ASSERT_TRUE(run(engine, "home.defaultWidth", R"({"width":-5})").ok());
    EXPECT_EQ(first_sheet(engine).default_col_width, 0.0f);
}

TEST(LineSizes, HideAndUnhide) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A4","input":"kept"})").ok());
    // The sheet's part as the book saves it.
    const auto saved = [&] {
        const auto entries = formats::opc::read_zip(*io::write_xlsx_workbook(*engine.active_document()->workbook));
        for (const formats::opc::ZipEntry& e : *entries)
            if (e.name == "xl/worksheets/sheet1.xml") return e.data;
        return std::string();
    };
    ASSERT_TRUE(run(engine, "home.rowHeight", R"({"rows":"7:7","height":0})").ok());
    const std::string before = saved();
    ASSERT_TRUE(run(engine, "home.hideRows", R"({"rows":"3:5"})").ok());
    EXPECT_TRUE(first_sheet(engine).rows.at(3).hidden);
    EXPECT_EQ(first_sheet(engine).rows.count(5), 0u);
    // One row unhides its neighbours too; a height of 0 returns to the default.
    ASSERT_TRUE(run(engine, "home.unhideRows", R"({"rows":"4:4"})").ok());
    // Rows shown again that are otherwise the default keep no record, and
    // the book saves as it did before they were hidden.
    for (std::uint32_t r : {2u, 3u, 4u}) EXPECT_EQ(first_sheet(engine).rows.count(r), 0u) << r;
    EXPECT_EQ(saved(), before);
    ASSERT_TRUE(run(engine, "home.unhideRows", R"({"rows":"7:7"})").ok());
    EXPECT_FALSE(first_sheet(engine).rows.at(6).size.has_value());
    EXPECT_EQ(first_sheet(engine).rows.count(7), 0u);  // no record is made by unhiding

    ASSERT_TRUE(run(engine, "home.hideColumns", R"({"cols":"A:B"})").ok());
    ASSERT_TRUE(run(engine, "home.unhideColumns", R"({"cols":"A:A"})").ok());
    EXPECT_FALSE(first_sheet(engine).cols.at(0).hidden);
    EXPECT_FALSE(first_sheet(engine).cols.at(1).hidden);
    EXPECT_EQ(error_text(run(engine, "home.hideRows", R"({"rows":"3:5,x"})")),
              "invalid parameters for `rows`: not a range: x");
}

// Rows hidden, shown or resized by hand reach the formulas that skip
// hidden rows (SUBTOTAL 101-111, AGGREGATE with option 5) and what follows
// them; SUBTOTAL 1-11 skips only filtered rows and keeps its sum; volatile
// cells still recalculate; a hidden column reaches CELL("width"). After
// each step every formula but the volatile one holds what a recalculation
// of the whole book gives.
TEST(LineSizes, FormulasReadingShownRowsFollowHiddenLines) {
    struct Step {
        const char* command;
        const char* args;
        double shown_sum;  // of B1:B5 = 1, 2, 4, 8, 16 over the rows shown
        double width;      // CELL("width") of column B
    };
    const Step steps[] = {
        {"home.hideRows", R"({"rows":"2:3"})", 25, 8},
        {"home.rowHeight", R"({"rows":"5:5","height":0})", 9, 8},
        {"home.unhideRows", R"({"rows":"2:2"})", 15, 8},  // rows 1 to 3
        {"home.rowHeight", R"({"rows":"5:5","height":30})", 31, 8},
        {"home.hideRows", R"({"rows":"4:5"})", 7, 8},
        {"home.autofitRowHeight", R"({"rows":"4:5"})", 31, 8},
        {"home.hideColumns", R"({"cols":"B:B"})", 31, 0},
        {"home.unhideColumns", R"({"cols":"B:B"})", 31, 8},
    };
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"B1","values":[[1],[2],[4],[8],[16]]})").ok());
    const char* formulas[][2] = {
        {"D1", "=SUBTOTAL(109,B1:B5)"}, {"D2", "=D1*2"},  {"D3", "=SUBTOTAL(9,B1:B5)"}, {"D4", "=SUM(B1:B5)"},
        {"D5", "=AGGREGATE(9,5,B1:B5)"}, {"D6", "=RAND()"}, {"D7", "=CELL(\"width\",B1)"},
    };
    for (const auto& [cell, input] : formulas)
        ASSERT_TRUE(run(engine, "cell.set", Json{{"cell", cell}, {"input", input}}.dump()).ok()) << cell;
    const auto number_at = [&](std::uint32_t row) {
        const Value v = cell_value_at(first_sheet(engine), row, 3);
        return v.is_number() ? v.as_number() : -1.0;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.command) + " " + step.args);
        const Value random_before = cell_value_at(first_sheet(engine), 5, 3);
        ASSERT_TRUE(run(engine, step.command, step.args).ok());
        EXPECT_EQ(number_at(0), step.shown_sum);
        EXPECT_EQ(number_at(1), 2 * step.shown_sum);
        EXPECT_EQ(number_at(2), 31);
        EXPECT_EQ(number_at(3), 31);
        EXPECT_EQ(number_at(4), step.shown_sum);
        EXPECT_FALSE(values_equal(cell_value_at(first_sheet(engine), 5, 3), random_before)) << "RAND() is volatile";
        EXPECT_EQ(number_at(6), step.width);
        cmdtest::expect_whole_recalc_values(engine, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {6, 3}});
    }
}

TEST(LineSizes, AutofitMeasuresTheDisplayText) {
    Workbook wb = new_workbook();
    Style bold = wb.styles.get(0);
    bold.font.bold = true;
    const std::uint32_t b = wb.styles.intern(bold);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("Hello"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("Hello"), nullptr, b});
    s.cells.set(0, 2, Cell{Value(), nullptr, b});                  // a formatted blank
    s.cells.set(0, 3, Cell{Value::text("Hello\nHello world"), nullptr, 0});
    s.cells.set(0, 4, Cell{Value::text(std::string(2000, 'x')), nullptr, 0});
    s.cells.set(0, 5, Cell{Value::text("Hello"), nullptr, 0});
    s.merges.push_back(*parse_range_ref("F1:G1"));
    s.cols[6].hidden = true;
    s.cells.set(3, 6, Cell{Value::text("Hello"), nullptr, 0});
    Table t;
    t.id = 1;
    t.name = "T";
    t.range = *parse_range_ref("I1:I3");
    TableColumn col;
    col.name = "Hello";
    t.columns.push_back(col);
    s.tables.push_back(t);
    s.cells.set(0, 8, Cell{Value::text("Hello"), nullptr, 0});
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.autofitColumnWidth", R"({"cols":"A:I"})").ok());
    const LineMap& cols = first_sheet(engine).cols;
    EXPECT_EQ(cols.at(0).size, 37.0f);  // ceil(2.25 x 11 x 96/72 + 2 x 2)
    EXPECT_EQ(cols.at(1).size, 40.0f);  // bold
    EXPECT_EQ(cols.at(2).size, 8.0f);   // a formatted blank
    EXPECT_GT(*cols.at(3).size, 37.0f); // the wider line counts
    EXPECT_EQ(cols.at(4).size, 1785.0f);
    EXPECT_EQ(cols.count(5), 0u);       // only in a merge: unchanged
    EXPECT_FALSE(cols.at(6).hidden);    // measured, so shown again
    EXPECT_EQ(cols.at(8).size, 54.0f);  // a filter header: its button
    EXPECT_EQ(cols.count(7), 0u);       // nothing stored

    ASSERT_TRUE(run(engine, "home.rowHeight", R"({"rows":"1:1","height":90})").ok());
    ASSERT_TRUE(run(engine, "home.autofitRowHeight", R"({"rows":"1:1"})").ok());
    EXPECT_FALSE(first_sheet(engine).rows.count(0) && first_sheet(engine).rows.at(0).custom);
}

// The height stored on a row; none when it has the sheet default.
std::optional<float> row_size(const Engine& engine, std::uint32_t row) {
    const LineMap& rows = first_sheet(engine).rows;
    const auto it = rows.find(row);
    return it == rows.end() ? std::nullopt : it->second.size;
}

// A text the grid does not show grows no row and widens no column: a
// wrapped text in a hidden column (by hand or in a collapsed outline group)
// or merged over several cells leaves its row at the default, after the
// open and after edits, and showing the column fits the row to it again;
// a long text in a hidden row leaves the column's autofit to the rows
// shown. (Calc, asked once, grows a row for a wrapped text in a hidden
// column and for one merged across columns, and widens a column for a
// hidden row's text; Excel does none of these, which is what users of
// these books expect.)
TEST(LineSizes, TextsNotShownGrowNoRowAndWidenNoColumn) {
    Workbook wb = new_workbook();
    const std::uint32_t w = wrapped_style(wb);
    // Some lines in a column of the default width, in a zero-wide one more
    // than the tallest row.
    const std::string tall(40, 'x');
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("shown"), nullptr, 0});
    s.cells.set(0, 2, Cell{Value::text(tall), nullptr, w});  // C1, column C hidden
    s.cols[2].hidden = true;
    s.cells.set(1, 1, Cell{Value::text(tall), nullptr, w});  // B2, shown: the row grows
    s.cells.set(2, 3, Cell{Value::text(tall), nullptr, w});  // D3, merged D3:E3
    s.merges.push_back(*parse_range_ref("D3:E3"));
    s.cells.set(3, 5, Cell{Value::text(tall), nullptr, w});  // F4, column F collapsed
    s.cols[5].outline = 1;
    s.cols[5].hidden = true;
    s.cols[6].collapsed = true;
    s.cells.set(7, 7, Cell{Value::text(tall), nullptr, 0});  // H8, row 8 hidden
    s.rows[7].hidden = true;
    s.cells.set(8, 7, Cell{Value::text("short"), nullptr, 0});
    s.cells.set(8, 8, Cell{Value::text("short"), nullptr, 0});  // I9 alone in its column
    s.cells.set(9, 1, Cell{Value::text(tall), nullptr, w});   // B10, merged B10:C11
    s.merges.push_back(*parse_range_ref("B10:C11"));
    s.cells.set(11, 1, Cell{Value::text(tall), nullptr, w});  // B12, below the merge: grows

    const kg::test_files::TempFolder folder("kg-texts-not-shown");
    const std::string path = folder.file("texts_not_shown.xlsx");
    std::ofstream(path, std::ios::binary) << *io::write_xlsx_workbook(wb);
    Engine engine = engine_with_new_book();
    const CmdResult opened = run(engine, "file.open", kg::Json{{"path", path}}.dump());
    ASSERT_TRUE(opened.ok()) << error_text(opened);

    const std::optional<float> grown = row_size(engine, 1);
    ASSERT_TRUE(grown.has_value());
    EXPECT_GT(*grown, 60.0f);
    EXPECT_LT(*grown, 546.0f);
    for (const std::uint32_t row : {0u, 2u, 3u, 9u, 10u}) EXPECT_EQ(row_size(engine, row), std::nullopt) << row;
    EXPECT_EQ(row_size(engine, 11), grown);

    // An edit of the hidden cell fits the row as well.
    ASSERT_TRUE(run(engine, "cell.set", kg::Json{{"cell", "C1"}, {"input", tall + "y"}}.dump()).ok());
    EXPECT_EQ(row_size(engine, 0), std::nullopt);
    const struct {
        const char* id;
        const char* args;
        std::uint32_t row;
        bool shown;
    } steps[] = {
        {"home.unhideColumns", R"({"cols":"C:C"})", 0, true},
        {"home.hideColumns", R"({"cols":"C:C"})", 0, false},
        {"home.columnWidth", R"({"cols":"C:C","width":64})", 0, true},
        {"home.columnWidth", R"({"cols":"C:C","width":0})", 0, false},
        {"data.showDetail", R"({"cols":"F:F"})", 3, true},
        {"data.hideDetail", R"({"cols":"F:F"})", 3, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.id) + " " + step.args);
        ASSERT_TRUE(run(engine, step.id, step.args).ok());
        EXPECT_EQ(row_size(engine, step.row), step.shown ? grown : std::nullopt);
    }

    ASSERT_TRUE(run(engine, "home.autofitColumnWidth", R"({"cols":"H:I"})").ok());
    ASSERT_TRUE(first_sheet(engine).cols.at(8).size.has_value());
    EXPECT_EQ(first_sheet(engine).cols.at(7).size, first_sheet(engine).cols.at(8).size);
}

// Ten points a character at any size, twice that in bold: far from the
// estimate, so a width that comes from the estimate shows.
class TenPerCharacter final : public CellTextMeasure {
public:
    float line_width(std::string_view line, float, bool bold) const override {
        ++calls;
        return static_cast<float>(line.size()) * (bold ? 20.0f : 10.0f);
    }
    mutable int calls = 0;
};

TEST(LineSizes, AutofitMeasuresWithTheWindowsMeasurer) {
    Workbook wb = new_workbook();
    Style bold = wb.styles.get(0);
    bold.font.bold = true;
    const std::uint32_t b = wb.styles.intern(bold);
    const std::uint32_t w = wrapped_style(wb);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("Hello"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("Hello"), nullptr, b});
    s.cells.set(1, 0, Cell{Value::text("ab\nabcdefg"), nullptr, 0});
    // 14 characters in a column of 64 (60 to write in): three lines at ten
    // points a character, one line by the estimate.
    s.cells.set(5, 2, Cell{Value::text(std::string(14, 'i')), nullptr, w});
    Engine engine = engine_with(std::move(wb));
    auto measure = std::make_shared<TenPerCharacter>();
    set_cell_text_measure(measure);
    const MeasurerDropped restore;
    ASSERT_TRUE(run(engine, "home.autofitColumnWidth", R"({"cols":"A:B"})").ok());
    const LineMap& cols = first_sheet(engine).cols;
    EXPECT_EQ(cols.at(0).size, 74.0f);  // the widest line, "abcdefg": 70 + 2 x 2
    EXPECT_EQ(cols.at(1).size, 104.0f); // bold: 100 + 2 x 2
    EXPECT_GT(measure->calls, 0);

    ASSERT_TRUE(run(engine, "home.autofitRowHeight", R"({"rows":"6:6"})").ok());
    EXPECT_EQ(first_sheet(engine).rows.at(5).size, 59.0f);  // ceil(3 x 11 x 96/72 x 1.22 + 5)

    // Without a measurer the estimate answers, as on the command line.
    set_cell_text_measure(nullptr);
    ASSERT_TRUE(run(engine, "home.autofitColumnWidth", R"({"cols":"A:A"})").ok());
    EXPECT_EQ(first_sheet(engine).cols.at(0).size, 56.0f);  // "abcdefg" by the estimate: ceil(3.5 x 11 x 96/72 + 2 x 2)
    ASSERT_TRUE(run(engine, "home.autofitRowHeight", R"({"rows":"6:6"})").ok());
    EXPECT_EQ(first_sheet(engine).rows.count(5), 0u);  // one line: the default height
}

// The rows a width change refits: those with a wrapped text in the column,
// whatever command changed it and back through undo and redo; a row set by
// hand and a row without a wrapped text keep their heights. Lines at ten
// points a character: 14 characters take ceil(140 / (width - 4)) lines,
// a row of n lines ceil(n x 11 x 96/72 x 1.22 + 5).
TEST(LineSizes, WrappedRowsFollowTheWidthOfTheirColumn) {
    Workbook wb = new_workbook();
    const std::uint32_t w = wrapped_style(wb);
    const std::string text(14, 'i');
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(1, 0, Cell{Value::text(text), nullptr, w});  // A2, its height set by hand
    s.rows[1] = LineInfo{30.0f, false, 0, false, std::nullopt, true};
    s.cells.set(2, 0, Cell{Value::text(text), nullptr, w});  // A3, fitted: three lines at 64
    s.rows[2].size = 59.0f;
    s.cells.set(3, 0, Cell{Value::text("ab\nabcdefg"), nullptr, 0});  // A4, not wrapped, a height read
    s.rows[3].size = 50.0f;
    s.cells.set(0, 1, Cell{Value::text("x"), nullptr, 0});  // B1 in a column 34 wide
    s.cols[1].size = 34.0f;
    s.cells.set(4, 2, Cell{Value::text(text), nullptr, w});  // C5 in a column of the default width
    s.rows[4].size = 59.0f;
    Engine engine = engine_with(std::move(wb));
    auto measure = std::make_shared<TenPerCharacter>();
    set_cell_text_measure(measure);
    const MeasurerDropped restore;

    const struct {
        const char* id;
        const char* args;
        std::optional<float> row3;
        std::optional<float> row5;
    } steps[] = {
        {"home.columnWidth", R"({"cols":"A:A","width":144})", std::nullopt, 59.0f},  // one line
        {"home.columnWidth", R"({"cols":"A:A","width":34})", 95.0f, 59.0f},          // five
        {"edit.undo", "{}", std::nullopt, 59.0f},
        {"edit.redo", "{}", 95.0f, 59.0f},
        {"home.autofitColumnWidth", R"({"cols":"A:A"})", std::nullopt, 59.0f},  // 144: one line
        {"edit.copy", R"({"range":"B1"})", std::nullopt, 59.0f},
        {"edit.pasteSpecial", R"({"at":"A1","what":"columnWidths"})", 95.0f, 59.0f},
        {"home.defaultWidth", R"({"width":74})", 95.0f, 41.0f},  // C: two lines
        {"home.hideColumns", R"({"cols":"C:C"})", 95.0f, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.id) + " " + step.args);
        ASSERT_TRUE(run(engine, step.id, step.args).ok());
        EXPECT_EQ(row_size(engine, 2), step.row3);
        EXPECT_EQ(row_size(engine, 4), step.row5);
        EXPECT_EQ(row_size(engine, 1), 30.0f);
        EXPECT_EQ(row_size(engine, 3), 50.0f);
    }
}

// Inserting, deleting or moving columns moves each cell with its column's
// width: a height read from a file stays (here where a hidden column
// changes places, and where the moved columns hold the row's cells), a
// height set by hand always, and only a row losing a cell its fit follows
// is fitted again; a merged range's text is not one of those.
TEST(LineSizes, ColumnEditsKeepReadHeights) {
    Workbook wb = new_workbook();
    const std::uint32_t w = wrapped_style(wb);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("x"), nullptr, 0});  // row 1 read 50 tall: A1 and C1 plain
    s.cells.set(0, 1, Cell{Value::text("y"), nullptr, 0});  // B1 in a hidden column
    s.cells.set(0, 2, Cell{Value::text("z"), nullptr, w});
    s.rows[0].size = 50.0f;
    s.cols[1].hidden = true;
    s.cells.set(2, 0, Cell{Value::text(std::string(40, 'x')), nullptr, w});  // A3 fits row 3
    s.cells.set(2, 2, Cell{Value::text("z"), nullptr, 0});
    s.rows[2].size = 77.0f;
    s.cells.set(4, 0, Cell{Value::text(std::string(40, 'x')), nullptr, w});  // A5 in a row set by hand
    s.rows[4] = LineInfo{30.0f, false, 0, false, std::nullopt, true};
    s.cells.set(6, 0, Cell{Value::text(std::string(80, 'x')), nullptr, w});  // A7:A9 merged, row 7 read
    s.merges.push_back(*parse_range_ref("A7:A9"));
    s.rows[6].size = 40.0f;
    const Workbook book = wb;

    const struct {
        const char* id;
        const char* args;
        std::optional<float> row3;
    } cases[] = {
        {"home.insertColumns", R"({"cols":"A:A"})", 77.0f},
        {"sheet.moveColumns", R"({"cols":"D:D","before":0})", 77.0f},
        {"sheet.moveColumns", R"({"cols":"A:C","before":5})", 77.0f},
        {"sheet.moveColumns", R"({"cols":"C:C","before":0})", 77.0f},
        {"home.deleteColumns", R"({"cols":"A:A"})", std::nullopt},  // row 3 loses its wrapped text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = engine_with(book);
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        EXPECT_EQ(row_size(engine, 0), 50.0f);
        EXPECT_EQ(row_size(engine, 2), c.row3);
        EXPECT_EQ(row_size(engine, 4), 30.0f);
        EXPECT_EQ(row_size(engine, 6), 40.0f);
    }
}

// A merged range's text is left out of its row's fit; a column edit or a
// shift of cells that cuts the range to one cell (it goes), or takes a text
// out of it or into it, changes what the row's fit follows, and the row is
// fitted again. A
// range that only grew or lost empty columns refits no row: a height read
// from a file stays, and a height set by hand always.
TEST(LineSizes, EditsReshapingMergedRangesRefitTheirRows) {
    Workbook wb = new_workbook();
    const std::uint32_t w = wrapped_style(wb);
    Sheet& s = *wb.sheet_mut(0);
    const auto wrapped = [&](const char* at) {
        const CellRef cell = parse_range_ref(at)->start;
        s.cells.set(cell.row, cell.col, Cell{Value::text("aaaa bbbb cccc"), nullptr, w});  // three lines in a column
    };
    wrapped("B2");
    wrapped("B4");
    wrapped("B6");
    wrapped("E8");
    wrapped("G2");
    for (const char* m : {"B2:C2", "B4:C4", "B6:D6", "B8:C8", "G2:G3"}) s.merges.push_back(*parse_range_ref(m));
    for (const std::uint32_t row : {1u, 5u, 7u}) s.rows[row].size = 40.0f;  // read from a file
    s.rows[3] = LineInfo{30.0f, false, 0, false, std::nullopt, true};       // set by hand
    const Workbook fixture = wb;
    auto measure = std::make_shared<TenPerCharacter>();
    set_cell_text_measure(measure);
    const MeasurerDropped restore;

    constexpr std::optional<float> kept = 40.0f;
    constexpr std::optional<float> fitted = 59.0f;  // ceil(3 x 11 x 96/72 x 1.22 + 5)
    const struct {
        const char* id;
        const char* args;
        std::optional<float> row2, row6, row8;
    } cases[] = {
        {"home.deleteColumns", R"({"cols":"C:C"})", fitted, kept, kept},          // B2:C2 cut to B2
        {"sheet.moveColumns", R"({"cols":"C:C","before":5})", fitted, kept, kept},  // the same, C to E
        {"sheet.moveColumns", R"({"cols":"B:B","before":5})", fitted, fitted, kept},  // B2 and B6 out to E
        {"sheet.moveColumns", R"({"cols":"E:E","before":2})", kept, kept, std::nullopt},  // E8 into B8:D8
        {"home.insertColumns", R"({"cols":"C:C"})", kept, kept, kept},             // every range grows
        {"home.deleteCells", R"({"range":"C2","shift":"left"})", fitted, kept, kept},  // B2:C2 cut to B2
        {"home.deleteCells", R"({"range":"G3","shift":"up"})", fitted, kept, kept},    // G2:G3 cut to G2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = engine_with(fixture);
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        EXPECT_EQ(row_size(engine, 1), c.row2);
        EXPECT_EQ(row_size(engine, 3), 30.0f);
        EXPECT_EQ(row_size(engine, 5), c.row6);
        EXPECT_EQ(row_size(engine, 7), c.row8);
    }
    // Deleting row 3 cuts G2:G3 to G2 as well; the rows below go up with
    // their heights.
    Engine engine = engine_with(fixture);
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"3:3"})").ok());
    EXPECT_EQ(row_size(engine, 1), fitted);
    EXPECT_EQ(row_size(engine, 2), 30.0f);
    EXPECT_EQ(row_size(engine, 4), kept);
    EXPECT_EQ(row_size(engine, 6), kept);
}

// A moved formula whose value follows its own column shows another text
// once recalculated: its row follows the new text, as a fit of the row
// gives it, while a moved formula showing the same text keeps its row's
// height read from a file. Inserted columns and cells shifted sideways
// move cells the same way.
TEST(LineSizes, MovedFormulasShowingOtherTextsRefitTheirRows) {
    Workbook wb = new_workbook();
    const std::uint32_t w = wrapped_style(wb);
    const auto wrapped_formula = [&](std::uint32_t row, const char* formula, const char* shown) {
        Cell cell = cell_from_formula(parse_formula_input(formula));
        cell.value = Value::text(shown);
        cell.style = w;
        wb.sheet_mut(0)->cells.set(row, 0, std::move(cell));
    };
    wrapped_formula(0, "=REPT(\"x \",COLUMN()*10)", "x x x x x x x x x x ");  // A1
    wrapped_formula(2, "=REPT(\"y \",3)", "y y y ");                         // A3, read 40 tall
    wb.sheet_mut(0)->rows[2].size = 40.0f;
    const Workbook book = wb;

    const struct {
        const char* id;
        const char* args;
    } cases[] = {
        {"sheet.moveColumns", R"({"cols":"A:A","before":3})"},  // A to C
        {"home.insertColumns", R"({"cols":"A:B"})"},
        {"home.insertCells", R"({"range":"A1:B1","shift":"right"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = engine_with(book);
        ASSERT_TRUE(run(engine, "home.autofitRowHeight", R"({"rows":"1:1"})").ok());
        const std::optional<float> fitted = row_size(engine, 0);
        ASSERT_TRUE(fitted.has_value());
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const std::optional<float> moved = row_size(engine, 0);
        ASSERT_TRUE(moved.has_value());
        EXPECT_GT(*moved, *fitted);
        EXPECT_EQ(row_size(engine, 2), 40.0f);
        ASSERT_TRUE(run(engine, "home.autofitRowHeight", R"({"rows":"1:1"})").ok());
        EXPECT_EQ(row_size(engine, 0), moved);
    }
}

// Ranges merged over one another (a damaged file's) leave out of a column's
// autofit every cell any of them covers; the cells outside them count.
TEST(LineSizes, AutofitLeavesOutCellsOfOverlappingMerges) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const std::string wide(30, 'x');
    for (const char* at : {"B1", "B3", "C2", "C6", "D4"}) {
        const CellRef cell = parse_range_ref(at)->start;
        s.cells.set(cell.row, cell.col, Cell{Value::text(wide), nullptr, 0});
    }
    s.cells.set(5, 1, Cell{Value::text("Hello"), nullptr, 0});  // B6
    s.cells.set(6, 2, Cell{Value::text("Hello"), nullptr, 0});  // C7
    s.cells.set(6, 3, Cell{Value::text("Hello"), nullptr, 0});  // D7
    for (const char* m : {"A1:C2", "B2:B5", "C3:D6"}) s.merges.push_back(*parse_range_ref(m));
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.autofitColumnWidth", R"({"cols":"B:D"})").ok());
    const LineMap& cols = first_sheet(engine).cols;
    for (const std::uint32_t col : {1u, 2u, 3u}) EXPECT_EQ(cols.at(col).size, 37.0f) << col;  // "Hello"
}

}  // namespace
}  // namespace kg::sheet::line_sizes_test

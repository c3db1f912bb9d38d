// A shared formula of a spreadsheet package is kept once, its cells
// referring to it; editing, recalculating, inserting rows, undoing, pasting
// and saving treat those cells as the formulas they stand for.
#include <gtest/gtest.h>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

constexpr const char* kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string book_with_rows(const std::string& rows) {
    const std::string ns = kNs, rel = kRel;
    return *formats::opc::write_zip({
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                       "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"},
    });
}

// Rows 1..4: B holds 1..4, A the shared formula B1*2+$B$1 from A1 down
// (cached values deliberately stale, so a recalculated cell shows).
std::string shared_formula_book() {
    std::string rows;
    for (int r = 1; r <= 4; ++r) {
        const std::string n = std::to_string(r);
        const std::string f = r == 1 ? "<f t=\"shared\" si=\"0\" ref=\"A1:A4\">B1*2+$B$1</f>" : "<f t=\"shared\" si=\"0\"/>";
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\">" + f + "<v>0</v></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
    }
    return book_with_rows(rows);
}

const Formula& formula_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = engine.active_document()->workbook->sheet(0).cells.get(row, col);
    static const Formula none;
    return cell != nullptr && cell->formula ? *cell->formula : none;
}

TEST(SharedFormulaCells, ReferToOneFormulaAndActAsTheirOwn) {
    auto read = io::read_xlsx_workbook(shared_formula_book());
    ASSERT_TRUE(read) << read.error().cause;
    Engine engine = engine_with(std::move(read->workbook));
    EXPECT_FALSE(formula_at(engine, 0, 0).follows_shared());
    for (std::uint32_t r = 1; r < 4; ++r) {
        EXPECT_TRUE(formula_at(engine, r, 0).follows_shared()) << r;
        EXPECT_EQ(formula_at(engine, r, 0).text(), "B" + std::to_string(r + 1) + "*2+$B$1");
    }

    // The followers evaluate as the formulas they stand for.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B3","input":"10"})").ok());
    EXPECT_EQ(value_at(engine, 0, 2, 0).as_number(), 21);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"5"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 15);
    EXPECT_EQ(value_at(engine, 0, 1, 0).as_number(), 9);
    EXPECT_EQ(value_at(engine, 0, 3, 0).as_number(), 13);

    // One follower edited gets its own formula; the others keep theirs.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"=B2*3"})").ok());
    EXPECT_FALSE(formula_at(engine, 1, 0).follows_shared());
    EXPECT_EQ(value_at(engine, 0, 1, 0).as_number(), 6);
    EXPECT_EQ(formula_at(engine, 3, 0).text(), "B4*2+$B$1");

    // A row inserted above moves what they read; undo brings them back.
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:1"})").ok()) ;
    EXPECT_EQ(formula_at(engine, 4, 0).text(), "B5*2+$B$2");
    EXPECT_EQ(formula_at(engine, 3, 0).text(), "B4*2+$B$2");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B5","input":"100"})").ok());
    EXPECT_EQ(value_at(engine, 0, 4, 0).as_number(), 205);
    ASSERT_TRUE(run(engine, "edit.undo", R"({"steps":2})").ok());
    EXPECT_EQ(formula_at(engine, 3, 0).text(), "B4*2+$B$1");
    EXPECT_TRUE(formula_at(engine, 3, 0).follows_shared());

    // Pasted elsewhere, the relative part moves with the paste.
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A4"})").ok());
    const CmdResult pasted = run(engine, "edit.paste", R"({"at":"D1"})");
    ASSERT_TRUE(pasted.ok()) << error_text(pasted);
    EXPECT_EQ(formula_at(engine, 0, 3).text(), "E1*2+$B$1");

    // Saved as plain formulas, read back as the same texts and results.
    auto saved = io::write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(saved) << saved.error().cause;
    auto again = io::read_xlsx_workbook(*saved);
    ASSERT_TRUE(again) << again.error().cause;
    const Sheet& back = again->workbook.sheet(0);
    for (std::uint32_t r = 0; r < 4; ++r) {
        const Formula& before = formula_at(engine, r, 0);
        ASSERT_NE(back.cells.get(r, 0), nullptr);
        EXPECT_EQ(back.cells.get(r, 0)->formula->text(), before.text()) << r;
        EXPECT_TRUE(cells_equal(*back.cells.get(r, 0), *engine.active_document()->workbook->sheet(0).cells.get(r, 0))) << r;
    }
}

}  // namespace
}  // namespace kg::sheet

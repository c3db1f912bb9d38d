// Check-box cells, the border front end, named cell styles and add-ins.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::cell_controls_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }
// Reads a cell's value on the first sheet; a cell with a formula gives its result. The address is
// used without a check, so it must be a valid one.
Value at(const Engine& engine, const char* a1) {
    const CellRef c = *parse_cell_ref(a1);
    return cell_value_at(book(engine).sheet(0), c.row, c.col);
}
// Marks an empty value with a text of its own, so that a cell with nothing in it cannot be
// confused with one showing an empty text.
std::string shown(const Value& v) { return v.is_empty() ? "(empty)" : value_display_text(v); }

TEST(Checkboxes, InsertKeepsValuesAndToggleFlipsOnlyCheckboxes) {
    Engine engine = engine_with_new_book();
    // A1 and A5 stay empty, A2 holds a boolean, A3 a number and A4 a formula. B1 holds a boolean
    // but lies outside the range given to the insert.
    for (const char* set : {R"({"cell":"A2","input":"TRUE"})", R"({"cell":"A3","input":"5"})", R"({"cell":"A4","input":"=1>0"})",
                            R"({"cell":"B1","input":"TRUE"})"}) {
        ASSERT_TRUE(run(engine, "cell.set", set).ok());
    }
    EXPECT_EQ(*run(engine, "insert.checkbox", R"({"range":"A1:A5"})"), kg::Json(nullptr));
    // Only the empty cells get a value, FALSE; the others keep what they had.
    const char* after_insert[][2] = {{"A1", "FALSE"}, {"A2", "TRUE"}, {"A3", "5"}, {"A4", "TRUE"}, {"A5", "FALSE"}};
    for (const auto& [a1, text] : after_insert) {
        EXPECT_EQ(shown(at(engine, a1)), text) << a1;
        const CellRef c = *parse_cell_ref(a1);
        // A check box is a property of the cell and not of its value, so A3 counts as one although
        // it holds 5.
        EXPECT_TRUE(is_checkbox_cell(book(engine), 0, c.row, c.col)) << a1;
        EXPECT_EQ(book(engine).styles.get(book(engine).sheet(0).cells.get(c.row, c.col)->style).align.h, HAlign::Center);
    }
    // The value alone would not show it: A4 must still hold its formula and not just the TRUE it
    // computes.
    EXPECT_TRUE(book(engine).sheet(0).cells.get(3, 0)->formula != nullptr);

    // The selection takes in B1 on purpose. Only A1 and A2 may flip: A3 is not a boolean, A4 is a
    // formula, and B1 is TRUE but not a check box.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:B5"})").ok());
    EXPECT_EQ(*run(engine, "cell.toggleCheckbox"), kg::Json(nullptr));
    const char* after_toggle[][2] = {{"A1", "TRUE"}, {"A2", "FALSE"}, {"A3", "5"}, {"A4", "TRUE"}, {"B1", "TRUE"}};
    for (const auto& [a1, text] : after_toggle) EXPECT_EQ(shown(at(engine, a1)), text) << a1;

    // The size is judged over the whole list of ranges before anything is written, so the request
    // is refused as a whole and C1 does not become a check box.
    EXPECT_EQ(error_text(run(engine, "insert.checkbox", R"({"range":"A1,C:C"})")),
              "invalid parameters for `insert.checkbox`: range too large");
    EXPECT_EQ(shown(at(engine, "A1")), "TRUE");
    EXPECT_FALSE(is_checkbox_cell(book(engine), 0, 0, 2));
}

TEST(CellStyleControls, NewCellStyleReplacesAnyCaseAndDrawBorderPicksAPreset) {
    Engine engine = engine_with_new_book();
    // Makes B2 bold, so that the style taken from it can be told from the plain one saved first.
    ASSERT_TRUE(run(engine, "home.formatCells", R"({"range":"B2","style":{"font":{"bold":true}}})").ok());
    EXPECT_EQ(*run(engine, "home.newCellStyle", R"({"name":"Heading"})"), kg::Json({{"name", "Heading"}}));
    // The name is compared without regard to case, so this replaces "Heading" instead of adding a
    // second style, and the stored name takes the new spelling.
    EXPECT_EQ(*run(engine, "home.newCellStyle", R"({"name":"heading","fromCell":"B2"})"), kg::Json({{"name", "heading"}}));
    ASSERT_EQ(book(engine).cell_styles.size(), 1u);
    EXPECT_EQ(book(engine).cell_styles[0].first, "heading");
    EXPECT_TRUE(book(engine).cell_styles[0].second.font.bold);
    EXPECT_EQ(error_text(run(engine, "home.newCellStyle")), "invalid parameters for `home.newCellStyle`: missing `name`");

    ASSERT_TRUE(run(engine, "home.drawBorder", R"({"range":"B2:D4","edge":"outline"})").ok());
    // Reads the borders from the style in effect at a zero-based row and column, so (1, 1) is B2.
    const auto border_at = [&](std::uint32_t r, std::uint32_t c) {
        return book(engine).styles.get(effective_style_id(book(engine).sheet(0), r, c)).borders;
    };
    EXPECT_NE(border_at(1, 1).top.style, BorderStyle::None);
    EXPECT_EQ(border_at(2, 2).top.style, BorderStyle::None);  // inside the outline
    // An edge name that is not known draws all edges. G7 is the lower right cell, and its top edge
    // lies inside the range, so an outline would have left it empty.
    ASSERT_TRUE(run(engine, "home.drawBorder", R"({"range":"F6:G7","edge":"diagonal"})").ok());
    EXPECT_NE(border_at(6, 6).top.style, BorderStyle::None);  // every cell's edges

    // This engine has no document open; the command must answer without one.
    Engine none(all_commands());
    EXPECT_EQ(*run(none, "home.addIns"), kg::Json::parse(R"({"addIns":[],"hint":"Use cellforge-cli mcp or Automate › scripts"})"));
}

}  // namespace
}  // namespace kg::sheet::cell_controls_test

#include "components/engine/cmd/extra/cell_controls_commands.h"

namespace kg::sheet {
namespace {

TEST(CellControls, CheckboxCellsOfTheSelection) {
    // A whole column is cut off at 100000 cells, so the last one is row index 99999 and not the
    // end of the sheet.
    const std::vector<RangeRef> column_a = {*parse_range_ref("A:A")};
    const std::vector<CellRef> cells = checkbox_cells(column_a);
    ASSERT_EQ(cells.size(), 100000u);
    EXPECT_EQ(cells.front(), (CellRef{0, 0}));
    EXPECT_EQ(cells.back(), (CellRef{99999, 0}));
    // Cells come row by row within a range, and the ranges in the order given, so A1 is last
    // because it was named last; the list is not sorted.
    const std::vector<RangeRef> two = {*parse_range_ref("B2:C3"), *parse_range_ref("A1")};
    EXPECT_EQ(checkbox_cells(two), (std::vector<CellRef>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 0}}));
}

}  // namespace
}  // namespace kg::sheet

#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/drawings.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

// A sheet whose package gave it a background picture of its own (behind
// the cells) beside its printer settings.
Workbook book_with_package_background() {
    Workbook wb = new_workbook();
    // The three lists depend on each other. A fragment names a relationship id, that relationship
    // names a part's path, and the part holds the bytes. An id or path changed in one list must
    // change in the others as well.
    auto kept = std::make_shared<KeptPackageParts>();
    const std::string image = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    const std::string printer = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings";
    kept->owner_relationships = {{"rId8", image, "xl/media/image1.png", false},
                                 {"rId7", printer, "xl/printerSettings/printerSettings1.bin", false}};
    kept->parts = {{"xl/media/image1.png", "image/png", {}, std::make_shared<const std::string>("PNGBYTES")},
                   {"xl/printerSettings/printerSettings1.bin", "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings",
                    {}, std::make_shared<const std::string>("PRINTER")}};
    kept->fragments = {{"pageSetup", "rId7"},
                       {"picture", "<picture xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                   "relationships\" r:id=\"rId8\"/>"}};
    // The parts are attached to the first sheet, the one `sheet_part` reads back as sheet1.xml.
    wb.sheet_mut(0)->package_parts = kept;
    return wb;
}

// Writes the workbook, reads the package back and returns the first sheet's XML together with the
// bracketed name of each PNG entry. If writing fails the text is "(not written)", and if reading
// fails it is empty. A search for something absent succeeds on both, so a test should also look
// for something that must be there.
std::string sheet_part(const Workbook& wb) {
    auto bytes = io::write_xlsx_workbook(wb);
    if (!bytes) return "(not written)";
    auto entries = formats::opc::read_zip(*bytes);
    std::string out;
    if (entries)
        for (const auto& e : *entries) {
            if (e.name == "xl/worksheets/sheet1.xml") out += e.data;
            if (e.name.ends_with(".png")) out += "\n[" + e.name + "]";
        }
    return out;
}

// A sheet has one background: one set here replaces the package's own, as
// it does an earlier one set here, and clearing the background clears that
// one too; each is one step undo puts back. The printer settings stay.
TEST(SheetBackground, ReplacesAndClearsThePackagesOwn) {
    const std::string png =
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    Engine engine = cmdtest::engine_with(book_with_package_background());
    // Fetches the sheet anew on each call, because the background commands and the undo steps
    // change what the document holds.
    const auto sheet = [&]() -> const Sheet& { return engine.active_document()->workbook->sheet(0); };
    // Confirms first that the package's background is written at all; otherwise its absence later
    // would prove nothing.
    EXPECT_NE(sheet_part(*engine.active_document()->workbook).find("<picture "), std::string::npos);

    // The JSON is joined by hand, which works because the data URL has no quotes or backslashes to
    // escape.
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.background", "{\"base64\":\"" + png + "\",\"width\":11,\"height\":11}").ok());
    EXPECT_FALSE(io::has_kept_sheet_background(sheet()));
    ASSERT_EQ(sheet().images.size(), 1u);
    // The new background is stored among the sheet's images, and its alt text is what marks it as
    // a background.
    EXPECT_EQ(sheet().images[0].alt, kSheetBackgroundAlt);
    const std::string replaced = sheet_part(*engine.active_document()->workbook);
    EXPECT_EQ(replaced.find("<picture"), std::string::npos) << replaced;
    EXPECT_EQ(replaced.find("[xl/media/kept"), std::string::npos) << "the package's picture is not written";
    // Shows that the sheet was really written and that dropping the picture fragment left the page
    // setup beside it.
    EXPECT_NE(replaced.find("<pageSetup"), std::string::npos) << replaced;

    // A single undo must reverse both halves of the change: the package's picture returns and the
    // new image goes.
    ASSERT_TRUE(cmdtest::run(engine, "edit.undo").ok());
    EXPECT_TRUE(io::has_kept_sheet_background(sheet()));
    EXPECT_TRUE(sheet().images.empty());

    // Starts from the restored package background, so this tests clearing a picture that came with
    // the file and not one set by the command.
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.background", R"({"clear":true})").ok());
    EXPECT_FALSE(io::has_kept_sheet_background(sheet()));
    // The kept parts must still exist as an object: only the picture's part and relationship are
    // taken out, so each list goes from two entries to one.
    ASSERT_TRUE(sheet().package_parts);
    EXPECT_EQ(sheet().package_parts->parts.size(), 1u) << "the printer settings stay";
    EXPECT_EQ(sheet().package_parts->owner_relationships.size(), 1u);
    ASSERT_TRUE(cmdtest::run(engine, "edit.undo").ok());
    EXPECT_TRUE(io::has_kept_sheet_background(sheet()));
}

}  // namespace
}  // namespace kg::sheet

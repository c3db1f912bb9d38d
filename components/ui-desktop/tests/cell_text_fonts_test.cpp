// The window's measurer of cell text on the toolkit's fonts, and column
// autofit through it once handed to the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/engine/tests/command_test_support.h"
#include "components/model/display/cell_text.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"
#include "components/ui-desktop/theme/print_text_fonts.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "formats/pdf/pdf_writer.h"
#include "toolkit/fonts/text_layout.h"

namespace kg::sheet {
namespace {

std::shared_ptr<toolkit::FontSet> cell_text_fonts_installed() {
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    EXPECT_TRUE(fonts.ok());
    return fonts.ok() ? *fonts : nullptr;
}

TEST(CellTextFonts, MeasuresInPixelsOfTheFamily) {
    const auto fonts = cell_text_fonts_installed();
    ASSERT_TRUE(fonts);
    const FontCellTextMeasure measure(fonts);
    // 11 points are drawn at 11 × 96 / 72 pixels in Carlito, laid out as the
    // grid lays them out at 100 % (in screen points, 0.8 to the pixel).
    const auto expected =
        toolkit::text_width(*fonts, toolkit::FontRequest{"Carlito", 0.8f * 11.0f * 96.0 / 72, 400, false}, "Hello");
    ASSERT_TRUE(expected.ok());
    EXPECT_FLOAT_EQ(measure.line_width("Hello", 11, false), static_cast<float>(*expected / 0.8f));
    EXPECT_GT(measure.line_width("Hello", 11, true), measure.line_width("Hello", 11, false));
    EXPECT_GT(measure.line_width("WWWW", 11, false), 2 * measure.line_width("iiii", 11, false));
    // Twice the size, twice the width (advances are rounded to 1/8 pixel).
    EXPECT_NEAR(measure.line_width("Hello", 22, false), 2 * measure.line_width("Hello", 11, false), 0.5);
    EXPECT_EQ(measure.line_width("", 11, false), 0.0f);
    EXPECT_EQ(measure.line_width("Hello", 0, false), 0.0f);
    EXPECT_EQ(measure.line_width("Hello", NAN, false), 0.0f);
    // A family the set lacks falls back to the set's first.
    const FontCellTextMeasure other(fonts, "No Such Family");
    EXPECT_GT(other.line_width("Hello", 11, false), 0.0f);
}

TEST(CellTextFonts, AutofitSizesColumnsByTheWindowsFonts) {
    const auto fonts = cell_text_fonts_installed();
    ASSERT_TRUE(fonts);
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("iiiiiiiiii"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("WWWWWWWWWW"), nullptr, 0});
    Engine engine = cmdtest::engine_with(std::move(wb));
    hand_cell_text_fonts_to_engine(fonts);
    struct Restore {
        ~Restore() { set_cell_text_measure(nullptr); }
    } restore;
    ASSERT_TRUE(cmdtest::run(engine, "home.autofitColumnWidth", R"({"cols":"A:B"})").ok());
    const LineMap& cols = engine.active_document()->workbook->sheet(0).cols;
    const FontCellTextMeasure measure(fonts);
    const float narrow = measure.line_width("iiiiiiiiii", 11, false) + 2 * kCellTextInset;
    const float wide = measure.line_width("WWWWWWWWWW", 11, false) + 2 * kCellTextInset;
    // The column is the widest line plus the inset on each side, to the whole pixel.
    EXPECT_NEAR(cols.at(0).size.value_or(0), narrow, 1.0f);
    EXPECT_NEAR(cols.at(1).size.value_or(0), wide, 1.0f);
}

// Wrap Text on a sentence in a default column: the row is fitted to the
// lines the grid breaks it into at its words, not to its width over the
// column's (which left the last line of this one cut off).
TEST(CellTextFonts, WrappedTextFitsItsRowToTheWordsLines) {
    const auto fonts = cell_text_fonts_installed();
    ASSERT_TRUE(fonts);
    const std::string text = "A long text that should wrap over lines";
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->cells.set(0, 0, Cell{Value::text(text), nullptr, 0});
    Engine engine = cmdtest::engine_with(std::move(wb));
    hand_cell_text_fonts_to_engine(fonts);
    struct Restore {
        ~Restore() { set_cell_text_measure(nullptr); }
    } restore;
    ASSERT_TRUE(cmdtest::run(engine, "selection.set", R"({"range":"A1"})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "home.wrapText", "{}").ok());
    // The grid's own break of the text at the column's room (64 units less
    // the inset on each side, at 0.8 of a screen point a unit).
    toolkit::LayoutOptions options;
    options.max_width = (64.0 - 2 * kCellTextInset) * 0.8;
    options.wrap = true;
    const auto laid = toolkit::layout_text(*fonts, toolkit::FontRequest{"Carlito", 0.8 * 11.0 * 96 / 72, 400, false}, text,
                                           options);
    ASSERT_TRUE(laid.ok());
    const auto lines = static_cast<double>(laid->lines().size());
    const FontCellTextMeasure measure(fonts);
    ASSERT_GT(lines, std::ceil(measure.line_width(text, 11, false) / (64.0 - 2 * kCellTextInset)));
    const LineMap& rows = engine.active_document()->workbook->sheet(0).rows;
    ASSERT_TRUE(rows.contains(0));
    EXPECT_EQ(rows.at(0).size.value_or(0), std::ceil(lines * 11 * 96.0 / 72 * 1.22 + 5));
}

// A wrapped text fitted in the window's faces and printed in the machine's:
// at each column width the row holds every line the page prints, each
// whole inside the row (a line the fit did not count was printed above the
// row's top, where it was cut off).
TEST(CellTextFonts, AFittedRowHoldsEveryLineItPrints) {
    hand_cell_text_fonts_to_engine(ui::build_font_set(ui::UiLanguage::En, ui::FontSource{}), "cell",
                                   ui::cell_font_family);
    const auto shaper = MachinePdfTextShaper::create();
    ASSERT_TRUE(shaper);
    formats::pdf::set_pdf_text_shaper(shaper);
    struct Restore {
        ~Restore() {
            set_cell_text_measure(nullptr);
            formats::pdf::set_pdf_text_shaper(nullptr);
        }
    } restore;
    const std::string text = "Quarterly revenue of the northern regions, adjusted for the season";
    for (const int width : {40, 52, 64, 90, 131}) {
        SCOPED_TRACE("column width " + std::to_string(width));
        Engine engine = cmdtest::engine_with(new_workbook());
        ASSERT_TRUE(cmdtest::run(engine, "home.columnWidth", R"({"cols":"A:A","width":)" + std::to_string(width) + "}").ok());
        ASSERT_TRUE(cmdtest::run(engine, "home.fillColor", R"({"range":"A1","color":"#FFF2CC"})").ok());
        ASSERT_TRUE(cmdtest::run(engine, "home.wrapText", R"({"range":"A1"})").ok());
        ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range":"A1","values":[[")" + text + R"("]]})").ok());
        const auto drawn = cmdtest::run(engine, "file.printPreview", R"({"page":1,"drawing":true})");
        ASSERT_TRUE(drawn.ok());
        std::optional<kg::Json> cell;
        std::vector<kg::Json> lines;
        for (const kg::Json& call : (*drawn)["drawing"]["calls"]) {
            if (call["op"] == "rect" && call.value("fill", 0) == 0xFFF2CC) cell = call;
            if (call["op"] == "text") lines.push_back(call);
        }
        ASSERT_TRUE(cell);
        const double top = (*cell)["y"], bottom = top + (*cell)["h"].get<double>();
        // More than one line at each width, as many as the row was fitted to.
        const LineMap& rows = engine.active_document()->workbook->sheet(0).rows;
        ASSERT_TRUE(rows.contains(0));
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(rows.at(0).size.value_or(0), std::ceil(static_cast<double>(lines.size()) * 11 * 96.0 / 72 * 1.22 + 5));
        for (const kg::Json& line : lines) {
            const double baseline = line["y"], size = line["size"];
            EXPECT_GE(baseline - 0.8 * size, top) << line.dump();
            EXPECT_LE(baseline + 0.22 * size, bottom) << line.dump();
        }
    }
}

// A machine of no fonts of the window's own lists, whose configuration shows
// Courier New (upright, regular) as Liberation Mono and nothing else.
struct CourierOnly : ui::FontSource {
    bool exists(const std::string&) const override { return false; }
    std::optional<ui::FontCandidate> system_face(const std::vector<std::string>&) const override { return std::nullopt; }
    std::optional<ui::FontCandidate> matched_face(const std::string& face, bool bold, bool italic) const override {
        if (face != "Courier New" || bold || italic) return std::nullopt;
        for (const auto& family : toolkit::installed_font_families())
            if (family.name == "Liberation Mono") return ui::FontCandidate{family.files.front().path, 0};
        return std::nullopt;
    }
};

TEST(CellTextFonts, EachFaceMeasuresAndDrawsInItsOwnFamily) {
    const auto families = ui::build_font_set(ui::UiLanguage::En, CourierOnly{});
    ASSERT_FALSE(families.empty());
    // The per-face family comes last, after every fallback.
    EXPECT_EQ(families.back().name, "fnt:Courier New:nn");
    EXPECT_EQ(ui::cell_font_family("Courier New", false, false), "fnt:Courier New:nn");
    // Bold has no face of its own here: the generic family by the name.
    EXPECT_EQ(ui::cell_font_family("Courier New", true, false), "mono");
    EXPECT_EQ(ui::cell_font_family("courier new", false, false), "mono");
    auto fonts = toolkit::FontSet::create(families);
    ASSERT_TRUE(fonts.ok());
    const FontCellTextMeasure measure(*fonts, "Carlito", ui::cell_font_family);
    const auto mono = toolkit::text_width(**fonts, toolkit::FontRequest{"fnt:Courier New:nn", 11.0 * 96 / 72}, "Hello");
    ASSERT_TRUE(mono.ok());
    EXPECT_FLOAT_EQ(measure.face_line_width("Courier New", "Hello", 11, false, false), static_cast<float>(*mono));
    // Liberation Mono is wider than Carlito, which the measurer's own family is.
    EXPECT_GT(measure.face_line_width("Courier New", "Hello", 11, false, false), measure.line_width("Hello", 11, false));
    // A face without a family of its own measures as its generic family.
    EXPECT_FLOAT_EQ(measure.face_line_width("Unknown Face", "Hello", 11, false, false),
                    measure.line_width("Hello", 11, false));
    // The next build of the window's fonts takes the keys back.
    (void)ui::build_font_set(ui::UiLanguage::En, ui::FontSource{});
}

}  // namespace
}  // namespace kg::sheet

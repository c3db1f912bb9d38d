// The window's measurer of cell text on the toolkit's fonts, and column
// autofit through it once handed to the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/engine/tests/command_test_support.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"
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
    // 11 points are drawn at 11 × 96 / 72 pixels in Carlito.
    const auto expected = toolkit::text_width(*fonts, toolkit::FontRequest{"Carlito", 11.0 * 96 / 72, 400, false}, "Hello");
    ASSERT_TRUE(expected.ok());
    EXPECT_FLOAT_EQ(measure.line_width("Hello", 11, false), static_cast<float>(*expected));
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
    const float narrow = measure.line_width("iiiiiiiiii", 11, false) + 6;
    const float wide = measure.line_width("WWWWWWWWWW", 11, false) + 6;
    // The column is the widest line plus its padding, to the whole pixel.
    EXPECT_NEAR(cols.at(0).size.value_or(0), narrow, 1.0f);
    EXPECT_NEAR(cols.at(1).size.value_or(0), wide, 1.0f);
}

}  // namespace
}  // namespace kg::sheet

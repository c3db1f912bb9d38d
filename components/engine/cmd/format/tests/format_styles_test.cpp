// home.cellStyle: the built-in catalogue, the workbook's own named styles,
// number-format-only styles and the accent names.
#include <gtest/gtest.h>

#include "components/engine/cmd/format/format_commands.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "components/engine/cmd/format/tests/format_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using fmttest::style_at;

// A1 bold, red and formatted "0.00".
Engine formatted_engine(Workbook wb = new_workbook()) {
    Style s;
    s.font.bold = true;
    s.font.color = Color::from_rgb(0xFF0000);
    s.num_fmt = make_format_code("0.00");
    // The cell stores only the id that intern returns, so the style has to go into this workbook's
    // own table, before the workbook is moved into the engine.
    wb.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, wb.styles.intern(s)});
    return cmdtest::engine_with(std::move(wb));
}

TEST(CellStyles, WholeStylesAndNumberFormatOnlyStyles) {
    {
        Engine engine = formatted_engine();
        ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1"})").ok());  // "Normal"
        // Comparing the whole Style shows that bold and red are gone and that the number format
        // alone outlives Normal.
        Style expected = default_style();
        expected.num_fmt = make_format_code("0.00");
        EXPECT_EQ(style_at(engine, "A1"), expected);
    }
    {
        Engine engine = formatted_engine();
        ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1","name":"Heading 1"})").ok());
        // The reference points into the workbook's style table, so its last use comes before the
        // next command, which may put another workbook in place. Later checks call style_at again.
        const Style& s = style_at(engine, "A1");
        EXPECT_EQ(s.number_format(), "0.00");
        EXPECT_EQ(s.font.size, 15.0f);
        EXPECT_EQ(s.font.color, Color::from_theme(3));
        EXPECT_EQ(s.borders.bottom, (BorderLine{BorderStyle::Thick, Color::from_theme(4)}));
        EXPECT_EQ(s.named_style, "Heading 1");
        // The book now defines the style with its own look, once, not with
        // the cell's number format; Normal again is based on no named style.
        ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"B1","name":"Heading 1"})").ok());
        ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1","name":"Normal"})").ok());
        EXPECT_EQ(style_at(engine, "A1").named_style, "");
        const auto& listed = engine.active_document()->workbook->cell_styles;
        // Heading 1 was applied to two cells and Normal to one, yet there is a single entry:
        // repeats add nothing and Normal is not listed.
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].first, "Heading 1");
        EXPECT_EQ(listed[0].second, *builtin_cell_style("Heading 1", default_theme()));
    }
    {
        Engine engine = formatted_engine();
        // Percent carries a number format only: "0.00" becomes "0%" while the bold and red of A1
        // stay, and the name is still recorded on the cell.
        ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1","name":"Percent"})").ok());
        const Style& s = style_at(engine, "A1");
        EXPECT_EQ(s.number_format(), "0%");
        EXPECT_EQ(s.named_style, "Percent");
        EXPECT_TRUE(s.font.bold);
        EXPECT_EQ(s.font.color, Color::from_rgb(0xFF0000));
    }
    // This book has no styles of its own, so the name is looked up among the built-in ones, where
    // case matters and "heading 1" is unknown.
    Engine engine = engine_with_new_book();
    EXPECT_EQ(error_text(run(engine, "home.cellStyle", R"({"name":"heading 1"})")),
              "invalid parameters for `home.cellStyle`: unknown cell style `heading 1`");
}

TEST(CellStyles, TheWorkbooksOwnStylesComeFirst) {
    Workbook wb = new_workbook();
    Style heading = default_style();
    heading.font.italic = true;
    Style comma = default_style();
    comma.num_fmt = make_format_code("#,##0");
    comma.font.size = 30;
    // Both names also exist as built-in styles; the different looks given here tell which
    // definition was applied.
    wb.cell_styles = {{"Heading 1", heading}, {"Comma", comma}};
    Engine engine = formatted_engine(std::move(wb));
    ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1","name":"heading 1"})").ok());
    EXPECT_TRUE(style_at(engine, "A1").font.italic);
    // A1 starts out bold, so this shows that the workbook's heading replaced the font and did not
    // just add italic to it.
    EXPECT_FALSE(style_at(engine, "A1").font.bold);
    EXPECT_EQ(style_at(engine, "A1").named_style, "Heading 1");  // as the workbook spells it
    ASSERT_TRUE(run(engine, "home.cellStyle", R"({"range":"A1","name":"Comma"})").ok());
    EXPECT_EQ(style_at(engine, "A1").number_format(), "#,##0");
    // Comma stays a number-format-only style even when the workbook defines it: its code is used,
    // but its size of 30 is not. The 11 is what the heading, built on the default style, left
    // behind.
    EXPECT_EQ(style_at(engine, "A1").font.size, 11.0f);  // number format only
}

TEST(CellStyles, AccentNames) {
    const Theme theme = default_theme();
    struct Case {
        const char* name;
        int fill_theme;  // -1: unknown name
        int tint;
        int letters;
    };
    // AccentN fills with theme colour N + 3 for N from 1 to 6, read as a number, so "03" is 3. A
    // percentage p gives a tint of (100 - p) * 10: 20 gives 800 and 60 gives 400. Below zero it is
    // held at 0, hence 1000 for -50, while a missing or unreadable percentage acts like 100. The
    // names are case-sensitive.
    const Case cases[] = {
        {"20% - Accent1", 4, 800, 1},  {"+20% - Accent1", 4, 800, 1}, {"020% - Accent1", 4, 800, 1},
        {"60% - Accent6", 9, 400, 0},  {"100% - Accent1", 4, 0, 0},   {"0% - Accent1", 4, 1000, 1},
        {"-50% - Accent1", 4, 1000, 1}, {"abc% - Accent2", 5, 0, 0},  {"% - Accent2", 5, 0, 0},
        {"Accent3", 6, 0, 0},          {"Accent03", 6, 0, 0},         {"Accent0", -1, 0, 0},
        {"Accent7", -1, 0, 0},         {"Accent", -1, 0, 0},          {"Accent 1", -1, 0, 0},
        {"accent1", -1, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Style> s = builtin_cell_style(c.name, theme);
        if (c.fill_theme < 0) {
            EXPECT_FALSE(s) << c.name;
            continue;
        }
        // An assertion that ends the test, since the lines below dereference the optional.
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->fill, (Fill{FillPattern::Solid, Color::from_theme(static_cast<std::uint8_t>(c.fill_theme),
                                                                       static_cast<std::int16_t>(c.tint)),
                                 Color::automatic()}))
            << c.name;
        EXPECT_EQ(s->font.color, Color::from_theme(static_cast<std::uint8_t>(c.letters))) << c.name;
    }
    Theme major = theme;
    // Title takes its font from the theme's major font, so a changed copy of the theme must show
    // up in the style.
    major.major_font = "Cambria";
    EXPECT_EQ(builtin_cell_style("Title", major)->font.name, "Cambria");
}

}  // namespace
}  // namespace kg::sheet

#include "components/engine/cmd/format/style_application.h"

namespace kg::sheet {
namespace {

TEST(StyleRemap, OneSlotPerOldStyle) {
    StyleRemapTable table;
    // The entry comes back with a flag telling whether it is new. A new one holds no mapping yet,
    // and the caller has to fill it in.
    auto [slot, vacant] = style_remap_entry(table, 7);
    ASSERT_TRUE(vacant);
    slot->second = 9;
    for (int i = 0; i < 100; ++i) {
        const auto [again, vacant_again] = style_remap_entry(table, 7);
        EXPECT_FALSE(vacant_again);
        EXPECT_EQ(again->second, 9u);
    }
    // The ids 100 to 149 are all new and none equals 7, so the table ends with 50 + 1 entries. The
    // growth must leave the mapping of 7 intact.
    for (std::uint32_t id = 0; id < 50; ++id) {
        auto [s, v] = style_remap_entry(table, 100 + id);
        EXPECT_TRUE(v);
        s->second = id;  // filling a vacant slot never invalidates the others
    }
    EXPECT_EQ(table.size(), 51u);
    EXPECT_EQ(table.at(7), 9u);
}

TEST(StyleRemap, BoldingOneStyleAddsOneStyle) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range": "A1:C300", "values": [[1]]})").ok());
    // Counted after the values are set, so that only styles added by bolding show up in the
    // difference.
    const std::size_t before = engine.active_document()->workbook->styles.size();
    ASSERT_TRUE(cmdtest::run(engine, "home.bold", R"({"range": "A1:C300", "on": true})").ok());
    // 900 cells share one old style and must map to one new style. The bound is an upper one, so
    // it also holds if the bold style is already in the table.
    EXPECT_LE(engine.active_document()->workbook->styles.size(), before + 1);
}

}  // namespace
}  // namespace kg::sheet

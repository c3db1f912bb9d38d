// home.borders: lines by preset and position in the range, the neighbours
// "none" clears, line style texts and the size limit.
#include <gtest/gtest.h>

#include "components/engine/cmd/format/tests/format_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using fmttest::style_at;

// "LRTB" letters of the sides that carry a visible line.
std::string sides(const Engine& engine, const char* a1) {
    // Letters are appended in the fixed order L, R, T, B, so expected texts must keep it: "LRB"
    // can match, "BLR" cannot. Diagonal lines give no letter and need a check of their own.
    const Borders& b = style_at(engine, a1).borders;
    std::string out;
    if (b.left.style != BorderStyle::None) out += 'L';
    if (b.right.style != BorderStyle::None) out += 'R';
    if (b.top.style != BorderStyle::None) out += 'T';
    if (b.bottom.style != BorderStyle::None) out += 'B';
    return out;
}

TEST(Borders, PresetsByPositionInTheRange) {
    struct Case {
        const char* args;
        std::vector<std::pair<const char*, const char*>> expected;  // cell, sides
    };
    // Each range is judged by its own edges. In A1:C3 with "inside", B1 gets left, right and
    // bottom but no top, because its top is the edge of the range. In the last case B2 is the
    // bottom right corner of A1:B2 (RB) and the top left corner of B2:C3 (LT); the second range
    // adds to the first, which gives LRTB.
    const Case cases[] = {
        {R"({"range":"B2","preset":"outside"})", {{"B2", "LRTB"}}},
        {R"({"range":"B2","preset":"inside"})", {{"B2", ""}}},
        {R"({"range":"A1:C3","preset":"inside"})", {{"B2", "LRTB"}, {"A1", "RB"}, {"B1", "LRB"}, {"C3", "LT"}}},
        {R"({"range":"A1:C3","preset":"outside"})", {{"B2", ""}, {"A1", "LT"}, {"C3", "RB"}, {"B3", "B"}}},
        {R"({"range":"A1:C3"})", {{"A1", ""}, {"A3", "B"}, {"C3", "B"}}},  // default "bottom"
        {R"({"range":"A1:B2","preset":"insideVertical"})", {{"A1", "R"}, {"B2", "L"}}},
        {R"({"range":"A1:B2","preset":"topBottom"})", {{"A1", "T"}, {"A2", "B"}}},
        {R"({"range":"A1:A2","preset":"all","style":"none"})", {{"A1", ""}, {"A2", ""}}},
        {R"({"range":"A1:B2,B2:C3","preset":"outside"})", {{"B2", "LRTB"}, {"A1", "LT"}, {"C3", "RB"}}},
    };
    for (const Case& c : cases) {
        // A new book for each case, so lines drawn by one case cannot satisfy or spoil the next.
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "home.borders", c.args).ok()) << c.args;
        for (const auto& [cell, want] : c.expected) EXPECT_EQ(sides(engine, cell), want) << c.args << " " << cell;
    }
}

TEST(Borders, LineStylesAndColours) {
    struct Case {
        const char* args;
        BorderLine bottom;
    };
    const Color red = Color::from_rgb(0xFF0000);
    // A preset that names a line style beats `style`: "thickBottom" with "dotted" stays Thick.
    // Unknown style texts, including "Thick" with a capital, fall back to Thin, and an unreadable
    // colour falls back to automatic; neither fails the command.
    const Case cases[] = {
        {R"({"preset":"thickBottom","style":"dotted","color":"#FF0000"})", {BorderStyle::Thick, red}},
        {R"({"preset":"doubleBottom","color":"#FF0000"})", {BorderStyle::Double, red}},
        {R"({"style":"mediumDashDotDot"})", {BorderStyle::Thin, Color::automatic()}},
        {R"({"style":"Thick"})", {BorderStyle::Thin, Color::automatic()}},
        {R"({"style":"slantDashDot","color":"not a colour"})", {BorderStyle::SlantDashDot, Color::automatic()}},
        {R"({"style":"hair","color":{"theme":4}})", {BorderStyle::Hair, Color::from_theme(4)}},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "home.borders", c.args).ok()) << c.args;
        EXPECT_EQ(style_at(engine, "A1").borders.bottom, c.bottom) << c.args;
    }
}

TEST(Borders, NoneClearsTheFacingLinesOfTheNeighbours) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.borders", R"({"range":"A1:E5","preset":"all"})").ok());
    // The diagonal preset adds to the lines already there: A1 and D4 must still show all four
    // sides below.
    ASSERT_TRUE(run(engine, "home.borders", R"({"range":"A1:E5","preset":"diagonalUp"})").ok());
    ASSERT_TRUE(run(engine, "home.borders", R"({"range":"B2:C3","preset":"none"})").ok());
    EXPECT_EQ(sides(engine, "B2"), "");
    // sides() does not see diagonals, so their removal is checked directly.
    EXPECT_EQ(style_at(engine, "B2").borders.diag_up.style, BorderStyle::None);
    // Each cell sharing an edge with B2:C3 loses just the line on that edge: B1 its bottom, A2 its
    // right, D2 its left, B4 its top. A1 and D4 touch the range at a corner and keep all four.
    const std::pair<const char*, const char*> neighbours[] = {
        {"B1", "LRT"}, {"C1", "LRT"}, {"B4", "LRB"}, {"C4", "LRB"},
        {"A2", "LTB"}, {"A3", "LTB"}, {"D2", "RTB"}, {"D3", "RTB"}, {"A1", "LRTB"}, {"D4", "LRTB"}};
    for (const auto& [cell, want] : neighbours) EXPECT_EQ(sides(engine, cell), want) << cell;

    // At the sheet's corner there is no neighbour above or to the left; an
    // unknown preset changes no line but stores every cell of the range.
    Engine fresh = engine_with_new_book();
    ASSERT_TRUE(run(fresh, "home.borders", R"({"range":"A1","preset":"none"})").ok());
    // Clearing lines from a blank cell that has none must not leave a cell record behind.
    EXPECT_EQ(fresh.active_document()->workbook->sheet(0).cells.size(), 0u);
    ASSERT_TRUE(run(fresh, "home.borders", R"({"range":"A1:B3","preset":"Outside"})").ok());
    EXPECT_EQ(sides(fresh, "A1"), "");
}

TEST(Borders, SizeLimit) {
    Engine engine = engine_with_new_book();
    const std::string before = cmdtest::saved_text(engine);
    // ALL is column 1000, so A1:ALL2001 holds 2,001,000 cells. That is below
    // kMaxCellsFormattedOneByOne, so borders have a lower limit of their own. The small range
    // listed first must not be changed either, which the comparison of saved texts shows.
    EXPECT_EQ(error_text(run(engine, "home.borders", R"({"range":"A1,A1:ALL2001"})")),
              "invalid parameters for `home.borders`: selection too large");
    EXPECT_EQ(cmdtest::saved_text(engine), before);
}

}  // namespace
}  // namespace kg::sheet

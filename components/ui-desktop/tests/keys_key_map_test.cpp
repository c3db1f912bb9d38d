/*
 * Checks how key presses become actions, in two separate lookups, and how a clock time becomes a
 * spreadsheet serial. The general lookup takes the reported key, an optional physical key and the
 * modifiers, and gives a command, a dialog or a special kind. The grid lookup also needs the shape
 * of the selection, which the tests work out first and pass in with whether it is a single range.
 * Both return an empty optional for a chord they do not hold, so the tests assert a result before
 * reading it.
 */
#include <gtest/gtest.h>

#include "components/ui-desktop/keys/key_map.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Key;
using Kind = KeyAction::Kind;

// Sets ctrl and command together, so a case holds whichever of the two flags the lookup reads.
toolkit::Modifiers mods(bool ctrl, bool alt, bool shift) {
    toolkit::Modifiers m;
    m.ctrl = m.command = ctrl;
    m.alt = alt;
    m.shift = shift;
    return m;
}

// One chord and its expected action. The args are JSON text that is parsed before comparing, so
// spacing in them does not matter; id is empty for kinds that name no command.
struct ChordCase {
    Key key;
    bool ctrl, alt, shift;
    Kind kind;
    const char* id;
    const char* args;
};

}  // namespace

TEST(KeyMap, ChordsGiveTheirCommandsAndArguments) {
    // Pairs that differ only in Shift, such as Num2 as bold and as a time format, show that
    // modifiers must match exactly. The currency row needs the raw string delimiter j because its
    // format code contains a parenthesis followed by a quote, which would end a plain raw string.
    const ChordCase cases[] = {
        {Key::Num2, true, false, false, Kind::RunCommand, "home.bold", "{}"},
        {Key::Num2, true, false, true, Kind::RunCommand, "home.numberFormat", R"({"code":"h:mm AM/PM"})"},
        {Key::Num1, true, false, true, Kind::RunCommand, "home.numberFormat", R"({"code":"#,##0.00"})"},
        {Key::Backtick, true, false, true, Kind::RunCommand, "home.numberFormat", R"({"format":"General"})"},
        {Key::Num4, true, false, true, Kind::RunCommand, "home.numberFormat", R"j({"code":"$#,##0.00_);($#,##0.00)"})j"},
        {Key::Minus, true, false, true, Kind::RunCommand, "home.borders", R"({"preset":"none"})"},
        {Key::Space, false, false, true, Kind::RunCommand, "selection.row", "{}"},
        {Key::Space, true, false, false, Kind::RunCommand, "selection.column", "{}"},
        {Key::F9, true, true, false, Kind::RunCommand, "formulas.calculateNow", "{}"},
        {Key::F9, true, true, true, Kind::RunCommand, "formulas.calculateNow", "{}"},
        {Key::F12, false, false, false, Kind::RunCommand, "file.saveAs", "{}"},
        {Key::F, true, false, true, Kind::OpenDialog, "formatCells", R"({"tab":"Font"})"},
        {Key::F2, true, false, true, Kind::OpenDialog, "comment", R"({"threaded":true})"},
        {Key::F5, false, false, false, Kind::OpenDialog, "goTo", "{}"},
        {Key::Home, false, false, true, Kind::SelectToRowStart, "", "{}"},
        {Key::Quote, true, false, false, Kind::FormulaFromAbove, "", "{}"},
        {Key::Semicolon, true, false, true, Kind::InsertCurrentTime, "", "{}"},
    };
    for (const ChordCase& c : cases) {
        const auto a = key_chord_action(c.key, std::nullopt, mods(c.ctrl, c.alt, c.shift));
        ASSERT_TRUE(a) << key_name(c.key);
        EXPECT_EQ(a->kind, c.kind) << key_name(c.key);
        EXPECT_EQ(a->id, c.id) << key_name(c.key);
        EXPECT_EQ(a->args, Json::parse(c.args)) << key_name(c.key);
    }
    // Not in the map: Ctrl+Alt+2, Ctrl+Semicolon (the grid's chords type the date), plain letters.
    EXPECT_FALSE(key_chord_action(Key::Num2, std::nullopt, mods(true, true, false)));
    EXPECT_FALSE(key_chord_action(Key::Semicolon, std::nullopt, mods(true, false, false)));
    EXPECT_FALSE(key_chord_action(Key::A, std::nullopt, mods(false, false, false)));
    // Adding Alt turns the Ctrl+Shift+Minus of the table, which clears borders, into a zoom step
    // of -10.
    const auto zoom = key_chord_action(Key::Minus, std::nullopt, mods(true, true, true));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->zoom_step, -10);
}

TEST(KeyMap, ThePhysicalKeyDecidesExceptForNavigationKeys) {
    // A layout whose digit-1 key types something else still formats.
    const auto formatted = key_chord_action(Key::Plus, Key::Num1, mods(true, false, true));
    ASSERT_TRUE(formatted);
    EXPECT_EQ(formatted->args, (Json{{"code", "#,##0.00"}}));
    // A keypad arrow reports another physical key: the arrow still counts.
    const auto arrow = key_chord_action(Key::ArrowDown, Key::Num2, mods(false, true, false));
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->kind, Kind::CellDropDown);
}

TEST(KeyMap, CtrlChordsFollowTheShapeOfTheSelection) {
    const auto rows = Selection{{RangeRef::whole_rows(2, 4)}, {2, 0}, {2, 0}};
    const auto two_rows = Selection{{RangeRef::whole_rows(2, 4), RangeRef::whole_rows(7, 8)}, {7, 0}, {7, 0}};
    const auto cols = Selection{{RangeRef::whole_columns(1, 3)}, {0, 1}, {0, 1}};
    const auto cells = Selection{{RangeRef{{1, 1}, {3, 3}}}, {1, 1}, {1, 1}};
    // Spans every row and every column at once, so it could pass for either line kind. It must
    // count as Cells, which makes Ctrl+Minus open the dialog instead of deleting columns.
    const auto sheet = Selection{{RangeRef{{0, 0}, {kGridRows - 1, kGridColumns - 1}}}, {0, 0}, {0, 0}};
    EXPECT_EQ(selection_line_kind(rows), SelectionLineKind::Rows);
    EXPECT_EQ(selection_line_kind(cols), SelectionLineKind::Columns);
    EXPECT_EQ(selection_line_kind(cells), SelectionLineKind::Cells);
    EXPECT_EQ(selection_line_kind(sheet), SelectionLineKind::Cells);

    struct Row {
        Key key;
        bool shift;
        const Selection* sel;
        Kind kind;
        const char* id;
    };
    // Two row ranges open the insert dialog where a single one inserts rows directly. Equals
    // without Shift still yields an action, of kind Nothing, which differs from the empty result
    // for Q below.
    const Row table[] = {
        {Key::Minus, false, &cols, Kind::RunCommand, "home.deleteColumns"},
        {Key::Minus, false, &cells, Kind::OpenDialog, "deleteCells"},
        {Key::Minus, false, &sheet, Kind::OpenDialog, "deleteCells"},
        {Key::Equals, true, &rows, Kind::RunCommand, "home.insertRows"},
        {Key::Equals, true, &two_rows, Kind::OpenDialog, "insertCells"},
        {Key::Equals, false, &rows, Kind::Nothing, ""},
        {Key::Z, false, &cells, Kind::RunCommand, "edit.undo"},
        {Key::Z, true, &cells, Kind::RunCommand, "edit.redo"},
        {Key::Y, false, &cells, Kind::RunCommand, "edit.redo"},
        {Key::S, false, &cells, Kind::RunCommand, "file.save"},
        {Key::S, true, &cells, Kind::RunCommand, "file.saveAs"},
        {Key::Num0, true, &cells, Kind::RunCommand, "home.unhideColumns"},
        {Key::Semicolon, false, &cells, Kind::TodayDate, ""},
    };
    for (const Row& r : table) {
        const auto a = grid_chord_action(r.key, r.shift, selection_line_kind(*r.sel), r.sel->ranges.size() == 1);
        ASSERT_TRUE(a) << key_name(r.key);
        EXPECT_EQ(a->kind, r.kind) << key_name(r.key) << " " << r.id;
        EXPECT_EQ(a->id, r.id) << key_name(r.key);
    }
    EXPECT_FALSE(grid_chord_action(Key::Q, false, SelectionLineKind::Cells, true));
}

TEST(KeyMap, TheDateAndTimeAreTakenInUtc) {
    // 2026-12-29 15:30 UTC: serial 46385.645833...
    const double ms = 1798558200000.0;
    EXPECT_NEAR(serial_of_unix_ms(ms, false), 46385.0 + 15.5 / 24, 1e-9);
    // The flag selects the 1904 date system, whose serials are 1462 lower: 46385 becomes 44923,
    // with the same time fraction.
    EXPECT_NEAR(serial_of_unix_ms(ms, true), 46385.0 - 1462 + 15.5 / 24, 1e-9);
    // A negative time is not converted: plain arithmetic would land just under 25569, the serial
    // of 1970-01-01, but a fixed 46302.5 is expected.
    EXPECT_EQ(serial_of_unix_ms(-1, false), 46302.5);
}

}  // namespace kg::sheet::ui

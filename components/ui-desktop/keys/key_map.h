// The grid's key map: one key press in the sheet grid turned into an action
// of the window. Most chords run a command id with arguments (as a ribbon
// button does) or open a dialog; a few need the grid or the cell editor
// (extending the selection to a corner, a screen sideways, zoom steps,
// seeding the editor, the active cell's drop-down or context menu). Chords
// with Ctrl that the map leaves go to a second table (`grid_chord_action`),
// some of whose commands depend on the shape of the selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/input.h"

namespace kg::sheet::ui {

struct KeyAction {
    enum class Kind : std::uint8_t {
        RunCommand, OpenDialog, InsertCurrentTime, FormulaFromAbove, ValueFromAbove, SelectToFirstCell,
        SelectToLastUsedCell, SelectToRowStart, ScreenRight, ScreenLeft, CellContextMenu, CellDropDown, ZoomStep,
        TodayDate, PrintNow, Nothing,
    };
    Kind kind = Kind::Nothing;
    std::string id;  // the command id or the dialog kind
    Json args = Json::object();
    int zoom_step = 0;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// The key map's action for a press; none for a chord it does not hold.
// The physical key decides (so Ctrl+Shift+1 is found whatever the layout
// types there), except for the navigation keys, which go by their meaning.
std::optional<KeyAction> key_chord_action(toolkit::Key key, std::optional<toolkit::Key> physical,
                                          toolkit::Modifiers modifiers);

// What the selection is made of, for the chords that insert or delete.
enum class SelectionLineKind : std::uint8_t { Columns = 0, Rows = 1, Cells = 2 };
SelectionLineKind selection_line_kind(const Selection& selection);
// The Ctrl chords the key map leaves (Ctrl held); none for a key without one.
std::optional<KeyAction> grid_chord_action(toolkit::Key key, bool shift, SelectionLineKind kind, bool one_range);

// Carries out the key map's action for a press; false when the chord is not
// in it (or Ctrl+Alt with typed text in the frame: AltGr typing).
bool run_keyboard_shortcut(SpreadsheetUi& ui, toolkit::Context& ctx, toolkit::Key key,
                           std::optional<toolkit::Key> physical, toolkit::Modifiers modifiers);
// Carries out the second table's action for a Ctrl chord.
void run_grid_shortcut_action(SpreadsheetUi& ui, toolkit::Key key, toolkit::Modifiers modifiers);

// The editor opened on the active cell with `text`, the caret after it.
void edit_active_cell_with(SpreadsheetUi& ui, const std::string& text);
// The serial day number of a time in milliseconds since 1970 (UTC).
double serial_of_unix_ms(double ms, bool date1904);

}  // namespace kg::sheet::ui

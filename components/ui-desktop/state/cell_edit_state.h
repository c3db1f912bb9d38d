// One pending cell edit (`CellEditState`) and the small operations the
// formula editor, the editing road and the grid share on it: the cursor,
// inserting a pointed reference, whether the text is a formula and whether
// the cursor invites a reference, the function around the cursor, the
// function-name list, the coloured reference spans, the column
// AutoComplete and the texts of the function tips.
//
// Texts are UTF-8; the cursor is a character index, turned into a byte
// offset where the text is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::ui {

struct CellEditState {
    bool inserted_reference = false;  // a pointed reference spans [inserted_start, inserted_end) bytes
    std::size_t inserted_start = 0;
    std::size_t inserted_end = 0;
    std::string text;
    std::vector<std::string> candidates;  // the function-name list (at most 12, formula form)
    std::optional<std::string> suggestion;  // AutoComplete: a whole cell text of the column
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    std::size_t cursor = 0;  // characters
    std::size_t selected_candidate = 0;
    // The text whose function list Escape closed: the list stays closed
    // until the text changes.
    std::optional<std::string> candidates_closed_for;
    bool pointing = false;
    std::uint32_t pointed_row = 0;
    std::uint32_t pointed_column = 0;
    bool spanish = false;        // the Spanish formula form
    bool enter_mode = false;     // started by typing (arrows leave the cell or point)
    bool in_formula_bar = false;  // the editing place is the formula bar
    bool focus_request = false;  // the editing place's field takes the focus on its next draw
    bool cursor_changed = false;  // ... and takes `cursor` as its cursor
    // What an input method was composing when it started the edit (its text
    // and caret in characters): the field shows it from its first draw.
    std::optional<std::pair<std::string, std::size_t>> composition;
    bool fresh = false;
    // The fields' undo history is still the last edit's: dropped on the
    // first draw, so that Ctrl+Z never brings back another cell's text.
    bool old_history = false;
};

// A reference of a formula text: its bytes (sheet prefix included), the
// cells it names and its colour index (0..7, by first appearance).
struct ReferenceSpan {
    std::optional<std::string> sheet;
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
    std::uint8_t colour = 0;
    friend bool operator==(const ReferenceSpan&, const ReferenceSpan&) = default;
};

inline constexpr std::size_t kMaxFunctionCandidates = 12;

CellEditState new_cell_edit_state(std::uint32_t sheet, std::uint32_t row, std::uint32_t column, std::string text,
                                  bool enter_mode, bool in_formula_bar);
std::size_t cell_editor_cursor_offset(const CellEditState& edit);
// Inserts at the cursor, replacing the reference inserted before when the
// cursor still stands at its end; returns the new cursor.
std::size_t cell_editor_insert_text(CellEditState& edit, std::string_view inserted);
bool cell_editor_is_formula(const CellEditState& edit);
bool text_is_formula(std::string_view text);
bool cell_editor_accepts_reference(const CellEditState& edit);
// The function whose argument list holds the cursor, upper case, and the
// argument's index.
std::optional<std::pair<std::string, std::size_t>> function_call_at_cursor(const CellEditState& edit);
void update_function_candidates(CellEditState& edit, const std::vector<std::string>& names);
bool accept_function_candidate(CellEditState& edit);
std::vector<ReferenceSpan> formula_references(std::string_view text);
std::optional<std::string> autocomplete_suffix(std::string_view suggestion, std::string_view text);
std::optional<std::string> column_autocomplete(const Sheet& sheet, std::uint32_t row, std::uint32_t column,
                                               std::string_view text);

// The function catalogue, built once: entries with "name", "category",
// "signature" and "description"; and the names alone in catalogue order.
const std::vector<Json>& function_catalog();
const std::vector<std::string>& function_names();
std::optional<Json> function_catalog_entry(std::string_view name);
std::optional<std::string> function_signature_text(std::string_view name, bool spanish);
std::optional<std::string> function_description_text(std::string_view name, bool spanish);

// The signature tip's line as labels: the name and "(", the arguments with
// their separators, ")". The argument under the caret is bold (the last
// when the index runs past them), and a repeating "..." argument stays bold
// from its place on.
struct SignaturePiece {
    std::string text;
    bool bold = false;
    friend bool operator==(const SignaturePiece&, const SignaturePiece&) = default;
};
std::vector<SignaturePiece> signature_tip_pieces(std::string_view signature, bool spanish, std::size_t argument);

}  // namespace kg::sheet::ui

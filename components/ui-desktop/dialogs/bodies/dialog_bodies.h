// The dialogs with a body of their own, each drawn by the host into the
// window's content area with the frame's `apply` and `keep_open` flags.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

void format_cells_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void find_replace_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
void go_to_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void name_manager_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
void rules_manager_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui);
void insert_function_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
// The Insert Function filter: an empty search matches every entry, else the
// shown name or the description, ASCII-lowered, must contain it.
bool function_matches_search(const SpreadsheetUi& ui, std::string_view search, const Json& entry);
// A rules-manager row: "{n}. {type}  applies to {ranges}", its phrase in
// the language.
std::string rule_row_text(std::size_t index, const Json& rule, UiLanguage language);

// Goal Seek runs data.goalSeek itself on OK; `apply` then closes it.
void goal_seek_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply);
void solver_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void solver_results_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
void analysis_toolpak_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void select_data_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
// `run` is the host's apply flag: set by Enter or a click, it also closes.
void command_search_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& run);

// One issue of the spelling check as the dialog reads it (missing or
// malformed members empty).
struct SpellingIssue {
    std::string word;
    std::string cell;
    std::vector<std::string> suggestions;
};
std::vector<SpellingIssue> spelling_issues(const DialogState& state);
// Spelling: the grid's selection moves to each issue's cell in turn.
void spelling_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);

// Insert Chart: the body inserts on OK or a double click itself.
void recommended_charts_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
// The chart insert.chart would make from {type, subtype} (other members
// ignored) and the active sheet's selection, with its sheet; none when
// none can be made.
std::optional<std::pair<std::uint32_t, Chart>> chart_preview(const SpreadsheetUi& ui, const Json& type_args);
// insert.chart with the field map's type and subtype: the new chart becomes
// the selected object and the dialog closes; an error goes to the message
// box and the dialog stays open. The command's answer, or null.
Json recommended_chart_insert(SpreadsheetUi& ui, const DialogState& state, bool& keep_open);
// The chart choices, a row each: the chart type's icon in a 22-point cell
// (in `icon`), then the label in the interface language, selected when it
// is the dialog's choice. A click selects the row; a double click selects
// it and accepts (true).
bool chart_choice_list(toolkit::Ui& area, const SpreadsheetUi& ui, std::span<const ChartChoice> items, toolkit::Color icon,
                       DialogState& state);

void insert_picture_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);
void save_copy_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
// The window's own file dialog; the path chosen opens, saves or exports as
// the dialog's "purpose" says (open, saveAs, saveAndClose, export:pdf,
// export:html, export:csv; picture: into the Insert Picture dialog behind it).
void file_chooser_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);

// agents, macros, journal, pickList, statistics, accessibility, errorChecking and
// evaluateFormula: no OK/Cancel row; the pick list closes on a pick.
void info_dialog_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);
// About: the About, Contributors and Models tabs; no OK/Cancel row.
void about_body(toolkit::Ui& area, DialogState& state);
// The agents dialog's three texts: the introduction, the three command lines
// (one text, monospace) and the count of the engine's commands.
std::vector<std::string> agent_control_lines(const SpreadsheetUi& ui);
// "— VBA project (preserved, not run)" or "— {n} step(s)".
std::string macro_row_text(const Json& entry);
// The query's answer as JSON indented by two; "null" without one.
std::string json_result_text(const std::optional<Json>& data);
// The command journal newest first, at most 500: "{id} {compact arguments}".
std::vector<std::string> journal_lines(const SpreadsheetUi& ui);
// The distinct display texts above the active cell up to the first empty
// one, in byte order.
std::vector<std::string> pick_list_values(const SpreadsheetUi& ui);

// A value of the field map as text: a string as it is, a missing key as
// "", any other value as its compact JSON.
std::string dialog_text_value(const DialogState& state, std::string_view key);
// A single-line field on `values[key]`, written back when edited.
void dialog_text_field(toolkit::Ui& area, DialogState& state, const std::string& key, double width, const std::string& name);
// "A1 <= 10", "B2:B5 int": the sides trimmed; int and bin take no right side.
std::string solver_constraint_text(std::string_view lhs, std::string_view op, std::string_view rhs);
// What OK in Select Data Source sends: the chart, and the range, the series
// to drop or the categories only where they changed.
Json select_data_arguments(const DialogState& state);
std::vector<std::size_t> series_removals(const Json& remove);

// One command found by the command search: its id, label and menu path.
struct CommandSearchItem {
    std::string id;
    std::string label;
    std::string menu;
};
// The enabled commands in registry order whose label or id holds the query
// (ASCII case ignored); at most 40.
std::vector<CommandSearchItem> command_search_items(std::string_view query, const SpreadsheetUi& ui);

// The start page and the save-changes prompt: no OK/Cancel row; Escape and
// the close button leave the workbook open.
void start_page_body(toolkit::Ui& area, SpreadsheetUi& ui, bool& keep_open);
void save_changes_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open);

void sort_body(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open);

}  // namespace kg::sheet::ui

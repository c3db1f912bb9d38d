// Check-box cells (a style with the number format "checkbox" over TRUE or
// FALSE), the theme, border and background commands that fill in arguments
// and run another command, named cell styles and the add-ins answer.
#include <cstdio>
#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/extra/cell_controls_commands.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/drawings.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Counted per range, not over all ranges together. Inserting refuses a larger range, while
// checkbox_cells cuts it short.
constexpr std::uint64_t kMaxCheckboxCells = 100'000;

// The callers set keys on the result, which JSON allows on an object but not on an array or a
// number; other arguments therefore become an empty object.
kg::Json object_copy(const kg::Json& args) { return args.is_object() ? args : kg::Json::object(); }

// The cell's effective style with the "checkbox" format, centred.
std::uint32_t checkbox_style(Workbook& wb, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    // Takes the workbook as writable because the derived style is made in its style table.
    return derive_style_checkbox(wb.styles, effective_style_id(wb.sheet(sheet), row, col));
}

}  // namespace

// Lists cells row by row and stops within a row once a range has given its share. A range three
// columns wide and very long yields 33,333 full rows and one cell of the next. The count starts
// again for the next range.
std::vector<CellRef> checkbox_cells(std::span<const RangeRef> ranges) {
    std::vector<CellRef> cells;
    for (const RangeRef& range : ranges) {
        std::uint64_t taken = 0;
        for (std::uint32_t r = range.start.row; r <= range.end.row && taken < kMaxCheckboxCells; ++r) {
            for (std::uint32_t c = range.start.col; c <= range.end.col && taken < kMaxCheckboxCells; ++c, ++taken) {
                cells.push_back(CellRef{r, c});
            }
        }
    }
    return cells;
}

// Gives every cell of the ranges the check-box style and fills the blank ones with FALSE. Cells
// that already hold something keep their content.
CmdResult cmd_insert_checkbox(Engine& engine, kg::Json args) {
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (const RangeRef& range : *ranges) {
            // Tested before any cell of this range is written; a range of exactly 100,000 cells
            // still passes.
            if (range.row_count() * range.col_count() > kMaxCheckboxCells) {
                return CmdError::invalid_params("insert.checkbox", "range too large");
            }
            auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
            if (!writable.ok()) return std::move(writable).error();
            for (std::uint32_t r = range.start.row; r <= range.end.row; ++r) {
                for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                    // Derived before the cell is rewritten, since it builds on the style the cell
                    // has now.
                    const std::uint32_t style = checkbox_style(ctx.workbook, *sheet, r, c);
                    Sheet& s = *ctx.workbook.sheet_mut(*sheet);
                    const Cell* old = s.cells.get(r, c);
                    // A copy of the stored cell, so that its value and formula survive when the
                    // cell is set again below.
                    Cell cell = old != nullptr ? *old : Cell{};
                    // Only a cell with neither value nor formula becomes FALSE. A cell holding
                    // "abc" keeps its text and changes in style alone.
                    if (cell.value.is_empty() && !cell.formula) cell.value = Value::boolean(false);
                    cell.style = style;
                    set_cell_at(s, r, c, std::move(cell));
                    ctx.changed_cells.push_back(ChangedCell{*sheet, r, c});
                }
            }
        }
        return kg::Json(nullptr);
    });
}

// Flips one given cell or, without `cell`, the check boxes in the selection. Cells that are no
// check box are passed over silently, so a mixed selection is no error.
CmdResult cmd_cell_toggle_checkbox(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto given = arg_cell_ref(engine, args, "cell", *sheet);
    if (!given.ok()) return std::move(given).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::vector<CellRef> cells;
    if (*given) {
        cells.push_back(**given);
    } else {
        // The cap in checkbox_cells bounds the work when whole columns are selected: of one full
        // column, the first 100,000 rows are looked at.
        cells = checkbox_cells(doc->selection.ranges);
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (const CellRef& at : cells) {
            if (!is_checkbox_cell(ctx.workbook, *sheet, at.row, at.col)) continue;
            const Cell* cell = ctx.workbook.sheet(*sheet).cells.get(at.row, at.col);
            // A formula's value is its result, so it is not overwritten by hand; a position with
            // no stored cell has nothing to flip.
            if (cell == nullptr || cell->formula) continue;
            Value next;
            // An empty check box counts as unchecked and so turns TRUE. Numbers and text are left
            // alone, even under the check-box format.
            if (cell->value.is_bool()) next = Value::boolean(!cell->value.as_bool());
            else if (cell->value.is_empty()) next = Value::boolean(true);
            else continue;
            // The new value is worked out before the sheet is asked for as writable, and `cell`,
            // found through the read-only sheet, is not used afterwards. Asking only here also
            // means that a toggle which changes nothing never requests a writable sheet.
            ctx.workbook.sheet_mut(*sheet)->cells.get_mut(at.row, at.col)->value = std::move(next);
            ctx.changed_cells.push_back(ChangedCell{*sheet, at.row, at.col});
        }
        return kg::Json(nullptr);
    });
}

// Passes the arguments on to the theme command, adding the current theme's name when none is
// given. Only the key's presence counts, so a `name` of null is passed on as it is.
CmdResult cmd_page_layout_theme_colors(Engine& engine, kg::Json args) {
    kg::Json theme_args = object_copy(args);
    if (!theme_args.contains("name")) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        theme_args["name"] = doc->workbook->theme.name;
    }
    return execute_command(engine, "pageLayout.theme", std::move(theme_args));
}

// Changes fonts by sending the current colours and name along with them. `major` and `minor` are
// renamed to the keys of the theme command, and one that is absent goes as null.
CmdResult cmd_page_layout_theme_fonts(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Theme& theme = doc->workbook->theme;
    // `theme` refers into the document's workbook, so colours and name are put into the JSON
    // arguments before the other command runs and may replace that workbook.
    kg::Json colors = theme_color_texts(theme);
    const auto font = [&](const char* key) {
        return args.is_object() && args.contains(key) ? args[key] : kg::Json(nullptr);
    };
    return execute_command(engine, "pageLayout.theme",
                           kg::Json{{"colors", std::move(colors)}, {"majorFont", font("major")},
                                    {"minorFont", font("minor")}, {"name", theme.name}});
}

CmdResult cmd_page_layout_background(Engine& engine, kg::Json args) {
    // Only the JSON value true clears; 1 or the text "true" goes on to the insertion below.
    if (args.is_object() && args.contains("clear") && args["clear"] == kg::Json(true)) {
        return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
            // The second argument names the picture to keep; none is given, so no background
            // stays.
            remove_sheet_backgrounds(sheet, std::nullopt);
            return kg::Json(nullptr);
        });
    }
    kg::Json picture = object_copy(args);
    // `alt` and `at` are overwritten whatever the caller sent; the other keys reach the picture
    // command unchanged.
    picture["alt"] = std::string(kSheetBackgroundAlt);
    picture["at"] = "A1";
    CmdResult added = execute_command(engine, "insert.picture", std::move(picture));
    // Refused, no picture yet (the interface's chooser was asked for), or a
    // picture put into cell A1, which is no floating background: the sheet
    // keeps the background it had.
    if (!added.ok() || !added->is_object()) return added;
    const auto id = added->find("image");
    if (id == added->end() || !id->is_number_unsigned()) return added;
    // A sheet has one background: the new one takes the earlier one's
    // place. Both steps are parts of this command, so one undo puts the
    // earlier background back.
    const auto kept = id->get<std::uint32_t>();
    CmdResult replaced = edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        remove_sheet_backgrounds(sheet, kept);
        return kg::Json(nullptr);
    });
    if (!replaced.ok()) return replaced;
    // The insertion's own answer is returned, so the caller receives the new picture's id.
    return added;
}

// Translates `edge` into a border preset: the four sides keep their names, "outline" becomes
// "outside", and "grid" or any unknown text means "all". A `preset` sent by the caller is
// overwritten, while other keys pass through.
CmdResult cmd_home_draw_border(Engine& engine, kg::Json args) {
    const std::string edge(arg_str(args, "edge").value_or("grid"));
    std::string preset = "all";
    if (edge == "top" || edge == "bottom" || edge == "left" || edge == "right") preset = edge;
    else if (edge == "outline") preset = "outside";
    kg::Json borders = object_copy(args);
    borders["preset"] = preset;
    return execute_command(engine, "home.borders", std::move(borders));
}

// Saves the look of `fromCell`, or of the active cell without it, under a name in the workbook's
// list of cell styles. No cell is changed.
CmdResult cmd_home_new_cell_style(Engine& engine, kg::Json args) {
    const auto name_arg = arg_str(args, "name");
    if (!name_arg) return CmdError::invalid_params("home.newCellStyle", "missing `name`");
    const std::string name(*name_arg);
    const OpenWorkbook* doc = engine.active_document();
    // The sheet index is checked as well because the active sheet is read below without a further
    // test.
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    auto from = arg_cell_or_active(engine, args, "fromCell");
    if (!from.ok()) return std::move(from).error();
    const CellRef at = from->value_or(doc->selection.active_cell);
    const Workbook& wb = *doc->workbook;
    // The cell's look; a named style is based on nothing, whatever the cell is.
    Style style = wb.styles.get(effective_style_id(wb.sheet(wb.active_sheet), at.row, at.col));
    // Cleared on a copy, so the style that the cell itself uses keeps its name.
    style.named_style.clear();
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Names compare without regard to ASCII case, so saving "Total" replaces "total", and the
        // new entry goes to the end of the list. Letters outside ASCII must match exactly.
        std::erase_if(ctx.workbook.cell_styles, [&](const auto& entry) { return kg::ascii_iequals(entry.first, name); });
        ctx.workbook.cell_styles.emplace_back(name, style);
        return kg::Json{{"name", name}};
    });
}

// A fixed answer that reads nothing from the engine, so it works with no workbook open.
CmdResult cmd_home_add_ins(Engine&, kg::Json) {
    return kg::Json{{"addIns", kg::Json::array()}, {"hint", "Use cellforge-cli mcp or Automate › scripts"}};
}

}  // namespace kg::sheet

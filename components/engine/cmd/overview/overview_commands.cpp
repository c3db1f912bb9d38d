// app.commands, document.inspect, history.list and cell.get: reading the engine and the
// active document, changing nothing.
#include <cstdint>

#include "base/unicode_text.h"
#include "components/engine/cmd/overview/overview_commands.h"
#include "components/engine/cmd/overview/overview_json.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/display/cell_text.h"
#include "components/model/display/clipboard_text.h"
#include "components/engine/io/json_values.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Labels most recent first, at most `limit` of them.
kg::Json undo_labels_json(const std::vector<UndoEntry>& entries, std::size_t limit = SIZE_MAX) {
    // Entries lie oldest first, so walking them backwards gives the newest first. The limit is
    // compared with the labels already written: entries A, B, C with limit 2 give ["C","B"], and a
    // limit of 0 or an empty history gives [].
    kg::Json out = kg::Json::array();
    for (auto it = entries.rbegin(); it != entries.rend() && out.size() < limit; ++it) out.push_back(it->label);
    return out;
}

constexpr std::size_t kInspectHistoryLabels = 20;
// Indexed by the calculation mode's integer value, so the names must stand in the order of the
// enumerators. A new mode without a name here would read past the end of the array.
constexpr const char* kCalcModeNames[] = {"Automatic", "AutomaticExceptTables", "Manual"};
constexpr const char* kEditModeNames[] = {"Ready", "Enter", "Edit", "Point"};

// Indexed by the integer value of Value::kind(), so the order matters here as well. "picture" is
// no value kind: cmd_cell_get puts it in by itself when the cell holds a picture.
constexpr const char* kValueTypeNames[] = {"empty", "number", "text", "boolean", "error", "array"};

}  // namespace

// The list is taken by value so that each passing entry can be moved into its JSON object. The
// search text is used as given: "sort" finds data.sort, while "Sort" finds nothing, since only the
// command's side is lower-cased here.
kg::Json filter_command_list(std::vector<CommandInfo> commands, const std::optional<std::string>& search) {
    kg::Json out = kg::Json::array();
    for (CommandInfo& info : commands) {
        // Finding an empty string succeeds at position 0, which is why an empty search lets every
        // command pass. Lower-casing covers ASCII only, so other letters must match exactly.
        const bool passes = !search || kg::ascii_lower(info.id).find(*search) != std::string::npos ||
                            kg::ascii_lower(info.label).find(*search) != std::string::npos;
        if (passes) out.push_back(command_info_into_json(std::move(info)));
    }
    return out;
}

// Lower-cases the search text, which filter_command_list expects to be done already. "UNDO" thus
// finds edit.undo by its id and history.list by its label "Undo History". A missing argument stays
// absent and lists everything.
CmdResult cmd_app_commands(Engine& engine, kg::Json args) {
    const auto search = arg_str(args, "search");
    return filter_command_list(list_command_specs(engine),
                               search ? std::optional<std::string>(kg::ascii_lower(*search)) : std::nullopt);
}

CmdResult cmd_document_inspect(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    kg::Json sheets = kg::Json::array();
    // The theme goes along because a sheet's tab color is turned into hex with its help.
    for (const SharedSheet& sheet : wb.sheets) sheets.push_back(sheet_inspect_json(*sheet, wb.theme));
    kg::Json names = kg::Json::array();
    for (const DefinedName& name : wb.names) names.push_back(defined_names_inspect_json(name));
    std::string selection;
    // The comma is added only once the text has something in it, so ranges A1:B2 and D4 give
    // "A1:B2,D4" with no comma at either end.
    for (const std::string& a1 : ranges_to_a1_texts(doc->selection.ranges)) selection += (selection.empty() ? "" : ",") + a1;
    return kg::Json{{"title", document_title(*doc)},
                    {"path", io::json_from_opt_string(doc->path)},
                    {"dirty", doc->modified()},
                    {"activeSheet", wb.active_sheet},
                    {"sheets", std::move(sheets)},
                    {"selection", selection},
                    {"activeCell", cell_ref_to_a1(doc->selection.active_cell)},
                    {"names", std::move(names)},
                    {"calcMode", kCalcModeNames[static_cast<int>(wb.calc.mode)]},
                    {"undo", undo_labels_json(doc->undo, kInspectHistoryLabels)},
                    {"redo", undo_labels_json(doc->redo, kInspectHistoryLabels)},
                    {"theme", wb.theme.name},
                    {"mode", kEditModeNames[static_cast<int>(engine.edit_mode)]}};
}

// Gives both histories in full, newest first, where document.inspect stops at
// kInspectHistoryLabels.
CmdResult cmd_history_list(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return kg::Json{{"undo", undo_labels_json(doc->undo)}, {"redo", undo_labels_json(doc->redo)}};
}

// The sheet is resolved before the cell, since reading the `cell` argument needs the sheet index.
// An error in either ends the command with that error. Without `cell`, the active cell's address
// is used, on whichever sheet was resolved.
CmdResult cmd_cell_get(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto at = arg_cell_ref(engine, args, "cell", *sheet);
    if (!at.ok()) return std::move(at).error();
    const OpenWorkbook* doc = engine.active_document();
    const Workbook& wb = *doc->workbook;
    const CellRef cell = at->value_or(doc->selection.active_cell);
    const Sheet& s = wb.sheet(*sheet);
    const Value v = cell_value_at(s, cell.row, cell.col);
    // Null when nothing is stored at this position, so the formula below is read only after a null
    // check. The value is read separately, because a cell filled by another cell's spill has a
    // value without a formula of its own.
    const Cell* stored = s.cells.get(cell.row, cell.col);
    const auto picture = s.cell_pictures.find(cell);

    // Starts as JSON null and stays so for a cell without a picture. For a picture only the byte
    // count is reported, which keeps the image data out of the answer.
    kg::Json picture_json = nullptr;
    if (picture != s.cell_pictures.end()) {
        picture_json = kg::Json{{"mime", picture->second->mime},
                                {"alt", picture->second->alt},
                                {"bytes", picture->second->data.size()}};
    }
    kg::Json spilled_from = nullptr;
    kg::Json spill = nullptr;
    // A cell is either the anchor of a spill or a member of one, so at most one of the two fields
    // is set. With =SEQUENCE(2) in A1, A1 answers spill "A1:A2" and A2 answers spilledFrom "A1".
    if (auto own = s.spill_anchors.find(cell); own != s.spill_anchors.end()) {
        spill = range_ref_to_a1(own->second);
    } else if (s.spilled.contains(cell)) {
        // The anchors are keyed by their own cell, so a member's anchor has to be searched for by
        // extent. The `spilled` test above spares ordinary cells this walk.
        for (const auto& [anchor, extent] : s.spill_anchors) {
            if (extent.contains(cell)) {
                spilled_from = cell_ref_to_a1(anchor);
                break;
            }
        }
    }
    const auto merge = find_merge_at(s, cell.row, cell.col);
    const auto comment = s.comments.find(cell);
    const auto link = s.hyperlinks.find(cell);
    // A picture overrides the type that the value's kind would give. The formula text is stored
    // without its equals sign, so one is put in front. Parts the cell lacks are answered as null,
    // so the keys are the same for every cell.
    return kg::Json{
        {"cell", cell_ref_to_a1(cell)},
        {"value", cell_value_to_json(v)},
        {"type", picture != s.cell_pictures.end() ? "picture" : kValueTypeNames[static_cast<int>(v.kind())]},
        {"formula", stored != nullptr && stored->formula ? kg::Json("=" + stored->formula->text()) : kg::Json(nullptr)},
        {"text", cell_display_text(wb, *sheet, cell.row, cell.col)},
        {"input", cell_input_text_at(s, cell.row, cell.col)},
        {"picture", std::move(picture_json)},
        {"spilledFrom", std::move(spilled_from)},
        {"spill", std::move(spill)},
        {"style", io::style_to_json(wb.styles.get(effective_style_id(s, cell.row, cell.col)))},
        {"merge", merge ? kg::Json(range_ref_to_a1(*merge)) : kg::Json(nullptr)},
        {"comment", comment != s.comments.end() ? comment_to_json(comment->second) : kg::Json(nullptr)},
        {"hyperlink", link != s.hyperlinks.end() ? hyperlink_to_json(link->second) : kg::Json(nullptr)}};
}

CmdResult cmd_sheet_read(Engine& engine, kg::Json args) {
    constexpr std::uint64_t kMaxReadCells = 1'000'000;
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return std::move(sheet_index).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const Sheet& s = wb.sheet(*sheet_index);
    const std::optional<RangeRef> used = sheet_used_range(s);
    RangeRef range;
    if (arg_str(args, "range")) {
        auto given = arg_single_range(engine, args);
        if (!given.ok()) return std::move(given).error();
        range = *given;
        // Catches whole columns and ranges that span every column, which are whole rows. These are
        // cut to the used range: with data in A1:C3, A:B is read as A1:B3 and not down to the
        // sheet's last row. A bounded range is read exactly as given.
        const bool whole = range.is_whole_columns() || (range.start.col == 0 && range.end.col == kLastCol);
        if (whole && used) {
            const auto cut = range_intersection(range, *used);
            // When the used range lies elsewhere there is nothing to cut to, and the range shrinks
            // to its first cell: E:F on a sheet used in A1:C3 answers for E1.
            range = cut ? *cut : RangeRef::cell(range.start);
        }
    } else if (used) {
        range = *used;
    } else {
        // An empty sheet read without `range` is a success with no rows, not an error.
        return kg::Json{{"range", nullptr}, {"values", kg::Json::array()}};
    }
    // Both ends are inclusive, hence the added ones. Widening to 64 bits before multiplying keeps
    // a huge range from wrapping round to a small count and passing the limit. A1:J100000 is
    // 100,000 × 10 = 1,000,000 cells and passes; A1:J100001 is 1,000,010 and is refused before any
    // row is built.
    const std::uint64_t cells =
        (std::uint64_t{range.end.row} - range.start.row + 1) * (std::uint64_t{range.end.col} - range.start.col + 1);
    if (cells > kMaxReadCells)
        return CmdError::invalid_params_owned("sheet.read", "range larger than 1,000,000 cells; read it in parts");
    const bool formulas = arg_bool(args, "formulas").value_or(false);
    const bool formatted = arg_bool(args, "formatted").value_or(false);
    kg::Json rows = kg::Json::array();
    // The counters are wider than the 32-bit coordinates, so the inclusive comparison still ends
    // when the last row or column is the largest 32-bit number.
    for (std::uint64_t r = range.start.row; r <= range.end.row; ++r) {
        kg::Json row = kg::Json::array();
        for (std::uint64_t c = range.start.col; c <= range.end.col; ++c) {
            const auto rr = static_cast<std::uint32_t>(r), cc = static_cast<std::uint32_t>(c);
            const Cell* stored = s.cells.get(rr, cc);
            // `formulas` comes before `formatted`. With both set, formula cells give their formula
            // and the rest their display text; with `formulas` alone the rest give plain values.
            if (formulas && stored != nullptr && stored->formula) row.push_back("=" + stored->formula->text());
            else if (formatted) row.push_back(cell_display_text(wb, *sheet_index, rr, cc));
            else row.push_back(cell_value_to_json(cell_value_at(s, rr, cc)));
        }
        rows.push_back(std::move(row));
    }
    return kg::Json{{"range", range_ref_to_a1(range)}, {"sheet", s.name}, {"values", std::move(rows)}};
}

CmdResult cmd_selection_stats(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // Checked before the sheet is fetched by this index. An index beyond the sheets gets the same
    // answer as having no workbook.
    if (wb.active_sheet >= wb.sheet_count()) return CmdError::no_workbook();
    const SelectionStats stats = selection_statistics(wb.sheet(wb.active_sheet), doc->selection.ranges);
    return serialize_selection_stats(stats);
}

}  // namespace kg::sheet

// The slicer commands. Everything that can refuse a command is checked on
// the document's workbook before the edit transaction; the body only makes
// the change. A slicer's filtering is the sheet's AutoFilter: its selection
// becomes the Values criterion of its column.
#include "components/engine/cmd/slicer/slicer_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/cmd/support/data/slicers.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Toggle, clear and delete first find their slicer on the active sheet of the open document;
// insert works out its table, column and position there. Only then does run_edit_transaction look
// the sheet up again in its own workbook and write. Toggle and clear meet in
// set_selection_and_filter and differ just in the selection they pass. That selection is optional:
// no value shows everything, while an empty list is a real selection that matches no data row.
constexpr std::string_view kInsertParam = "insert.slicer";
constexpr std::string_view kToggleParam = "slicer.toggle";
constexpr std::uint32_t kLastColumn = 16383;  // XFD
constexpr std::uint32_t kMaxButtonColumns = 10;
constexpr double kMinSize = 60;
constexpr double kMaxSize = 10000;

// A position rather than a pointer, because it is found in the document's workbook and used again
// in the transaction's. The index holds only while the slicer list is unchanged, so take it afresh
// for each command.
struct FoundSlicer {
    std::uint32_t sheet = 0;
    std::size_t index = 0;
    std::uint32_t id = 0;
};

// The slicer a command acts on, on the active sheet: the one with the
// `slicer` id, or the last one added when no id is given.
kg::Result<FoundSlicer, CmdError> find_slicer(const Engine& engine, const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& workbook = *doc->workbook;
    const std::uint32_t sheet = workbook.active_sheet;
    if (sheet < workbook.sheet_count()) {
        const std::vector<Slicer>& slicers = workbook.sheet(sheet).slicers;
        // An id that matches nothing is refused; it does not fall back to the last slicer. Only an
        // id that is absent or does not read as a number takes that branch.
        if (const auto id = arg_u32(args, "slicer")) {
            for (std::size_t i = 0; i < slicers.size(); ++i) {
                if (slicers[i].id == *id) return FoundSlicer{sheet, i, *id};
            }
        } else if (!slicers.empty()) {
            return FoundSlicer{sheet, slicers.size() - 1, slicers.back().id};
        }
    }
    return CmdError::invalid_params("slicer", "no slicer on this sheet");
}

// The selection after toggling `value` among `items` (all texts compared
// ASCII case-insensitively); none means every value is selected.
std::optional<std::vector<std::string>> toggled_selection(const std::optional<std::vector<std::string>>& current,
                                                          const std::vector<std::string>& items,
                                                          std::string_view value, bool multi) {
    if (!multi) {
        // Toggling the sole selected value again lifts the selection: with {"West"} selected,
        // "west" gives no selection. Any other value replaces the whole list.
        if (current && current->size() == 1 && kg::ascii_iequals(current->front(), value)) return std::nullopt;
        return std::vector<std::string>{std::string(value)};
    }
    // With no selection every value counts as selected, so a multi toggle starts from the full
    // list: "East" among East, West, North leaves West, North.
    std::vector<std::string> next = current ? *current : items;
    if (const std::optional<std::size_t> hit = position_in_list_ci(value, next)) {
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(*hit));
    } else {
        next.emplace_back(value);
    }
    // A list that has grown back to every value becomes "no selection", so the column carries no
    // needless criterion. An emptied list is not folded this way and stays an empty selection.
    if (next.size() == items.size() && all_in_list_ci(items, next)) return std::nullopt;
    return next;
}

// With the limits 60 and 10000, a width of 20 becomes 60, 50000 becomes 10000, and a missing one
// takes the fallback.
float clamped_size(const kg::Json& args, std::string_view key, double fallback) {
    const double value = arg_f64(args, key).value_or(fallback);
    // NaN takes the fallback; the clamp keeps every other value in range.
    return static_cast<float>(value == value ? std::clamp(value, kMinSize, kMaxSize) : fallback);
}

CmdResult set_selection_and_filter(Engine& engine, const FoundSlicer& found,
                                   std::optional<std::vector<std::string>> selection) {
    // A sheet filter on other cells cannot hold the selection; clearing one
    // leaves that filter alone.
    const Sheet& current = engine.active_document()->workbook->sheet(found.sheet);
    // Decided before the transaction and used again inside it, so the refusal and the write rest
    // on the same answer.
    const bool takes = sheet_filter_takes_slicer(current, current.slicers.at(found.index));
    if (!takes && selection)
        return CmdError::msg("The sheet's filter covers other cells: clear it (Data > Filter) to filter with this slicer.");
    // The body moves the selection out of the enclosing scope, so it can do its work only once.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, found.sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->slicers.at(found.index).selected = std::move(selection);
        // The call passes the slicer's id and not the selection, so the slicer must already hold
        // its new selection here.
        if (takes) apply_slicer_filter(ctx.workbook, found.sheet, found.id);
        // Hiding rows changes no cell value, yet formulas such as SUBTOTAL depend on which rows
        // are shown, so they have to be recalculated too.
        ctx.full_recalc = true;
        ctx.only_rows_shown = true;
        return kg::Json(nullptr);
    });
}

}  // namespace

CmdResult cmd_insert_slicer(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    auto sheet_index = arg_sheet_index(engine, args);
    if (!sheet_index.ok()) return std::move(sheet_index).error();
    const Workbook& workbook = *doc->workbook;
    const Sheet& sheet = workbook.sheet(*sheet_index);

    const Table* table = nullptr;
    // A given name is looked up on the target sheet alone. An unknown name leaves the table null
    // and is refused, even when the active cell is inside another table.
    if (const auto name = arg_str(args, "table")) {
        for (const Table& t : sheet.tables) {
            if (kg::ascii_iequals(t.name, *name)) {
                table = &t;
                break;
            }
        }
    } else {
        const CellRef active = doc->selection.active_cell;
        table = find_table_at(sheet, active.row, active.col);
    }
    if (table == nullptr) return CmdError::msg("Select a cell inside a table first, or pass `table`.");

    // The corners are put in order first, because the offsets and the default position below count
    // from the left, right and top edges.
    const std::uint32_t first_col = std::min(table->range.start.col, table->range.end.col);
    const std::uint32_t last_col = std::max(table->range.start.col, table->range.end.col);
    const std::uint32_t first_row = std::min(table->range.start.row, table->range.end.row);
    std::size_t column = 0;
    if (const auto name = arg_str(args, "column")) {
        const auto index = table->column_index_by_name(*name);
        if (!index) return CmdError::invalid_params_owned(kInsertParam, "table has no column `" + std::string(*name) + "`");
        column = *index;
    } else {
        if (table->columns.empty()) return CmdError::invalid_params(kInsertParam, "the table has no columns");
        const std::uint32_t active_col = doc->selection.active_cell.col;
        // The first test keeps the unsigned subtraction from wrapping. For a table over A1:C8 with
        // C4 active, 2 - 0 picks the third column; an active cell outside the table's columns
        // leaves the first one.
        if (active_col >= first_col && active_col - first_col < table->columns.size()) column = active_col - first_col;
    }

    auto at = arg_cell_or_active(engine, args, "at");
    if (!at.ok()) return std::move(at).error();
    // By default the slicer starts level with the header, one free column to the right: a table
    // ending in column C puts it at E. The minimum keeps a table at the sheet's edge within the
    // last column.
    const CellRef cell = at->value_or(CellRef{first_row, std::min(last_col + 2, kLastColumn)});

    const std::uint32_t columns = std::clamp<std::uint32_t>(arg_u32(args, "columns").value_or(1), 1, kMaxButtonColumns);
    Slicer slicer;
    slicer.id = next_drawing_object_id(workbook);
    slicer.table = table->name;
    slicer.column = table->columns[column].name;
    slicer.caption = slicer.column;
    slicer.anchor = Anchor{cell, 4, 4, clamped_size(args, "width", 168), clamped_size(args, "height", 200),
                           AnchorMode::MoveOnly};
    slicer.columns = columns;
    const std::uint32_t target = *sheet_index;
    // Copied now because the slicer is moved into the sheet, and the reply still needs its id.
    const std::uint32_t id = slicer.id;

    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, target);
        if (!writable.ok()) return std::move(writable).error();
        (*writable)->slicers.push_back(std::move(slicer));
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return kg::Json{{"slicer", id}};
}

CmdResult cmd_slicer_toggle(Engine& engine, kg::Json args) {
    auto found = find_slicer(engine, args);
    if (!found.ok()) return std::move(found).error();
    const auto value = arg_str(args, "value");
    if (!value) return CmdError::invalid_params(kToggleParam, "missing `value`");
    const Workbook& workbook = *engine.active_document()->workbook;
    const Slicer& slicer = workbook.sheet(found->sheet).slicers[found->index];
    // The list is empty when the slicer's table is gone, so every toggle is then refused as a
    // value not in the column.
    const std::vector<std::string> items = column_distinct_values(workbook, found->sheet, slicer.table, slicer.column);
    if (!any_in_list_ci(*value, items)) return CmdError::invalid_params(kToggleParam, "value is not in the column");
    const auto multi = arg_bool(args, "multi");
    // The comparison with an engaged true makes an absent or unreadable `multi` count as false.
    auto selection = toggled_selection(slicer.selected, items, *value, multi == std::optional<bool>(true));
    return set_selection_and_filter(engine, *found, std::move(selection));
}

CmdResult cmd_slicer_clear(Engine& engine, kg::Json args) {
    auto found = find_slicer(engine, args);
    if (!found.ok()) return std::move(found).error();
    return set_selection_and_filter(engine, *found, std::nullopt);
}

CmdResult cmd_slicer_delete(Engine& engine, kg::Json args) {
    auto found = find_slicer(engine, args);
    if (!found.ok()) return std::move(found).error();
    const Sheet& before = engine.active_document()->workbook->sheet(found->sheet);
    // Worked out while the slicer still exists, since the transaction removes it before the
    // criterion is erased.
    const std::optional<std::uint32_t> col = slicer_sheet_column(before, before.slicers[found->index]);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, found->sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        Sheet& s = **sheet;
        remove_drawing_object_by_id(s.slicers, found->id);
        if (s.autofilter && col) {
            // Criteria are keyed by their offset within the filter range, not by sheet column, so
            // the column is converted before comparing.
            const std::uint32_t offset = autofilter_offset(*s.autofilter, *col);
            std::erase_if(s.autofilter->criteria, [&](const FilterColumn& c) { return c.first == offset; });
        }
        // Must follow the erase: it shows the rows that only the removed criterion was hiding,
        // while the criteria of other columns keep theirs hidden.
        apply_autofilter(ctx.workbook, found->sheet);
        ctx.full_recalc = true;
        ctx.only_rows_shown = true;
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet

// The grid's pop-ups, opened by a press the grid reports
// (`GridViewState::popup_request`): the column filter list under a filter
// button (sort, search, a check box per value, "Clear Filter", "Apply"),
// the cell menu and the menus of column and row headers. Everything they
// change goes through the command road.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

// One value of the filter list, whether it is checked and, for a date, its
// day.
struct FilterValue {
    std::string text;
    bool checked = true;
    std::optional<FilterDay> date = std::nullopt;
    friend bool operator==(const FilterValue&, const FilterValue&) = default;
};

// The `data.filterBy` arguments of Apply: a value counts as checked only
// when it is checked and matches the search; all counted clears the
// column's filter, else the counted values ("(Blanks)" as "blanks"),
// dates by their days ("dates": year, month, day), so the filter is a date
// filter as a file keeps it.
Json filter_apply_args(std::uint32_t column, const std::vector<FilterValue>& values, std::string_view search);
// The values as Apply counts them: (text, checked and matching the search).
std::vector<std::pair<std::string, bool>> counted_filter_values(const std::vector<FilterValue>& values,
                                                                 std::string_view search);

// A menu entry: its label (English, translated when drawn) and what it
// runs; the label "-" is a separator.
struct ContextMenuEntry {
    std::string label;
    std::string id;
};
const std::vector<ContextMenuEntry>& cell_context_menu_entries();
const std::vector<ContextMenuEntry>& header_context_menu_entries(bool rows);

// The menus' extra paste entry for what the engine clipboard holds: none
// when it is empty; for a cut from the active workbook "Insert Cut Cells"
// when it took whole rows or whole columns, else none; for a copy (or a
// cut from another workbook) "Insert Copied Cells" for whole rows or
// columns, "Insert Copied Cells…" (which asks how to shift) for a block.
std::optional<ContextMenuEntry> insert_copied_cells_item(const Engine& engine);
// A menu's entries with the extra paste entry before the one labelled
// `before`.
std::vector<ContextMenuEntry> with_insert_copied_cells(const std::vector<ContextMenuEntry>& entries, const Engine& engine,
                                                       std::string_view before);

// Shows the pop-up the grid asked for, if any, for one frame.
void show_grid_popups(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui

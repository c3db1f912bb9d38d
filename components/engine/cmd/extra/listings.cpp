/*
 * Builds JSON arrays from the command log, the script store, the engine and a workbook, reading
 * its inputs without changing them. Recorded steps carry the `command` and `params` keys that a
 * script run reads back, so the two must change together.
 */
#include "components/engine/cmd/extra/listings.h"

#include <algorithm>

#include "components/engine/cmd/support/records/command_records.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

kg::Json recorded_actions_json(std::span<const CommandLogEntry> log, std::size_t mark) {
    kg::Json steps = kg::Json::array();
    // `mark` is a position in the log as it stands now, so the caller first takes off the trimmed
    // entries: a recording begun at 120 with 100 trimmed passes 20. A mark at or past the end
    // gives an empty array.
    for (std::size_t i = mark; i < log.size(); ++i) {
        if (log[i].id.starts_with("automate.")) continue;
        steps.push_back(kg::Json{{"command", log[i].id}, {"params", log[i].args}});
    }
    return steps;
}

kg::Json script_list_json(const kg::Json& store) {
    kg::Json out = kg::Json::array();
    if (!store.is_object()) return out;
    // Objects keep their keys in byte order, so items() already is.
    for (const auto& [name, steps] : store.items()) {
        out.push_back(kg::Json{{"name", name}, {"steps", steps.is_array() ? steps.size() : 0}});
    }
    return out;
}

kg::Json window_list_json(const Engine& engine) {
    kg::Json out = kg::Json::array();
    for (std::size_t i = 0; i < engine.workbooks.size(); ++i) {
        // `hidden_windows` holds positions in `engine.workbooks`, the same numbers given out as
        // `index`.
        const bool hidden =
            std::find(engine.hidden_windows.begin(), engine.hidden_windows.end(), i) != engine.hidden_windows.end();
        out.push_back(kg::Json{{"active", i == engine.active},
                               {"hidden", hidden},
                               {"index", i},
                               {"title", document_title(engine.workbooks[i])}});
    }
    return out;
}

kg::Json table_connections_json(const Workbook& workbook) {
    kg::Json out = kg::Json::array();
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const Table& t : sheet->tables) {
            // Both end rows belong to the range, so rows 3 to 10 give 7. The comparison keeps a
            // reversed range at 0, where the unsigned subtraction would wrap.
            const std::uint32_t rows = t.range.end.row >= t.range.start.row ? t.range.end.row - t.range.start.row : 0;
            out.push_back({{"name", t.name}, {"sheet", sheet->name}, {"range", range_ref_to_a1(t.range)}, {"rows", rows}});
        }
    }
    return out;
}

kg::Json range_row_json(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col) {
    kg::Json out = kg::Json::array();
    for (std::uint32_t c = first_col; c <= last_col; ++c) {
        out.push_back(cell_preview_json(cell_value_at(sheet, row, c)));
        // Leaving before the increment ends the loop even when `last_col` is the largest 32-bit
        // value, where `c` would wrap to 0. A `first_col` past `last_col` gives an empty array.
        if (c == last_col) break;
    }
    return out;
}

std::vector<kg::Json> range_rows_json(const Sheet& sheet, std::uint32_t first_row, std::uint32_t last_row,
                                      std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<kg::Json> rows;
    for (std::uint32_t r = first_row; r <= last_row; ++r) {
        rows.push_back(range_row_json(sheet, r, first_col, last_col));
        // The same wrap guard for rows; reversed columns still give one empty array per row.
        if (r == last_row) break;
    }
    return rows;
}

}  // namespace kg::sheet

/*
 * Gathers cell positions, values, style ids and shown texts into plain lists that the what-if
 * commands work from. The functions keep no state, and their lists follow the order of the walk or
 * of the input, with an entry for empty cells too, so a caller can pair lists by index. One of
 * them also computes: it passes a caller's frame to `what_if_eval` once per scenario.
 */
#include "components/engine/cmd/whatif/what_if_cells.h"

#include "base/unicode_text.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

std::vector<SheetCellRef> data_table_input_cells(std::uint32_t sheet, std::uint32_t row, std::uint32_t first_col,
                                                 std::uint32_t last_col) {
    std::vector<SheetCellRef> out;
    // The counter is wider than the bounds: a 32-bit one would wrap to 0 after the largest value
    // and the loop would never end. The cast loses nothing, since c is at most `last_col`.
    for (std::uint64_t c = first_col; c <= last_col; ++c) out.push_back({sheet, row, static_cast<std::uint32_t>(c)});
    return out;
}

std::vector<SheetCellRef> data_table_column_input_cells(std::uint32_t sheet, std::uint32_t col, std::uint32_t first_row,
                                                        std::uint32_t last_row) {
    std::vector<SheetCellRef> out;
    for (std::uint64_t r = first_row; r <= last_row; ++r) out.push_back({sheet, static_cast<std::uint32_t>(r), col});
    return out;
}

std::vector<kg::Json> scenario_changing_values(const Sheet& sheet, const std::vector<CellRef>& cells) {
    std::vector<kg::Json> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) out.push_back(what_if_value_to_json(cell_value_at(sheet, c.row, c.col)));
    return out;
}

std::vector<std::vector<Value>> scenario_result_values(WhatIfFrame& frame,
                                                       const std::vector<std::vector<WhatIfInput>>& scenarios,
                                                       const std::vector<SheetCellRef>& result_cells) {
    std::vector<std::vector<Value>> out;
    out.reserve(scenarios.size());
    // The scenarios run one after another on the same frame. The outer index is the scenario, the
    // inner one the result cell.
    for (const std::vector<WhatIfInput>& inputs : scenarios) out.push_back(what_if_eval(frame, inputs, result_cells));
    return out;
}

std::vector<Value> cell_values_at(const Sheet& sheet, const std::vector<CellRef>& cells) {
    std::vector<Value> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) out.push_back(cell_value_at(sheet, c.row, c.col));
    return out;
}

std::vector<std::uint32_t> cell_styles_at(const Sheet& sheet, const std::vector<CellRef>& cells) {
    std::vector<std::uint32_t> out;
    out.reserve(cells.size());
    // Asks for the effective style, so a position without a cell gets an id as well.
    for (const CellRef& c : cells) out.push_back(effective_style_id(sheet, c.row, c.col));
    return out;
}

std::vector<std::string> advanced_filter_header_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                      std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<std::string> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) {
        // The string is built within this statement, while the temporary display text that was
        // trimmed still exists.
        out.emplace_back(trim_unicode_space(cell_display_text(workbook, sheet, row, static_cast<std::uint32_t>(c))));
    }
    return out;
}

std::vector<std::string> advanced_filter_row_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                   std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<std::string> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) {
        // Left untrimmed, unlike the headers: " East" keeps its leading blank.
        out.push_back(cell_display_text(workbook, sheet, row, static_cast<std::uint32_t>(c)));
    }
    return out;
}

}  // namespace kg::sheet

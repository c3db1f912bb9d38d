#include "components/model/workbook/sheet_access.h"

#include <algorithm>

namespace kg::sheet {

namespace {
bool shows_own_value(const Cell& cell) { return !cell.value.is_empty() || cell.formula != nullptr; }
}  // namespace

const Value* cell_or_spill_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const Cell* cell = sheet.cells.get(row, col); cell != nullptr && shows_own_value(*cell)) return &cell->value;
    if (auto it = sheet.spilled.find(CellRef{row, col}); it != sheet.spilled.end()) return &it->second;
    return nullptr;
}

Value cell_value_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* v = cell_or_spill_at(sheet, row, col);
    return v != nullptr ? *v : Value();
}

std::vector<Value> read_sheet_area(const Sheet& sheet, const RangeRef& rect, std::vector<CellRef>* formula_cells) {
    const std::uint64_t cols = rect.col_count();
    std::vector<Value> out(rect.row_count() * cols);
    auto slot = [&](std::uint32_t r, std::uint32_t c) -> Value& {
        return out[(std::uint64_t{r} - rect.start.row) * cols + (c - rect.start.col)];
    };
    // Spilled values first; a stored value or formula in the cell wins.
    for (auto it = sheet.spilled.lower_bound(rect.start); it != sheet.spilled.end() && it->first.row <= rect.end.row;
         ++it) {
        if (rect.contains(it->first)) slot(it->first.row, it->first.col) = it->second;
    }
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula && formula_cells != nullptr) formula_cells->push_back(CellRef{r, c});
        if (!cell.value.is_empty() || cell.formula) slot(r, c) = cell.value;
    });
    return out;
}

std::string cell_input_text_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet.cell_pictures.contains(CellRef{row, col})) return "";
    const Cell* cell = sheet.cells.get(row, col);
    return cell != nullptr ? cell_input_text(*cell) : std::string();
}

void set_cell_at(Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell cell) {
    sheet.cell_pictures.erase(CellRef{row, col});
    sheet.cells.set(row, col, std::move(cell));
}

void set_value_keep_style(Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value) {
    Cell cell;
    cell.value = std::move(value);
    cell.style = effective_style_id(sheet, row, col);
    sheet.cells.set(row, col, std::move(cell));
}

void set_cell_style_at(Sheet& sheet, std::uint32_t row, std::uint32_t col, std::uint32_t style) {
    if (Cell* cell = sheet.cells.get_mut(row, col)) {
        cell->style = style;
        keep_plain_in_styled_line(sheet, row, col, *cell);
        if (cell->is_empty()) sheet.cells.remove(row, col);  // style 0 on a bare cell: nothing left
        return;
    }
    Cell cell;
    cell.style = style;
    keep_plain_in_styled_line(sheet, row, col, cell);
    sheet.cells.set(row, col, std::move(cell));
}

std::optional<Cell> remove_cell_and_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    sheet.cell_pictures.erase(CellRef{row, col});
    return sheet.cells.remove(row, col);
}

std::vector<PlacedCell> take_range_with_pictures(Sheet& sheet, const RangeRef& range) {
    std::erase_if(sheet.cell_pictures, [&](const auto& entry) { return range.contains(entry.first); });
    return sheet.cells.take_range(range);
}

void put_cell_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col, std::shared_ptr<const CellPicture> picture) {
    Cell cell;
    cell.value = Value::error(CellError::Value);
    cell.style = effective_style_id(sheet, row, col);
    sheet.cells.set(row, col, std::move(cell));
    sheet.cell_pictures[CellRef{row, col}] = std::move(picture);
}

std::uint32_t effective_style_id(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const Cell* cell = sheet.cells.get(row, col)) return cell->style;
    return line_style_id(sheet, row, col);
}

std::uint32_t line_style_id(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (auto it = sheet.rows.find(row); it != sheet.rows.end() && it->second.style) return *it->second.style;
    if (auto it = sheet.cols.find(col); it != sheet.cols.end() && it->second.style) return *it->second.style;
    return 0;
}

void keep_plain_in_styled_line(const Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell& cell) {
    if ((cell.style != 0 && cell.style != kPlainStyle) || !cell.value.is_empty() || cell.formula) return;
    cell.style = line_style_id(sheet, row, col) != 0 ? kPlainStyle : 0;
}

std::optional<RangeRef> find_merge_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (const RangeRef& m : sheet.merges) {
        if (m.contains(CellRef{row, col})) return m;
    }
    return std::nullopt;
}

std::vector<RangeRef> merges_overlapping(const std::vector<RangeRef>& merges, const RangeRef& rect) {
    std::vector<RangeRef> found;
    for (const RangeRef& m : merges) {
        if (range_intersection(m, rect)) found.push_back(m);
    }
    return found;
}

const Table* find_table_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (const Table& t : sheet.tables) {
        if (t.range.contains(CellRef{row, col})) return &t;
    }
    return nullptr;
}

RangeRef table_filter_range(const Table& table) {
    RangeRef range = table.range;
    if (table.totals_row && range.end.row > range.start.row) --range.end.row;
    return range;
}

bool give_table_a_data_row(Sheet& sheet, std::size_t index) {
    Table& table = sheet.tables[index];
    if (table.has_data_row()) return false;
    if (table.totals_row) {
        table.totals_row = false;
        for (std::uint32_t c = table.range.start.col;; ++c) {
            remove_cell_and_picture(sheet, table.range.end.row, c);
            if (c == table.range.end.col) break;
        }
        return true;
    }
    bool free = table.range.end.row < kLastRow;
    if (free) {
        const std::uint32_t row = table.range.end.row + 1;
        const RangeRef below{{row, table.range.start.col}, {row, table.range.end.col}};
        for (std::size_t k = 0; k < sheet.tables.size() && free; ++k)
            if (k != index && !sheet.tables[k].columns.empty() && range_intersection(sheet.tables[k].range, below))
                free = false;
    }
    if (free) sheet.tables[index].range.end.row += 1;
    else sheet.tables[index].header_row = false;
    return true;
}

const Table* table_under_autofilter(const Sheet& sheet) {
    if (!sheet.autofilter) return nullptr;
    for (const Table& t : sheet.tables)
        if (range_intersection(t.range, sheet.autofilter->range)) return &t;
    return nullptr;
}

bool filter_range_fits_tables(const Sheet& sheet, const RangeRef& range) {
    return std::all_of(sheet.tables.begin(), sheet.tables.end(), [&](const Table& t) {
        return !range_intersection(t.range, range) ||
               (range.start.col >= t.range.start.col && range.end.col <= t.range.end.col);
    });
}

bool autofilter_shows_buttons(const Sheet& sheet) {
    if (!sheet.autofilter) return false;
    const Table* table = table_under_autofilter(sheet);
    return table == nullptr || table->filter_button;
}

bool has_filter_button(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (const auto& af = sheet.autofilter;
        autofilter_shows_buttons(sheet) && row == af->range.start.row && col >= af->range.start.col && col <= af->range.end.col)
        return true;
    return std::any_of(sheet.tables.begin(), sheet.tables.end(), [&](const Table& t) {
        return t.header_row && t.filter_button && row == t.range.start.row && col >= t.range.start.col &&
               col <= t.range.end.col;
    });
}

bool row_filtered_out(const Sheet& sheet, std::uint32_t row) {
    auto it = sheet.rows.find(row);
    if (it == sheet.rows.end() || !it->second.hidden) return false;
    if (const auto& af = sheet.autofilter;
        af && !af->criteria.empty() && row > af->range.start.row && row <= af->range.end.row)
        return true;
    for (const Table& t : sheet.tables) {
        if (t.filter.empty()) continue;
        const std::uint64_t first = std::uint64_t{t.range.start.row} + (t.header_row ? 1 : 0);
        const std::int64_t last = std::int64_t{t.range.end.row} - (t.totals_row ? 1 : 0);
        if (row >= first && std::int64_t{row} <= last) return true;
    }
    return false;
}

std::optional<RangeRef> sheet_used_range(const Sheet& sheet) {
    std::optional<RangeRef> used = sheet.cells.used_range();
    for (const auto& [anchor, extent] : sheet.spill_anchors) {
        (void)anchor;
        if (!used) {
            used = extent;
            continue;
        }
        used->start.row = std::min({used->start.row, extent.start.row, extent.end.row});
        used->start.col = std::min({used->start.col, extent.start.col, extent.end.col});
        used->end.row = std::max({used->end.row, extent.start.row, extent.end.row});
        used->end.col = std::max({used->end.col, extent.start.col, extent.end.col});
    }
    return used;
}

}  // namespace kg::sheet

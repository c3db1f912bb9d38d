#include "components/engine/cmd/support/data/slicers.h"

#include <algorithm>
#include <unordered_set>

#include "base/unicode_text.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

const Table* table_named(const Sheet& sheet, std::string_view name) {
    for (const Table& t : sheet.tables) {
        if (kg::ascii_iequals(t.name, name)) return &t;
    }
    return nullptr;
}

const Slicer* slicer_with_id(const Sheet& sheet, std::uint32_t id) {
    for (const Slicer& s : sheet.slicers) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

}  // namespace

std::optional<std::uint32_t> slicer_sheet_column(const Sheet& sheet, const Slicer& slicer) {
    const Table* table = table_named(sheet, slicer.table);
    if (table == nullptr) return std::nullopt;
    const auto index = table->column_index_by_name(slicer.column);
    if (!index) return std::nullopt;
    const std::uint32_t first = std::min(table->range.start.col, table->range.end.col);
    return first + static_cast<std::uint32_t>(*index);
}

bool sheet_filter_takes_slicer(const Sheet& sheet, const Slicer& slicer) {
    if (!sheet.autofilter) return true;
    const RangeRef& range = sheet.autofilter->range;
    const Table* table = table_named(sheet, slicer.table);
    const std::optional<std::uint32_t> col = slicer_sheet_column(sheet, slicer);
    return table != nullptr && col && range_intersection(table->range, range) && *col >= range.start.col &&
           *col <= range.end.col;
}

std::uint32_t autofilter_offset(const AutoFilter& filter, std::uint32_t sheet_col) {
    const std::uint32_t first = std::min(filter.range.start.col, filter.range.end.col);
    return sheet_col < first ? 0 : sheet_col - first;
}

std::vector<std::string> column_distinct_values(const Workbook& workbook, std::uint32_t sheet,
                                                std::string_view table_name, std::string_view column) {
    std::vector<std::string> out;
    if (sheet >= workbook.sheet_count()) return out;
    const Table* table = table_named(workbook.sheet(sheet), table_name);
    if (table == nullptr) return out;
    const auto index = table->column_index_by_name(column);
    if (!index) return out;
    const std::uint32_t top = std::min(table->range.start.row, table->range.end.row);
    const std::uint32_t bottom = std::max(table->range.start.row, table->range.end.row);
    // Counted in 64 bits so that a one-row table with both a header and a
    // totals row gives no data rows instead of wrapping.
    const std::uint64_t first = std::uint64_t{top} + (table->header_row ? 1 : 0);
    const std::int64_t last = std::int64_t{bottom} - (table->totals_row ? 1 : 0);
    const std::uint32_t col = std::min(table->range.start.col, table->range.end.col) +
                              static_cast<std::uint32_t>(*index);
    std::unordered_set<std::string> seen;
    for (std::int64_t row = static_cast<std::int64_t>(first); row <= last; ++row) {
        std::string text = cell_display_text(workbook, sheet, static_cast<std::uint32_t>(row), col);
        if (text.empty()) continue;
        if (!seen.insert(lower_case_full(text)).second) continue;
        out.push_back(std::move(text));
    }
    return out;
}

std::vector<std::pair<std::string, bool>> mark_selected_slicer_items(std::vector<std::string> items, const Slicer& slicer) {
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(items.size());
    for (std::string& text : items) {
        bool selected = !slicer.selected.has_value();
        if (!selected) {
            selected = std::any_of(slicer.selected->begin(), slicer.selected->end(),
                                   [&](const std::string& s) { return kg::ascii_iequals(s, text); });
        }
        out.emplace_back(std::move(text), selected);
    }
    return out;
}

std::vector<std::pair<std::string, bool>> slicer_items(const Workbook& workbook, std::uint32_t sheet,
                                                       const Slicer& slicer) {
    return mark_selected_slicer_items(column_distinct_values(workbook, sheet, slicer.table, slicer.column), slicer);
}

void apply_slicer_filter(Workbook& workbook, std::uint32_t sheet_index, std::uint32_t slicer_id) {
    if (sheet_index >= workbook.sheet_count()) return;
    const Sheet& before = workbook.sheet(sheet_index);
    const Slicer* found = slicer_with_id(before, slicer_id);
    if (found == nullptr) return;
    const std::optional<std::uint32_t> col = slicer_sheet_column(before, *found);
    if (!col) return;
    // The rows a table's filter covers: never its totals row.
    const RangeRef table_range = table_filter_range(*table_named(before, found->table));
    const std::optional<std::vector<std::string>> selection = found->selected;

    Sheet* sheet = workbook.sheet_mut(sheet_index);
    if (sheet == nullptr) return;
    if (!sheet->autofilter) sheet->autofilter = AutoFilter{table_range, {}};
    AutoFilter& filter = *sheet->autofilter;
    const std::uint32_t offset = autofilter_offset(filter, *col);
    std::erase_if(filter.criteria, [&](const FilterColumn& c) { return c.first == offset; });
    if (selection) filter.criteria.emplace_back(offset, FilterValues{*selection, false});
    apply_autofilter(workbook, sheet_index);
}

}  // namespace kg::sheet

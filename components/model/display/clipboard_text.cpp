#include "components/model/display/clipboard_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

namespace {

constexpr std::uint64_t kMaxCopiedCells = 2'000'000;
constexpr std::uint32_t kClampRows = 2000;
constexpr std::uint32_t kClampCols = 1000;

bool row_hidden(const Sheet& sheet, std::uint32_t row) {
    const auto it = sheet.rows.find(row);
    return it != sheet.rows.end() && it->second.hidden;
}

void append_cell_text(std::string& out, const std::string& text) {
    if (text.find_first_of("\t\n\"") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::optional<RangeRef> intersect(const RangeRef& a, const RangeRef& b) {
    const std::uint32_t r1 = std::max(a.start.row, b.start.row), c1 = std::max(a.start.col, b.start.col);
    const std::uint32_t r2 = std::min(a.end.row, b.end.row), c2 = std::min(a.end.col, b.end.col);
    if (r1 > r2 || c1 > c2) return std::nullopt;
    return RangeRef{{r1, c1}, {r2, c2}};
}

}  // namespace

RangeRef clamp_range_cells(const RangeRef& range) {
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows * cols <= kMaxCopiedCells) return range;
    RangeRef out = range;
    out.end.row = static_cast<std::uint32_t>(
        std::min<std::uint64_t>({range.end.row, std::uint64_t{range.start.row} + kClampRows - 1, kLastRow}));
    out.end.col = static_cast<std::uint32_t>(
        std::min<std::uint64_t>({range.end.col, std::uint64_t{range.start.col} + kClampCols - 1, kLastCol}));
    return out;
}

std::string range_to_clipboard_text(const Workbook& workbook, std::uint32_t sheet, const RangeRef& range) {
    if (sheet >= workbook.sheets.size()) return {};
    const Sheet& s = workbook.sheet(sheet);
    const RangeRef r = clamp_range_cells(range);
    // Only stored cells and spilled values show a text (any other cell's is
    // empty): those of the range are found first, in row, then column order,
    // and the walk writes the tabs between the others without looking at them.
    struct Shown {
        CellRef at;
        const Cell* cell;  // none for a spilled value with no stored cell
    };
    std::vector<Shown> shown;
    s.cells.for_each_in_range(r, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        shown.push_back({CellRef{row, col}, &cell});
    });
    bool spills = false;
    for (auto it = s.spilled.lower_bound(r.start); it != s.spilled.end() && it->first.row <= r.end.row; ++it) {
        if (!r.contains(it->first) || s.cells.get(it->first.row, it->first.col) != nullptr) continue;
        shown.push_back({it->first, nullptr});
        spills = true;
    }
    const auto before = [](const Shown& a, const Shown& b) { return a.at < b.at; };
    if (spills || !std::is_sorted(shown.begin(), shown.end(), before)) std::sort(shown.begin(), shown.end(), before);

    StyleFormats formats(workbook);
    std::string text, out;
    auto next = shown.begin();
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
        const bool hidden = row_hidden(s, row);
        std::uint32_t col = r.start.col;  // the tabs written so far end before it
        for (; next != shown.end() && next->at.row == row; ++next) {
            if (hidden) continue;
            out.append(next->at.col - col, '\t');
            col = next->at.col;
            if (next->cell != nullptr) stored_cell_display_text(workbook, sheet, row, col, *next->cell, formats, text);
            else text = cell_display_text(workbook, sheet, row, col);
            append_cell_text(out, text);
        }
        if (!hidden) {
            out.append(r.end.col - col, '\t');
            out += '\n';
        }
        if (row == r.end.row) break;  // the last row of the sheet ends the walk
    }
    return out;
}

SelectionStats selection_statistics(const Sheet& sheet, std::span<const RangeRef> ranges) {
    SelectionStats stats;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    std::vector<RangeRef> areas;
    if (used)
        for (const RangeRef& range : ranges)
            if (const std::optional<RangeRef> area = intersect(range, *used)) areas.push_back(*area);
    // A cell covered by several areas counts once. Areas that do not overlap
    // (one range, the common case: a whole column, Ctrl+Shift+End) need no
    // record of the positions counted, which for a large selection cost more
    // than the walk itself; overlapping ones keep one.
    bool overlapping = false;
    for (std::size_t i = 0; i < areas.size() && !overlapping; ++i)
        for (std::size_t j = i + 1; j < areas.size() && !overlapping; ++j) overlapping = intersect(areas[i], areas[j]).has_value();
    std::set<CellRef> visited;
    const auto add = [&](std::uint32_t row, const Value& value) {
        if (row_hidden(sheet, row) || value.is_empty()) return;
        ++stats.count;
        if (!value.is_number()) return;
        const double x = value.as_number();
        ++stats.numeric_count;
        stats.sum += x;
        min = std::fmin(min, x);
        max = std::fmax(max, x);
    };
    const auto first_visit = [&](std::uint32_t row, std::uint32_t col) {
        return !overlapping || visited.insert(CellRef{row, col}).second;
    };
    for (const RangeRef& area : areas) {
        sheet.cells.for_each_in_range(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (first_visit(row, col)) add(row, cell.value);
        });
        for (auto it = sheet.spilled.lower_bound(area.start); it != sheet.spilled.end(); ++it) {
            if (it->first.row > area.end.row) break;
            if (!area.contains(it->first)) continue;
            // A stored cell at the position (walked just before) stands for it.
            if (!overlapping && sheet.cells.get(it->first.row, it->first.col)) continue;
            if (first_visit(it->first.row, it->first.col)) add(it->first.row, it->second);
        }
    }
    if (stats.numeric_count > 0) {
        stats.average = stats.sum / static_cast<double>(stats.numeric_count);
        stats.min = min;
        stats.max = max;
    }
    return stats;
}

}  // namespace kg::sheet

#include "components/model/workbook/sheet_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

namespace {

double effective_size(const LineInfo& info, double default_size) {
    if (info.hidden) return 0.0;
    return info.size ? static_cast<double>(*info.size) : default_size;
}

float line_size(const LineMap& lines, std::uint32_t index, float default_size) {
    auto it = lines.find(index);
    if (it == lines.end()) return default_size;
    if (it->second.hidden) return 0.0f;
    return it->second.size ? *it->second.size : default_size;
}

double offset_before(const LineMap& lines, std::uint32_t index, double default_size) {
    double offset = static_cast<double>(index) * default_size;
    for (auto it = lines.begin(); it != lines.end() && it->first < index; ++it)
        offset += effective_size(it->second, default_size) - default_size;
    return offset;
}

// d + floor((a - s) / b), clamped to 0 and to the largest 32-bit value.
std::uint64_t implicit_line(std::uint64_t d, double a, double s, double b) {
    const double k = std::floor((a - s) / b);
    const double v = static_cast<double>(d) + (std::isnan(k) ? 0.0 : k);
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint64_t>(v);
}

std::uint32_t cap(std::uint64_t v, std::uint32_t line_count) {
    const std::uint64_t last = line_count == 0 ? 0 : line_count - 1;
    return static_cast<std::uint32_t>(std::min(v, last));
}

}  // namespace

float row_height(const Sheet& sheet, std::uint32_t row) { return line_size(sheet.rows, row, sheet.default_row_height); }
float column_width(const Sheet& sheet, std::uint32_t col) { return line_size(sheet.cols, col, sheet.default_col_width); }

double row_top_offset(const Sheet& sheet, std::uint32_t row) {
    return offset_before(sheet.rows, row, sheet.default_row_height);
}
double column_left_offset(const Sheet& sheet, std::uint32_t col) {
    return offset_before(sheet.cols, col, sheet.default_col_width);
}

AnchorEnd anchor_end_cell(const Sheet& sheet, const Anchor& anchor) {
    const double x = column_left_offset(sheet, anchor.cell.col) + anchor.dx + std::max(0.0f, anchor.width);
    const double y = row_top_offset(sheet, anchor.cell.row) + anchor.dy + std::max(0.0f, anchor.height);
    AnchorEnd end;
    end.column = line_at_offset(x, sheet.default_col_width, sheet.cols, kSheetCols);
    end.row = line_at_offset(y, sheet.default_row_height, sheet.rows, kSheetRows);
    end.offset_x = static_cast<float>(x - column_left_offset(sheet, end.column));
    end.offset_y = static_cast<float>(y - row_top_offset(sheet, end.row));
    return end;
}

std::uint32_t line_at_offset(double a, double b, const LineMap& lines, std::uint32_t c) {
    if (!(a > 0.0)) return 0;
    std::uint64_t d = 0;
    double s = 0.0;
    for (const auto& [e, info] : lines) {
        const double implicit_end = s + static_cast<double>(e - d) * b;
        if (a < implicit_end) return cap(implicit_line(d, a, s, b), c);
        const double end = implicit_end + effective_size(info, b);
        if (a < end) return cap(e, c);
        s = end;
        d = std::uint64_t{e} + 1;
    }
    if (b <= 0.0) return cap(d, c);
    const std::uint64_t v = implicit_line(d, a, s, b);
    return cap(v >= c ? c - 1 : v, c);
}

LineOffsets LineOffsets::build(const LineMap& lines, double default_size, std::uint32_t line_count) {
    LineOffsets out;
    out.default_size_ = default_size;
    out.line_count_ = line_count;
    out.entries_.reserve(lines.size());
    double running = 0.0;
    std::uint64_t next = 0;
    for (const auto& [h, info] : lines) {
        running += static_cast<double>(h - next) * default_size;
        const double size = effective_size(info, default_size);
        out.entries_.push_back({running, h, h, size});
        running += size;
        next = std::uint64_t{h} + 1;
    }
    // From the last line back: a line without size shows from where the
    // line after it does; that line is its entry's, or a default one.
    std::uint32_t after = line_count;  // where the line after the entry shows from
    for (std::size_t k = out.entries_.size(); k-- > 0;) {
        Entry& e = out.entries_[k];
        const bool next_stored = k + 1 < out.entries_.size() && out.entries_[k + 1].index == std::uint64_t{e.index} + 1;
        if (!next_stored && e.index < line_count - 1 && default_size > 0.0) after = e.index + 1;
        if (e.size > 0.0) after = e.index;
        e.shown_from = std::min(after, line_count);
    }
    return out;
}

std::uint32_t LineOffsets::next_shown(std::uint32_t from) const {
    if (from >= line_count_) return line_count_;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                               [](const Entry& e, std::uint32_t v) { return e.index < v; });
    if (it != entries_.end() && it->index == from) return it->shown_from;
    // A line of the default size: shown unless the default is no size.
    if (default_size_ > 0.0) return from;
    return it != entries_.end() ? it->shown_from : line_count_;
}

std::uint32_t LineOffsets::prev_shown(std::uint32_t from) const {
    if (line_count_ == 0) return line_count_;
    from = std::min(from, line_count_ - 1);
    // The last stored line at or before `from`.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), from,
                               [](std::uint32_t v, const Entry& e) { return v < e.index; });
    if (it == entries_.begin() || (it - 1)->index != from) {
        // A line of the default size: shown unless the default is no size;
        // then the lines back to the last stored one are none either.
        if (default_size_ > 0.0) return from;
        if (it == entries_.begin()) return line_count_;
    }
    --it;
    if (it->size > 0.0) return it->index;
    // Where the lines after an entry show from never falls going back: the
    // entries of the hidden run holding this one share it, and the run's
    // first is the first entry with it. The line before the run shows (a
    // default one, or a stored one that does: the run starts after it).
    const auto run = std::lower_bound(entries_.begin(), it, it->shown_from,
                                      [](const Entry& e, std::uint32_t v) { return e.shown_from < v; });
    if (default_size_ > 0.0) return run->index > 0 ? run->index - 1 : line_count_;
    return run != entries_.begin() ? (run - 1)->index : line_count_;
}

std::vector<std::uint32_t> LineOffsets::shown_lines(std::uint32_t first, std::uint32_t last) const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = next_shown(first); i <= last && i < line_count_; i = next_shown(i + 1)) {
        out.push_back(i);
        if (i == last) break;
    }
    return out;
}

double LineOffsets::offset_of(std::uint32_t i) const {
    auto it = std::upper_bound(entries_.begin(), entries_.end(), i,
                               [](std::uint32_t v, const Entry& e) { return v < e.index; });
    if (it == entries_.begin()) return static_cast<double>(i) * default_size_;
    const Entry& e = *(it - 1);
    if (e.index == i) return e.start;
    return e.start + e.size + static_cast<double>(i - e.index - 1) * default_size_;
}

std::uint32_t LineOffsets::index_at(double x) const {
    if (!(x > 0.0)) return 0;
    auto it = std::upper_bound(entries_.begin(), entries_.end(), x,
                               [](double v, const Entry& e) { return v < e.start; });
    std::uint64_t n = 0;
    double end = 0.0;
    if (it != entries_.begin()) {
        const Entry& e = *(it - 1);
        if (x < e.start + e.size) return cap(e.index, line_count_);
        n = std::uint64_t{e.index} + 1;
        end = e.start + e.size;
    }
    if (default_size_ <= 0.0) return cap(n, line_count_);
    const std::uint64_t v = implicit_line(n, x, end, default_size_);
    return cap(v >= line_count_ ? std::uint64_t{line_count_} - 1 : v, line_count_);
}

namespace {

// Whether the position shows a value that is not empty: a stored cell's own
// when it holds a value or a formula (a formula's result may be empty),
// else that of a spilled array covering it.
bool shows_value(const Sheet& sheet, std::uint32_t row, std::uint32_t col, const Cell* cell) {
    if (cell != nullptr && shows_own_value(*cell)) return !cell->value.is_empty();
    const auto it = sheet.spilled.find(CellRef{row, col});
    return it != sheet.spilled.end() && !it->second.is_empty();
}

bool merged(const std::vector<RangeRef>& merges, std::uint32_t row, std::uint32_t col) {
    for (const RangeRef& m : merges)
        if (m.start.row <= row && row <= m.end.row && m.start.col <= col && col <= m.end.col) return true;
    return false;
}

}  // namespace

bool cell_free_for_overflow(const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                            const std::vector<RangeRef>& merges) {
    return !shows_value(sheet, row, col, sheet.cells.get(row, col)) && !merged(merges, row, col);
}

std::optional<std::uint32_t> overflow_stop(const Sheet& sheet, std::uint32_t row, std::uint32_t from, std::uint32_t to,
                                           const std::vector<RangeRef>& merges, bool last_of_run) {
    if (from > to) return std::nullopt;
    std::optional<std::uint32_t> stop;
    const auto take = [&](std::uint32_t c) {
        if (!stop || (last_of_run ? c > *stop : c < *stop)) stop = c;
    };
    // The positions that may show a value: the stored cells and the spilled
    // values of the run, nearest the far end of the walk first.
    sheet.cells.for_each_in_row(row, from, to, [&](std::uint32_t c, const Cell& cell) {
        if (!shows_value(sheet, row, c, &cell)) return true;
        take(c);
        return last_of_run;
    });
    const auto spilled_stops = [&](const auto& entry) {
        const std::uint32_t c = entry.first.col;
        if (!shows_value(sheet, row, c, sheet.cells.get(row, c))) return false;
        take(c);
        return true;
    };
    if (last_of_run) {
        for (auto it = sheet.spilled.upper_bound(CellRef{row, to}); it != sheet.spilled.begin();) {
            --it;
            if (it->first.row != row || it->first.col < from || (stop && it->first.col <= *stop)) break;
            if (spilled_stops(*it)) break;
        }
    } else {
        for (auto it = sheet.spilled.lower_bound(CellRef{row, from});
             it != sheet.spilled.end() && it->first.row == row && it->first.col <= to && !(stop && it->first.col >= *stop);
             ++it)
            if (spilled_stops(*it)) break;
    }
    for (const RangeRef& m : merges)
        if (m.start.row <= row && row <= m.end.row && m.start.col <= to && m.end.col >= from)
            take(last_of_run ? std::min(m.end.col, to) : std::max(m.start.col, from));
    return stop;
}

TextOverflow text_overflow(const Sheet& sheet, const LineOffsets& columns, std::uint32_t row, std::uint32_t col,
                           OverflowSide side, double excess, const std::vector<RangeRef>& merges,
                           std::uint32_t first_col, std::uint32_t last_col) {
    // Beyond this a text runs off any page or window.
    constexpr double kMaxReach = kMaxTextOverflow;
    TextOverflow out{0, 0, col, col};
    if (!(excess > 0)) return out;
    const double want = side == OverflowSide::Both ? excess / 2 : excess;
    // Hidden columns add no width; the text runs on through them unless one
    // of them may not be run over, as a shown one. A run of them is passed
    // at once: its cells are looked up in the row, not column by column.
    if (side != OverflowSide::Left) {
        const std::uint32_t end = std::min(last_col, kLastCol);
        for (std::uint32_t c = col + 1; out.right < want && out.right < kMaxReach && c <= end;) {
            if (const std::uint32_t shown = columns.next_shown(c); shown > c) {
                const std::uint32_t run_end = std::min(shown - 1, end);
                if (const auto stop = overflow_stop(sheet, row, c, run_end, merges, false)) {
                    out.last_col = *stop - 1;
                    break;
                }
                out.last_col = run_end;
                c = run_end + 1;
                continue;
            }
            if (!cell_free_for_overflow(sheet, row, c, merges)) break;
            out.right += column_width(sheet, c);
            out.last_col = c;
            ++c;
        }
    }
    if (side != OverflowSide::Right) {
        for (std::uint32_t c = col; out.left < want && out.left < kMaxReach && c > first_col;) {
            // The columns from `c - 1` back to the last shown one before it.
            if (const std::uint32_t shown = columns.prev_shown(c - 1); shown != c - 1) {
                const std::uint32_t run_start = shown >= c - 1 ? first_col : std::max(shown + 1, first_col);
                if (const auto stop = overflow_stop(sheet, row, run_start, c - 1, merges, true)) {
                    out.first_col = *stop + 1;
                    break;
                }
                out.first_col = run_start;
                c = run_start;
                continue;
            }
            if (!cell_free_for_overflow(sheet, row, c - 1, merges)) break;
            out.left += column_width(sheet, c - 1);
            out.first_col = c - 1;
            --c;
        }
    }
    return out;
}

}  // namespace kg::sheet

#include "components/model/workbook/sheet_access.h"

#include <algorithm>
#include <set>

namespace kg::sheet {

bool shows_own_value(const Cell& cell) { return !cell.value.is_empty() || cell.formula != nullptr; }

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

std::optional<std::uint32_t> first_effective_style_in_row(const Sheet& sheet, std::uint32_t row, std::uint32_t from,
                                                          std::uint32_t to,
                                                          const std::function<bool(std::uint32_t)>& stops) {
    if (from > to) return std::nullopt;
    std::optional<std::uint32_t> row_style;
    if (const auto it = sheet.rows.find(row); it != sheet.rows.end()) row_style = it->second.style;
    std::uint32_t asked_id = 0;
    bool asked = false, asked_stops = false;
    const auto stops_at = [&](std::uint32_t id) {
        if (!asked || id != asked_id) {
            asked = true;
            asked_id = id;
            asked_stops = stops(id);
        }
        return asked_stops;
    };
    // The columns from `a` to `b` without a stored cell: the row's style
    // where it has one, else each column record's, else the default.
    const auto line_stop = [&](std::uint32_t a, std::uint32_t b) -> std::optional<std::uint32_t> {
        if (a > b) return std::nullopt;
        if (row_style) return stops_at(*row_style) ? std::optional<std::uint32_t>(a) : std::nullopt;
        auto it = sheet.cols.lower_bound(a);
        for (std::uint64_t c = a; c <= b;) {
            if (it == sheet.cols.end() || it->first > c) {
                if (stops_at(0)) return static_cast<std::uint32_t>(c);
                c = it == sheet.cols.end() ? std::uint64_t{b} + 1 : it->first;
                continue;
            }
            if (stops_at(it->second.style.value_or(0))) return static_cast<std::uint32_t>(c);
            ++it;
            ++c;
        }
        return std::nullopt;
    };
    std::optional<std::uint32_t> stop;
    std::uint64_t next = from;
    sheet.cells.for_each_in_row(row, from, to, [&](std::uint32_t c, const Cell& cell) {
        if (c > next) stop = line_stop(static_cast<std::uint32_t>(next), c - 1);
        if (!stop && stops_at(cell.style)) stop = c;
        next = std::uint64_t{c} + 1;
        return !stop;
    });
    if (!stop && next <= to) stop = line_stop(static_cast<std::uint32_t>(next), to);
    return stop;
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

void fit_filter_to_table(AutoFilter& filter, const Table& table) {
    const RangeRef now = table_filter_range(table);
    std::vector<FilterColumn> kept;
    for (FilterColumn& criterion : filter.criteria) {
        const std::uint64_t col = std::uint64_t{filter.range.start.col} + criterion.first;
        if (col < now.start.col || col > now.end.col) continue;
        criterion.first = static_cast<std::uint32_t>(col - now.start.col);
        kept.push_back(std::move(criterion));
    }
    filter = AutoFilter{now, std::move(kept)};
}

namespace {

// Column spans (first, last) of the tables of a sheet, each keyed by its
// first column among `firsts` (every first column the spans may have,
// ascending, each once), asked whether one of them meets the columns
// a..b: first <= b and last >= a, the test `range_intersection` makes on
// columns. A tree over the first columns holds the largest last column
// under each node.
class ColumnSpans {
public:
    explicit ColumnSpans(std::vector<std::uint32_t> firsts)
        : firsts_(std::move(firsts)), lasts_(firsts_.size()), best_(2 * firsts_.size(), kNone) {}

    void insert(std::uint32_t first, std::uint32_t last) {
        const std::size_t at = slot(first);
        lasts_[at].insert(last);
        update(at);
    }
    void erase(std::uint32_t first, std::uint32_t last) {
        const std::size_t at = slot(first);
        lasts_[at].erase(lasts_[at].find(last));
        update(at);
    }
    bool meets(std::uint32_t a, std::uint32_t b) const {
        // The spans whose first column is at most b: slots 0 .. end - 1.
        const auto end = static_cast<std::size_t>(std::upper_bound(firsts_.begin(), firsts_.end(), b) - firsts_.begin());
        std::int64_t best = kNone;
        for (std::size_t lo = firsts_.size(), hi = end + firsts_.size(); lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) best = std::max(best, best_[lo++]);
            if (hi & 1) best = std::max(best, best_[--hi]);
        }
        return best >= std::int64_t{a};
    }

private:
    static constexpr std::int64_t kNone = -1;
    std::size_t slot(std::uint32_t first) const {
        return static_cast<std::size_t>(std::lower_bound(firsts_.begin(), firsts_.end(), first) - firsts_.begin());
    }
    void update(std::size_t at) {
        std::size_t node = at + firsts_.size();
        best_[node] = lasts_[at].empty() ? kNone : std::int64_t{*lasts_[at].rbegin()};
        for (node /= 2; node >= 1; node /= 2) best_[node] = std::max(best_[2 * node], best_[2 * node + 1]);
    }
    std::vector<std::uint32_t> firsts_;
    std::vector<std::multiset<std::uint32_t>> lasts_;
    std::vector<std::int64_t> best_;
};

// A table with its header row alone asks whether the row under it is free:
// no other table with columns has a cell there, in the tables' ranges as
// they are (`held`) or in the row a table asking before it took (the row
// under its range, on the columns of its range). A table's own range never
// holds the row under it, so no table meets itself.
struct RowAsk {
    std::size_t table;
    std::uint32_t row;  // the row under the table
    bool held = false;
};

// Each ask answered: `held` when the row under its table is not free. The
// asks come in list order.
void answer_row_asks(const std::vector<Table>& tables, std::vector<RowAsk>& asks) {
    std::vector<std::uint32_t> firsts;
    std::vector<std::size_t> with_columns;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        firsts.push_back(tables[k].range.start.col);
        if (!tables[k].columns.empty() && tables[k].range.start.row <= tables[k].range.end.row) with_columns.push_back(k);
    }
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    ColumnSpans spans(firsts);
    // The asks by row, in list order within a row.
    std::vector<std::size_t> by_row(asks.size());
    for (std::size_t q = 0; q < asks.size(); ++q) by_row[q] = q;
    std::stable_sort(by_row.begin(), by_row.end(), [&](std::size_t x, std::size_t y) { return asks[x].row < asks[y].row; });
    // The ranges held, down the rows: a range joins at its first row and
    // leaves after its last one.
    std::stable_sort(with_columns.begin(), with_columns.end(), [&](std::size_t x, std::size_t y) {
        return tables[x].range.start.row < tables[y].range.start.row;
    });
    const auto ends_later = [&](std::size_t x, std::size_t y) { return tables[x].range.end.row > tables[y].range.end.row; };
    std::vector<std::size_t> in;  // a heap of the ranges joined, the one ending first on top
    std::size_t next = 0;
    for (const std::size_t q : by_row) {
        RowAsk& ask = asks[q];
        for (; next < with_columns.size() && tables[with_columns[next]].range.start.row <= ask.row; ++next) {
            const RangeRef& r = tables[with_columns[next]].range;
            spans.insert(r.start.col, r.end.col);
            in.push_back(with_columns[next]);
            std::push_heap(in.begin(), in.end(), ends_later);
        }
        while (!in.empty() && tables[in.front()].range.end.row < ask.row) {
            const RangeRef& r = tables[in.front()].range;
            spans.erase(r.start.col, r.end.col);
            std::pop_heap(in.begin(), in.end(), ends_later);
            in.pop_back();
        }
        const RangeRef& own = tables[ask.table].range;
        ask.held = spans.meets(own.start.col, own.end.col);
    }
    for (const std::size_t k : in) spans.erase(tables[k].range.start.col, tables[k].range.end.col);
    // The rows taken: a table with columns that takes the row under it
    // holds it for the tables after it asking of the same row (their ranges
    // end on the same row). Asked in list order, a row at a time; the spans
    // of one row are taken out again before the next.
    std::vector<std::size_t> taken;
    for (std::size_t q = 0; q < by_row.size(); ++q) {
        RowAsk& ask = asks[by_row[q]];
        const RangeRef& own = tables[ask.table].range;
        if (!ask.held) ask.held = spans.meets(own.start.col, own.end.col);
        if (!ask.held && !tables[ask.table].columns.empty()) {
            spans.insert(own.start.col, own.end.col);
            taken.push_back(ask.table);
        }
        if (q + 1 == by_row.size() || asks[by_row[q + 1]].row != ask.row) {
            for (const std::size_t k : taken) spans.erase(tables[k].range.start.col, tables[k].range.end.col);
            taken.clear();
        }
    }
}

}  // namespace

bool give_table_a_data_row(Sheet& sheet, std::size_t index) { return !give_tables_data_rows(sheet, {index}).empty(); }

std::vector<std::size_t> give_tables_data_rows(Sheet& sheet, const std::vector<std::size_t>& indexes) {
    std::vector<Table>& tables = sheet.tables;
    std::vector<RowAsk> asks;
    for (const std::size_t i : indexes) {
        const Table& t = tables[i];
        if (!t.has_data_row() && !t.totals_row && t.range.end.row < kLastRow) asks.push_back({i, t.range.end.row + 1});
    }
    if (!asks.empty()) answer_row_asks(tables, asks);
    std::vector<bool> row_below_free(tables.size(), false);
    for (const RowAsk& ask : asks) row_below_free[ask.table] = !ask.held;
    std::vector<std::size_t> given;
    for (const std::size_t i : indexes) {
        Table& table = tables[i];
        if (table.has_data_row()) continue;
        given.push_back(i);
        if (table.totals_row) {
            // The totals row becomes an empty data row.
            table.totals_row = false;
            for (std::uint32_t c = table.range.start.col;; ++c) {
                remove_cell_and_picture(sheet, table.range.end.row, c);
                if (c == table.range.end.col) break;
            }
        } else if (row_below_free[i]) {
            table.range.end.row += 1;
        } else {
            table.header_row = false;
        }
    }
    return given;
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

// The EvalHost operations of the recalculation host (reads of cells, areas
// and spills with this pass's results laid over the workbook) and its cached
// shortcuts (running column totals, the exact lookup index, kept areas and
// their criteria indexes).
#include <algorithm>

#include "components/calc/recalc/recalc_host.h"
#include "components/functions/criteria/criteria_index.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// ---- the EvalHost operations ----------------------------------------------------------------

Value RecalcHost::cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (const std::optional<std::size_t> i = index_of(CellKey{sheet, row, col})) return evaluate_formula_cell(*i);
    bool tainted_anchor = false;
    if (const Value* v = pass_spill_value(sheet, row, col, tainted_anchor)) {
        if (tainted_anchor) tainted_ = true;
        return *v;
    }
    if (sheet >= workbook_.sheet_count()) return Value();
    return cell_value_at(workbook_.sheet(sheet), row, col);
}

std::optional<Area> RecalcHost::spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    const CellKey key{sheet, row, col};
    if (!index_of(key)) {
        if (sheet >= workbook_.sheet_count()) return std::nullopt;
        const Sheet& s = workbook_.sheet(sheet);
        const auto it = s.spill_anchors.find(CellRef{row, col});
        if (it == s.spill_anchors.end()) return std::nullopt;
        return Area::of(sheet, it->second);
    }
    evaluate_cell(key);
    const SharedArray* a = pass_spill_of(key);
    if (a == nullptr || sheet >= workbook_.sheet_count()) return std::nullopt;
    const auto [last_row, last_col] = spill_extent_end(row, col, (*a)->rows, (*a)->cols);
    if (last_row > kLastRow || last_col > kLastCol) return std::nullopt;
    const RangeRef extent{{row, col}, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    const Sheet& s = workbook_.sheet(sheet);
    bool taken = false;
    s.cells.for_each_in_range(extent, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (r == row && c == col) return true;
        if (!cell.value.is_empty() || cell.formula) taken = true;
        return !taken;
    });
    if (taken) return std::nullopt;
    for (const RangeRef& m : s.merges) {
        if (range_intersection(m, extent)) return std::nullopt;
    }
    return Area::of(sheet, extent);
}

std::vector<Value> RecalcHost::read_area(std::uint64_t sheet, const RangeRef& rect) {
    const std::uint64_t cols = rect.col_count();
    if (sheet >= workbook_.sheet_count()) return std::vector<Value>(rect.row_count() * cols);
    // The stored spills, the stored cells with this pass's formula results
    // (a formula is evaluated as its cell is met: stored values never change
    // during a pass), then this pass's spills over them.
    const Sheet& s = workbook_.sheet(sheet);
    std::vector<Value> out(rect.row_count() * cols);
    auto slot = [&](std::uint32_t r, std::uint32_t c) -> Value& {
        return out[(std::uint64_t{r} - rect.start.row) * cols + (c - rect.start.col)];
    };
    for (auto it = s.spilled.lower_bound(rect.start); it != s.spilled.end() && it->first.row <= rect.end.row; ++it) {
        if (rect.contains(it->first)) slot(it->first.row, it->first.col) = it->second;
    }
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula || !cell.value.is_empty()) slot(r, c) = walked_value(sheet, r, c, cell);
    });
    if (has_pass_spills(sheet)) {
        for (const auto& [anchor, a] : pass_spills_) {
            if (anchor.sheet != sheet) continue;
            const auto [last_row, last_col] = spill_extent_end(anchor.row, anchor.col, a->rows, a->cols);
            const RangeRef extent{{anchor.row, anchor.col},
                                  {static_cast<std::uint32_t>(std::min<std::uint64_t>(last_row, kLastRow)),
                                   static_cast<std::uint32_t>(std::min<std::uint64_t>(last_col, kLastCol))}};
            const std::optional<RangeRef> overlap = range_intersection(extent, rect);
            if (!overlap) continue;
            if (iterative_ && cycle_tainted_.contains(anchor)) tainted_ = true;
            for (std::uint32_t r = overlap->start.row;; ++r) {
                for (std::uint32_t c = overlap->start.col;; ++c) {
                    const std::uint64_t k = std::uint64_t{r - anchor.row} * a->cols + (c - anchor.col);
                    slot(r, c) = k < a->data.size() ? a->data[k] : Value();
                    if (c == overlap->end.col) break;
                }
                if (r == overlap->end.row) break;
            }
        }
    }
    return out;
}

std::optional<RangeRef> RecalcHost::work_out_used_extent(std::uint64_t sheet) {
    if (sheet >= workbook_.sheet_count()) return std::nullopt;
    if (used_extents_.size() <= sheet) used_extents_.resize(workbook_.sheet_count());
    std::optional<std::optional<RangeRef>>& kept = used_extents_[sheet];
    if (!kept) kept = sheet_used_range(workbook_.sheet(sheet));
    return *kept;
}

Value RecalcHost::walked_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell) {
    if (!cell.formula) return cell.value;
    // A formula of this pass is evaluated. Another one shows its stored
    // value, which is the cell in hand, unless a spill of this pass covers
    // it: then it is read as any cell is.
    if (const std::optional<std::size_t> i = index_of(CellKey{sheet, row, col})) return evaluate_formula_cell(*i);
    if (!has_pass_spills(sheet)) return cell.value;
    return cell_value(sheet, row, col);
}

void RecalcHost::settle_formula_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    // What reading the cell would do, without the read: a formula of this
    // pass is evaluated, and a spill of this pass is looked at as a read does.
    if (const std::optional<std::size_t> i = index_of(CellKey{sheet, row, col})) {
        evaluate_formula_cell(*i);
        return;
    }
    if (has_pass_spills(sheet)) cell_value(sheet, row, col);
}

bool RecalcHost::visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) {
    if (sheet >= workbook_.sheet_count()) return false;
    const Sheet& s = workbook_.sheet(sheet);
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula) settle_formula_cell(sheet, r, c);
    });
    if (has_pass_spills(sheet)) return false;
    for (auto it = s.spilled.lower_bound(rect.start); it != s.spilled.end() && it->first.row <= rect.end.row; ++it) {
        if (rect.contains(it->first)) return false;
    }
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        return visitor.visit(walked_value(sheet, r, c, cell));
    });
    return true;
}

// ---- cached shortcuts -----------------------------------------------------------------------

std::optional<AreaTotals> RecalcHost::column_totals(std::uint64_t sheet, const RangeRef& range, bool stop_on_error) {
    if (iterative_ || formulas_.empty() || range.row_count() < 8 || sheet >= workbook_.sheet_count()) return std::nullopt;
    const Sheet& s = workbook_.sheet(sheet);
    if (!s.spilled.empty()) return std::nullopt;
    // Rows past the last used row hold nothing: a whole-column range costs
    // no more than the used one.
    const std::optional<RangeRef> used = used_extent(sheet);
    if (!used || used->end.row < range.start.row) {
        if (has_pass_spills(sheet)) return std::nullopt;
        return AreaTotals{};
    }
    const RangeRef rect{range.start, {std::min(range.end.row, used->end.row), range.end.col}};
    const ColumnKey key{sheet, rect.start.col, rect.start.row, 0};
    RunningColumn* found = last_running_.run != nullptr && last_running_.key == key ? last_running_.run : nullptr;
    if (found == nullptr) {
        const auto it = caches_.running.find(key);
        if (it == caches_.running.end()) {
            // A start row asked for once is walked; the second time it is cached.
            RunningColumn fresh;
            fresh.start_row = rect.start.row;
            fresh.queries = 1;
            caches_.running.emplace(key, std::move(fresh));
            return std::nullopt;
        }
        found = &it->second;
        last_running_ = LastRunning{key, found};
    }
    RunningColumn& run = *found;
    if (run.poisoned) return std::nullopt;
    if (run.next_row() <= rect.end.row) {
        if (caches_.cached_cells + (rect.end.row - run.next_row() + 1) > AreaCaches::kMaxCachedCells) return std::nullopt;
        const std::uint64_t before = unsettled_events_;
        const std::uint64_t first = run.next_row();
        // Past the rows asked for, the walk reads on over cells final for
        // this pass (anything but a formula of the pass still to evaluate),
        // so the rows asked for next need no walk of their own. It stops at
        // the first formula still to evaluate: that one is evaluated only
        // when a total reaches it, in the order the plain walk would.
        const bool ahead = !has_pass_spills(sheet);
        const std::uint64_t room = AreaCaches::kMaxCachedCells - caches_.cached_cells;
        const auto last = static_cast<std::uint32_t>(
            ahead ? std::min<std::uint64_t>(used->end.row, first + room - 1) : rect.end.row);
        std::optional<std::uint32_t> stop;
        const RangeRef fresh_rows{{static_cast<std::uint32_t>(first), rect.start.col}, {last, rect.start.col}};
        // walked_value, with the formula's place in the pass found once.
        s.cells.for_each_in_range(fresh_rows, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            if (!cell.formula) {
                run.append(r, cell.value);
                return true;
            }
            const std::optional<std::size_t> i = index_of(CellKey{sheet, r, c});
            if (!i) {
                if (has_pass_spills(sheet)) run.append(r, cell_value(sheet, r, c));
                else run.append(r, cell.value);
                return true;
            }
            if (r > rect.end.row && !is_done(*i)) {
                stop = r;
                return false;
            }
            run.append(r, evaluate_formula_cell(*i));
            return true;
        });
        run.extend_empty(stop ? *stop - 1 : last);
        caches_.cached_cells += run.next_row() - first;
        if (unsettled_events_ != before) run.poisoned = true;
    }
    if (has_pass_spills(sheet)) return std::nullopt;
    const std::size_t k = rect.end.row - run.start_row;
    AreaTotals totals{run.sums[k], run.counts[k], std::nullopt};
    if (run.first_error && run.first_error->first <= k) {
        if (stop_on_error) totals.error = run.first_error->second;
    }
    return totals;
}

// A kept array stands for later reads only while nothing can change what
// the area shows: no cycle iteration, no spill of this pass on the sheet (a
// spill met later may cover the area), no stored spills (as column_totals).
std::optional<Value> RecalcHost::kept_area(std::uint64_t sheet, const RangeRef& area) {
    if (iterative_ || has_pass_spills(sheet)) return std::nullopt;
    const auto it = caches_.kept.find(AreaKey{sheet, area.start.row, area.start.col, area.end.row, area.end.col});
    if (it == caches_.kept.end() || !it->second.array) return std::nullopt;
    return it->second.array;
}

void RecalcHost::keep_area(std::uint64_t sheet, const RangeRef& area, const Value& array) {
    if (iterative_ || formulas_.empty() || sheet >= workbook_.sheet_count() || !array.is_array()) return;
    if (has_pass_spills(sheet) || !workbook_.sheet(sheet).spilled.empty()) return;
    // An area read once is not kept: the second read keeps it, as a running
    // column is built on its second query.
    KeptArea& kept = caches_.kept[AreaKey{sheet, area.start.row, area.start.col, area.end.row, area.end.col}];
    if (kept.array || ++kept.reads < 2) return;
    const std::uint64_t cells = array.as_array().data.size();
    if (caches_.cached_cells + cells > AreaCaches::kMaxCachedCells) return;
    // The read evaluated the area's formula cells; kept only when that walk
    // met no cycle or put-off cell, so every value read is final.
    if (!settle_area(sheet, area)) return;
    caches_.cached_cells += cells;
    kept.array = array;
    kept.sheet = sheet;
    caches_.kept_arrays[&kept.array->as_array()] = &kept;
}

// Asked only for arrays kept_area gave, under the same conditions: the
// index stands for the array's cells, which cannot change while it is kept.
const CriteriaIndex* RecalcHost::criteria_index(const Array& array, CriterionKind kind) {
    if (iterative_) return nullptr;
    const auto it = caches_.kept_arrays.find(&array);
    if (it == caches_.kept_arrays.end() || has_pass_spills(it->second->sheet)) return nullptr;
    const auto slot_at = static_cast<std::size_t>(kind);
    if (slot_at >= it->second->criteria.size()) return nullptr;
    KeptCriteria& slot = it->second->criteria[slot_at];
    if (slot.index) return slot.index.get();
    if (slot.refused || ++slot.asks < 2) return nullptr;
    // An index lists a cell at most once and a value at most once per cell.
    if (caches_.cached_cells + 2 * array.data.size() > AreaCaches::kMaxCachedCells) {
        slot.refused = true;
        return nullptr;
    }
    std::optional<CriteriaIndex> index = CriteriaIndex::build(array.data, kind);
    if (!index) {
        slot.refused = true;
        return nullptr;
    }
    caches_.cached_cells += index->cells();
    slot.index = std::make_shared<const CriteriaIndex>(std::move(*index));
    return slot.index.get();
}

bool RecalcHost::settle_area(std::uint64_t sheet, const RangeRef& rect) {
    const AreaKey key{sheet, rect.start.row, rect.start.col, rect.end.row, rect.end.col};
    if (const auto it = caches_.settled.find(key); it != caches_.settled.end()) return it->second;
    const std::uint64_t before = unsettled_events_;
    workbook_.sheet(sheet).cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula) settle_formula_cell(sheet, r, c);
    });
    // Only a clean walk is remembered: one that met a cycle or a put-off
    // cell is walked again next time.
    const bool settled = unsettled_events_ == before;
    if (settled) caches_.settled.emplace(key, true);
    return settled;
}

std::optional<ColumnMatch> RecalcHost::find_in_column(std::uint64_t sheet, const RangeRef& table, const Value& needle,
                                                      std::uint32_t answer_col) {
    if (iterative_ || formulas_.empty() || sheet >= workbook_.sheet_count()) return std::nullopt;
    const Sheet& s = workbook_.sheet(sheet);
    if (!s.spilled.empty()) return std::nullopt;
    if (last_lookup_.index != nullptr && last_lookup_.sheet == sheet && last_lookup_.table == table) {
        if (has_pass_spills(sheet)) return std::nullopt;
        const std::optional<std::uint32_t> row = last_lookup_.index->find(needle);
        if (row && answer_col == last_lookup_.answer_col && last_lookup_.answers != nullptr && last_lookup_.answers->held) {
            return ColumnMatch{row, last_lookup_.answers->values[*row]};
        }
        return ColumnMatch{row, settled_answer(sheet, table, answer_col, row)};
    }
    const bool settled = settle_area(sheet, table);
    if (has_pass_spills(sheet)) return std::nullopt;
    const RangeRef column{table.start, {table.end.row, table.start.col}};
    const ColumnKey key{sheet, table.start.col, table.start.row, table.end.row};
    auto it = caches_.lookups.find(key);
    if (it == caches_.lookups.end()) {
        const bool fits = caches_.cached_cells + column.row_count() <= AreaCaches::kMaxCachedCells;
        std::vector<Value> values = read_area(sheet, column);
        if (!settled || !fits) return ColumnMatch{LookupIndex::scan_values(values, needle), std::nullopt};
        LookupIndex index(std::move(values));
        caches_.cached_cells += column.row_count();
        it = caches_.lookups.emplace(key, std::move(index)).first;
    }
    if (!settled) return ColumnMatch{it->second.find(needle), std::nullopt};
    last_lookup_ = LastLookup{sheet, table, &it->second, UINT32_MAX, nullptr};
    const std::optional<std::uint32_t> row = it->second.find(needle);
    return ColumnMatch{row, settled_answer(sheet, table, answer_col, row)};
}

std::optional<Value> RecalcHost::settled_answer(std::uint64_t sheet, const RangeRef& table, std::uint32_t answer_col,
                                                std::optional<std::uint32_t> row) {
    if (!row || answer_col < table.start.col || answer_col > table.end.col) return std::nullopt;
    const ColumnKey key{sheet, answer_col, table.start.row, table.end.row};
    AnswerColumn& answers = caches_.answers[key];
    // Remembered beside the table for the lookups after this one.
    last_lookup_.answer_col = answer_col;
    last_lookup_.answers = &answers;
    if (!answers.held) {
        const std::uint64_t rows = table.row_count();
        if (++answers.queries < 2 || caches_.cached_cells + rows > AreaCaches::kMaxCachedCells) return std::nullopt;
        // Every cell of the table is final for this pass: reading the
        // column evaluates nothing and gives what cell_value gives.
        answers.values = read_area(sheet, RangeRef{{table.start.row, answer_col}, {table.end.row, answer_col}});
        answers.held = true;
        caches_.cached_cells += rows;
    }
    return answers.values[*row];
}

}  // namespace kg::sheet

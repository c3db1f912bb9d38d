#include "calc/recalc/recalc_host.h"

#include <pthread.h>

#include <algorithm>

#include "calc/eval/evaluator.h"
#include "calc/eval/workbook_host.h"
#include "engine/formula/expr.h"
#include "engine/workbook/sheet_access.h"
#include "engine/workbook/workbook.h"

namespace cellforge {

namespace {

// Stack kept free below a cell evaluation: the deepest formula the nesting
// limit allows takes about 4 MiB in sanitizer builds.
constexpr std::uintptr_t kStackReserve = std::uintptr_t{12} << 20;

std::uintptr_t current_stack_floor() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const bool ok = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!ok || size < 2 * kStackReserve) return 0;
    return reinterpret_cast<std::uintptr_t>(low) + kStackReserve;
}

bool is_groupby_call(const Expr& tree) {
    const ExprFunc* f = tree.get_if<ExprFunc>();
    return f != nullptr && (f->name == "GROUPBY" || f->name == "PIVOTBY");
}

// The last row and column of an array anchored at (row, col), saturating.
std::pair<std::uint64_t, std::uint64_t> extent_end(std::uint32_t row, std::uint32_t col, std::uint64_t rows,
                                                   std::uint64_t cols) {
    const std::uint64_t max32 = UINT32_MAX;
    const std::uint64_t r = rows == 0 ? row : std::min<std::uint64_t>(std::uint64_t{row} + rows - 1, max32);
    const std::uint64_t c = cols == 0 ? col : std::min<std::uint64_t>(std::uint64_t{col} + cols - 1, max32);
    return {r, c};
}

}  // namespace

RecalcHost::RecalcHost(const Workbook& workbook, std::vector<PassFormula> formulas, std::uint64_t& random_state,
                       double now)
    : workbook_(workbook), formulas_(std::move(formulas)), random_state_(random_state), now_(now) {
    index_ = CellIndexMap(formulas_.size());
    for (std::uint32_t i = 0; i < formulas_.size(); ++i) index_.insert(formulas_[i].cell, i);
    state_.assign(formulas_.size(), State::Pending);
    results_.resize(formulas_.size());
}

std::optional<std::size_t> RecalcHost::index_of(const CellKey& cell) const {
    if (index_.empty()) return std::nullopt;
    const std::uint32_t* i = index_.find(cell);
    if (i == nullptr) return std::nullopt;
    return *i;
}

double RecalcHost::next_random() { return next_xorshift_random(random_state_); }

bool RecalcHost::stack_nearly_full() const {
    if (stack_floor_ == 0) return false;
    const char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here) < stack_floor_;
}

// ---- evaluating cells -----------------------------------------------------------------------

Value RecalcHost::evaluate_cell(const CellKey& cell) {
    if (const std::optional<std::size_t> found = index_of(cell)) return evaluate_formula_cell(*found);
    if (cell.sheet >= workbook_.sheet_count()) return Value();
    return cell_value_at(workbook_.sheet(cell.sheet), cell.row, cell.col);
}

Value RecalcHost::evaluate_formula_cell(std::size_t i) {
    const CellKey cell = formulas_[i].cell;
    if (state_[i] == State::Done) {
        if (iterative_ && cycle_tainted_.contains(cell)) tainted_ = true;
        return results_[i];
    }
    if (!stack_probed_) {
        stack_floor_ = current_stack_floor();
        stack_probed_ = true;
    }
    const bool too_deep = depth_ > kMaxCellNesting || stack_nearly_full();
    const bool running = state_[i] == State::InProgress || state_[i] == State::Suspended;
    if (running || too_deep) {
        ++unsettled_events_;
        if (iterative_) {
            tainted_ = true;
            const auto last = std::find(eval_stack_.rbegin(), eval_stack_.rend(), cell);
            auto add_member = [&](const CellKey& k) {
                if (cycle_members_.insert(k).second) cycle_member_order_.push_back(k);
            };
            if (last == eval_stack_.rend()) {
                add_member(cell);
            } else {
                for (auto it = last.base() - 1; it != eval_stack_.end(); ++it) add_member(*it);
            }
            return previous_iteration_value(cell);
        }
        if (!running && !depth_as_cycle_) {
            // Not a cycle, only deep: put the cell off and leave every cell
            // above it unfinished; evaluate_root comes back for them.
            deep_tainted_ = true;
            if (!put_off_) put_off_ = cell;
            return Value::error(CellError::Circ);
        }
        circular_cells_.push_back(cell);
        return Value::error(CellError::Circ);
    }

    state_[i] = State::InProgress;
    ++depth_;
    const bool outer_tainted = tainted_, outer_deep = deep_tainted_;
    tainted_ = false;
    deep_tainted_ = false;
    if (iterative_) eval_stack_.push_back(cell);

    const PassFormula& pf = formulas_[i];
    EvalContext context(*this, cell.sheet, cell.row, cell.col);
    Value v = deref_result(context, eval_expr(context, *pf.tree));
    if (pf.formula && pf.formula->array) v = shape_array_formula(*pf.formula, std::move(v));

    --depth_;
    if (iterative_) {
        eval_stack_.pop_back();
        if (tainted_) cycle_tainted_.insert(cell);
        else cycle_tainted_.erase(cell);
    }
    tainted_ = outer_tainted || tainted_;
    if (deep_tainted_) {
        // Depends on a cell put off: stays pending, nothing is kept.
        state_[i] = State::Pending;
        return v;
    }
    deep_tainted_ = outer_deep;
    v = normalise_result(i, std::move(v));
    state_[i] = State::Done;
    ++done_count_;
    results_[i] = v;
    return v;
}

void RecalcHost::evaluate_root(const CellKey& cell) {
    const std::optional<std::size_t> root = index_of(cell);
    if (!root) return;
    std::vector<std::size_t> work{*root};
    std::unordered_set<std::size_t> on_work{*root};
    while (!work.empty()) {
        const std::size_t top = work.back();
        if (state_[top] == State::Done) {
            work.pop_back();
            continue;
        }
        put_off_.reset();
        deep_tainted_ = false;
        state_[top] = State::Pending;
        evaluate_formula_cell(top);
        if (state_[top] == State::Done) continue;
        if (depth_as_cycle_) {
            // Even with the limit as a cycle the cell could not finish (no
            // stack left at all): it is a circular reference.
            circular_cells_.push_back(formulas_[top].cell);
            results_[top] = Value::error(CellError::Circ);
            state_[top] = State::Done;
            ++done_count_;
            continue;
        }
        const std::optional<std::size_t> next = put_off_ ? index_of(*put_off_) : std::nullopt;
        if (!next || !on_work.insert(*next).second) {
            // The cells put off lead back to one already waiting: a cycle too
            // long to be on the stack at once. Finish with the nesting limit
            // counting as a circular reference.
            depth_as_cycle_ = true;
            continue;
        }
        state_[top] = State::Suspended;
        work.push_back(*next);
    }
    depth_as_cycle_ = false;
    deep_tainted_ = false;
    put_off_.reset();
}

Value RecalcHost::shape_array_formula(const Formula& formula, Value v) const {
    const RangeRef range = *formula.array;
    const std::uint64_t rows = range.row_count(), cols = range.col_count();
    if (rows * cols > kMaxArrayFormulaCells) return Value::error(CellError::Num);
    if (v.is_array()) {
        const Array& a = v.as_array();
        if (rows * cols == 1) return a.data.empty() ? Value() : a.data.front();
        Array out{rows, cols, {}};
        out.data.reserve(rows * cols);
        for (std::uint64_t r = 0; r < rows; ++r) {
            for (std::uint64_t c = 0; c < cols; ++c) out.data.push_back(array_get_broadcast(a, r, c));
        }
        return Value::array(std::move(out));
    }
    if (rows * cols == 1) return v;
    return Value::array(Array{rows, cols, std::vector<Value>(rows * cols, v)});
}

Value RecalcHost::normalise_result(std::size_t i, Value v) {
    const PassFormula& pf = formulas_[i];
    if (v.is_empty()) return Value::number(0);
    if (!v.is_array()) return v;
    SharedArray array = v.shared_array();
    if (!is_groupby_call(*pf.tree)) {
        const bool has_empty = std::any_of(array->data.begin(), array->data.end(), [](const Value& e) { return e.is_empty(); });
        if (has_empty) {
            Array copy = *array;
            for (Value& e : copy.data) {
                if (e.is_empty()) e = Value::number(0);
            }
            array = std::make_shared<const Array>(std::move(copy));
        }
    }
    Value first = array->data.empty() ? Value() : array->data.front();
    if (array->rows > 1 || array->cols >= 2) {
        if (spill_blocked(pf.cell, array->rows, array->cols)) {
            drop_pass_spill(pf.cell);
            return Value::error(CellError::Spill);
        }
        set_pass_spill(pf.cell, std::move(array));
    }
    return first;
}

bool RecalcHost::spill_blocked(const CellKey& anchor, std::uint64_t rows, std::uint64_t cols) const {
    const auto [last_row, last_col] = extent_end(anchor.row, anchor.col, rows, cols);
    if (last_row > kLastRow || last_col > kLastCol) return true;
    if (anchor.sheet >= workbook_.sheet_count()) return true;
    const Sheet& sheet = workbook_.sheet(anchor.sheet);
    const RangeRef extent{{anchor.row, anchor.col}, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    for (const RangeRef& m : sheet.merges) {
        if (range_intersection(m, extent)) return true;
    }
    if (find_table_at(sheet, anchor.row, anchor.col) != nullptr) return true;
    bool taken = false;
    sheet.cells.for_each_in_range(extent, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (r == anchor.row && c == anchor.col) return true;
        if (!cell.value.is_empty() || cell.formula) taken = true;
        return !taken;
    });
    if (taken) return true;
    // Values spilled by an earlier recalculation from an anchor outside this pass.
    const auto own = sheet.spill_anchors.find(CellRef{anchor.row, anchor.col});
    for (const auto& [other, other_extent] : sheet.spill_anchors) {
        if (other == CellRef{anchor.row, anchor.col} || index_of(CellKey{anchor.sheet, other.row, other.col})) continue;
        const std::optional<RangeRef> overlap = range_intersection(other_extent, extent);
        if (!overlap) continue;
        for (auto it = sheet.spilled.lower_bound(overlap->start); it != sheet.spilled.end() && it->first.row <= overlap->end.row; ++it) {
            if (!overlap->contains(it->first)) continue;
            if (own != sheet.spill_anchors.end() && own->second.contains(it->first)) continue;
            return true;
        }
    }
    return false;
}

void RecalcHost::set_pass_spill(const CellKey& cell, SharedArray array) {
    for (auto& [anchor, a] : pass_spills_) {
        if (anchor == cell) {
            a = std::move(array);
            return;
        }
    }
    pass_spills_.emplace_back(cell, std::move(array));
    ++spills_per_sheet_[cell.sheet];
}

void RecalcHost::drop_pass_spill(const CellKey& cell) {
    for (auto it = pass_spills_.begin(); it != pass_spills_.end(); ++it) {
        if (it->first == cell) {
            pass_spills_.erase(it);
            if (--spills_per_sheet_[cell.sheet] == 0) spills_per_sheet_.erase(cell.sheet);
            return;
        }
    }
}

const SharedArray* RecalcHost::pass_spill_of(const CellKey& cell) const {
    for (const auto& [anchor, a] : pass_spills_) {
        if (anchor == cell) return &a;
    }
    return nullptr;
}

const Value* RecalcHost::pass_spill_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                                          bool& tainted_anchor) const {
    if (!spills_per_sheet_.contains(sheet)) return nullptr;
    for (const auto& [anchor, a] : pass_spills_) {
        if (anchor.sheet != sheet || row < anchor.row || col < anchor.col) continue;
        const std::uint64_t dr = row - anchor.row, dc = col - anchor.col;
        if (dr >= a->rows || dc >= a->cols) continue;
        if (iterative_ && cycle_tainted_.contains(anchor)) tainted_anchor = true;
        const std::uint64_t k = dr * a->cols + dc;
        static const Value kEmpty;
        return k < a->data.size() ? &a->data[k] : &kEmpty;
    }
    return nullptr;
}

Value RecalcHost::previous_iteration_value(const CellKey& cell) const {
    Value v;
    if (const auto it = previous_values_.find(cell); it != previous_values_.end()) {
        v = it->second;
    } else if (cell.sheet < workbook_.sheet_count()) {
        v = cell_value_at(workbook_.sheet(cell.sheet), cell.row, cell.col);
    }
    if (v.is_empty() || (v.is_error() && v.as_error() == CellError::Circ)) return Value::number(0);
    return v;
}

void RecalcHost::start_iteration_round() {
    for (const CellKey& m : cycle_member_order_) {
        const std::optional<std::size_t> i = index_of(m);
        if (!i) continue;
        if (state_[*i] == State::Done) {
            previous_values_[m] = std::move(results_[*i]);
            results_[*i] = Value();
            --done_count_;
        }
        state_[*i] = State::Pending;
        drop_pass_spill(m);
    }
}

Value RecalcHost::result_of(const CellKey& cell) const {
    const std::optional<std::size_t> i = index_of(cell);
    return i && state_[*i] == State::Done ? results_[*i] : Value();
}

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
    const auto [last_row, last_col] = extent_end(row, col, (*a)->rows, (*a)->cols);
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
    std::vector<Value> out(rect.row_count() * cols);
    if (sheet >= workbook_.sheet_count()) return out;
    const Sheet& s = workbook_.sheet(sheet);
    auto slot = [&](std::uint32_t r, std::uint32_t c) -> Value& {
        return out[(std::uint64_t{r} - rect.start.row) * cols + (c - rect.start.col)];
    };
    std::vector<CellRef> formula_cells;
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula) formula_cells.push_back(CellRef{r, c});
        else slot(r, c) = cell.value;
    });
    if (!s.spilled.empty()) {
        for (auto it = s.spilled.lower_bound(rect.start); it != s.spilled.end() && it->first.row <= rect.end.row; ++it) {
            if (rect.contains(it->first) && slot(it->first.row, it->first.col).is_empty()) {
                // A stored value or formula wins over a spilled value.
                const Cell* cell = s.cells.get(it->first.row, it->first.col);
                if (cell == nullptr || (!cell->formula && cell->value.is_empty())) slot(it->first.row, it->first.col) = it->second;
            }
        }
    }
    for (const CellRef& c : formula_cells) slot(c.row, c.col) = cell_value(sheet, c.row, c.col);
    if (spills_per_sheet_.contains(sheet)) {
        for (const auto& [anchor, a] : pass_spills_) {
            if (anchor.sheet != sheet) continue;
            const auto [last_row, last_col] = extent_end(anchor.row, anchor.col, a->rows, a->cols);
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

std::optional<RangeRef> RecalcHost::used_extent(std::uint64_t sheet) {
    if (sheet >= workbook_.sheet_count()) return std::nullopt;
    const auto it = used_extents_.find(sheet);
    if (it != used_extents_.end()) return it->second;
    const std::optional<RangeRef> extent = sheet_used_range(workbook_.sheet(sheet));
    used_extents_.emplace(sheet, extent);
    return extent;
}

Value RecalcHost::walked_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell) {
    return cell.formula ? cell_value(sheet, row, col) : cell.value;
}

bool RecalcHost::visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) {
    if (sheet >= workbook_.sheet_count()) return false;
    const Sheet& s = workbook_.sheet(sheet);
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula) cell_value(sheet, r, c);
    });
    if (spills_per_sheet_.contains(sheet)) return false;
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
        if (spills_per_sheet_.contains(sheet)) return std::nullopt;
        return AreaTotals{};
    }
    const RangeRef rect{range.start, {std::min(range.end.row, used->end.row), range.end.col}};
    const ColumnKey key{sheet, rect.start.col, rect.start.row, 0};
    auto it = caches_.running.find(key);
    if (it == caches_.running.end()) {
        // A start row asked for once is walked; the second time it is cached.
        RunningColumn fresh;
        fresh.start_row = rect.start.row;
        fresh.queries = 1;
        caches_.running.emplace(key, std::move(fresh));
        return std::nullopt;
    }
    RunningColumn& run = it->second;
    if (run.poisoned) return std::nullopt;
    if (run.next_row() <= rect.end.row) {
        if (caches_.cached_cells + (rect.end.row - run.next_row() + 1) > AreaCaches::kMaxCachedCells) return std::nullopt;
        const std::uint64_t before = unsettled_events_;
        const std::uint64_t first = run.next_row();
        caches_.cached_cells += rect.end.row - first + 1;
        const RangeRef fresh_rows{{static_cast<std::uint32_t>(first), rect.start.col}, rect.end};
        s.cells.for_each_in_range(fresh_rows, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            run.append(r, walked_value(sheet, r, c, cell));
        });
        run.extend_empty(rect.end.row);
        if (unsettled_events_ != before) run.poisoned = true;
    }
    if (spills_per_sheet_.contains(sheet)) return std::nullopt;
    const std::size_t k = rect.end.row - run.start_row;
    AreaTotals totals{run.sums[k], run.counts[k], std::nullopt};
    if (run.first_error && run.first_error->first <= k) {
        if (stop_on_error) totals.error = run.first_error->second;
    }
    return totals;
}

bool RecalcHost::settle_area(std::uint64_t sheet, const RangeRef& rect) {
    const AreaKey key{sheet, rect.start.row, rect.start.col, rect.end.row, rect.end.col};
    if (const auto it = caches_.settled.find(key); it != caches_.settled.end()) return it->second;
    const std::uint64_t before = unsettled_events_;
    workbook_.sheet(sheet).cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (cell.formula) cell_value(sheet, r, c);
    });
    // Only a clean walk is remembered: one that met a cycle or a put-off
    // cell is walked again next time.
    const bool settled = unsettled_events_ == before;
    if (settled) caches_.settled.emplace(key, true);
    return settled;
}

std::optional<ColumnMatch> RecalcHost::find_in_column(std::uint64_t sheet, const RangeRef& table, const Value& needle) {
    if (iterative_ || formulas_.empty() || sheet >= workbook_.sheet_count()) return std::nullopt;
    const Sheet& s = workbook_.sheet(sheet);
    if (!s.spilled.empty()) return std::nullopt;
    const bool settled = settle_area(sheet, table);
    if (spills_per_sheet_.contains(sheet)) return std::nullopt;
    const RangeRef column{table.start, {table.end.row, table.start.col}};
    const ColumnKey key{sheet, table.start.col, table.start.row, table.end.row};
    auto it = caches_.lookups.find(key);
    if (it == caches_.lookups.end()) {
        const bool fits = caches_.cached_cells + column.row_count() <= AreaCaches::kMaxCachedCells;
        std::vector<Value> values = read_area(sheet, column);
        if (!settled || !fits) return ColumnMatch{LookupIndex::scan_values(values, needle)};
        LookupIndex index(std::move(values));
        caches_.cached_cells += column.row_count();
        it = caches_.lookups.emplace(key, std::move(index)).first;
    }
    return ColumnMatch{it->second.find(needle)};
}

}  // namespace cellforge

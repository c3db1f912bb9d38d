#include "components/calc/recalc/recalc_host.h"

#include <pthread.h>

#include <algorithm>
#include <bit>

#include "components/calc/eval/evaluator.h"
#include "components/calc/eval/workbook_host.h"
#include "components/model/formula/expr.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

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

// A follower of a shared formula is evaluated in the tree kept for its
// first tree, out of the common path's way.
[[gnu::noinline]] Value eval_shared_follower(EvalContext& context, FollowerTrees& trees, const Formula& formula) {
    const FollowerTrees::Lent tree = trees.tree_of(formula);
    return eval_value_or_calc(context, *tree);
}

}  // namespace

RecalcHost::RecalcHost(const Workbook& workbook, PassFormulas formulas, std::uint64_t& random_state, double now)
    : workbook_(workbook),
      formulas_(std::move(formulas.formulas)),
      sheets_(std::move(formulas.sheets)),
      parsed_(std::move(formulas.parsed)),
      random_state_(random_state),
      now_(now) {
    by_rows_ = index_by_rows();
    if (!by_rows_) {
        index_ = CellIndexMap(formulas_.size());
        for (std::uint32_t i = 0; i < formulas_.size(); ++i) index_.insert(cell_at(i), i);
    }
    state_.assign(formulas_.size(), State::Pending);
    result_chunks_.resize((formulas_.size() + kResultChunk - 1) / kResultChunk);
}

namespace {

// True when v is the stored value as reading the cell gives it: the same
// kind and, for a number, the same bits (0 and -0 differ, as do NaNs).
bool is_stored_value(const Value& s, const Value& v) {
    if (s.kind() != v.kind()) return false;
    switch (v.kind()) {
        case ValueKind::Number: return std::bit_cast<std::uint64_t>(s.as_number()) == std::bit_cast<std::uint64_t>(v.as_number());
        case ValueKind::Bool: return s.as_bool() == v.as_bool();
        case ValueKind::Error: return s.as_error() == v.as_error();
        case ValueKind::Text: return s.as_text() == v.as_text();
        default: return false;
    }
}

}  // namespace

void RecalcHost::keep_result(std::size_t i, const Value& v) {
    const Value& stored = formulas_[i].stored->value;
    if (is_stored_value(stored, v)) {
        state_[i] = State::DoneAsStored;
        return;
    }
    std::unique_ptr<Value[]>& chunk = result_chunks_[i / kResultChunk];
    // A pass smaller than a chunk makes one of its own size.
    if (!chunk) chunk = std::make_unique<Value[]>(std::min(kResultChunk, formulas_.size() - i / kResultChunk * kResultChunk));
    chunk[i % kResultChunk] = v;
    // Numbers (most results) compare here, as values_equal compares them.
    const bool equal = stored.is_number() && v.is_number() ? stored.as_number() == v.as_number() : values_equal(stored, v);
    state_[i] = equal ? State::DoneLikeStored : State::Done;
}

bool RecalcHost::index_by_rows() {
    if (formulas_.empty() || formulas_.size() >= UINT32_MAX) return false;
    if (sheets_.size() != 1) return false;
    const CellKey first = cell_at(0);
    const CellKey last = cell_at(formulas_.size() - 1);
    if (first.sheet != last.sheet || last.row < first.row) return false;
    const std::uint64_t rows = std::uint64_t{last.row} - first.row + 1;
    if (rows > 2 * formulas_.size() + 1024) return false;
    if (index_block(first.row, rows)) {
        rows_sheet_ = first.sheet;
        first_row_ = first.row;
        return true;
    }
    // One sheet, in row then column order without repeats, or not at all;
    // checked in the walk that fills the row starts (the list is read once).
    row_starts_.assign(rows + 1, 0);
    row_cols_.resize(formulas_.size());
    std::uint64_t next_row = 0;  // the first entry of row_starts_ not yet set
    std::optional<CellRef> before;
    for (std::uint32_t i = 0; i < formulas_.size(); ++i) {
        const CellRef b = formulas_[i].place.at();
        // A row past the last one's is out of order too (and past the starts).
        if (b.row > last.row || (before && (b.row < before->row || (b.row == before->row && b.col <= before->col)))) {
            row_starts_.clear();
            row_cols_.clear();
            return false;
        }
        before = b;
        row_cols_[i] = b.col;
        for (const std::uint64_t r = std::uint64_t{b.row} - first.row; next_row <= r; ++next_row) row_starts_[next_row] = i;
    }
    for (; next_row <= rows; ++next_row) row_starts_[next_row] = static_cast<std::uint32_t>(formulas_.size());
    rows_sheet_ = first.sheet;
    first_row_ = first.row;
    return true;
}

bool RecalcHost::index_block(std::uint32_t first_row, std::uint64_t rows) {
    std::uint64_t width = 0;
    while (width < formulas_.size() && formulas_[width].place.at().row == first_row) ++width;
    if (width * rows != formulas_.size()) return false;
    // The first row's columns rise; every row after it holds the same ones.
    for (std::uint64_t i = 1; i < width; ++i) {
        if (formulas_[i].place.at().col <= formulas_[i - 1].place.at().col) return false;
    }
    std::uint64_t row = first_row, j = 0;
    for (std::size_t i = width; i < formulas_.size(); ++i) {
        if (j == 0) ++row;
        const CellRef at = formulas_[i].place.at();
        if (at.row != row || at.col != formulas_[j].place.at().col) return false;
        if (++j == width) j = 0;
    }
    row_cols_.resize(width);
    for (std::size_t i = 0; i < width; ++i) row_cols_[i] = formulas_[i].place.at().col;
    row_width_ = static_cast<std::uint32_t>(width);
    block_rows_ = rows;
    return true;
}

std::optional<std::size_t> RecalcHost::index_in_wide_row(std::uint32_t at, std::uint32_t end, std::uint32_t col) const {
    // Its columns by binary search.
    const auto found = std::lower_bound(row_cols_.begin() + at, row_cols_.begin() + end, col);
    const auto i = static_cast<std::uint32_t>(found - row_cols_.begin());
    if (i < end && row_cols_[i] == col) return i;
    return std::nullopt;
}

double RecalcHost::next_random() { return next_xorshift_random(random_state_); }

// ---- evaluating cells -----------------------------------------------------------------------

Value RecalcHost::evaluate_cell(const CellKey& cell) {
    if (const std::optional<std::size_t> found = index_of(cell)) return evaluate_formula_cell(*found);
    if (cell.sheet >= workbook_.sheet_count()) return Value();
    return cell_value_at(workbook_.sheet(cell.sheet), cell.row, cell.col);
}

Value RecalcHost::evaluate_formula_cell(std::size_t i) {
    const CellKey cell = cell_at(i);
    if (is_done(i)) {
        if (iterative_ && cycle_tainted_.contains(cell)) tainted_ = true;
        return held_result(i);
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
        note_circular(cell);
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
    // The pass's budget bounds this evaluation's own: the steps of the
    // evaluations waiting on it count as spent while it runs.
    EvalContext* const outer = running_;
    const std::uint64_t outer_steps = outer != nullptr ? outer->steps : 0;
    steps_in_flight_ += outer_steps;
    context.step_budget = std::min(context.step_budget, pass_steps_left());
    running_ = &context;
    Value v = pf.tree != nullptr ? eval_value_or_calc(context, *pf.tree) : eval_shared_follower(context, follower_trees_, pf.formula());
    running_ = outer;
    steps_in_flight_ -= outer_steps;
    // Cut short by the pass's budget rather than by its own.
    // A calculation nobody waits for any more, stopped inside a builder
    // or a walk, counts its formula cut short as well.
    if ((context.steps > context.step_budget && context.step_budget < kMaxEvalSteps) ||
        (stop_ != nullptr && stop_->load(std::memory_order_relaxed))) {
        // Even when the charge that spent it was the formula's last.
        v = Value::error(CellError::Calc);
        ++formulas_over_budget_;
    }
    steps_spent_ += context.steps;
    // What the waiting evaluation may still spend shrinks to what the pass
    // has left.
    if (outer != nullptr)
        outer->step_budget = std::min(outer->step_budget, outer->steps + pass_steps_left());
    if (context.unknown_function && keep_unknown_function_values_) {
        v = pf.stored->value;
        keep_spill_before(cell, v);
    } else if (pf.formula().array) v = shape_array_formula(pf.formula(), std::move(v));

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
    // The result is kept: its texts and array count against the pass's
    // memory for results (a result put off above is not kept, nor counted).
    if (!charge_result(v)) {
        v = Value::error(CellError::Calc);
        ++formulas_over_budget_;
    }
    // Only an empty or array result changes.
    if (v.is_empty() || v.is_array()) v = normalise_result(i, std::move(v));
    keep_result(i, v);
    ++done_count_;
    return v;
}

bool RecalcHost::charge_result(const Value& v) {
    // A text shared with a cell or another value costs nothing more.
    const auto text_bytes = [](const Value& t) -> std::uint64_t {
        return t.is_text() && t.shared_text().use_count() == 1 ? t.as_text().size() : 0;
    };
    std::uint64_t bytes = text_bytes(v);
    if (v.is_array() && v.shared_array().use_count() == 1) {
        const std::vector<Value>& data = v.as_array().data;
        bytes += data.size() * sizeof(Value);
        for (const Value& e : data) bytes += text_bytes(e);
    }
    if (bytes <= result_byte_budget_ - std::min(result_bytes_, result_byte_budget_)) {
        result_bytes_ += bytes;
        return true;
    }
    result_bytes_ = result_byte_budget_;
    steps_spent_ = std::max(steps_spent_, pass_step_budget_);
    return false;
}

void RecalcHost::evaluate_root(std::size_t root) {
    // A cell's evaluation from the start; true when it finished.
    const auto step = [this](std::size_t i) {
        put_off_.reset();
        deep_tainted_ = false;
        state_[i] = State::Pending;
        evaluate_formula_cell(i);
        return is_done(i);
    };
    const auto end_root = [this] {
        depth_as_cycle_ = false;
        deep_tainted_ = false;
        put_off_.reset();
    };
    // Most roots of a pass were finished as another formula's precedent;
    // most others finish in their first step, taken before the work list
    // below is made.
    if (is_done(root) || step(root)) {
        end_root();
        return;
    }
    // The work list's room is kept between roots (taken out, so that a
    // nested use could not share it).
    std::vector<std::size_t> work = std::move(spare_work_);
    work.assign(1, root);
    // Every cell put on the work list, made when the first cell is put off.
    std::optional<std::unordered_set<std::size_t>> on_work;
    bool evaluated = true;  // the root's first step is taken
    while (!work.empty()) {
        const std::size_t top = work.back();
        if (is_done(top)) {
            work.pop_back();
            continue;
        }
        if (!evaluated && step(top)) continue;
        evaluated = false;
        if (depth_as_cycle_) {
            // Even with the limit as a cycle the cell could not finish (no
            // stack left at all): it is a circular reference.
            note_circular(cell_at(top));
            keep_result(top, Value::error(CellError::Circ));
            ++done_count_;
            continue;
        }
        const std::optional<std::size_t> next = put_off_ ? index_of(*put_off_) : std::nullopt;
        if (next && !on_work) on_work.emplace(std::initializer_list<std::size_t>{root});
        if (!next || !on_work->insert(*next).second) {
            // The cells put off lead back to one already waiting: a cycle too
            // long to be on the stack at once. Finish with the nesting limit
            // counting as a circular reference.
            depth_as_cycle_ = true;
            continue;
        }
        state_[top] = State::Suspended;
        work.push_back(*next);
    }
    spare_work_ = std::move(work);
    end_root();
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
        return value_from_array(std::move(out));
    }
    if (rows * cols == 1) return v;
    return value_from_array(Array{rows, cols, value_vec_repeat(v, static_cast<std::size_t>(rows * cols))});
}

Value RecalcHost::normalise_result(std::size_t i, Value v) {
    const PassFormula& pf = formulas_[i];
    if (v.is_empty()) return Value::number(0);
    if (!v.is_array()) return v;
    SharedArray array = v.shared_array();
    // Moving references does not change the outer call: a follower asks its
    // shared formula's tree.
    if (!is_groupby_call(pf.tree != nullptr ? *pf.tree : *pf.formula().shared_first_tree())) {
        const bool has_empty = std::any_of(array->data.begin(), array->data.end(), [](const Value& e) { return e.is_empty(); });
        if (has_empty) {
            Array copy = *array;
            for (Value& e : copy.data) {
                if (e.is_empty()) e = Value::number(0);
            }
            array = make_shared_array(std::move(copy));
        }
    }
    Value first = array->data.empty() ? Value() : array->data.front();
    if (array->rows > 1 || array->cols >= 2) {
        if (spill_blocked(cell_at(i), array->rows, array->cols)) {
            drop_pass_spill(cell_at(i));
            return Value::error(CellError::Spill);
        }
        set_pass_spill(cell_at(i), std::move(array));
    }
    return first;
}

bool spill_meets_sheet_content(const Sheet& sheet, CellRef anchor, const RangeRef& extent) {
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
    return taken;
}

bool RecalcHost::spill_blocked(const CellKey& anchor, std::uint64_t rows, std::uint64_t cols) const {
    const auto [last_row, last_col] = spill_extent_end(anchor.row, anchor.col, rows, cols);
    if (last_row > kLastRow || last_col > kLastCol) return true;
    if (anchor.sheet >= workbook_.sheet_count()) return true;
    const Sheet& sheet = workbook_.sheet(anchor.sheet);
    const RangeRef extent{{anchor.row, anchor.col}, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    if (spill_meets_sheet_content(sheet, CellRef{anchor.row, anchor.col}, extent)) return true;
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

void RecalcHost::keep_spill_before(const CellKey& anchor, const Value& anchor_value) {
    if (spills_before_ == nullptr || anchor.sheet >= spills_before_->size()) return;
    const SpillsBefore& before = (*spills_before_)[anchor.sheet];
    const auto it = before.anchors.find(CellRef{anchor.row, anchor.col});
    if (it == before.anchors.end()) return;
    const RangeRef& extent = it->second;
    const std::uint64_t rows = extent.row_count(), cols = extent.col_count();
    if (rows * cols < 2 || spill_blocked(anchor, rows, cols)) return;
    Array array{rows, cols, {}};
    array.data.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            if (r == 0 && c == 0) {
                array.data.push_back(anchor_value);
                continue;
            }
            const auto at = before.spilled.find(CellRef{static_cast<std::uint32_t>(extent.start.row + r),
                                                        static_cast<std::uint32_t>(extent.start.col + c)});
            array.data.push_back(at != before.spilled.end() ? at->second : Value());
        }
    }
    set_pass_spill(anchor, make_shared_array(std::move(array)));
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
    if (!has_pass_spills(sheet)) return nullptr;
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
        if (is_done(*i)) {
            if (result_is_stored(*i)) {
                previous_values_[m] = held_result(*i);
            } else {
                Value& kept = result_chunks_[*i / kResultChunk][*i % kResultChunk];
                previous_values_[m] = std::move(kept);
                kept = Value();
            }
            --done_count_;
        }
        state_[*i] = State::Pending;
        drop_pass_spill(m);
    }
}

Value RecalcHost::result_of(const CellKey& cell) const {
    const std::optional<std::size_t> i = index_of(cell);
    return i && is_done(*i) ? held_result(*i) : Value();
}

}  // namespace kg::sheet

// RecalcHost: the EvalHost of one recalculation pass. It decides what value a
// formula cell has while the pass runs (a result of this pass, a fresh
// evaluation on demand, the previous round's value on a cycle in iterative
// mode, or an error), turns results into what cells store (Empty becomes 0,
// arrays are registered as spills when they have room) and reads rectangles
// with this pass's arrays laid over the stored cells.
//
// Every formula cell of the pass evaluates once: `results` is the memo. A
// cell reached again while it is being evaluated is a circular reference.
// Chains deeper than kMaxCellNesting (or than the stack allows) are not
// cycles: the cell reached at the limit is put off, the cells above it are
// left unfinished, and evaluate_root works down to it and back up, so long
// chains in any order get their true values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/stop_request.h"
#include "components/calc/eval/eval_types.h"
#include "components/calc/recalc/area_caches.h"
#include "components/calc/recalc/cell_key.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/cell_store.h"

namespace kg::sheet {

struct Workbook;
struct Expr;

// Nested cell evaluations allowed before the next cell is put off.
inline constexpr std::uint64_t kMaxCellNesting = 2000;  // the 2,001st nested cell is put off
// Arrays larger than this (cells) give #NUM! in array formulas.
inline constexpr std::uint64_t kMaxArrayFormulaCells = 16'000'000;
// The evaluation steps one pass may spend over all its formulas. Each
// formula's own budget (kMaxEvalSteps) bounds one cell, not a book of a
// hundred thousand cells each spending most of it: once the pass has spent
// this much, every formula still running or still to run gives #CALC!, as
// one evaluation over its budget does. A billion steps is a few seconds of
// the cheapest steps (a SUMPRODUCT's cells) and under twenty of the dearest
// (arrays built through LAMBDA): room for a heavy model of tens of thousands
// of conditional sums over large ranges, while a hostile book stops.
inline constexpr std::uint64_t kMaxPassSteps = 1'000'000'000;
// The memory the results of one pass may hold in texts and arrays: each
// result is bounded (a text by its length, an array by its cells), a
// hundred thousand of them are not. A result past this gives #CALC! and
// spends the step budget, so the formulas after it do too.
inline constexpr std::uint64_t kMaxPassResultBytes = std::uint64_t{1} << 30;
// The cells of a cycle a pass lists (circular_cells): the first is the one
// the status shows; a sheet of formulas that all read one another meets a
// cycle at every read, a list growing with the square of its formulas.
inline constexpr std::size_t kMaxCircularCellsListed = 1000;

// One formula cell of a pass with its tree. The workbook does not change
// while a pass evaluates, so the stored cell (its formula, its value) and
// the kept tree are pointed at; a tree parsed for the pass is held by the
// pass's list (PassFormulas). Its sheet is the pass's (PassFormulas::sheets).
// 24 bytes: an open's pass holds one for every formula of the workbook.
struct PassFormula {
    // The cell's row and column, and its index among its row's stored
    // cells, where writing the result looks first.
    CellStore::IndexedPlace place;
    // The stored cell as the pass found it. Writing results copies shared
    // bands rather than changing them, so it stays readable until the pass
    // has written everything.
    const Cell* stored = nullptr;
    const Expr* tree = nullptr;  // null for a follower of a shared formula (made when evaluated)
    const Formula& formula() const { return *stored->formula; }
};
static_assert(sizeof(void*) != 8 || sizeof(PassFormula) == 24);

// A pass's formulas in cell order, with the trees parsed for the pass
// (formulas whose text is kept without a tree) that they point at.
struct PassFormulas {
    std::vector<PassFormula> formulas;
    // Where each sheet's formulas begin: (first position, sheet), ascending.
    std::vector<std::pair<std::size_t, std::uint64_t>> sheets;
    std::vector<std::shared_ptr<const Expr>> parsed;
};

// The last row and column of an array anchored at (row, col), saturating.
inline std::pair<std::uint64_t, std::uint64_t> spill_extent_end(std::uint32_t row, std::uint32_t col, std::uint64_t rows,
                                                   std::uint64_t cols) {
    const std::uint64_t max32 = UINT32_MAX;
    const std::uint64_t r = rows == 0 ? row : std::min<std::uint64_t>(std::uint64_t{row} + rows - 1, max32);
    const std::uint64_t c = cols == 0 ? col : std::min<std::uint64_t>(std::uint64_t{col} + cols - 1, max32);
    return {r, c};
}

struct Sheet;
// Whether the sheet's own content stops an array at `anchor` spilling over
// `extent`: a value or a formula in one of its cells besides the anchor, a
// merged range meeting it, or a table at the anchor.
bool spill_meets_sheet_content(const Sheet& sheet, CellRef anchor, const RangeRef& extent);

// A sheet's spilled arrays as a full recalculation found them, before it
// cleared the sheet's maps (Sheet::spilled, Sheet::spill_anchors).
struct SpillsBefore {
    std::map<CellRef, Value> spilled;
    std::map<CellRef, RangeRef> anchors;
};

class RecalcHost final : public EvalHost {
public:
    // `formulas` sorted by cell, without repeats; empty for a one-off evaluation.
    RecalcHost(const Workbook& workbook, PassFormulas formulas, std::uint64_t& random_state, double now);
    void set_iterative(bool on) { iterative_ = on; }
    // A formula that calls a function the engine does not know (a macro
    // function of the file) keeps the value stored in its cell: a full
    // recalculation (an open, a convert) knows no changed input, so the
    // file's value stands. A pass for edits runs such a formula only when
    // what it reads changed, and then gives #NAME?.
    void set_keep_unknown_function_values(bool on) { keep_unknown_function_values_ = on; }
    // With the value kept, an anchor keeps the array it spilled before the
    // pass (by sheet; null when none is kept), where it still has room.
    void set_spills_before(const std::vector<SpillsBefore>* spills) { spills_before_ = spills; }

    // The value of a cell for this pass (see the class comment).
    Value evaluate_cell(const CellKey& cell);
    // The same for a cell known to be formula i of the pass.
    Value evaluate_formula_cell(std::size_t i);
    // evaluate_formula_cell of formula i from outside any evaluation,
    // working through put-off cells.
    void evaluate_root(std::size_t root);
    // The cycle member's value of the previous round (Empty and #CIRC! as 0).
    Value previous_iteration_value(const CellKey& cell) const;

    // ---- EvalHost
    const Workbook& workbook() const override { return workbook_; }
    Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
    double now_serial() override { return now_; }
    double next_random() override;
    void note_volatile(EvalContext&, std::string_view) override {}
    std::optional<Area> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
    std::vector<Value> read_area(std::uint64_t sheet, const RangeRef& rect) override;
    std::optional<RangeRef> used_extent(std::uint64_t sheet) override {
        if (sheet < used_extents_.size() && used_extents_[sheet]) return *used_extents_[sheet];
        return work_out_used_extent(sheet);
    }
    bool visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) override;
    std::optional<AreaTotals> column_totals(std::uint64_t sheet, const RangeRef& rect, bool stop_on_error) override;
    std::optional<Value> kept_area(std::uint64_t sheet, const RangeRef& area) override;
    void keep_area(std::uint64_t sheet, const RangeRef& area, const Value& array) override;
    const CriteriaIndex* criteria_index(const Array& array, CriterionKind kind) override;
    std::optional<ColumnMatch> find_in_column(std::uint64_t sheet, const RangeRef& table, const Value& needle,
                                              std::uint32_t answer_col) override;

    // ---- what the pass reads back
    const std::vector<PassFormula>& formulas() const { return formulas_; }
    // Where each sheet's formulas begin, as PassFormulas::sheets.
    const std::vector<std::pair<std::size_t, std::uint64_t>>& formula_sheets() const { return sheets_; }
    // The cell of formula i.
    CellKey cell_at(std::size_t i) const {
        const CellRef at = formulas_[i].place.at();
        return CellKey{sheet_at(i), at.row, at.col};
    }
    // The result of the formula at position i of formulas(), null when none.
    const Value* result_at(std::size_t i) const { return is_done(i) ? &held_result(i) : nullptr; }
    // True when formula i's result is to be written: done and not equal
    // (values_equal) to the stored value, as found when it finished (the
    // stored cell is at hand then, long out of the cache by the write).
    bool result_to_write(std::size_t i) const { return state_[i] == State::Done; }
    std::size_t result_count() const { return done_count_; }
    const std::vector<CellKey>& circular_cells() const { return circular_cells_; }
    // Arrays to spill, by anchor (anchors in cell order).
    const std::vector<std::pair<CellKey, SharedArray>>& pass_spills() const { return pass_spills_; }
    const SharedArray* pass_spill_of(const CellKey& cell) const;

    // ---- iterative calculation
    const std::vector<CellKey>& cycle_members() const { return cycle_member_order_; }
    std::size_t cycle_tainted_count() const { return cycle_tainted_.size(); }
    // Moves the members' results into the previous values, makes them the
    // only pending cells and drops their spills.
    void start_iteration_round();
    // The member's result of this round, or Empty.
    Value result_of(const CellKey& cell) const;
    // Evaluation steps (nodes and array elements, as the evaluation budget
    // counts them) spent by every formula evaluated so far in this pass.
    std::uint64_t steps_spent() const { return steps_spent_; }
    // The steps the pass may spend and the bytes its results may hold
    // (kMaxPassSteps and kMaxPassResultBytes unless set).
    void set_budgets(std::uint64_t steps, std::uint64_t result_bytes) {
        pass_step_budget_ = steps;
        result_byte_budget_ = result_bytes;
    }
    // A flag that, once set, leaves the pass no steps to spend (none: never).
    void set_stop(const std::atomic<bool>* stop) { stop_ = stop; }
    // The formulas that ended in #CALC! because the pass had spent its
    // step budget (each counted once, where it finished).
    std::uint64_t formulas_over_budget() const { return formulas_over_budget_; }

private:
    // Suspended: waiting on evaluate_root's work list for a cell put off
    // below it; reaching it again is a cycle, as for a cell in progress.
    // Done: finished, the result held and differing from the stored value.
    // DoneLikeStored: finished, the result held and equal to the stored
    // value by values_equal but not in kind and bits (0 and -0): nothing
    // to write. DoneAsStored: finished, the result being the stored cell's
    // value exactly (its kind and bits), read from the cell, not held.
    enum class State : std::uint8_t { Pending, InProgress, Suspended, Done, DoneLikeStored, DoneAsStored };

    bool is_done(std::size_t i) const { return state_[i] >= State::Done; }
    bool result_is_stored(std::size_t i) const { return state_[i] == State::DoneAsStored; }
    // A finished formula's result (is_done(i)).
    const Value& held_result(std::size_t i) const {
        return state_[i] == State::DoneAsStored ? formulas_[i].stored->value
                                                : result_chunks_[i / kResultChunk][i % kResultChunk];
    }
    // Marks formula i done with result v: kept only when it is not the stored value.
    void keep_result(std::size_t i, const Value& v);

    // Inline below: every read of a cell asks.
    std::optional<std::size_t> index_of(const CellKey& cell) const;
    // The row index's answer for a wide row (more than 8 formulas).
    std::optional<std::size_t> index_in_wide_row(std::uint32_t at, std::uint32_t end, std::uint32_t col) const;
    // True when an array of this pass spills on the sheet (a pass without
    // arrays answers without the map).
    bool has_pass_spills(std::uint64_t sheet) const {
        return !spills_per_sheet_.empty() && spills_per_sheet_.contains(sheet);
    }
    // Sets up the row index when the pass suits it (see row_starts_).
    bool index_by_rows();
    // The index of a block (see row_width_) of `rows` rows from first_row,
    // when the pass is one.
    bool index_block(std::uint32_t first_row, std::uint64_t rows);
    // used_extent the first time a sheet's is asked for.
    std::optional<RangeRef> work_out_used_extent(std::uint64_t sheet);
    Value shape_array_formula(const Formula& formula, Value v) const;
    // Registers or drops the spill of a finished cell; the value it stores.
    Value normalise_result(std::size_t i, Value v);
    bool spill_blocked(const CellKey& anchor, std::uint64_t rows, std::uint64_t cols) const;
    // The array the anchor spilled before the pass, its first value
    // `anchor_value`, registered as its spill again where it has room.
    void keep_spill_before(const CellKey& anchor, const Value& anchor_value);
    void set_pass_spill(const CellKey& cell, SharedArray array);
    void drop_pass_spill(const CellKey& cell);
    const Value* pass_spill_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, bool& tainted_anchor) const;
    bool stack_nearly_full() const;
    // True when the cells of a one-column area are final for this pass.
    bool settle_area(std::uint64_t sheet, const RangeRef& rect);
    // The found row's cell in the answer column of a settled table, from
    // the column's values read once (from the column's second lookup on);
    // none when the column is not held.
    std::optional<Value> settled_answer(std::uint64_t sheet, const RangeRef& table, std::uint32_t answer_col,
                                        std::optional<std::uint32_t> row);
    // The value a walk over stored cells takes for a cell (the stored cell
    // at that place of the workbook's sheet): what cell_value reads there.
    Value walked_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell);
    // Makes a stored formula cell final for this pass, as reading it does.
    void settle_formula_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col);

    const Workbook& workbook_;
    std::uint64_t sheet_at(std::size_t i) const {
        if (sheets_.size() == 1) return sheets_.front().second;
        const auto after = std::upper_bound(sheets_.begin(), sheets_.end(), i,
                                            [](std::size_t at, const auto& start) { return at < start.first; });
        return after == sheets_.begin() ? 0 : std::prev(after)->second;
    }

    std::vector<PassFormula> formulas_;
    std::vector<std::pair<std::size_t, std::uint64_t>> sheets_;
    std::vector<std::shared_ptr<const Expr>> parsed_;  // the trees parsed for the pass
    // The followers' trees, each set in the one kept for its first tree.
    FollowerTrees follower_trees_;
    // Where each cell sits in formulas_. A pass over one sheet whose rows are
    // not much sparser than its formulas (a filled block, the usual case)
    // finds a cell from its row's first entry in `row_starts_` (entry r is
    // the first formula at or below row `first_row_ + r`, one more entry
    // closing the last row), then its column among the row's in `row_cols_`
    // (each formula's column in pass order: a row's columns in one cache
    // line, where the formulas' records lie 24 bytes apart; a block needs
    // neither list in full, see row_width_); any other pass through the
    // hash map.
    CellIndexMap index_;
    bool by_rows_ = false;
    std::uint64_t rows_sheet_ = 0;
    std::uint32_t first_row_ = 0;
    std::vector<std::uint32_t> row_starts_;
    std::vector<std::uint32_t> row_cols_;
    // A block (every row from the first to the last holding the same
    // columns, a column or block filled down): row_cols_ holds the first
    // row's columns only, row_starts_ nothing, and a row's formulas begin
    // at its distance from the first times row_width_ (0 otherwise).
    std::uint32_t row_width_ = 0;
    std::uint64_t block_rows_ = 0;
    std::vector<State> state_;
    // The results that differ from the stored values, by position in
    // chunks made as the first such result of a chunk is kept: an open's
    // pass over a million formulas whose file values are right holds none.
    static constexpr std::size_t kResultChunk = 4096;
    std::vector<std::unique_ptr<Value[]>> result_chunks_;
    std::size_t done_count_ = 0;
    std::vector<CellKey> circular_cells_;
    std::vector<std::pair<CellKey, SharedArray>> pass_spills_;
    std::unordered_map<std::uint64_t, std::size_t> spills_per_sheet_;
    std::vector<std::optional<std::optional<RangeRef>>> used_extents_;  // by sheet, once worked out
    std::uint64_t& random_state_;
    std::uint64_t steps_spent_ = 0;
    std::uint64_t pass_step_budget_ = kMaxPassSteps;
    const std::atomic<bool>* stop_ = nullptr;
    // The steps of the evaluations waiting on a nested one (counted when it
    // starts), and the innermost evaluation running.
    std::uint64_t steps_in_flight_ = 0;
    EvalContext* running_ = nullptr;
    std::uint64_t formulas_over_budget_ = 0;
    std::uint64_t result_bytes_ = 0;  // held by the texts and arrays of the results so far
    std::uint64_t result_byte_budget_ = kMaxPassResultBytes;
    // Charges a finished result's texts and array to the pass's result
    // memory; false, with the step budget spent, once that is over.
    bool charge_result(const Value& v);
    // The steps the pass may still spend, counting those of the
    // evaluations waiting on the one running.
    // A program asked to stop (a close signal) spends no more either: the
    // command that started the pass ends soon and the window can close.
    std::uint64_t pass_steps_left() const {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return 0;
        if (program_stop_requested()) return 0;
        const std::uint64_t spent = steps_spent_ + steps_in_flight_;
        return spent >= pass_step_budget_ ? 0 : pass_step_budget_ - spent;
    }
    void note_circular(const CellKey& cell) {
        if (circular_cells_.size() < kMaxCircularCellsListed) circular_cells_.push_back(cell);
    }
    double now_;
    std::uint64_t depth_ = 0;
    bool iterative_ = false;
    bool keep_unknown_function_values_ = false;
    const std::vector<SpillsBefore>* spills_before_ = nullptr;

    // iterative mode
    bool tainted_ = false;
    std::vector<CellKey> eval_stack_;
    std::unordered_set<CellKey, CellKeyHash> cycle_members_;
    std::vector<CellKey> cycle_member_order_;
    std::unordered_set<CellKey, CellKeyHash> cycle_tainted_;
    std::unordered_map<CellKey, Value, CellKeyHash> previous_values_;

    // put-off cells
    bool deep_tainted_ = false;
    bool depth_as_cycle_ = false;
    std::optional<CellKey> put_off_;
    std::vector<std::size_t> spare_work_;  // evaluate_root's list, emptied
    std::uintptr_t stack_floor_ = 0;  // lowest usable stack address, 0 when unknown
    bool stack_probed_ = false;

    // counts events that make a cache built meanwhile unsafe (cycles, put-off cells)
    std::uint64_t unsettled_events_ = 0;
    AreaCaches caches_;
    // The table find_in_column settled and indexed last: a column of lookups
    // into one table finds its index without the two map look-ups.
    struct LastLookup {
        std::uint64_t sheet = 0;
        RangeRef table;
        const LookupIndex* index = nullptr;
        std::uint32_t answer_col = UINT32_MAX;
        AnswerColumn* answers = nullptr;  // of answer_col, when asked for
    } last_lookup_;
    // The running column column_totals found last (a column of totals reads
    // one running column); entries stay in place as others are added.
    struct LastRunning {
        ColumnKey key;
        RunningColumn* run = nullptr;
    } last_running_;
};

inline std::optional<std::size_t> RecalcHost::index_of(const CellKey& cell) const {
    if (by_rows_) {
        const std::uint64_t r = std::uint64_t{cell.row} - first_row_;
        if (cell.sheet != rows_sheet_ || cell.row < first_row_) return std::nullopt;
        std::size_t base = 0;
        std::uint32_t at = 0, end = 0;
        if (row_width_ != 0) {
            // Every row holds the first row's columns.
            if (r >= block_rows_) return std::nullopt;
            base = r * row_width_;
            end = row_width_;
        } else {
            if (r + 1 >= row_starts_.size()) return std::nullopt;
            at = row_starts_[r];
            end = row_starts_[r + 1];
        }
        if (end - at > 8) {
            const std::optional<std::size_t> found = index_in_wide_row(at, end, cell.col);
            return found ? std::optional<std::size_t>(base + *found) : std::nullopt;
        }
        for (; at < end; ++at) {
            if (row_cols_[at] == cell.col) return base + at;
        }
        return std::nullopt;
    }
    if (index_.empty()) return std::nullopt;
    const std::uint32_t* i = index_.find(cell);
    if (i == nullptr) return std::nullopt;
    return *i;
}

inline bool RecalcHost::stack_nearly_full() const {
    if (stack_floor_ == 0) return false;
    const char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here) < stack_floor_;
}

}  // namespace kg::sheet

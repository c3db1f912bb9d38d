// The evaluator's own types: areas and intermediate results, the scope of
// bound names, the host interface through which an evaluation reads the
// workbook, and the per-evaluation context.
//
//   EvalResult   Value | Reference (list of Area) | Lambda
//   EvalHost     what an evaluation asks of the workbook (cells, spills,
//                the clock, random numbers, fast walks over stored cells)
//   EvalContext  scope, host, formula cell and nesting depth of one evaluation
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/core/value.h"

namespace kg::sheet {

struct Workbook;
struct DefinedName;
struct EvalContext;
class CriteriaIndex;
enum class CriterionKind : std::uint8_t;

// Limits of one evaluation.
inline constexpr std::uint64_t kMaxEvalDepth = 400;              // deeper nodes give #CALC!
inline constexpr std::uint64_t kAreaReadThreshold = 16'384;      // larger areas are cut to the used extent
inline constexpr std::uint64_t kMaxAreaCells = 16'000'000;
inline constexpr std::uint64_t kKeptAreaCells = 4'096;            // areas read as values from this size are offered to be kept       // larger areas and arrays give #NUM!
inline constexpr std::size_t kMaxConcatBytes = 131'068;          // "&" results longer give #VALUE!
// The work and memory budget of one evaluation: every node evaluated and
// every array element built costs a step. An evaluation that spends more
// ends in #CALC! (as one nested too deeply does), whatever catches errors on
// the way: once the budget is spent every further node gives #CALC!.
inline constexpr std::uint64_t kMaxEvalSteps = 10'000'000;
// The texts an evaluation builds into arrays (an "&" over an array, a
// lifted REPT, a MAP whose lambda returns texts) count against a second
// budget: each text is bounded by kMaxConcatBytes, but a million of them
// are gigabytes. Spending it spends the step budget too, so the evaluation
// ends in #CALC! the same way. Texts an array shares with cells or other
// values are not counted again.
inline constexpr std::uint64_t kMaxEvalTextBytes = std::uint64_t{64} << 20;

// One rectangle on one sheet; row1 <= row2 and col1 <= col2.
struct Area {
    std::uint64_t sheet = 0;
    std::uint32_t row1 = 0;
    std::uint32_t col1 = 0;
    std::uint32_t row2 = 0;
    std::uint32_t col2 = 0;

    static Area of(std::uint64_t sheet, const RangeRef& r) {
        return Area{sheet, r.start.row, r.start.col, r.end.row, r.end.col};
    }
    RangeRef rect() const { return RangeRef{{row1, col1}, {row2, col2}}; }
    std::uint64_t rows() const { return std::uint64_t{row2} - row1 + 1; }
    std::uint64_t cols() const { return std::uint64_t{col2} - col1 + 1; }
    std::uint64_t cells() const { return rows() * cols(); }
    bool is_cell() const { return row1 == row2 && col1 == col2; }
    friend bool operator==(const Area&, const Area&) = default;
};

// The areas of a reference, in order. Nearly every reference names one
// area, which is kept in place without a heap block; a longer list lives on
// the heap.
class AreaList {
public:
    AreaList() = default;
    AreaList(std::initializer_list<Area> areas) {
        for (const Area& a : areas) push_back(a);
    }
    AreaList(const AreaList&) = default;
    AreaList& operator=(const AreaList&) = default;
    AreaList(AreaList&& other) noexcept : size_(other.size_), one_(other.one_), more_(std::move(other.more_)) {
        other.size_ = 0;
    }
    AreaList& operator=(AreaList&& other) noexcept {
        size_ = other.size_;
        one_ = other.one_;
        more_ = std::move(other.more_);
        other.size_ = 0;
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Area* begin() const { return size_ <= 1 ? &one_ : more_.data(); }
    const Area* end() const { return begin() + size_; }
    Area* begin() { return size_ <= 1 ? &one_ : more_.data(); }
    Area* end() { return begin() + size_; }
    const Area& operator[](std::size_t i) const { return begin()[i]; }
    Area& operator[](std::size_t i) { return begin()[i]; }
    const Area& front() const { return *begin(); }

    void push_back(const Area& a) {
        if (size_ == 0) {
            one_ = a;
        } else {
            if (size_ == 1) more_.assign(1, one_);
            more_.push_back(a);
        }
        ++size_;
    }

    friend bool operator==(const AreaList& a, const AreaList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::size_t size_ = 0;
    Area one_;                // the area while there is at most one
    std::vector<Area> more_;  // every area once there are two or more
};

// A LAMBDA value (parameters, body and captured scope); built by LAMBDA.
struct LambdaValue;
using SharedLambda = std::shared_ptr<const LambdaValue>;

// What evaluating a node yields. References stay references through the
// operators and functions that accept them and become values only when
// dereferenced.
class EvalResult {
public:
    EvalResult() : v_(Value()) {}
    EvalResult(Value v) : v_(std::move(v)) {}
    EvalResult(AreaList areas) : v_(std::move(areas)) {}
    EvalResult(SharedLambda lambda) : v_(std::move(lambda)) {}
    static EvalResult error(CellError e) { return EvalResult(Value::error(e)); }
    static EvalResult reference(Area a) { return EvalResult(AreaList{a}); }
    // An array of references (INDIRECT of several texts): one area per
    // element, the elements of a rows x cols array in row-major order.
    // Wherever no function takes it element by element, it is a reference
    // with those areas.
    static EvalResult reference_array(AreaList areas, std::uint32_t rows, std::uint32_t cols) {
        EvalResult r(std::move(areas));
        r.array_rows_ = rows;
        r.array_cols_ = cols;
        return r;
    }

    bool is_value() const { return v_.index() == 0; }
    bool is_reference() const { return v_.index() == 1; }
    bool is_lambda() const { return v_.index() == 2; }
    const Value& value() const { return std::get<0>(v_); }
    Value& value() { return std::get<0>(v_); }
    const AreaList& areas() const { return std::get<1>(v_); }
    // The areas moved out of a reference result, which keeps an empty list.
    AreaList take_areas() { return std::move(std::get<1>(v_)); }
    const SharedLambda& lambda() const { return std::get<2>(v_); }
    // True for a Value that is an error.
    bool is_error() const { return is_value() && value().is_error(); }
    // The shape of an array of references: rows, columns; 0 x 0 otherwise.
    bool is_reference_array() const { return array_rows_ != 0 && is_reference(); }
    std::uint32_t array_rows() const { return array_rows_; }
    std::uint32_t array_cols() const { return array_cols_; }

private:
    std::variant<Value, AreaList, SharedLambda> v_;
    std::uint32_t array_rows_ = 0;
    std::uint32_t array_cols_ = 0;
};

// A LET variable or LAMBDA parameter.
struct Binding {
    std::string name;
    EvalResult result;
};

// Receives the stored values of an area, one call per stored cell; returning
// false stops the walk.
class AreaVisitor {
public:
    virtual ~AreaVisitor() = default;
    virtual bool visit(const Value& value) = 0;
};

// The numbers of an area as SUM, COUNT and AVERAGE read them: their sum in
// reading order, how many there are, and (when the walk stops at errors) the
// first error met.
struct AreaTotals {
    double sum = 0;
    std::uint64_t count = 0;
    std::optional<CellError> error;
};

// Where a value was found in the first column of a table: the row counted
// from the table's top, or none; with it, when an answer column was asked
// for and the host holds that column's values, the found row's cell there
// as cell_value reads it (else the caller reads the cell).
struct ColumnMatch {
    std::optional<std::uint32_t> row;
    std::optional<Value> answer;
};

// What the evaluator asks of the workbook. The recalculation implements it;
// WorkbookEvalHost serves one-off evaluations.
class EvalHost {
public:
    virtual ~EvalHost() = default;
    virtual const Workbook& workbook() const = 0;
    // The value of one cell; for a formula cell the host decides which value.
    virtual Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) = 0;
    // The current date-time serial of NOW and TODAY (1900 system).
    virtual double now_serial() = 0;
    // The next random number in [0, 1).
    virtual double next_random() = 0;
    // Called before a volatile function (NOW, RAND, OFFSET, ...) runs.
    virtual void note_volatile(EvalContext& context, std::string_view function) = 0;
    // The range a dynamic array anchored at the cell spills into.
    virtual std::optional<Area> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) = 0;
    // The values of a rectangle, row-major (rows x cols of them).
    virtual std::vector<Value> read_area(std::uint64_t sheet, const RangeRef& rect) = 0;
    // The sheet's used cells; none when it has none.
    virtual std::optional<RangeRef> used_extent(std::uint64_t sheet) = 0;
    // Walks the stored values of a rectangle; false when the host did not
    // handle it (the caller reads the area instead).
    virtual bool visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) = 0;

    // Shortcuts a host may answer from caches of its pass (running sums,
    // lookup indexes); none means the caller walks or reads the area itself.
    // The totals of a one-column area, as a walk with visit_area would give them.
    virtual std::optional<AreaTotals> column_totals(std::uint64_t, const RangeRef&, bool /*stop_on_error*/) {
        return std::nullopt;
    }
    // The first row of the table whose first-column value equals the needle
    // as an exact lookup compares (wildcards included), after every formula
    // cell of the table has been evaluated as read_area would. `answer_col`
    // (a sheet column inside the table, or UINT32_MAX for none) is the
    // column whose cell on the found row the caller reads next.
    virtual std::optional<ColumnMatch> find_in_column(std::uint64_t, const RangeRef&, const Value&,
                                                      std::uint32_t /*answer_col*/) {
        return std::nullopt;
    }
    // A large area read as a value again in one pass: the array its last
    // read gave, when the host kept it (see keep_area).
    virtual std::optional<Value> kept_area(std::uint64_t /*sheet*/, const RangeRef& /*area*/) { return std::nullopt; }
    // The array just read for a large area, offered to the host to keep for
    // the next read of the same area while its values cannot change.
    virtual void keep_area(std::uint64_t /*sheet*/, const RangeRef& /*area*/, const Value& /*array*/) {}
    // An index by criteria of the kind of the cells of an array the host
    // keeps (kept_area gave it), built on the array's second such ask and
    // dropped with it; none for any other array.
    virtual const CriteriaIndex* criteria_index(const Array& /*array*/, CriterionKind /*kind*/) { return nullptr; }
};

// One evaluation's state, passed by mutable reference to every step.
struct EvalContext {
    std::vector<Binding> scope;   // innermost last
    EvalHost& host;
    std::uint64_t sheet = 0;      // the formula's sheet (changed while a sheet-scoped name runs)
    std::uint32_t row = 0;        // the formula cell
    std::uint32_t col = 0;
    std::uint64_t depth = 0;      // nesting counter
    std::uint64_t steps = 0;      // steps charged so far
    std::uint64_t step_budget = kMaxEvalSteps;
    std::uint64_t text_bytes = 0; // bytes of texts built into arrays so far
    std::uint64_t text_byte_budget = kMaxEvalTextBytes;
    // A call of a function the engine does not know (a workbook's own macro
    // function) was met: its #NAME? says nothing of the value the file holds.
    bool unknown_function = false;
    // The LAMBDA of each defined name this evaluation has called, made once.
    std::vector<std::pair<const DefinedName*, SharedLambda>> name_lambdas;
    // Arrays of areas the host kept (kept_area) handed as arguments to the
    // registry calls being built, innermost call last, with their cells: not
    // yet charged. A call that walks only part of one (an index lookup) is
    // charged that part (charge_partial_walk); once it has run, the others
    // are charged in full as walks of them (settle_kept_reads). So a call is
    // charged the work it does, after it, and never refused for cells it
    // does not read.
    std::vector<std::pair<const Array*, std::uint64_t>> kept_reads;
    // eval_formula_value's direct steps for common scalar nodes; off, every
    // node goes through eval_expr (the reference those steps are held to).
    bool flat_steps = true;

    EvalContext(EvalHost& h, std::uint64_t s, std::uint32_t r, std::uint32_t c)
        : host(h), sheet(s), row(r), col(c) {}
};

}  // namespace kg::sheet

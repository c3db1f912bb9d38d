// What a worksheet function may ask of the evaluator that calls it: the
// workbook's date system, the recalculation's current time and random
// numbers, and the answer of a formula criterion of a database function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "components/core/value.h"

namespace kg::sheet {

class CriteriaIndex;
enum class CriterionKind : std::uint8_t;

// What a function may ask of its caller. The evaluator implements it for
// formulas in cells; FixedFunctionContext serves direct calls.
class FunctionContext {
public:
    virtual ~FunctionContext() = default;
    // True when the workbook counts dates in the 1904 system.
    virtual bool uses_1904_dates() const = 0;
    // The current date and time as a serial of the 1900 system, fixed for one
    // recalculation.
    virtual double now() = 0;
    // The next number of the recalculation's random generator, in [0, 1).
    virtual double random() = 0;
    // For the database functions: evaluates the formula in the criteria cell
    // at the 0-based offsets (row, column) within the criteria range for one
    // record of the database (row 0 is the header; records are rows 1, 2, ...)
    // with its references shifted down by record - 1 rows. 1 when the result
    // reads as TRUE, 0 when not, 2 when not applicable (no criteria range, a
    // position outside it, or no formula there). Callers treat only 1 as a match.
    virtual std::uint8_t criterion_formula_matches(std::size_t row, std::size_t column,
                                                   const Array& database, std::size_t record) = 0;
    // Charges the bytes of a text built into an array (by a call lifted over
    // an array argument) to the caller's memory budget; false once it is
    // spent, and the call then stops with #CALC!. Unbounded by default.
    virtual bool charge_text_bytes(std::uint64_t /*bytes*/) { return true; }
    // Charges n steps of a function's own work (the bytes a pattern search
    // reads) to the caller's step budget; false once it is spent, and the
    // call then stops with #CALC!. Unbounded by default.
    virtual bool charge_steps(std::uint64_t /*n*/) { return true; }
    // For the conditional functions: an index of the cells of a criteria
    // range by the values criteria of the kind compare, when the caller
    // keeps the range's array for its pass and the range has been asked
    // for one before (a range asked once is walked, costing nothing more).
    // None means the call tests every cell itself.
    virtual const CriteriaIndex* criteria_index(const Array& /*range*/, CriterionKind /*kind*/) { return nullptr; }
    // A function that walks only `cells` cells of an argument array (those
    // an index listed, or those a mask let through): when the caller left
    // that array's read for the call to charge (an array the caller kept and
    // shares between calls, otherwise charged as a walk of all its cells once
    // the call has run), it is charged `cells` for it instead. False once
    // the caller's budget is spent. Free by default.
    virtual bool charge_partial_walk(const Array& /*array*/, std::uint64_t /*cells*/) { return true; }
};

// The context of calls outside a recalculation (the solver, tools, tests):
// the 1900 date system, a fixed time, a fixed random number and no formula
// criteria.
class FixedFunctionContext : public FunctionContext {
public:
    FixedFunctionContext() = default;
    FixedFunctionContext(bool uses_1904, double now, double random)
        : uses_1904_(uses_1904), now_(now), random_(random) {}
    bool uses_1904_dates() const override { return uses_1904_; }
    double now() override { return now_; }
    double random() override { return random_; }
    std::uint8_t criterion_formula_matches(std::size_t, std::size_t, const Array&, std::size_t) override {
        return 2;
    }

private:
    bool uses_1904_ = false;
    double now_ = 0.0;
    double random_ = 0.5;
};

}  // namespace kg::sheet

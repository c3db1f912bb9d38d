// How a registered worksheet function is called: the evaluated arguments,
// the context a function asks for time, random numbers and formula criteria,
// the argument-count check and the element-wise application of a function to
// arrays given for its scalar parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/value.h"
#include "functions/function_descriptor.h"

namespace cellforge {

// One evaluated argument. An Empty value with from_reference clear is an
// omitted argument; with the flag set it is a referenced empty cell.
struct EvalArg {
    Value value;
    bool from_reference = false;
};

// The argument list an implementation receives.
using FunctionArgs = std::span<const EvalArg>;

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

// No call may pass more arguments than this, whatever max_args says.
inline constexpr std::size_t kMaxFunctionArgs = 255;
// No array result, lifted or built, may hold more cells than this.
inline constexpr std::uint64_t kMaxArrayCells = 10'000'000;

// The argument-count check (#VALUE! before anything runs), then
// lift_scalar_args.
Value call_worksheet_function(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                              FunctionContext& context);

// Runs the implementation; where an Array meets a scalar parameter the
// implementation runs once per element and the results form an array of the
// largest row and column counts (a 1 x 1 outcome is returned as a plain value).
Value lift_scalar_args(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                       FunctionContext& context);

// A call by name with plain values (the solver's path): an unknown name gives
// #NAME?, a number argument that is NaN or infinite #NUM!; otherwise
// call_worksheet_function with every argument as a typed value.
Value call_function_by_name(std::string_view name, std::span<const Value> args, FunctionContext& context);

}  // namespace cellforge

// What the registry knows about one worksheet function: its name, how each
// argument is handed over, the texts the catalogue shows, its argument-count
// limits, its implementation, its category and whether it is volatile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace kg::sheet {

class Value;
struct EvalArg;
class FunctionContext;

// How one argument reaches the implementation.
enum class ArgKind : std::uint8_t {
    Whole = 0,   // handed over as evaluated; a range or array arrives as one Array
    Scalar = 1,  // one value expected; an Array here lifts the call element-wise
};

// The group a function is listed under; the names are the catalogue's texts.
enum class FunctionCategory : std::uint8_t {
    Financial = 0,
    Logical = 1,
    Text = 2,
    DateTime = 3,
    Lookup = 4,
    MathTrig = 5,
    Statistical = 6,
    Engineering = 7,
    Information = 8,
    Database = 9,
    Compatibility = 10,
    Web = 11,
    Cube = 12,
    AddIn = 13,
};

// "Financial", "Logical", ..., "AddIn".
std::string_view function_category_name(FunctionCategory category);

// An implementation: the evaluated arguments (borrowed, possibly none) and the
// context in, exactly one value out. Failures are error values.
using FunctionImpl = Value (*)(std::span<const EvalArg> args, FunctionContext& context);

// max_args of a function without an upper limit (the call path still refuses
// more than kMaxFunctionArgs).
inline constexpr std::size_t kUnlimitedArgs = std::numeric_limits<std::size_t>::max();

struct FunctionDescriptor {
    std::string_view name;                // upper case, as written in formulas
    std::span<const ArgKind> arg_kinds;   // never empty; the last entry repeats
    std::string_view signature;           // "SUM(number1, [number2], ...)"
    std::string_view description;         // one sentence ending with "."
    std::size_t min_args = 0;
    std::size_t max_args = 0;             // kUnlimitedArgs: no limit
    FunctionImpl implementation = nullptr;
    FunctionCategory category = FunctionCategory::MathTrig;
    std::uint8_t is_volatile = 0;         // 1 for NOW, TODAY, RAND, RANDBETWEEN, RANDARRAY
    // 1 where the implementation reads the blocks arrays hold and knows
    // nothing of what a whole column's array stands for past its block (see
    // ArrayTail): the call path writes such arrays out first, as far as
    // kMaxWrittenOutCells allows.
    std::uint8_t reads_blocks_only = 0;
    // 1 where the implementation reads a cell past an array's block through
    // array_fill_at (or only the array's size), so that a tail with bands
    // (see ArrayTail) may reach it as it is; other implementations see such
    // arrays written out first.
    std::uint8_t reads_tail_bands = 0;

    // The kind of argument i: entry i, or the last entry beyond the list.
    ArgKind arg_kind(std::size_t i) const {
        return i < arg_kinds.size() ? arg_kinds[i] : arg_kinds.back();
    }
};

// One row of a family's static table: the descriptor and its registry
// position (1-based), which orders the catalogue across all families.
struct FunctionRow {
    std::uint16_t place;
    FunctionDescriptor descriptor;
};

// Shared argument-kind lists for the rows of every family.
namespace arg_kinds {
inline constexpr ArgKind kWhole[] = {ArgKind::Whole};
inline constexpr ArgKind kScalar[] = {ArgKind::Scalar};
}  // namespace arg_kinds

}  // namespace kg::sheet

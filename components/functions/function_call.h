// How a registered worksheet function is called: the evaluated arguments,
// the context a function asks for time, random numbers and formula criteria,
// the argument-count check and the element-wise application of a function to
// arrays given for its scalar parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_context.h"
#include "components/functions/function_descriptor.h"

namespace kg::sheet {

// One evaluated argument. An Empty value with from_reference clear is an
// omitted argument; with the flag set it is a referenced empty cell.
// `cut_blanks` counts the cells of a reference left out of `value` because
// they lie past the sheet's used extent (whole columns and rows are read only
// that far): all of them are empty, and what counts blanks counts them too.
struct EvalArg {
    Value value;
    bool from_reference = false;
    std::uint64_t cut_blanks = 0;
};

// The argument list an implementation receives.
using FunctionArgs = std::span<const EvalArg>;

// No call may pass more arguments than this, whatever max_args says.
inline constexpr std::size_t kMaxFunctionArgs = 255;
// No array result, lifted or built, may hold more cells than this.
inline constexpr std::uint64_t kMaxArrayCells = 10'000'000;

// The most cells the call path writes out for one call of a function that
// reads arrays' blocks only (FunctionDescriptor::reads_blocks_only): two
// whole columns. Past it such a function sees the blocks as they were read.
inline constexpr std::uint64_t kMaxWrittenOutCells = std::uint64_t{1} << 21;

// The arguments with every array that stands for a larger area written out
// in full, its cut-off empty cells now in the array; none when no argument
// has a tail or the cells written would pass kMaxWrittenOutCells. With a
// descriptor, arrays at its scalar parameters are left to lift the call.
std::optional<std::vector<EvalArg>> written_out_args(std::span<const EvalArg> args,
                                                     const FunctionDescriptor* descriptor = nullptr);

// The arguments with every array whose tail has bands (see ArrayTail)
// written out in full, each as far as kMaxArrayCells allows (#NUM! past
// it); with a descriptor, arrays at its scalar parameters are left to lift
// the call. `out` stays empty when there is none. The road of a function
// that reads one fill past a block, and of one that reads bands where its
// closed form does not hold.
std::optional<CellError> written_out_bands(const FunctionDescriptor* descriptor, std::span<const EvalArg> args,
                                           std::optional<std::vector<EvalArg>>& out);

// The argument-count check (#VALUE! before anything runs), then
// lift_scalar_args. Arrays handed over whole (not lifted) that stand for
// areas of one size on the grid (whole columns of sheets whose cells end at
// different rows: see ArrayTail) are first grown to the largest block among
// them, so that they pair cell for cell as the areas do; a grown argument's
// `cut_blanks` loses the cells added. The cost stays that of the call's
// largest array.
Value call_worksheet_function(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                              FunctionContext& context);

// Runs the implementation; where an Array meets a scalar parameter the
// implementation runs once per element and the results form an array of the
// largest row and column counts (a 1 x 1 outcome is returned as a plain value),
// by the element-wise run below.
Value lift_scalar_args(const FunctionDescriptor& descriptor, std::span<const EvalArg> args,
                       FunctionContext& context);

// Which arguments an element-wise run reads cell by cell, and how.
struct CellLift {
    // The arguments read cell by cell, each an Array.
    std::span<const std::size_t> lifted;
    // An element that is itself an array is handed over as its top-left
    // element (Empty for an empty one).
    bool scalar_elements = true;
    // A 1 x 1 result (every lifted array of one cell, none standing for a
    // larger area) is returned as its one value rather than as an array.
    bool plain_single_cell = true;
};
// The call at one cell: the arguments with each lifted one's element there
// in its place.
using CellCall = std::function<Value(FunctionArgs)>;

// The element-wise run itself, for lift_scalar_args and for the conditional
// functions' lifting by their driving arguments: `call` runs once per cell
// of the largest row and column counts among the lifted arrays, each array
// read with array_get_broadcast (whole columns, see ArrayTail: over their
// blocks and once per band of the cells past them, kept as the result's
// tail), and a cell's array result keeps its top-left element. More than
// kMaxArrayCells cells is #NUM! and an empty shape #CALC!, before the cells run;
// the cells are charged to the context's step budget before they are built,
// and a new text of a cell to its text budget: #CALC! once either is spent.
Value lift_scalar_args(std::span<const EvalArg> args, const CellLift& lift, FunctionContext& context,
                       const CellCall& call);

// A call by name with plain values (the solver's path): an unknown name gives
// #NAME?, a number argument that is NaN or infinite #NUM!; otherwise
// call_worksheet_function with every argument as a typed value.
Value call_function_by_name(std::string_view name, std::span<const Value> args, FunctionContext& context);

}  // namespace kg::sheet

// The argument-count check of a formula someone enters (a cell, the formula
// bar, the tool's eval): each call of a registered worksheet function must
// have between its smallest and largest argument count, and fewer than 256.
// A formula that fails is refused where it is entered, never evaluated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/model/formula/expr.h"

namespace kg::sheet {

struct ArgumentCountFault {
    // "{name} has too few arguments. Use {signature}" (or "too many").
    std::string message;
    // The byte offset of the call's name in `text` (0 when not found there).
    std::uint32_t position = 0;
};

// The first failing call met in a pre-order walk of `formula`, parsed from
// `text` (without its "="); none when every call passes. Names the registry
// does not hold pass.
std::optional<ArgumentCountFault> formula_argument_check(const Expr& formula, std::string_view text);

}  // namespace kg::sheet

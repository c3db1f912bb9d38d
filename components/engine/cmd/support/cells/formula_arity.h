// The argument-count check run on every formula a user enters: each call of
// a registered worksheet function must have between its smallest and
// largest argument count, and fewer than 256.
#pragma once

#include <optional>
#include <string>

#include "components/engine/formula/expr.h"

namespace kg::sheet {

// "{name} has too few arguments. Use {signature}" (or "too many") for the
// first failing call met in a pre-order walk; none when every call passes.
// Names the registry does not hold pass.
std::optional<std::string> formula_argument_check(const Expr& formula);

}  // namespace kg::sheet

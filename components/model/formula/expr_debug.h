// Readable forms of a formula tree for tests, tools and logs: a compact
// one-line text (`Binary(Pow, Unary(Neg, 2), 2)`) and a JSON tree.
#pragma once

#include <string>

#include "base/json.h"
#include "components/model/formula/expr.h"

namespace kg::sheet {

std::string expr_debug_text_for_tests(const Expr& expr);
// {"kind": "Binary", "op": "Add", "left": {...}, "right": {...}}, one object
// per node with the node's payload under named keys.
kg::Json expr_to_json(const Expr& expr);

}  // namespace kg::sheet

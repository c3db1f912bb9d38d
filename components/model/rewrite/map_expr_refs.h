// Rebuilding formula trees node by node, the ground of every reference
// rewrite (inserted and deleted lines, moved ranges, renamed and deleted
// sheets, copied formulas, name and table renames).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "components/model/formula/expr.h"

namespace kg::sheet {

// A callback that returns the node to put in place of the one it is given;
// it must return every node it does not handle unchanged.
using ExprRewrite = std::function<Expr(Expr)>;

// Rebuilds the tree bottom-up: each node's children first (array elements
// row by row, unary and paren operand, binary left then right, function
// arguments, call callee then arguments), then the node itself goes through
// the callback. Every node, leaves included, is passed exactly once.
Expr map_expr_refs(Expr expr, const ExprRewrite& callback);

// Parses a stored formula text, applies a whole-tree rewrite once (such as
// shift_refs_for_edit bound to its edit) and prints the result, keeping a
// leading "=". A text that does not parse comes back unchanged.
std::string rewrite_formula_text(std::string_view text, const std::function<Expr(Expr)>& rewrite_tree);

}  // namespace kg::sheet

/*
 * Rewrites a formula tree in post-order, moving nodes out of their slots and assigning the results
 * back, so the tree is not copied. The text form wraps one whole-tree rewrite between parsing and
 * printing.
 */
#include "components/model/rewrite/map_expr_refs.h"

#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"

namespace kg::sheet {

namespace {

void map_box(Box<Expr>& box, const ExprRewrite& callback) {
    *box = map_expr_refs(std::move(*box), callback);
}

void map_list(std::vector<Expr>& list, const ExprRewrite& callback) {
    for (Expr& e : list) e = map_expr_refs(std::move(e), callback);
}

}  // namespace

// Recursion depth follows the tree depth, which the parser bounds.
Expr map_expr_refs(Expr expr, const ExprRewrite& callback) {
    switch (expr.kind()) {
        case ExprKind::ArrayConst:
            for (auto& row : expr.as<ExprArray>().rows) map_list(row, callback);
            break;
        case ExprKind::Unary: map_box(expr.as<ExprUnary>().operand, callback); break;
        case ExprKind::Paren: map_box(expr.as<ExprParen>().inner, callback); break;
        case ExprKind::Binary:
            map_box(expr.as<ExprBinary>().left, callback);
            map_box(expr.as<ExprBinary>().right, callback);
            break;
        case ExprKind::Func: map_list(expr.as<ExprFunc>().args, callback); break;
        case ExprKind::Call:
            map_box(expr.as<ExprCall>().callee, callback);
            map_list(expr.as<ExprCall>().args, callback);
            break;
        // Other kinds, such as references, names and numbers, have no children to descend into and
        // go straight to the callback.
        default: break;
    }
    // Runs after the children are in place, so the callback sees them already rewritten, and
    // whatever it returns is not walked again.
    return callback(std::move(expr));
}

std::string rewrite_formula_text(std::string_view text, const std::function<Expr(Expr)>& rewrite_tree) {
    const bool has_equals = !text.empty() && text.front() == '=';
    auto parsed = parse_formula(text, false);
    auto* tree = (parsed.ok() ? &parsed.value() : nullptr);
    if (tree == nullptr) return std::string(text);
    std::string out = expr_to_formula_text(rewrite_tree(std::move(*tree)));
    // The "=" is noted before parsing and put back here, as the printed tree does not supply it.
    return has_equals ? "=" + out : out;
}

}  // namespace kg::sheet

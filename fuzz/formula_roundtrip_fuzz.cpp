// Formula text: tokenize and parse any text (plain or localized); whatever
// parses prints as a canonical text that parses back and prints the same
// again, and the tree read back is the same as far as its readable form
// shows (numbers to 15 significant digits there). The one accepted change: a
// trim operator the operator form cannot carry prints as TRIMRANGE, which
// trims the same cells (a union in it parenthesized), and a trim over an
// error literal as the error; the trees are compared with each such call
// read as its trim. The printed text is no longer than the printer's bound
// says.
// Input: the first byte picks the language. Its next eight bytes, read as a
// double, must also print as a number literal that reads back to exactly
// that double (subnormal numbers read as zero).
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "fuzz/fuzz_target.h"

namespace {

// The tree of a parse result, or nullptr for a parse error.
template <class R>
const kg::sheet::Expr* parsed_expr(const R& result) {
    if constexpr (requires { result.ok(); }) {
        return result.ok() ? &result.value() : nullptr;
    } else {
        return std::get_if<kg::sheet::Expr>(&result);
    }
}

// True when a union's "," stands outside parentheses in the node's text.
bool bare_union(const kg::sheet::Expr& e) {
    using kg::sheet::ExprKind;
    switch (e.kind()) {
    case ExprKind::Binary: {
        const auto& b = e.as<kg::sheet::ExprBinary>();
        return b.op == kg::sheet::BinaryOp::Union || bare_union(*b.left) || bare_union(*b.right);
    }
    case ExprKind::Unary: return bare_union(*e.as<kg::sheet::ExprUnary>().operand);
    case ExprKind::Call: return bare_union(*e.as<kg::sheet::ExprCall>().callee);
    default: return false;
    }
}

// The tree as far as the printer's one accepted change keeps it: each
// TRIMRANGE(x,n,n) call (n = 1, 2, 3) as the trim it stands for, without
// the parentheses a union takes there, and a trim over an error literal as
// the error. Applied to the tree read and the one read back, which must then
// be equal.
void trims_as_operators(kg::sheet::Expr& e) {
    using namespace kg::sheet;
    switch (e.kind()) {
    case ExprKind::Unary: trims_as_operators(*e.as<ExprUnary>().operand); break;
    case ExprKind::Binary:
        trims_as_operators(*e.as<ExprBinary>().left);
        trims_as_operators(*e.as<ExprBinary>().right);
        break;
    case ExprKind::Paren: trims_as_operators(*e.as<ExprParen>().inner); break;
    case ExprKind::Func:
        for (Expr& a : e.as<ExprFunc>().args) trims_as_operators(a);
        break;
    case ExprKind::Call:
        trims_as_operators(*e.as<ExprCall>().callee);
        for (Expr& a : e.as<ExprCall>().args) trims_as_operators(a);
        break;
    default: break;
    }
    if (auto* f = e.get_if<ExprFunc>(); f && f->name == "TRIMRANGE" && f->args.size() == 3) {
        const Expr& n1 = f->args[1];
        const Expr& n2 = f->args[2];
        if (n1.is<double>() && n2.is<double>() && n1.as<double>() == n2.as<double>()) {
            const double n = n1.as<double>();
            const UnaryOp op = n == 1 ? UnaryOp::TrimLeading : n == 2 ? UnaryOp::TrimTrailing : UnaryOp::TrimAll;
            if (n == 1 || n == 2 || n == 3) {
                Expr operand = std::move(f->args[0]);
                e = Expr::unary(op, std::move(operand));
            }
        }
    }
    auto* u = std::get_if<ExprUnary>(&e.node);
    if (u == nullptr || (u->op != UnaryOp::TrimLeading && u->op != UnaryOp::TrimTrailing && u->op != UnaryOp::TrimAll))
        return;
    if (const auto* p = u->operand->get_if<ExprParen>(); p && bare_union(*p->inner)) {
        Expr inner = *p->inner;
        *u->operand = std::move(inner);
    }
    if (u->operand->is<CellError>()) {
        Expr error = *u->operand;
        e = std::move(error);
    }
}

}  // namespace

KG_FUZZ_TARGET(formula_roundtrip) {
    if (size == 0) return 0;
    const bool localized = (data[0] & 1) != 0;
    if (size >= 9) {
        double x = 0;
        std::memcpy(&x, data + 1, sizeof x);
        x = std::fabs(x);
        if (x == 0 || std::isnormal(x)) {
            const auto number = kg::sheet::parse_formula(kg::sheet::expr_to_formula_text(kg::sheet::Expr::number(x)), false);
            const kg::sheet::Expr* read = parsed_expr(number);
            KG_FUZZ_EXPECT(read != nullptr && read->is<double>() && read->as<double>() == x);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto first = kg::sheet::parse_formula(text, localized);
    const kg::sheet::Expr* tree = parsed_expr(first);
    if (tree == nullptr) return 0;
    const std::string printed = kg::sheet::expr_to_formula_text(*tree);
    // The reader settles most formulas' printed length by this bound alone.
    KG_FUZZ_EXPECT(printed.size() <= kg::sheet::printed_form_bound(*tree).bytes);
    const auto again = kg::sheet::parse_formula(printed, false);
    const kg::sheet::Expr* reread = parsed_expr(again);
    KG_FUZZ_EXPECT(reread != nullptr);
    KG_FUZZ_EXPECT(kg::sheet::expr_to_formula_text(*reread) == printed);
    kg::sheet::Expr read = *tree;
    kg::sheet::Expr read_back = *reread;
    trims_as_operators(read);
    trims_as_operators(read_back);
    KG_FUZZ_EXPECT(kg::sheet::expr_debug_text_for_tests(read_back) == kg::sheet::expr_debug_text_for_tests(read));
    return 0;
}

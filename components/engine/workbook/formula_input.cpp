// Building formulas from typed text or from trees, and getting their trees.
#include <variant>

#include "components/engine/formula/parser.h"
#include "components/engine/formula/printer.h"
#include "components/engine/workbook/cell.h"

namespace kg::sheet {

namespace {
std::optional<Expr> parse_plain(std::string_view text) {
    auto parsed = parse_formula(text, false);
    if (auto* tree = (parsed.ok() ? &parsed.value() : nullptr)) return std::move(*tree);
    return std::nullopt;
}
}  // namespace

Formula parse_formula_input(std::string_view text) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    Formula f;
    if (auto tree = parse_plain(text)) {
        f.text = expr_to_formula_text(*tree);  // stored in the printer's form
        f.ast = std::make_shared<const Expr>(std::move(*tree));
    } else {
        f.text = std::string(text);  // kept as typed; evaluation reports it
    }
    return f;
}

Formula formula_from_expr(Expr tree) {
    Formula f;
    f.text = expr_to_formula_text(tree);
    f.ast = std::make_shared<const Expr>(std::move(tree));
    return f;
}

std::optional<Expr> Formula::ast_copy() const {
    if (ast) return *ast;
    return parse_plain(text);
}

std::shared_ptr<const Expr> Formula::ast_shared() const {
    if (ast) return ast;
    if (auto tree = parse_plain(text)) return std::make_shared<const Expr>(std::move(*tree));
    return nullptr;
}

}  // namespace kg::sheet

#include "components/calc/eval/formula_arity.h"

#include "base/unicode_text.h"
#include "components/model/formula/token.h"
#include "components/functions/function_registry.h"

namespace kg::sheet {

std::optional<ArgumentCountFault> formula_argument_check(const Expr& formula, std::string_view text) {
    constexpr std::size_t kMaxWrittenArgs = 256;
    std::optional<ArgumentCountFault> fault;
    std::string failing;      // the failing call's name
    std::size_t earlier = 0;  // calls of that name met before it
    std::vector<std::string> met;
    visit_expr(formula, [&](const Expr& node) {
        if (fault) return;
        const ExprFunc* call = node.get_if<ExprFunc>();
        if (call == nullptr) return;
        met.push_back(call->name);
        const FunctionDescriptor* d = find_function_descriptor(call->name);
        if (d == nullptr) return;
        const std::size_t n = call->args.size();
        if (n < kMaxWrittenArgs && n >= d->min_args && n <= d->max_args) return;
        fault = ArgumentCountFault{std::string(d->name) + " has too " + (n < d->min_args ? "few" : "many") +
                                       " arguments. Use " + std::string(d->signature),
                                   0};
        failing = call->name;
    });
    if (!fault) return fault;
    for (std::size_t i = 0; i + 1 < met.size(); ++i) earlier += kg::ascii_iequals(met[i], failing) ? 1 : 0;
    // The calls of one name stand in the text in the order the walk meets
    // them: the failing one is the name's (earlier + 1)-th call token.
    auto tokens = tokenize_formula(text, false);
    if (!tokens.ok()) return fault;
    for (const SpannedToken& t : tokens.value()) {
        if (t.token.kind != TokenKind::Func || !kg::ascii_iequals(t.token.text, failing)) continue;
        if (earlier == 0) {
            fault->position = t.start;
            break;
        }
        --earlier;
    }
    return fault;
}

}  // namespace kg::sheet

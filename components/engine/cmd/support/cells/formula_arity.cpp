/*
 * Walks a formula tree and words an error for the first registered function call whose argument
 * count is out of bounds.
 */
#include "components/engine/cmd/support/cells/formula_arity.h"

#include "components/functions/function_registry.h"

namespace kg::sheet {

std::optional<std::string> formula_argument_check(const Expr& formula) {
    constexpr std::size_t kMaxWrittenArgs = 256;
    std::optional<std::string> message;
    visit_expr(formula, [&](const Expr& node) {
        // The visitor has no way to end the walk, so later nodes are skipped to keep the first
        // message.
        if (message) return;
        const ExprFunc* call = node.get_if<ExprFunc>();
        if (call == nullptr) return;
        const FunctionDescriptor* d = find_function_descriptor(call->name);
        if (d == nullptr) return;
        const std::size_t n = call->args.size();
        if (n < kMaxWrittenArgs && n >= d->min_args && n <= d->max_args) return;
        // Any failure that is not below the minimum reads "too many", including 256 arguments to a
        // function whose own maximum is higher.
        message = std::string(d->name) + " has too " + (n < d->min_args ? "few" : "many") + " arguments. Use " +
                  std::string(d->signature);
    });
    return message;
}

}  // namespace kg::sheet

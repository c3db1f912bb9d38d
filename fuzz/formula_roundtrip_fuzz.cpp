// Formula text: tokenize and parse any text (plain or localized); whatever
// parses prints as a canonical text that parses back to the same tree and
// prints the same again. Input: the first byte picks the language.
#include <string>
#include <string_view>
#include <variant>

#include "engine/formula/parser.h"
#include "engine/formula/printer.h"
#include "fuzz_target.h"

namespace {

// The tree of a parse result, or nullptr for a parse error.
template <class R>
const cellforge::Expr* parsed_expr(const R& result) {
    if constexpr (requires { result.ok(); }) {
        return result.ok() ? &result.value() : nullptr;
    } else {
        return std::get_if<cellforge::Expr>(&result);
    }
}

}  // namespace

KG_FUZZ_TARGET(formula_roundtrip) {
    if (size == 0) return 0;
    const bool localized = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto first = cellforge::parse_formula(text, localized);
    const cellforge::Expr* tree = parsed_expr(first);
    if (tree == nullptr) return 0;
    const std::string printed = cellforge::expr_to_formula_text(*tree);
    const auto again = cellforge::parse_formula(printed, false);
    const cellforge::Expr* reread = parsed_expr(again);
    KG_FUZZ_EXPECT(reread != nullptr);
    KG_FUZZ_EXPECT(*reread == *tree);
    KG_FUZZ_EXPECT(cellforge::expr_to_formula_text(*reread) == printed);
    return 0;
}

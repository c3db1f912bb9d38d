// Formula text: tokenize and parse any text (plain or localized); whatever
// parses prints as a canonical text that parses back and prints the same
// again, and the tree read back is the same as far as its readable form
// shows (numbers to 15 significant digits there). The one accepted change: a
// trim operator the operator form cannot carry prints as TRIMRANGE, which
// trims the same cells, and a trim over an error literal as the error. The
// printed text is no longer than the printer's bound says.
// Input: the first byte picks the language. Its next eight bytes, read as a
// double, must also print as a number literal that reads back to exactly
// that double (subnormal numbers read as zero).
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "engine/formula/expr_debug.h"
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

// A trim node over an error literal ("TrimAll(#REF!)" in the readable form).
bool trims_an_error(const std::string& tree_text) {
    for (std::size_t at = tree_text.find("Trim"); at != std::string::npos; at = tree_text.find("Trim", at + 1)) {
        std::size_t i = at + 4;
        while (i < tree_text.size() && std::isalpha(static_cast<unsigned char>(tree_text[i]))) ++i;
        if (tree_text.compare(i, 2, "(#") == 0) return true;
    }
    return false;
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
            const auto number = cellforge::parse_formula(cellforge::expr_to_formula_text(cellforge::Expr::number(x)), false);
            const cellforge::Expr* read = parsed_expr(number);
            KG_FUZZ_EXPECT(read != nullptr && read->is<double>() && read->as<double>() == x);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto first = cellforge::parse_formula(text, localized);
    const cellforge::Expr* tree = parsed_expr(first);
    if (tree == nullptr) return 0;
    const std::string printed = cellforge::expr_to_formula_text(*tree);
    // The reader settles most formulas' printed length by this bound alone.
    KG_FUZZ_EXPECT(printed.size() <= cellforge::printed_form_bound(*tree).bytes);
    const auto again = cellforge::parse_formula(printed, false);
    const cellforge::Expr* reread = parsed_expr(again);
    KG_FUZZ_EXPECT(reread != nullptr);
    KG_FUZZ_EXPECT(cellforge::expr_to_formula_text(*reread) == printed);
    const std::string tree_text = cellforge::expr_debug_text(*tree);
    const bool trim_as_function = printed.find("TRIMRANGE(") != std::string::npos &&
                                  tree_text.find("Trim") != std::string::npos;
    if (!trim_as_function && !trims_an_error(tree_text))
        KG_FUZZ_EXPECT(cellforge::expr_debug_text(*reread) == tree_text);
    return 0;
}

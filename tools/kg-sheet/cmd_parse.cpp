// kg-sheet parse FORMULA [--localized]: a formula's canonical text and tree.
//
// Prints {"formula": <canonical text without "=">, "tree": <syntax tree>}.
// A formula that does not parse fails with parse_error, the message and the
// byte position in the text after its "=".
#include <string>
#include <variant>

#include "cli.h"
#include "engine/formula/expr_debug.h"
#include "engine/formula/parser.h"
#include "engine/formula/printer.h"

namespace kg::cli {

int cmd_sheet_parse(Args args) {
    bool localized = false;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--localized") localized = true;
        else positional.push_back(a);
    }
    if (positional.size() != 1) return usage_error("parse takes one FORMULA");
    auto parsed = cellforge::parse_formula(positional[0], localized);
    if (const auto* err = std::get_if<cellforge::ParseError>(&parsed)) {
        return fail(Error{"parse_error", err->message + " (at byte " + std::to_string(err->position) + ")"});
    }
    const cellforge::Expr& expr = std::get<cellforge::Expr>(parsed);
    return print_json(Json{{"formula", cellforge::expr_to_formula_text(expr)},
                           {"tree", cellforge::expr_to_json(expr)}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("parse", "FORMULA [--localized]",
                "a formula's canonical text and syntax tree, as JSON",
                kg::cli::cmd_sheet_parse)

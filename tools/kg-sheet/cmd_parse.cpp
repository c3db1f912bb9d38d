// kg-sheet parse FORMULA [--localized]: a formula's canonical text and tree.
//
// Prints {"formula": <canonical text without "=">, "tree": <syntax tree>},
// the tree on one line.
// A formula that does not parse fails with parse_error, the message and the
// byte position in the text after its "=".
#include <iostream>
#include <string>

#include "tools/cli/cli.h"
#include "components/engine/formula/expr_debug.h"
#include "components/engine/formula/parser.h"
#include "components/engine/formula/printer.h"

namespace kg::cli {

int cmd_sheet_parse(Args args) {
    bool localized = false;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--localized") localized = true;
        else positional.push_back(a);
    }
    if (positional.size() != 1) return usage_error("parse takes one FORMULA");
    auto parsed = kg::sheet::parse_formula(positional[0], localized);
    if (const auto* err = (parsed.ok() ? nullptr : &parsed.error())) {
        return fail(Error{"parse_error", err->message + " (at byte " + std::to_string(err->position) + ")"});
    }
    const kg::sheet::Expr& expr = parsed.value();
    // The tree goes on one line: indenting it would make the output grow with
    // the square of an operator chain's length (a chain of 4,000 "+" nests
    // 4,000 levels deep).
    const auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::cout << "{\n  \"formula\": " << dump(Json(kg::sheet::expr_to_formula_text(expr)))
              << ",\n  \"tree\": " << dump(kg::sheet::expr_to_json(expr)) << "\n}\n";
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("parse", "FORMULA [--localized]",
                "a formula's canonical text and syntax tree, as JSON",
                kg::cli::cmd_sheet_parse)

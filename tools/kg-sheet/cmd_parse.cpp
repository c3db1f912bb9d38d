// kg-sheet parse FORMULA [--localized]: a formula's canonical text and tree.
//
// Prints {"formula": <canonical text without "=">, "tree": <syntax tree>},
// the tree on one line.
// A formula that does not parse fails with parse_error, the message and the
// byte position in the text after its "=".
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/cli.h"
#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "tools/kg-sheet/parse_error_text.h"

namespace kg::cli {
namespace {

// The JSON text dump(-1, ' ', false, replace) writes, with nested arrays and
// objects walked on a stack of its own: the tree of a long operator chain
// nests thousands of levels deep, and the JSON library's writer recurses once
// per level (in an unoptimised sanitized build that overflows the main
// thread's 8 MiB). Scalars, keys and empty containers are written by the
// library itself, so the text is the same byte for byte.
std::string parse_cmd_compact_json(const Json& root) {
    const auto leaf = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    struct Level {
        const Json* node;
        Json::const_iterator next;
    };
    std::string out;
    std::vector<Level> stack;
    const auto open = [&](const Json& j) {
        if (j.is_structured() && !j.empty()) {
            out += j.is_object() ? '{' : '[';
            stack.push_back({&j, j.cbegin()});
        } else {
            out += leaf(j);
        }
    };
    open(root);
    while (!stack.empty()) {
        Level& top = stack.back();
        const Json& node = *top.node;
        if (top.next == node.cend()) {
            out += node.is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (top.next != node.cbegin()) out += ',';
        const Json::const_iterator at = top.next++;
        if (node.is_object()) {
            out += leaf(Json(at.key()));
            out += ':';
        }
        open(*at);  // may grow the stack: `top` is not used after this
    }
    return out;
}

}  // namespace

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
        return fail(Error{"parse_error", parse_error_text(*err, positional[0])});
    }
    const kg::sheet::Expr& expr = parsed.value();
    // The tree goes on one line: indenting it would make the output grow with
    // the square of an operator chain's length (a chain of 4,000 "+" nests
    // 4,000 levels deep).
    std::cout << "{\n  \"formula\": " << parse_cmd_compact_json(Json(kg::sheet::expr_to_formula_text(expr)))
              << ",\n  \"tree\": " << parse_cmd_compact_json(kg::sheet::expr_to_json(expr)) << "\n}\n";
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("parse", "FORMULA [--localized]",
                "a formula's canonical text and syntax tree, as JSON",
                kg::cli::cmd_sheet_parse)

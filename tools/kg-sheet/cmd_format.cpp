// kg-sheet format [--1904] [--] VALUE CODE: a value shown with a number-format
// code.
//
// VALUE is read as a user would type it into a cell ("1234.5", "15%",
// "1/15/2024", "TRUE", "#N/A"); a text in double quotes stays text. Prints
// {"text": ...} and, when the section used names one, "color".
#include <string>

#include "tools/cli/cli.h"
#include "components/core/cell_input.h"
#include "components/numfmt/format_render.h"

namespace kg::cli {

int cmd_sheet_format(Args args) {
    kg::sheet::DateSystem system = kg::sheet::DateSystem::D1900;
    std::vector<std::string> positional;
    bool options = true;  // "--" ends them
    for (const std::string& a : args) {
        if (options && a == "--") options = false;
        else if (options && a == "--1904") system = kg::sheet::DateSystem::D1904;
        else positional.push_back(a);
    }
    if (positional.size() != 2) return usage_error("format takes VALUE and CODE");
    const std::string& input = positional[0];
    kg::sheet::Value value;
    if (input.size() >= 2 && input.front() == '"' && input.back() == '"') {
        value = kg::sheet::Value::text(input.substr(1, input.size() - 2));
    } else {
        value = kg::sheet::parse_cell_input(input, system).value;
    }
    const auto format = kg::sheet::compile_number_format_cached(positional[1]);
    const kg::sheet::FormattedText shown = kg::sheet::format_value(value, *format, system);
    Json out{{"text", shown.text}};
    if (shown.color) out["color"] = shown.color->name();
    return print_json(out);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("format", "[--1904] [--] VALUE CODE",
                "show a typed value (or a \"quoted\" text) with a number-format code, as JSON",
                kg::cli::cmd_sheet_format)

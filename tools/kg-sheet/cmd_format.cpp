// kg-sheet format [--1904] [--] VALUE CODE: a value shown with a number-format
// code.
//
// VALUE is read as a user would type it into a cell ("1234.5", "15%",
// "1/15/2024", "TRUE", "#N/A"); a text in double quotes stays text. Prints
// {"text": ...} and, when the section used names one, "color".
#include <string>

#include "cli.h"
#include "core/cell_input.h"
#include "numfmt/format_render.h"

namespace kg::cli {

int cmd_sheet_format(Args args) {
    cellforge::DateSystem system = cellforge::DateSystem::D1900;
    std::vector<std::string> positional;
    bool options = true;  // "--" ends them
    for (const std::string& a : args) {
        if (options && a == "--") options = false;
        else if (options && a == "--1904") system = cellforge::DateSystem::D1904;
        else positional.push_back(a);
    }
    if (positional.size() != 2) return usage_error("format takes VALUE and CODE");
    const std::string& input = positional[0];
    cellforge::Value value;
    if (input.size() >= 2 && input.front() == '"' && input.back() == '"') {
        value = cellforge::Value::text(input.substr(1, input.size() - 2));
    } else {
        value = cellforge::parse_cell_input(input, system).value;
    }
    const auto format = cellforge::compile_number_format_cached(positional[1]);
    const cellforge::FormattedText shown = cellforge::format_value(value, *format, system);
    Json out{{"text", shown.text}};
    if (shown.color) out["color"] = shown.color->name();
    return print_json(out);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("format", "[--1904] [--] VALUE CODE",
                "show a typed value (or a \"quoted\" text) with a number-format code, as JSON",
                kg::cli::cmd_sheet_format)

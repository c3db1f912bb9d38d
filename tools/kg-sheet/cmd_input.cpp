// kg-sheet input TEXT [--1904]: what typing TEXT into a cell stores.
//
// Prints {"kind", "value", "format", "display"}: the value's kind (Empty,
// Number, Text, Bool, Error), its payload, the number format the typed form
// implies (null for none) and the value's General display text.
#include <string>

#include "tools/cli/cli.h"
#include "components/core/cell_input.h"
#include "components/engine/io/command_json.h"
#include "tools/kg-sheet/value_json.h"

namespace kg::cli {

namespace {

Json value_json(const kg::sheet::Value& v) {
    return Json{{"kind", value_kind_name(v)},
                {"value", value_payload_json(v)},
                {"display", kg::sheet::value_display_text(v)}};
}

}  // namespace

int cmd_sheet_input(Args args) {
    kg::sheet::DateSystem system = kg::sheet::DateSystem::D1900;
    std::vector<std::string> positional;
    for (const std::string& a : args) {
        if (a == "--1904") system = kg::sheet::DateSystem::D1904;
        else positional.push_back(a);
    }
    if (positional.size() != 1) return usage_error("input takes one TEXT");
    const kg::sheet::CellInput in = kg::sheet::parse_cell_input(positional[0], system);
    Json out = value_json(in.value);
    out["format"] = kg::sheet::io::json_from_opt_str(in.format);
    return print_json(out);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("input", "TEXT [--1904]",
                "the value and detected number format that typing TEXT into a cell gives, as JSON",
                kg::cli::cmd_sheet_input)

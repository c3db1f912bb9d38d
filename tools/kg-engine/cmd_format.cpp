#include <iostream>

#include "base/number_text.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::cli {

// Writes one number as the chart would label it. FORMAT_JSON is a
// `numberFormat` object given inline ("null" or any other JSON value selects
// the plain form). The text goes to stdout as a JSON string.
int cmd_format(Args args) {
    if (args.size() != 2) return usage_error("format takes VALUE and FORMAT_JSON");
    const std::optional<double> value = parse_double(args[0]);
    if (!value) return fail({"invalid_number", "'" + args[0] + "' is not a decimal number"});
    Result<Json> format = parse_json(args[1]);
    if (!format) return fail(format.error());
    return print_json(Json(chart::format_number(*value, *format)));
}

}  // namespace kg::cli

KG_TOOL_COMMAND("format", "VALUE FORMAT_JSON",
                "write VALUE with a numberFormat object, as the chart labels it",
                kg::cli::cmd_format)

#include "tools/cli/cli.h"

namespace kg::cli {

int cmd_sheet_version(Args args) {
    if (!args.empty()) return usage_error("version takes no arguments");
    return print_json(Json{{"program", "korvagraph-data"}, {"version", KG_VERSION}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("version", "", "print the spreadsheet engine version as JSON", kg::cli::cmd_sheet_version)

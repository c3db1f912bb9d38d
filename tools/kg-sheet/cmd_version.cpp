/*
 * Prints a fixed program name and the version constant from base/product_version.h as one JSON
 * object, after turning down a call that carries any argument.
 */
#include <string>

#include "base/product_version.h"
#include "tools/cli/cli.h"

namespace kg::cli {

int cmd_sheet_version(Args args) {
    if (!args.empty()) return usage_error("version takes no arguments");
    return print_json(Json{{"program", "korvagraph-data"}, {"version", std::string(kDataProgramVersion)}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("version", "", "print the version of the spreadsheet program (korvagraph-data) whose engine it runs, as JSON", kg::cli::cmd_sheet_version)

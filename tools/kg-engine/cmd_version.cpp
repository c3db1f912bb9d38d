/*
 * Prints the generator name and engine version as one JSON object, and refuses any argument with a
 * usage error.
 */
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/version.h"

namespace kg::cli {

int cmd_version(Args args) {
    if (!args.empty()) return usage_error("version takes no arguments");
    return print_json(Json{{"generator", chart::kGeneratorName}, {"version", chart::engine_version()}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("version", "", "print the engine version as JSON", kg::cli::cmd_version)

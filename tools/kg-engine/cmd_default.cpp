#include <string>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::cli {

// The chart type names, for the help text.
std::string type_list() {
    std::string out;
    for (std::string_view t : chart::default_document_type_names()) out += (out.empty() ? "" : ", ") + std::string(t);
    return out;
}

// The document a new chart of the type starts from (without an id).
int cmd_default(Args args) {
    if (args.size() != 1) return usage_error("default takes one chart type name");
    auto doc = chart::default_document_for_type(args[0]);
    if (!doc) {
        const auto types = chart::default_document_type_names();
        return fail({"not_found", "no default document for chart type '" + args[0] + "'" +
                                      nearest_note(std::vector<std::string>(types.begin(), types.end()), args[0])});
    }
    return print_json(*doc);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("default", "TYPE", "print the default chart document of a chart type", kg::cli::cmd_default)
KG_TOOL_HELP("default", "examples:\n  kg-engine default clusteredBar > bar.json\n"
                        "  kg-engine default waterfall | kg-engine check -\ntypes: " + kg::cli::type_list())

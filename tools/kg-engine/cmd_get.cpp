#include <string>

#include "cli.h"
#include "engine/document/document_path.h"

namespace kg::cli {

// The value at a dotted path of a document.
int cmd_get(Args args) {
    if (args.size() != 2) return usage_error("get takes a document and a path");
    auto doc = read_json_input(args[0]);
    if (!doc) return fail(doc.error());
    const Json* value = engine::get_document_path(*doc, args[1]);
    if (!value) return fail({"not_found", "no value at path '" + args[1] + "'"});
    return print_json(*value);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("get", "DOC PATH", "print the value at a dotted path of a chart document", kg::cli::cmd_get)

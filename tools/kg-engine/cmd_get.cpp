/*
 * Reads a document from a file or standard input, parses it, and prints the one value found at the
 * given path. Each step returns its own error before the next begins.
 */
#include <string>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::cli {

// The value at a dotted path of a document.
int cmd_get(Args args) {
    if (args.size() != 2) return usage_error("get takes a document and a path");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, args[0] + ": " + doc.error().message});
    // A null pointer means nothing was found and becomes not_found, which keeps that case apart
    // from a JSON null stored at the path.
    const Json* value = chart::get_document_path(*doc, args[1]);
    if (!value) return fail({"not_found", "no value at path '" + args[1] + "'"});
    return print_json(*value);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("get", "DOC PATH", "print the value at a dotted path of a chart document", kg::cli::cmd_get)

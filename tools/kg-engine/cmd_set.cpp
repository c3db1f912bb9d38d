#include <string>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"

namespace kg::cli {

// A checked write: the value is checked against the chart schema and the
// document; the new document is printed, or the check's message.
int cmd_set(Args args) {
    if (args.size() != 3) return usage_error("set takes a document, a path and a JSON value");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, args[0] + ": " + doc.error().message});
    auto value = parse_json(args[2]);
    if (!value) return fail({value.error().code, "value: " + value.error().message});
    auto written = chart::check_document_value(*doc, args[1], std::move(*value));
    if (!written) return fail(written.error());
    return print_json(*doc);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("set", "DOC PATH JSON", "write a value at a path after checking it against the chart schema",
                kg::cli::cmd_set)

#include <string>
#include <vector>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::cli {

// A checked write: the value is checked against the settings registry on a
// change surface (the policy of `ui` by default: an adjusted value is
// refused), then against the chart schema and the document; the new document
// is printed, or the first check's message.
int cmd_set(Args all) {
    auto split = split_option(all, "--surface");
    if (!split) return usage_error(split.error().message);
    auto surface = addin::surface_option(split->value);
    if (!surface) return usage_error(surface.error().message);
    const std::vector<std::string>& args = split->operands;
    if (args.size() != 3) return usage_error("set takes a document, a path and a JSON value");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, args[0] + ": " + doc.error().message});
    auto value = parse_json(args[2]);
    if (!value) return fail({value.error().code, "value: " + value.error().message});
    const addin::DocumentWrite write{args[1], *value};
    if (auto allowed = addin::check_writes_on_surface({write}, addin::document_chart_type(*doc), *surface); !allowed)
        return fail(allowed.error());
    auto written = chart::check_document_value(*doc, args[1], std::move(*value));
    if (!written) return fail(written.error());
    return print_json(*doc);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("set", "DOC PATH JSON [--surface ui|mcp|template|load]",
                "write a value at a path after checking it against the settings registry and the chart schema",
                kg::cli::cmd_set)

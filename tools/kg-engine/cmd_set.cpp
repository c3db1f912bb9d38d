#include <optional>
#include <string>
#include <vector>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::cli {

// A checked write as the engine makes it: the value against the chart schema
// and the document (the engine's own messages, "title.fontSize takes 0 to
// ..."). With `--surface` the value is first converted and checked as the
// add-in's settings registry reads it on that change surface (`ui` blocks an
// adjusted value). The new document is printed, or the first check's
// message.
int cmd_set(Args all) {
    auto split = split_option(all, "--surface");
    if (!split) return usage_error(split.error().message);
    std::optional<addin::SettingsSurface> surface;
    if (split->value) {
        auto named = addin::surface_option(split->value);
        if (!named) return usage_error(named.error().message);
        surface = *named;
    }
    const std::vector<std::string>& args = split->operands;
    if (args.size() != 3) return usage_error("set takes a document, a path and a JSON value");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, args[0] + ": " + doc.error().message});
    auto value = parse_json(args[2]);
    if (!value) return fail({value.error().code, "value: " + value.error().message});
    addin::DocumentWrite write{args[1], std::move(*value)};
    if (surface) {
        const auto chart_type = addin::document_chart_type(*doc);
        write = addin::converted_write(write, chart_type);
        if (auto allowed = addin::check_writes_on_surface({write}, chart_type, *surface); !allowed)
            return fail(allowed.error());
    }
    auto written = chart::check_document_value(*doc, write.path, std::move(write.value));
    if (!written) return fail(written.error());
    return print_json(*doc);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("set", "DOC PATH JSON [--surface ui|mcp|template|load]",
                "write a value at a path after checking it against the chart schema (and, with --surface, the settings registry first)",
                kg::cli::cmd_set)

/*
 * Parses a chart document, checks its data size, pulls outside boxes in, builds the chart model
 * and prints the layout computed from it. The order matters: the model is built from the document
 * as changed by the steps before it. An optional step is passed through to the layout.
 */
#include <optional>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/report/document_layout_json.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/document/outside_boxes.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::cli {
namespace {

// The layout of a chart document as JSON (see engine/report/document_layout_json.h),
// on the chart's canvas alone: a legend or size key placed outside the
// chart on the slide is laid out pulled inside it.
int cmd_layout(Args args) {
    std::optional<std::string> path;
    std::optional<double> step;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--step" && i + 1 < args.size()) {
            step = parse_double(args[++i]);
            // Written as a negated comparison so that NaN is refused along with 0 and negative
            // numbers.
            if (!step || !(*step > 0)) return usage_error("layout: --step takes a positive number");
        } else if (!path) {
            path = args[i];
        } else {
            return usage_error("layout: unexpected argument '" + args[i] + "'");
        }
    }
    if (!path) return usage_error("layout takes a document");
    auto text = read_input(*path);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, *path + ": " + doc.error().message});
    // Runs before the model is built, so a grid over the limit ends here with the document's name
    // in the message.
    if (auto size = chart::check_chart_data_size(*doc); !size)
        return fail({size.error().code, *path + ": " + size.error().message});
    // Changes the parsed copy in memory; the input file is not written.
    chart::pull_outside_boxes_inside(*doc);
    auto model = chart::build_chart_model(*doc);
    // No model means this chart type cannot be laid out here. The message names the type, or shows
    // empty quotes when chartType yields no text.
    if (!model) {
        auto type = chart::json_text(chart::json_member(*doc, "chartType"));
        return fail({"not_laid_out", *path + ": a chart of type '" + std::string(type.value_or("")) +
                                         "' has no value axis layout"});
    }

    // The model is moved into the call and must not be used afterwards; without --step, step is an
    // empty optional.
    return print_json(chart::document_layout_json(std::move(*model), step));
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("layout", "DOC [--step STEP]",
                "print the settled layout of a chart document as JSON: value axis, plot, edge bands, blocks, "
                "category axis, bars, line points, direct labels",
                kg::cli::cmd_layout)

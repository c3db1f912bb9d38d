#include <string>

#include "base/file_replace.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/outside_boxes.h"
#include "src-pptx-com-addin/engine/drawing/drawing_json.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

namespace kg::cli {

// Builds the drawing of a chart document (texts measured with the built-in
// estimate): its JSON on stdout; with --svg FILE its picture in FILE and a
// short record on stdout (the drawing's JSON as well with --json: at a
// thousand categories it is megabytes, most of the command's time); with
// --svg - the picture alone, on stdout.
int cmd_build(Args args) {
    std::string input;
    std::string svg_file;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--svg") {
            if (i + 1 >= args.size()) return usage_error("build: --svg needs a file name");
            svg_file = args[++i];
        } else if (args[i] == "--json") {
            json = true;
        } else if (input.empty()) {
            input = args[i];
        } else {
            return usage_error("build: unexpected argument '" + args[i] + "'");
        }
    }
    if (input.empty()) return usage_error("build takes DOC.json (or - for standard input)");

    auto text = read_input(input);
    if (!text) return fail(text.error());
    auto document = chart::parse_chart_document(*text);
    if (!document) return fail({document.error().code, input + ": " + document.error().message});
    chart::pull_outside_boxes_inside(*document);
    const chart::text::OracleMeasurements no_measurements;
    Result<chart::ChartDrawing> drawing = chart::build_chart_without_measurer(*document, no_measurements);
    if (!drawing) return fail(drawing.error());
    if (!svg_file.empty()) {
        const std::string svg = chart::drawing_to_svg(*drawing);
        if (!write_output(svg_file, svg).ok()) return fail({"io_error", "cannot write '" + svg_file + "'"});
        if (svg_file == "-") return 0;  // the picture is the output
        if (!json) return print_json(Json{{"svg", svg_file}, {"elements", drawing->elements.size()}, {"bytes", svg.size()}});
    }
    return print_json(chart::drawing_to_json(*drawing));
}

}  // namespace kg::cli

KG_TOOL_COMMAND("build", "DOC.json [--svg FILE [--json]]",
                "build the drawing of a chart document (JSON on stdout; with --svg its SVG picture into FILE and "
                "its file, element count and size on stdout, the drawing's JSON too with --json; with --svg - "
                "the picture alone on stdout)",
                kg::cli::cmd_build)
KG_TOOL_HELP("build", "examples:\n"
                      "  kg-engine default clusteredBar > bar.json && kg-engine build bar.json --svg bar.svg\n"
                      "  kg-engine default pie | kg-engine build - --svg=- > pie.svg")

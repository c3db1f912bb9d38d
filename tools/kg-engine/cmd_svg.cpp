/*
 * Reads drawing JSON, turns it back into a drawing record and renders that as SVG text. The whole
 * picture is rendered in memory before any output, so input that cannot be read as a drawing
 * leaves an existing output file untouched.
 */
#include <iostream>

#include "base/file_replace.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/drawing/drawing_json.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

namespace kg::cli {

// Draws a drawing given as JSON (the drawing record's JSON form) as SVG: on
// stdout, or into FILE with a one-line JSON summary on stdout.
int cmd_svg(Args args) {
    std::string input;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return usage_error("svg: --out needs a file name");
            out = args[++i];
        } else if (input.empty()) {
            input = args[i];
        } else {
            return usage_error("svg: unexpected argument '" + args[i] + "'");
        }
    }
    if (input.empty()) return usage_error("svg takes DRAWING.json (or - for standard input)");

    Result<Json> json = read_json_input(input);
    if (!json) return fail(json.error());
    Result<chart::ChartDrawing> drawing = chart::drawing_from_json(*json);
    if (!drawing) return fail(drawing.error());
    const std::string svg = chart::drawing_to_svg(*drawing);

    // No --out and "--out -" mean the same: the picture alone goes to stdout, with no summary
    // mixed in.
    if (out.empty() || out == "-") {
        std::cout << svg;
        return 0;
    }
    if (!replace_file(out, svg).ok()) return fail({"io_error", "cannot write '" + out + "'"});
    // Here bytes is the length of the SVG text in bytes, not characters.
    return print_json(Json{{"out", out}, {"elements", drawing->elements.size()}, {"bytes", svg.size()}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("svg", "DRAWING.json [--out FILE]",
                "draw a drawing given as JSON as an SVG picture (stdout, or FILE)", kg::cli::cmd_svg)

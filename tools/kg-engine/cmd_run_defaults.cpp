#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/file_replace.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/drawing/drawing_json.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

namespace kg::cli {

namespace {

// One row of the build-time table, printed through std::cout like every
// other output of the tool (a batch of commands captures that stream).
template <typename... Values>
std::string table_row(const char* format, Values... values) {
    char row[512];
    std::snprintf(row, sizeof row, format, values...);
    return row;
}

bool write_text_file(const std::filesystem::path& file, const std::string& text) {
    return replace_file(file.string(), text).ok();
}

// A page that shows every picture with its chart type under it.
std::string defaults_index_html(const std::vector<std::string>& types) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Korvagraph default charts</title>\n"
        "<style>body{font-family:sans-serif;margin:16px}main{display:flex;flex-wrap:wrap;gap:16px}"
        "figure{margin:0;border:1px solid #ccc;padding:8px}img{width:400px;display:block}"
        "figcaption{text-align:center;margin-top:4px}</style></head>\n<body><h1>Default charts</h1><main>\n";
    for (const std::string& type : types)
        html += "<figure><img src=\"" + type + ".svg\" alt=\"" + type + "\"><figcaption>" + type +
                "</figcaption></figure>\n";
    html += "</main></body></html>\n";
    return html;
}

}  // namespace

// The job of `make run`: the drawing of every default document, as
// <type>.json and <type>.svg in the output folder, an index.html showing the
// pictures side by side, and a table of type, element count and build time
// on stdout. A default that does not build is listed with its error and
// makes the exit code 1.
int cmd_run_defaults(Args args) {
    std::string out = "build/out";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else return usage_error("run-defaults: unexpected argument '" + args[i] + "'");
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) return fail({"io_error", "cannot create '" + out + "': " + ec.message()});

    const chart::text::OracleMeasurements no_measurements;
    std::vector<std::string> built;
    bool all_built = true;
    std::cout << table_row("%-16s %9s %12s\n", "type", "elements", "build ms");
    for (std::string_view type_view : chart::default_document_type_names()) {
        const std::string type(type_view);
        const auto document = chart::default_document_for_type(type);
        if (!document) return fail({"internal_error", "the default document of '" + type + "' is damaged"});
        const auto start = std::chrono::steady_clock::now();
        Result<chart::ChartDrawing> drawing = chart::build_chart_without_measurer(*document, no_measurements);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!drawing) {
            std::cout << table_row("%-16s %9s %12.3f  %s\n", type.c_str(), "-", ms, drawing.error().message.c_str());
            all_built = false;
            continue;
        }
        const std::filesystem::path base = std::filesystem::path(out) / type;
        const std::string json =
            chart::drawing_to_json(*drawing).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        if (!write_text_file(base.string() + ".json", json) ||
            !write_text_file(base.string() + ".svg", chart::drawing_to_svg(*drawing)))
            return fail({"io_error", "cannot write the drawing of '" + type + "' into '" + out + "'"});
        std::cout << table_row("%-16s %9zu %12.3f\n", type.c_str(), drawing->elements.size(), ms);
        built.push_back(type);
    }
    const std::filesystem::path index = std::filesystem::path(out) / "index.html";
    if (!write_text_file(index, defaults_index_html(built)))
        return fail({"io_error", "cannot write '" + index.string() + "'"});
    std::cout << built.size() << " default charts drawn into " << out << " (open " << index.string() << ")\n";
    return all_built ? 0 : 1;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("run-defaults", "[--out DIR]",
                "draw every default document: DIR/<type>.json and .svg, DIR/index.html, a table on stdout",
                kg::cli::cmd_run_defaults)

/*
 * Turns each built-in default document into files and a line of text. The command runs one pass
 * per type name: fetch the document, write it, try to build a chart model from it, and write the
 * layout if a model came back. The layout JSON then feeds the summary line, so the printed numbers
 * are those in the layout file. The first failure ends the run with an error, and files written up
 * to then stay in the folder.
 */
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "base/file_replace.h"
#include "base/number_text.h"
#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/report/document_layout_json.h"

namespace kg::cli {

namespace {

bool write_file(const std::filesystem::path& file, const std::string& text) {
    return replace_file(file.string(), text).ok();
}

// "plot 44,37 737x367, settled in 2 passes" from the layout's plot record.
std::string plot_summary(const Json& layout) {
    // Tested first because indexing a const Json object with a key it lacks is undefined
    // behaviour.
    if (!layout.contains("plot")) return "no cartesian plot";
    const Json& plot = layout["plot"];
    const Json& rect = plot["rect"];
    // Rounds to one decimal place: 44.04 becomes 440.4, then 440, and prints as 44. A value that
    // is not a number prints as "?" instead of throwing.
    auto px = [](const Json& v) { return v.is_number() ? js_number_string(std::round(v.get<double>() * 10) / 10) : "?"; };
    std::string text = "plot " + px(rect["left"]) + "," + px(rect["top"]) + " " + px(rect["width"]) + "x" +
                       px(rect["height"]);
    const bool settled = plot.value("settled", false);
    const auto passes = plot.value("passes", 0);
    text += settled ? ", settled in " + std::to_string(passes) + (passes == 1 ? " pass" : " passes")
                    : ", not settled after " + std::to_string(passes) + " passes";
    return text;
}

}  // namespace

// The main job of `make run`: every default document the engine knows,
// written into the output folder as <type>.json with its layout as
// <type>.layout.json, one summary line each on stdout
// ("<type> <bytes> bytes, plot L,T WxH, settled in N passes").
int cmd_build_defaults(Args args) {
    std::string out = "build/out";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing --out with no value fails this test and ends in the usage error below.
        if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else return usage_error("build-defaults: unexpected argument '" + args[i] + "'");
    }
    std::error_code ec;
    // An existing folder is no error here, so the command can be repeated on the same folder; the
    // error code overload reports failure without throwing.
    std::filesystem::create_directories(out, ec);
    if (ec) return fail({"io_error", "cannot create '" + out + "': " + ec.message()});

    std::size_t built = 0;
    for (std::string_view type : chart::default_document_type_names()) {
        auto doc = chart::default_document_for_type(type);
        if (!doc) return fail({"internal_error", "the default document of '" + std::string(type) + "' is damaged"});
        // With the replace handler, invalid UTF-8 in a string is written as the replacement
        // character; the default handler would throw. The closing newline is part of the byte
        // count in the summary.
        const std::string text = doc->dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        const std::filesystem::path file = std::filesystem::path(out) / (std::string(type) + ".json");
        if (!write_file(file, text)) return fail({"io_error", "cannot write '" + file.string() + "'"});
        std::string summary = std::string(type) + ' ' + std::to_string(text.size()) + " bytes";
        // A type that gives no model still has its document written and counted; its summary line
        // just ends after the byte count.
        if (auto model = chart::build_chart_model(*doc)) {
            const Json layout = chart::document_layout_json(std::move(*model), std::nullopt);
            const std::filesystem::path layout_file =
                std::filesystem::path(out) / (std::string(type) + ".layout.json");
            if (!write_file(layout_file, layout.dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) {
                return fail({"io_error", "cannot write '" + layout_file.string() + "'"});
            }
            summary += ", " + plot_summary(layout);
        }
        std::cout << summary << '\n';
        ++built;
    }
    std::cout << built << " default documents built into " << out << '\n';
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("build-defaults", "[--out DIR]",
                "build every default chart document into DIR (default build/out), one summary line each",
                kg::cli::cmd_build_defaults)

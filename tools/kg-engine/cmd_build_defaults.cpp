#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cli.h"
#include "engine/document/default_documents.h"

namespace kg::cli {

// The main job of `make run`: every default document the engine knows,
// written into the output folder as <type>.json, one summary line each on
// stdout ("<type> <bytes> bytes").
int cmd_build_defaults(Args args) {
    std::string out = "build/out";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else return usage_error("build-defaults: unexpected argument '" + args[i] + "'");
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) return fail({"io_error", "cannot create '" + out + "': " + ec.message()});

    std::size_t built = 0;
    for (std::string_view type : engine::default_document_type_names()) {
        auto doc = engine::default_document_for_type(type);
        if (!doc) return fail({"internal_error", "the default document of '" + std::string(type) + "' is damaged"});
        const std::string text = doc->dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        const std::filesystem::path file = std::filesystem::path(out) / (std::string(type) + ".json");
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.close();
        if (!stream) return fail({"io_error", "cannot write '" + file.string() + "'"});
        std::cout << type << ' ' << text.size() << " bytes\n";
        ++built;
    }
    std::cout << built << " default documents built into " << out << '\n';
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("build-defaults", "[--out DIR]",
                "build every default chart document into DIR (default build/out), one summary line each",
                kg::cli::cmd_build_defaults)

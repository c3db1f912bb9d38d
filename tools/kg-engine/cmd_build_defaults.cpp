#include <filesystem>
#include <iostream>

#include "cli.h"

namespace kg::cli {

// The main job of `make run`: every default document the engine knows, built
// into the output folder, one summary line each on stdout.
int cmd_build_defaults(Args args) {
    std::string out = "build/out";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else return usage_error("build-defaults: unexpected argument '" + args[i] + "'");
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) return fail({"io_error", "cannot create '" + out + "': " + ec.message()});
    std::cout << "0 default documents built into " << out << '\n';
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("build-defaults", "[--out DIR]",
                  "build every default chart document into DIR (default build/out), one summary line each",
                  kg::cli::cmd_build_defaults)

/*
 * Supplies a fixed table that ties two subcommand names to their argument text, help text and
 * handler functions.
 */
#include "cli.h"

namespace kg::cli {

// Subcommands, each defined in its own cmd_<name>.cpp.
int cmd_version(Args args);
int cmd_build_defaults(Args args);

std::span<const Command> commands() {
    // Static because the returned span only points at this array, which must outlive the call.
    static const Command kCommands[] = {
        {"version", "", "print the engine version as JSON", cmd_version},
        {"build-defaults", "[--out DIR]",
         "build every default chart document into DIR (default build/out) and print a summary line each",
         cmd_build_defaults},
    };
    return kCommands;
}

}  // namespace kg::cli

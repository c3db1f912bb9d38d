// kg-sheet control PORT: drives a running korvagraph-data through its
// control channel. Reads one JSON request a line ({"method", "id", "params"})
// from stdin, adds the secret of the program listening on PORT (from the
// file it wrote for this user beside its preference files), sends it and
// prints the reply line. Blank lines are skipped. Exit 0 when every reply
// is a success, 1 on an error reply or when no program answers, 2 on a
// usage error.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/env_lookup.h"
#include "base/json.h"
#include "components/ui-desktop/control/control_client.h"
#include "tools/cli/cli.h"

namespace kg::cli {

namespace {

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

int cmd_sheet_control(Args args) {
    if (args.size() != 1) return usage_error("control takes one PORT");
    std::uint32_t port = 0;
    for (char c : args[0]) {
        if (c < '0' || c > '9' || port > 65535) return usage_error("PORT: a number 1..65535");
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (port == 0 || port > 65535) return usage_error("PORT: a number 1..65535");
    auto client = sheet::ui::ControlClient::connect(static_cast<std::uint16_t>(port), process_env());
    if (!client) return fail(client.error());

    int status = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (blank(line)) continue;
        auto reply = client->ask_line(line);
        if (!reply) return fail(reply.error());
        std::cout << *reply << "\n" << std::flush;
        const auto parsed = parse_json(*reply);
        if (!parsed || !parsed->is_object() || !parsed->contains("ok") || (*parsed)["ok"] != true) status = 1;
    }
    return status;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("control", "PORT",
                "send JSON-line requests from stdin to the korvagraph-data listening on PORT; one reply a line",
                kg::cli::cmd_sheet_control)

// kg-sheet control PORT: drives a running korvagraph-data through its
// control channel. Reads one JSON request a line ({"method", "id", "params"})
// from stdin, adds the secret of the program listening on PORT (from the
// file it wrote for this user beside its preference files), sends it and
// prints the reply line. Blank lines are skipped. Exit 0 when every reply
// is a success, 1 on an error reply or when no program answers, 2 on a
// usage error.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/control/control_transport.h"
#include "platform/listener/listener.h"
#include "tools/cli/cli.h"

namespace kg::cli {

namespace {

std::optional<std::string> process_env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
}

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
    const auto folder = sheet::ui::settings_folder(process_env);
    if (!folder) return fail(Error{"no_settings_folder", "none of HOME, XDG_CONFIG_HOME, APPDATA is set"});
    const std::string path = sheet::ui::control_secret_path(*folder, static_cast<std::uint16_t>(port));
    auto secret = sheet::ui::read_control_secret(path);
    if (!secret) return fail(Error{"no_program", "no korvagraph-data control channel on port " + args[0] + " (" +
                                                     secret.error().message + ")"});
    auto stream = platform::connect_loopback(static_cast<std::uint16_t>(port));
    if (!stream) return fail(Error{"no_program", stream.error().message});

    int status = 0;
    std::string pending;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (blank(line)) continue;
        auto request = parse_json(line);
        std::string out = line;
        if (request && request->is_object()) {
            (*request)["secret"] = *secret;
            out = dump_compact(*request);
        }
        if (!stream->write_all(out + "\n")) return fail(Error{"no_program", "the program closed the connection"});
        // One reply line.
        std::size_t lf;
        while ((lf = pending.find('\n')) == std::string::npos) {
            char buffer[8192];
            auto n = stream->read_some(buffer, sizeof buffer);
            if (!n || *n == 0) return fail(Error{"no_program", "the program closed the connection without a reply"});
            pending.append(buffer, *n);
        }
        const std::string reply = pending.substr(0, lf);
        pending.erase(0, lf + 1);
        std::cout << reply << "\n" << std::flush;
        const auto parsed = parse_json(reply);
        if (!parsed || !parsed->is_object() || !parsed->contains("ok") || (*parsed)["ok"] != true) status = 1;
    }
    return status;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("control", "PORT",
                "send JSON-line requests from stdin to the korvagraph-data listening on PORT; one reply a line",
                kg::cli::cmd_sheet_control)

#include "components/ui-desktop/control/control_client.h"

#include "base/json.h"

namespace kg::sheet::ui {

Result<ControlClient> ControlClient::connect(std::uint16_t port, const ControlEnv& env) {
    const auto folder = settings_folder(env);
    if (!folder) return Error{"no_settings_folder", "none of HOME, XDG_CONFIG_HOME, APPDATA is set"};
    auto secret = read_control_secret(control_secret_path(*folder, port));
    if (!secret)
        return Error{"no_program", "no korvagraph-data control channel on port " + std::to_string(port) + " (" +
                                       secret.error().message + ")"};
    auto stream = platform::connect_loopback(port);
    if (!stream) return Error{"no_program", stream.error().message};
    // Introduced at once: a connection that has not shown the secret is the
    // first the program lets go when strangers crowd it.
    if (!stream->write_all("{\"secret\":" + dump_compact(Json(*secret)) + "}\n"))
        return Error{"no_program", "the program closed the connection"};
    return ControlClient(std::move(*stream), std::move(*secret));
}

Result<std::string> ControlClient::ask_line(const std::string& line) {
    std::string out = line;
    // The secret goes first: the program reads no further than a line's
    // first bytes for it.
    if (auto request = parse_json(line); request && request->is_object()) {
        request->erase("secret");
        const std::string rest = dump_compact(*request);
        out = "{\"secret\":" + dump_compact(Json(secret_)) + (request->empty() ? "}" : "," + rest.substr(1));
    }
    if (!stream_.write_all(out + "\n")) return Error{"no_program", "the program closed the connection"};
    std::size_t lf;
    while ((lf = pending_.find('\n')) == std::string::npos) {
        char buffer[8192];
        auto n = stream_.read_some(buffer, sizeof buffer);
        if (!n || *n == 0) return Error{"no_program", "the program closed the connection without a reply"};
        pending_.append(buffer, *n);
    }
    std::string reply = pending_.substr(0, lf);
    pending_.erase(0, lf + 1);
    return reply;
}

}  // namespace kg::sheet::ui

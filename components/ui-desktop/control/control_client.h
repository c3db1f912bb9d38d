// The client's side of the control channel: a connection to the
// korvagraph-data listening on a loopback port, which shows the secret that
// program wrote for this user, and one reply line for each request line.
// The client kg-sheet control and kg-ppt's script (the user in the chart's
// data sheet) speak through it.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "components/ui-desktop/control/control_transport.h"
#include "platform/listener/listener.h"

namespace kg::sheet::ui {

class ControlClient {
public:
    // Reads the secret of the program on `port` from the settings folder
    // `env` names, then connects. Errors: "no_settings_folder",
    // "no_program" (no secret file for the port, or nothing listening).
    static Result<ControlClient> connect(std::uint16_t port, const ControlEnv& env);

    // Sends one request line (a JSON object gets the secret added; anything
    // else goes as it is, for the program to refuse) and answers the reply
    // line. Errors: "no_program" when the connection closes first.
    Result<std::string> ask_line(const std::string& line);

private:
    ControlClient(platform::LoopbackStream stream, std::string secret)
        : stream_(std::move(stream)), secret_(std::move(secret)) {}
    platform::LoopbackStream stream_;
    std::string secret_;
    std::string pending_;  // bytes read past the last reply line
};

}  // namespace kg::sheet::ui

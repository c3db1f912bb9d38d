/*
 * Opens the channel step by step: the folder is checked, a secret made, the listener started, the
 * secret written to its file, and only then the listener's queue is handed to the window. A step
 * that fails goes through `refuse`, which logs the reason and gives no path.
 */
#include "apps/korvagraph-data/control/control_start.h"

#include "apps/korvagraph-data/options/start_options.h"
#include "base/log.h"
#include "components/ui-desktop/control/control_requests.h"
#include "components/ui-desktop/control/control_transport.h"

namespace kg::data {

std::optional<std::string> start_control_channel(sheet::ui::SpreadsheetUi& ui, toolkit::SdlWindow& window,
                                                 std::uint16_t port, const std::optional<std::string>& folder) {
    const auto refuse = [&](const std::string& why) {
        log_error(kLogTarget, "control channel on port " + std::to_string(port) + ": " + why);
        return std::nullopt;
    };
    // Without a folder for the secret nobody could use the channel: it is not opened.
    if (!folder) return refuse("no settings folder for the channel's secret (HOME, XDG_CONFIG_HOME or APPDATA)");
    if (auto own = sheet::ui::check_settings_folder(*folder); !own) return refuse(own.error().message);
    auto secret = sheet::ui::new_control_secret();
    if (!secret) return refuse(secret.error().message);
    auto listening = sheet::ui::control_listener(port, window.ctx().repaint_handle(), *secret);
    if (!listening) return refuse(listening.error().message);
    // The name uses the port the listener reports, not the `port` argument.
    const std::string path = sheet::ui::control_secret_path(*folder, listening->port);
    if (auto written = sheet::ui::write_control_secret(path, *secret); !written) return refuse(written.error().message);
    // The callback holds the window by reference, so the window must outlive the installed
    // channel.
    sheet::ui::install_control_channel(ui, std::move(listening->queue), [&window] { return window.last_frame_painted(); });
    log_info(kLogTarget, "control channel secret in " + path);
    return path;
}

}  // namespace kg::data

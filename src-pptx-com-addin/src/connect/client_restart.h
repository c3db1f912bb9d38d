// Restarting a desktop AI client around a change of its MCP configuration:
// find it running, ask it to quit (then end it), run the change while it is
// closed, put back entries it dropped meanwhile, and start it again from
// its package identity or its start file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "components/kg-mcp-connect/mcp_provider.h"
#include "platform/process/packages.h"

namespace kg::addin::connect {

using mcp::McpProvider;
using mcp::McpServerSpec;

// The machine's side of a restart. On Windows: tasklist, taskkill,
// PowerShell's package lookups and explorer.exe; on Linux the running
// processes by name and signals; packages through `platform::PackageCatalog`
// (Linux has none).
class ClientProcessControl {
public:
    virtual ~ClientProcessControl() = default;
    virtual bool is_process_running(const std::string& image_name) = 0;
    // A close request, or a forced end with the child processes.
    virtual void end_process(const std::string& image_name, bool force) = 0;
    // The package identity ("Family!App") of the running program, or of an
    // installed package of that name; none when there is none.
    virtual std::optional<std::string> running_package_identity(const std::string& process_name) = 0;
    virtual std::optional<std::string> package_identity_by_name(const std::string& process_name) = 0;
    virtual bool is_file(const std::string& path) = 0;
    // Starts a program file, or a package through its identity; not waited for.
    virtual Result<void> start_file(const std::string& path) = 0;
    virtual Result<void> start_package(const std::string& identity) = 0;
    virtual void pause_ms(int milliseconds) = 0;
};

// The machine's control (`linux/`-style: /proc and signals) with the
// machine's package catalog.
ClientProcessControl& machine_client_control();
// The machine's processes with another catalog (tests); it must outlive the control.
std::unique_ptr<ClientProcessControl> make_machine_client_control_for_tests(platform::PackageCatalog& packages);

struct ClientApp {
    std::string name;
    bool running = false;
    bool has_app = false;
};

// The PowerShell answer read as a package identity: the first line that is
// not blank, trimmed, with "!" between two non-empty parts and no white
// space.
std::optional<std::string> parse_package_identity(std::string_view output);

std::optional<std::string> running_process_name(ClientProcessControl& control, McpProvider provider);
ClientApp client_app(ClientProcessControl& control, McpProvider provider);
std::optional<std::string> running_claude_app(ClientProcessControl& control, McpProvider provider);

// Restarts the client, running `callback` once while it is closed. The
// failure texts are the user's.
Result<void> restart_client(ClientProcessControl& control, const McpServerSpec& wanted, McpProvider provider,
                            const std::string& product, const std::function<void()>& callback);
// Restarts the client and writes the entries again that went missing while
// it closed; gives the providers written again.
Result<std::vector<McpProvider>> restart_and_repair(ClientProcessControl& control, const McpServerSpec& wanted,
                                                    McpProvider provider, const std::string& product);
// Connect (true) or disconnect wrapped in a restart of Claude Desktop when
// it runs.
Result<std::string> apply_with_claude_restart(ClientProcessControl& control, const McpServerSpec& wanted,
                                              McpProvider provider, bool connect, const std::string& product);

}  // namespace kg::addin::connect

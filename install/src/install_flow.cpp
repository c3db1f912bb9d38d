/*
 * Makes one build folder the current user's add-in: finish_install activates it in the registry,
 * writes the Apps entry, mends the Office state, sets up the update task and the MCP server,
 * prunes other builds and reports. The build's files and the setup program must already be in
 * place. It notes the MCP server file and the task on the caller's Rollback but does not undo
 * anything itself; on a failure the caller has to call undo.
 */
#include "install/src/install_flow.h"

#include <filesystem>

#include "install/src/locations.h"
#include "install/src/office_repair.h"
#include "install/src/registration.h"
#include "install/src/update_task.h"
#include "install/src/versions.h"

namespace kg::setup {

namespace fs = std::filesystem;

namespace {

std::uint32_t estimated_size(const std::string& build_folder, const std::string& setup_path) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(build_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code size_error;
        if (it->is_regular_file(size_error)) {
            const auto size = it->file_size(size_error);
            if (!size_error) total += size;
        }
    }
    std::error_code setup_error;
    const auto setup_size = fs::file_size(setup_path, setup_error);
    if (!setup_error) total += setup_size;
    // Counted in KiB and rounded down: 3,001,500 bytes give 2931. Files whose size cannot be read
    // count as nothing, and subfolders are not entered.
    return static_cast<std::uint32_t>(total / 1024);
}

}  // namespace

bool powerpoint_is_running(const System& system) {
    for (const std::string& name : system.process_names())
        if (name.size() == 12 && ascii_iequals(name, "powerpnt.exe")) return true;
    return false;
}

Result<void> finish_install(System& system, Rollback& rollback, bool quiet, const std::string& install_folder,
                            const std::string& setup_path, const std::string& build_tag, bool activating) {
    delete_leftovers(install_folder, "setup.old-");
    RegistryStore store = user_store(system.registry);
    auto activated = activate_build(store, install_folder, build_tag, activating);
    if (!activated.ok()) return activated.error();
    std::optional<std::string> previous = *activated;

    const std::string version = version_base(build_tag);
    const std::string build_folder = install_folder + "/versions/" + build_tag;
    const std::string build_dll = build_folder + "/kg_ppt_addin.dll";
    if (auto apps = write_apps_entry(system.registry,
                                     {version, install_folder, setup_path, estimated_size(build_folder, setup_path)});
        !apps.ok())
        return failure("adding the Apps entry: " + apps.error().message);

    auto report = repair_office_state(system.registry, install_folder, build_dll);
    if (!report.ok()) return failure("repairing the load setting: " + report.error().message);

    const VersionsState state = read_versions_state(store);
    // When activate_build names no previous build, the recorded one is taken, so that the pruning
    // below keeps it too.
    if (!previous && state.previous) previous = state.previous;

    // The MCP server is written before other builds are pruned, so that a
    // failure here leaves every build folder in place for the rollback.
    rollback.note_path(install_folder + "/kg-pptx-mcp.exe");
    rollback.note_task(setup_path);
    // A failed task does not fail the install; its result is held for the message further down. A
    // failed MCP server does, and returns at once.
    auto task = create_user_update_task(system, update_task_name, setup_path, user_task_description);
    auto mcp = install_mcp_server(system, install_folder);
    if (!mcp.ok()) return mcp.error();

    std::vector<std::string> keep{build_tag};
    if (previous && !previous->empty()) keep.push_back(*previous);
    // Comes after the last step that can return a failure, so no undo is called for once a build
    // folder is deleted here. With B active and A before it, A and B are kept and C goes unless it
    // is still in use.
    const std::vector<std::string> still = remove_other_builds(install_folder, keep);

    say(system, quiet, std::string(display_name) + " " + version + " installed for this user in " + install_folder);
    if (!task.ok()) say(system, quiet, "  no automatic updates: " + task.error().message);
    else if (!*task) say(system, quiet, "  updates are checked daily (this PC refused a check at sign-in)");
    for (const std::string& line : repair_report_lines(*report)) say(system, quiet, "  " + line);
    say(system, quiet, "  MCP server for AI agents: " + *mcp);
    say(system, quiet, "  add it to Claude Desktop, Cursor and Claude Code with: \"" + setup_path + "\" register-mcp");
    if (!still.empty())
        say(system, quiet,
            "  " + std::to_string(still.size()) + " older build(s) still in use by PowerPoint; removed next time");
    if (powerpoint_is_running(system))
        say(system, quiet, "PowerPoint is open: the add-in loads the next time PowerPoint starts.");
    return {};
}

}  // namespace kg::setup

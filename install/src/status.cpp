/*
 * Prints what the registry, the task scheduler and the disk each say about the install, without
 * changing or reconciling them, so a registered file that is gone shows as such. An absent record
 * is a line of its own; only a folder or server path that cannot be worked out is an error. A
 * quiet run prints nothing but still returns those errors.
 */
#include "install/src/status.h"

#include "install/src/locations.h"
#include "install/src/registration.h"
#include "install/src/update_task.h"
#include "install/src/versions.h"

namespace kg::setup {

Result<void> status(System& system, bool quiet) {
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    auto line = [&](const std::string& text) { say(system, quiet, text); };
    line(std::string(display_name) + " (" + std::string(ppt_prog_id) + ", " + std::string(ppt_class_id) + ")");
    line("install folder: " + *folder);
    if (auto dll = registered_dll_path(system.registry))
        line("registered file: " + *dll + (is_file(*dll) ? " (present)" : " (MISSING)"));
    else
        line("registered file: none");
    if (auto load = read_load_behavior(system.registry)) line("LoadBehavior: " + std::to_string(*load));
    else line("LoadBehavior: none");
    if (auto version = read_apps_entry_version(system.registry)) line("Apps entry: release " + *version);
    else line("Apps entry: no");
    line(std::string("update task: ") + (update_task_exists(system, update_task_name) ? "yes" : "no"));
    line("update feed: " + system.settings.feed_url);
    // Each path loses its file name, leaving the build's folder: "/a/b/kg_ppt_addin.dll" is shown
    // as "/a/b".
    for (const std::string& dll : installed_builds(*folder))
        line("build: " + dll.substr(0, dll.size() - std::string_view("/kg_ppt_addin.dll").size()));
    auto mcp = mcp_server_path(system);
    // The lines above are already printed when this fails.
    if (!mcp.ok()) return mcp.error();
    line("MCP server: " + (is_file(*mcp) ? *mcp : std::string("none")));
    line("carried build: " + carried_build_tag(system));
    return {};
}

}  // namespace kg::setup

/*
 * Takes a user's install apart in an order that keeps failure recoverable: the update task and the
 * registry go first, under a Rollback, and files are deleted only once no later step calls undo.
 * What cannot be deleted now is left to a RunOnce entry at the next sign-in or to a detached shell
 * that outlives this process. Errors in that last clearing of files are ignored, since the
 * registration is already gone.
 */
#include "install/src/uninstall.h"

#include <filesystem>

#include "install/src/locations.h"
#include "install/src/mcp_registration.h"
#include "install/src/office_repair.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/rollback.h"
#include "install/src/update_task.h"
#include "install/src/versions.h"

namespace kg::setup {

namespace fs = std::filesystem;

SignInCleanup sign_in_cleanup_entry(const std::string& install_folder) {
    // Linux has no command interpreter of Windows: the removal runs through
    // the shell with the folder as its argument, never inside the command,
    // and that argument in single quotes (a quote in the folder's name as
    // '\''), so that no character of the name means anything to the shell.
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and opens it again: /home/o'neil becomes
    // '/home/o'\''neil'.
    for (const char c : install_folder) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    return {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", std::string(ppt_prog_id) + " cleanup",
            "/bin/sh -c 'rm -rf -- \"$1\"' sh " + quoted};
}

Result<void> remove_registration(System& system) {
    std::vector<std::string> keys = registration_key_paths();
    keys.push_back(apps_entry_key());
    for (const std::string& key : keys) {
        auto removed = system.registry.delete_tree(platform::Hive::CurrentUser, key);
        // A key that is already gone counts as removed, so a partial registration can be cleared.
        // Any other error stops the loop with the earlier keys deleted; the caller's rollback
        // restores them.
        if (!removed.ok() && removed.error().code != "not_found")
            return failure("removing the registration: " + registry_error_text(removed.error()));
    }
    return {};
}

Result<void> uninstall_for_user(System& system, bool quiet) {
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    const std::string& f = *folder;
    const std::string setup_path = f + "/setup.exe";
    // Done before the rollback exists: a failure here returns with the task and the registration
    // untouched.
    if (auto unregistered = unregister_mcp(system, quiet); !unregistered.ok()) return unregistered;

    // Until the registry and the task are gone, a failure puts everything back.
    Rollback rollback(system);
    // Must come before the delete below, as undo compares the task's presence then with what is
    // noted here.
    rollback.note_task(setup_path);
    if (run_schtasks(system, {"/Query", "/TN", std::string(update_task_name)}).ok()) {
        if (auto deleted = run_schtasks(system, {"/Delete", "/TN", std::string(update_task_name), "/F"}); !deleted.ok()) {
            rollback.undo();
            return failure("removing the update task: " + deleted.error().message);
        }
    }
    (void)repair_office_state(system.registry, f, std::nullopt);
    if (auto removed = remove_registration(system); !removed.ok()) {
        rollback.undo();
        return removed;
    }
    RegistryStore store = user_store(system.registry);
    if (auto removed = remove_registry_keys(store); !removed.ok()) {
        rollback.undo();
        return failure("removing the settings: " + removed.error().message);
    }

    // The rollback has no note of these files, so they go only after the last step that can call
    // undo.
    const std::vector<std::string> still = remove_build_folders(f);
    if (!still.empty()) {
        const SignInCleanup entry = sign_in_cleanup_entry(f);
        (void)store.write_string(entry.key, entry.name, entry.value);
    }
    auto running = system.running_program();
    if (!running.ok()) return running.error();
    // The setup runs from the folder it must delete, so a shell does it after two seconds, giving
    // this process time to end. The folder is passed as $1, not written into the command.
    if (same_file(*running, setup_path)) {
        platform::LaunchRequest later{"/bin/sh", {"-c", "sleep 2; rm -rf -- \"$1\"", "sh", f}, system.temp_folder,
                                      platform::CREATE_NO_WINDOW};
        (void)system.launcher.launch_detached(later);
    } else if (still.empty()) {
        std::error_code ignored;
        fs::remove_all(f, ignored);
        // Plain remove deletes the parent only when it is empty; anything else kept there stays.
        fs::remove(fs::path(f).parent_path(), ignored);
    }
    say(system, quiet, std::string(display_name) + " removed for this user");
    if (!still.empty() && !quiet)
        system.out << "PowerPoint still holds the add-in's file; it is removed at your next sign-in.\n";
    return {};
}

}  // namespace kg::setup

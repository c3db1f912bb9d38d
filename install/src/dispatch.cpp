/*
 * Turns the arguments of one run into a CommandLine, carries out the command it names and answers
 * with exit status 0 or 1. run_setup deals with the help and version forms first, then hands the
 * rest to parse_command_line and the result to run_command. Commands pass failures back as Result
 * values, and run_setup prints them. Installing and activating share finish_install, and both call
 * undo on a Rollback when their steps fail. install_lock_need takes no lock itself; it tells its
 * caller which installation a command would change.
 */
#include "install/src/dispatch.h"

#include <filesystem>
#include <iterator>

#include "base/near_names.h"

#include "install/src/install_flow.h"
#include "install/src/locations.h"
#include "install/src/mcp_registration.h"
#include "install/src/office_repair.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/rollback.h"
#include "install/src/status.h"
#include "install/src/uninstall.h"
#include "install/src/update_command.h"
#include "install/src/update_task.h"
#include "install/src/versions.h"

namespace kg::setup {

namespace fs = std::filesystem;

// Options may stand before or after the command. The first bare word is the command and the second
// its argument, so "--quiet activate FOLDER" and "activate FOLDER --quiet" parse alike, and a
// third bare word is refused. With no bare word the command stays "install" and has_command stays
// false.
Result<CommandLine> parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    const Error client_error = failure(
        "--client takes claude-desktop, claude-code, codex, cursor, opencode or antigravity");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "/S" is how the updater of an installed release runs the setup of
        // the next one: a silent install, the same as --quiet.
        if (a == "--quiet" || a == "/S") line.quiet = true;
        else if (a == "--machine") line.machine = true;
        else if (a == "--if-due") line.if_due = true;
        else if (a == "--now") line.now = true;
        else if (a == "--feed") {
            // The word after --feed is taken as it stands. A trailing --feed with no word clears
            // an earlier one, and run_command then falls back to the feed in the settings.
            if (i + 1 < args.size()) line.feed = args[++i];
            else line.feed.reset();
        } else if (a == "--client") {
            if (i + 1 >= args.size()) return client_error;
            const std::string id = ascii_lower(args[++i]);
            std::optional<int> found;
            // The bound must match the length of mcp_client_ids, and the index found is what
            // register_mcp receives: "Cursor" is lowered to "cursor" and gives 3.
            for (int k = 0; k < 6; ++k)
                if (id == mcp_client_ids[k]) found = k;
            if (!found) return client_error;
            line.client = found;
        } else if ((a.size() >= 2 && a.starts_with("--")) || line.argument) {
            return failure("unknown argument " + a);
        } else if (!line.has_command) {
            line.command = a;
            line.has_command = true;
        } else {
            line.argument = a;
        }
    }
    return line;
}

namespace {

// Serves the spelling hint for an unknown command; the comparisons in run_command decide what
// runs. A new command needs an entry in both.
constexpr std::string_view kCommands[] = {"install", "activate",     "repair",       "uninstall",     "update",
                                          "status",  "version",      "register-mcp", "unregister-mcp", "machine-task"};

Result<void> install_command(System& system, bool quiet) {
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    // The tag is the version, a dash and the first eight hex digits of the carried add-in's
    // SHA-256, so the same add-in of the same version lands in the same folder again, while a
    // changed one gets a folder of its own.
    const std::string tag = carried_build_tag(system);
    const std::string build_folder = *folder + "/versions/" + tag;
    // A failing step puts back the registry and the files as they were.
    Rollback rollback(system);
    // These paths are noted before the steps that create or write them, since a note taken
    // afterwards could not know the earlier state. finish_install adds the MCP server and the
    // update task itself.
    rollback.note_path(*folder);
    rollback.note_path(*folder + "/versions");
    rollback.note_path(build_folder);
    rollback.note_path(build_folder + "/kg_ppt_addin.dll");
    rollback.note_path(build_folder + "/" + std::string(kDataSheetProgramFile));
    rollback.note_path(*folder + "/setup.exe");
    auto outcome = [&]() -> Result<void> {
        if (auto made = prepare_program_folders(*folder, build_folder); !made.ok()) return made;
        if (auto placed = install_carried_addin(system, build_folder); !placed.ok()) return placed;
        auto running = system.running_program();
        if (!running.ok()) return running.error();
        // The setup copy has to be in place first: finish_install counts its size and records its
        // path in the Apps entry and the update task.
        if (auto placed = place_setup_copy(system, *running, *folder); !placed.ok()) return placed;
        return finish_install(system, rollback, quiet, *folder, *folder + "/setup.exe", tag, false);
    }();
    if (!outcome.ok()) rollback.undo();
    return outcome;
}

// Only the last component of the argument counts: "/tmp/x/1.2.0-ab12cd34" selects the build
// 1.2.0-ab12cd34 under this user's own versions folder. The build itself is not copied from the
// given place.
Result<void> activate_command(System& system, bool quiet, const std::optional<std::string>& argument) {
    if (!argument) return failure("activate needs the build folder under versions\\");
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    const fs::path given = fs::path(*argument);
    const std::string tag = given.filename().string();
    // A trailing slash leaves an empty name, and "." or ".." would name the versions folder itself
    // or the install folder in place of a build.
    if (tag.empty() || tag == "." || tag == "..") return failure("activate needs a build folder");
    auto running = system.running_program();
    if (!running.ok()) return running.error();
    const std::string setup_path = *folder + "/setup.exe";
    // The path goes into the Apps entry and the update task, so the program at that path must be
    // the one now running.
    if (!same_file(*running, setup_path)) return failure("activate runs from the installed " + setup_path);
    Rollback rollback(system);
    auto outcome = finish_install(system, rollback, quiet, *folder, setup_path, tag, true);
    if (!outcome.ok()) rollback.undo();
    return outcome;
}

Result<void> repair_command(System& system, bool quiet) {
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    if (!read_load_behavior(system.registry)) return failure("Korvagraph for PowerPoint is not installed for this user");
    const std::vector<std::string> builds = installed_builds(*folder);
    std::optional<std::string> newest;
    if (!builds.empty()) newest = builds.front();
    auto report = repair_office_state(system.registry, *folder, newest);
    if (!report.ok()) return failure("repairing: " + report.error().message);
    const auto lines = repair_report_lines(*report);
    for (const std::string& l : lines) say(system, quiet, l);
    const auto dll = registered_dll_path(system.registry);
    if (!dll || !is_file(*dll))
        return failure("the registered add-in file is missing and no installed build was found; run setup again");
    // Said only when the add-in can load: an install whose file is gone is
    // not one with nothing to repair.
    if (lines.empty()) say(system, quiet, "Korvagraph for PowerPoint is installed and switched on; nothing to repair");
    return {};
}

Result<void> machine_task_command(System& system, bool quiet, const std::optional<std::string>& argument) {
    const std::string word = argument.value_or("");
    if (word != "create" && word != "delete") return failure("machine-task " + word + ": use create or delete");
    // Deleting comes before the folder and the policy are looked at, so the task can be removed
    // even when InstallFolder is already gone from the registry.
    if (word == "delete") return delete_update_task(system, update_task_name);
    RegistryStore machine = machine_store(system.registry);
    auto folder = machine_install_folder(system, machine);
    if (!folder.ok()) return folder.error();
    if (policy_block_reason(machine, true)) {
        if (auto deleted = delete_update_task(system, update_task_name); !deleted.ok()) return deleted;
        say(system, quiet, "updates are off for this PC; no update task");
        return {};
    }
    auto running = system.running_program();
    if (!running.ok()) return running.error();
    // The comparison goes by whole path components after normalising, so "/opt/app2/setup.exe" is
    // not under "/opt/app". It reads the text of the paths and follows no links.
    if (!path_is_under(*running, *folder))
        return failure("machine-task runs from the per-machine install, not " + *running);
    if (auto created = create_machine_update_task(system, update_task_name, *running,
                                                  "Keeps Korvagraph for PowerPoint up to date for every user of this PC.",
                                                  *folder);
        !created.ok())
        return created;
    say(system, quiet, "update task Korvagraph PowerPoint add-in update created");
    return {};
}

// Names are compared exactly, so "Install" is unknown. Flags that a command has no use for are
// ignored: "status --now" runs as "status".
Result<void> run_command(System& system, const CommandLine& line) {
    const std::string& c = line.command;
    const std::string feed = line.feed.value_or(system.settings.feed_url);
    if (c == "install") return install_command(system, line.quiet);
    if (c == "activate") return activate_command(system, line.quiet, line.argument);
    if (c == "repair") return repair_command(system, line.quiet);
    if (c == "uninstall") return uninstall_for_user(system, line.quiet);
    // --if-due and --now reach only the per-user update; with --machine they have no effect.
    if (c == "update")
        return line.machine ? update_for_machine(system, line.quiet, feed)
                            : update_for_user(system, line.quiet, feed, line.if_due, line.now);
    if (c == "status") return status(system, line.quiet);
    if (c == "version") {
        system.out << version_text << '\n';
        return {};
    }
    if (c == "register-mcp") return register_mcp(system, line.quiet, line.client);
    if (c == "unregister-mcp") return unregister_mcp(system, line.quiet);
    if (c == "machine-task") return machine_task_command(system, line.quiet, line.argument);
    std::string nearest = nearest_names_note(std::vector<std::string>(std::begin(kCommands), std::end(kCommands)), c, 3);
    return failure("unknown command " + c + nearest +
                   "; use install, activate, repair, uninstall, update, status, version, register-mcp or unregister-mcp");
}

constexpr std::string_view kUsage =
    "usage: kg_pptx_setup COMMAND [--quiet | /S]\n"
    "       kg_pptx_setup --help | --version\n"
    "\n"
    "commands:\n"
    "  install                 install the add-in for this user and register it with PowerPoint\n"
    "  activate FOLDER         make an installed build the one PowerPoint loads\n"
    "  repair                  register the installed add-in again, mending what Office changed\n"
    "  uninstall               remove the add-in, its registration and its update task\n"
    "  update [--machine] [--if-due] [--now] [--feed URL]\n"
    "                          fetch and install a newer signed build from the update feed\n"
    "  status                  what is installed, registered and scheduled\n"
    "  version                 print the version\n"
    "  register-mcp [--client claude-desktop|claude-code|codex|cursor|opencode|antigravity]\n"
    "                          register the MCP server with an AI client\n"
    "  unregister-mcp          take the MCP server's registration out again\n"
    "\n"
    "examples:\n"
    "  kg_pptx_setup install\n"
    "  kg_pptx_setup update --now\n";

}  // namespace

// An unknown command needs no lock either, since run_command refuses it before changing anything.
// A run with no arguments parses as "install" and so needs the user's lock.
std::optional<InstallLockNeed> install_lock_need(const CommandLine& line) {
    const std::string& c = line.command;
    if (c == "install") return InstallLockNeed{InstallScope::User, "installing"};
    if (c == "activate") return InstallLockNeed{InstallScope::User, "activating"};
    if (c == "repair") return InstallLockNeed{InstallScope::User, "repairing"};
    if (c == "uninstall") return InstallLockNeed{InstallScope::User, "uninstalling"};
    if (c == "update") return InstallLockNeed{line.machine ? InstallScope::Machine : InstallScope::User, "updating"};
    // machine-task takes none: the per-machine package runs it as it
    // installs, within the per-machine update that holds the lock, from a
    // process of Windows Installer's that cannot inherit it; and it writes
    // no registry value.
    return std::nullopt;
}

int run_setup(System& system, const std::vector<std::string>& args) {
    // These forms count only as the sole argument: "install --help" goes to the parser, which
    // refuses it as an unknown argument.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        system.out << kUsage;
        return 0;
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
        system.out << "kg_pptx_setup " << version_text << '\n';
        return 0;
    }
    auto line = parse_command_line(args);
    // A bad argument and a failed command take the same way out, so both end in one message and
    // status 1. --quiet does not silence it.
    Result<void> outcome = line.ok() ? run_command(system, *line) : Result<void>(line.error());
    if (outcome.ok()) return 0;
    system.err << display_name << ": " << outcome.error().message << '\n';
    return 1;
}

}  // namespace kg::setup

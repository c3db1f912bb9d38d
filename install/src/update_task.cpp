/*
 * Builds the Task Scheduler XML for a per-user or a whole-machine update task and registers it
 * through schtasks. Both create functions take the same path: sweep what ended runs left behind,
 * write the document as UTF-16, pass its path to /Create, then remove it. The per-user path makes
 * a second attempt without the sign-in trigger when the first is refused, and its result says
 * which attempt succeeded. Create, query and delete share run_schtasks, which turns the tool's
 * exit code and error output into a Result.
 */
#include "install/src/update_task.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>

#include "base/file_replace.h"
#include "base/utf8.h"
#include "base/xml_escape.h"
#include "install/src/locations.h"
#include "platform/process/process.h"

namespace kg::setup {

namespace {

constexpr std::string_view task_namespace = "http://schemas.microsoft.com/windows/2004/02/mit/task";

// Puts both arguments in as they stand, so text that may hold markup characters must be escaped by
// the caller. Fixed values such as "PT5M" go in directly.
std::string element(std::string_view name, std::string_view text) {
    return "<" + std::string(name) + ">" + std::string(text) + "</" + std::string(name) + ">";
}

// Runs daily at 12:00 local time, since the boundary names no time zone, plus a random wait up to
// `random_delay`: "PT2H" spreads the starts from 12:00 to 14:00. Once the boundary's date has
// passed, it only sets the time of day.
std::string calendar_trigger(std::string_view random_delay) {
    return "<CalendarTrigger>" + element("StartBoundary", "2026-01-01T12:00:00") + element("Enabled", "true") +
           element("RandomDelay", random_delay) + "<ScheduleByDay>" + element("DaysInterval", "1") +
           "</ScheduleByDay></CalendarTrigger>";
}

// StartWhenAvailable lets a run missed while the PC was off start later, and IgnoreNew drops a
// start while the task's previous instance is still running. `limit` is a duration such as
// "PT30M", after which Task Scheduler stops the run.
std::string settings(std::string_view limit) {
    return "<Settings>" + element("StartWhenAvailable", "true") + element("RunOnlyIfNetworkAvailable", "true") +
           element("DisallowStartIfOnBatteries", "false") + element("StopIfGoingOnBatteries", "false") +
           element("ExecutionTimeLimit", limit) + element("MultipleInstancesPolicy", "IgnoreNew") + "</Settings>";
}

// Escapes `description` and `command` itself, so callers pass those plain. `triggers`, `principal`
// and `arguments` go in unchanged and must already be valid XML; escaping a plain value twice
// would show entities in the task.
std::string document(std::string_view description, std::string_view triggers, std::string_view principal,
                     std::string_view limit, std::string_view command, std::string_view arguments) {
    // The declaration names the encoding of the written file: the text is still UTF-8 here and
    // becomes UTF-16 in write_document. The two must change together.
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    doc += "<Task version=\"1.2\" xmlns=\"" + std::string(task_namespace) + "\">\n";
    doc += "  <RegistrationInfo>" + element("Description", xml_escape(description)) + "</RegistrationInfo>\n";
    doc += "  <Triggers>" + std::string(triggers) + "</Triggers>\n";
    // "Author" is only a label that ties this principal to the Context of the Actions element
    // below; both must keep the same value.
    doc += "  <Principals><Principal id=\"Author\">" + std::string(principal) + "</Principal></Principals>\n";
    doc += "  " + settings(limit) + "\n";
    doc += "  <Actions Context=\"Author\"><Exec>" + element("Command", xml_escape(command)) +
           element("Arguments", arguments) + "</Exec></Actions>\n";
    doc += "</Task>\n";
    return doc;
}

// The document's name is known ahead (the process id): a link planted there
// is taken away, never written through. Its temporary file carries the run's
// tag, so that one a killed run left goes with its other files.
Result<void> write_document(const System& system, const std::string& path, const std::string& text) {
    remove_planted_link(path);
    if (!replace_file(path, utf16le_with_bom(text), 0666, run_temp_tag(system.pid)).ok())
        return failure(error_text(errno ? errno : EACCES));
    return {};
}

// The task documents of runs ended while the task tool read them or while
// they were written (killed, or the machine went down):
// "kg-pptx-task-<pid>.xml" and its temporary file
// ".kg-pptx-task-<pid>.xml.run-<pid>.<random>.tmp", this user's own files,
// of a process no longer running.
void delete_task_documents_of_ended_runs(const System& system) {
    constexpr std::string_view prefix = "kg-pptx-task-";
    std::error_code ec;
    // A folder that cannot be listed, or an error midway, ends the sweep quietly, so cleaning up
    // never stops a task from being created.
    for (std::filesystem::directory_iterator it(system.temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool temporary = name.starts_with("." + std::string(prefix)) && name.ends_with(".tmp");
        if (!temporary && (!name.starts_with(prefix) || !name.ends_with(".xml"))) continue;
        // The number starts after the prefix, one character later for a temporary file because of
        // its leading dot. "kg-pptx-task-812.xml" leaves "812.xml", which gives pid 812 and the
        // remainder ".xml".
        const std::string_view rest = std::string_view(name).substr(prefix.size() + (temporary ? 1 : 0));
        std::uint32_t pid = 0;
        const auto [at, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        const auto digits = static_cast<std::size_t>(at - rest.data());
        if (error != std::errc() || digits == 0) continue;
        const std::string_view after = rest.substr(digits);
        // The remainder must match in full. For a temporary file the run tag has to carry the same
        // pid as the document's name, so a name with two different pids is left alone.
        if (temporary ? !after.starts_with(".xml." + run_temp_tag(pid) + ".") : after != ".xml") continue;
        // A pid that has since been reused counts as running; that file stays until a later sweep
        // finds the pid free.
        if (pid == system.pid || platform::process_running(pid)) continue;
        struct stat info{};
        const std::string path = it->path().string();
        // lstat looks at the entry itself, so a link is skipped rather than judged by its target,
        // as is anything owned by another user.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

std::string user_id(const System& system) {
    return system.env("USERDOMAIN").value_or("") + "\\" + system.env("USERNAME").value_or("");
}

}  // namespace

std::string xml_escape(std::string_view text) { return xml_escaped(text, XmlEscapeRules{.quote = true}); }

// The task runs with the user's own interactive token and without elevation, so it needs that user
// signed in. `with_logon` adds a start five minutes after sign-in to the daily one.
std::string user_task_document(std::string_view description, std::string_view user, std::string_view command,
                               bool with_logon) {
    // Escaped here because the id goes into the trigger and the principal, which document()
    // inserts unchanged.
    const std::string id = xml_escape(user);
    std::string triggers;
    if (with_logon)
        triggers = "<LogonTrigger>" + element("Enabled", "true") + element("UserId", id) + element("Delay", "PT5M") +
                   "</LogonTrigger>";
    triggers += calendar_trigger("PT2H");
    const std::string principal =
        element("UserId", id) + element("LogonType", "InteractiveToken") + element("RunLevel", "LeastPrivilege");
    return document(description, triggers, principal, "PT30M", command, "update --quiet");
}

// Runs as the local system account, named by its well-known SID because the account's display name
// differs between Windows languages. Starts ten minutes after boot and daily between 12:00 and
// 16:00.
std::string machine_task_document(std::string_view description, std::string_view command) {
    const std::string triggers =
        "<BootTrigger>" + element("Enabled", "true") + element("Delay", "PT10M") + "</BootTrigger>" +
        calendar_trigger("PT4H");
    const std::string principal = element("UserId", "S-1-5-18") + element("RunLevel", "HighestAvailable");
    return document(description, triggers, principal, "PT1H", command, "update --machine --quiet");
}

// Writes each UTF-16 unit low byte first, after the mark FF FE: "A" becomes 41 00 and U+20AC
// becomes AC 20. A character beyond U+FFFF is two units, each written the same way.
std::string utf16le_with_bom(std::string_view text) {
    std::string out = "\xFF\xFE";
    for (char16_t u : utf8_to_utf16(text)) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// A tool that could not be run gives an error starting "schtasks: "; a nonzero exit gives the
// tool's own trimmed error output instead.
Result<void> run_schtasks(System& system, const std::vector<std::string>& args) {
    auto run = system.tasks.run(args);
    if (!run.ok()) return failure("schtasks: " + run.error().message);
    if (run->exit_code == 0) return {};
    std::string text;
    for (std::size_t pos = 0; pos < run->err.size();) append_utf8(text, next_scalar(run->err, pos));
    return failure(trim_white(text));
}

Result<bool> create_user_update_task(System& system, std::string_view name, const std::string& setup_path,
                                     std::string_view description) {
    const std::string id = user_id(system);
    // delete_task_documents_of_ended_runs recognises this name, so a change to its pattern must be
    // made there too.
    const std::string path = system.temp_folder + "/kg-pptx-task-" + std::to_string(system.pid) + ".xml";
    delete_task_documents_of_ended_runs(system);
    std::string last_error;
    for (bool with_logon : {true, false}) {
        // Each attempt rewrites the same path with its own document. A failed write returns at
        // once, since the second attempt would only write to that path again.
        if (auto written = write_document(system, path, user_task_document(description, id, setup_path, with_logon));
            !written.ok())
            return written.error();
        auto created = run_schtasks(system, {"/Create", "/TN", std::string(name), "/XML", path, "/F"});
        if (created.ok()) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return with_logon;
        }
        // Any refusal leads to the second attempt, whatever its reason. When both fail, the
        // message reported is that of the attempt without the sign-in trigger.
        last_error = created.error().message;
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return failure("could not create the update task: " + last_error);
}

Result<void> create_machine_update_task(System& system, std::string_view name, const std::string& setup_path,
                                        std::string_view description, const std::string& folder) {
    const std::string path = folder + "/update-task.xml";
    delete_copies_of_ended_runs(path, system.pid);
    if (auto written = write_document(system, path, machine_task_document(description, setup_path)); !written.ok())
        return failure(path + ": " + written.error().message);
    auto created = run_schtasks(system, {"/Create", "/TN", std::string(name), "/XML", path, "/F"});
    // Removed before the result is looked at, so neither outcome leaves the document in the
    // folder.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!created.ok()) return failure("could not create the update task: " + created.error().message);
    return {};
}

// Queries first, so that deleting a task that does not exist succeeds instead of returning the
// tool's error.
Result<void> delete_update_task(System& system, std::string_view name) {
    if (!run_schtasks(system, {"/Query", "/TN", std::string(name)}).ok()) return {};
    return run_schtasks(system, {"/Delete", "/TN", std::string(name), "/F"});
}

bool update_task_exists(System& system, std::string_view name) {
    return run_schtasks(system, {"/Query", "/TN", std::string(name)}).ok();
}

}  // namespace kg::setup

#include "src-pptx-com-addin/src/server/start_notes.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "base/unicode_text.h"
#include "platform/registry/registry_store.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/server/module_path.h"
#include "src-pptx-com-addin/src/server/startup.h"

namespace kg::addin {

namespace {

using platform::Hive;
using platform::RegistryType;
using platform::RegistryValue;

std::optional<std::uint64_t> read_number(const platform::Registry& reg, std::string_view name) {
    auto v = reg.read_value(Hive::CurrentUser, kAddinRegistryKey, name);
    if (!v || (v->type != RegistryType::Dword && v->type != RegistryType::Qword)) return std::nullopt;
    return v->number;
}

std::optional<std::string> read_text(const platform::Registry& reg, std::string_view name) {
    auto v = reg.read_value(Hive::CurrentUser, kAddinRegistryKey, name);
    if (!v || v->strings.empty() ||
        (v->type != RegistryType::String && v->type != RegistryType::ExpandString))
        return std::nullopt;
    return v->strings.front();
}

bool is_last_good(const platform::Registry& reg, std::string_view version) {
    auto good = read_text(reg, "LastGoodVersion");
    return good && ascii_iequals(*good, version);
}

// `inner` lies in `outer` (both made whole first: links and "..").
bool lies_inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

}  // namespace

StartContext machine_start_context() {
    const auto unix_s = std::chrono::duration_cast<std::chrono::seconds>(host_clock().wall_now().time_since_epoch()).count();
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    return StartContext{platform::machine_registry(), platform::machine_launcher(), addin_module_path(),
                        unix_s < 0 ? 0 : unix_s, env_value("LOCALAPPDATA"), temp};
}


std::optional<std::filesystem::path> updater_exe_path(const std::filesystem::path& library,
                                                      const std::optional<std::string>& local_app_data) {
    if (!installed_version(library) || !local_app_data) return std::nullopt;
    const std::filesystem::path root = library.parent_path().parent_path().parent_path();
    if (root.empty() || !lies_inside(root, *local_app_data)) return std::nullopt;
    const std::filesystem::path exe = root / "setup.exe";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(exe, ec)) return std::nullopt;
    return exe;
}

void note_start_and_check_updates(const StartContext& c) {
    auto version = installed_version(c.library_path);
    if (!version) return;
    if (!is_last_good(c.registry, *version)) {
        const std::uint64_t attempts = read_number(c.registry, "StartAttempts").value_or(0);
        const std::uint32_t next = attempts >= UINT32_MAX ? UINT32_MAX : std::uint32_t(attempts + 1);
        auto written = c.registry.write_value(Hive::CurrentUser, kAddinRegistryKey, "StartAttempts",
                                              RegistryValue::dword(next));
        if (!written) write_log("WARN", "could not note the start of " + *version + ": " + written.error().message);
    }
    if (auto auto_update = read_number(c.registry, "AutoUpdate"); auto_update && *auto_update == 0) return;
    // Due when missing, unreadable, in the future or 4 hours old.
    if (!platform::update_check_due(read_text(c.registry, "LastCheck"), std::uint64_t(std::max<std::int64_t>(c.now_unix_secs, 0))))
        return;
    auto exe = updater_exe_path(c.library_path, c.local_app_data);
    if (!exe) return;
    auto started = c.launcher.launch_detached(platform::LaunchRequest{
        exe->string(), {"update", "--if-due", "--quiet"}, c.temp_folder,
        platform::CREATE_NO_WINDOW | platform::BELOW_NORMAL_PRIORITY_CLASS | platform::DETACHED_PROCESS});
    if (!started) write_log("WARN", "could not start the update check: " + started.error().message);
}

void note_version_good(const StartContext& c) {
    auto version = installed_version(c.library_path);
    if (!version || is_last_good(c.registry, *version)) return;
    auto written = c.registry.write_value(Hive::CurrentUser, kAddinRegistryKey, "LastGoodVersion",
                                          RegistryValue::text(*version));
    if (written)
        written = c.registry.write_value(Hive::CurrentUser, kAddinRegistryKey, "StartAttempts", RegistryValue::dword(0));
    if (!written) write_log("WARN", "could not note " + *version + " as good: " + written.error().message);
}

}  // namespace kg::addin

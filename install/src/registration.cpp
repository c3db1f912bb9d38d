#include "install/src/registration.h"

#include <functional>

#include "install/src/registry_store.h"
#include "install/src/setup_system.h"

namespace kg::setup {

namespace {

using platform::Hive;
using platform::RegistryType;

using AddinClass = AddinClassNames;

constexpr const AddinClass& ppt_class = kPptAddinClass;
constexpr const AddinClass& xl_class = kXlAddinClass;

std::string clsid_key(const AddinClass& c) { return "Software\\Classes\\CLSID\\" + std::string(c.class_id); }
std::string prog_id_key(const AddinClass& c) { return "Software\\Classes\\" + std::string(c.prog_id); }
std::string office_key(const AddinClass& c) {
    return "Software\\Microsoft\\Office\\" + std::string(c.office_app) + "\\Addins\\" + std::string(c.prog_id);
}

// Runs the steps in order and stops at the first that fails.
template <std::size_t N>
Result<void> run_in_order(const std::function<Result<void>()> (&steps)[N]) {
    for (const auto& step : steps)
        if (auto done = step(); !done.ok()) return done;
    return {};
}

}  // namespace

std::string ppt_addin_key() { return office_key(ppt_class); }
std::string ppt_server_key() { return clsid_key(ppt_class) + "\\InprocServer32"; }
std::string apps_entry_key() {
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(ppt_prog_id);
}

std::vector<std::string> registration_key_paths() {
    return {office_key(ppt_class), prog_id_key(ppt_class), clsid_key(ppt_class),
            office_key(xl_class),  prog_id_key(xl_class),  clsid_key(xl_class)};
}

Result<void> write_com_registration(RegistryStore& writer, const std::string& dll_path) {
    for (const AddinClass& c : {ppt_class, xl_class}) {
        const std::string clsid = clsid_key(c);
        const std::string office = office_key(c);
        const std::function<Result<void>()> steps[] = {
            [&] { return writer.write_string(clsid, "", c.class_name); },
            [&] { return writer.write_string(clsid + "\\InprocServer32", "ThreadingModel", "Apartment"); },
            [&] { return writer.write_string(clsid + "\\ProgID", "", c.prog_id); },
            [&] { return writer.write_string(prog_id_key(c), "", c.class_name); },
            [&] { return writer.write_string(prog_id_key(c) + "\\CLSID", "", c.class_id); },
            [&] { return writer.write_string(office, "FriendlyName", c.class_name); },
            [&] { return writer.write_string(office, "Description", c.description); },
            [&] { return writer.write_number(office, "LoadBehavior", kAddinLoadBehavior); },
        };
        if (auto done = run_in_order(steps); !done.ok()) return done;
    }
    auto excel = writer.write_string(clsid_key(xl_class) + "\\InprocServer32", "", dll_path);
    if (!excel.ok()) return excel;
    return writer.write_string(ppt_server_key(), "", dll_path);
}

Result<void> write_apps_entry(platform::Registry& registry, const AppsEntryInfo& info) {
    RegistryStore store = user_store(registry);
    const std::string key = apps_entry_key();
    if (auto created = registry.create_key(Hive::CurrentUser, key); !created.ok())
        return failure(registry_error_text(created.error()));
    const std::string uninstall = "\"" + info.setup_path + "\" uninstall";
    const std::function<Result<void>()> writes[] = {
        [&] { return store.write_string(key, "DisplayName", display_name); },
        [&] { return store.write_string(key, "DisplayVersion", info.version); },
        [&] { return store.write_string(key, "Publisher", "Korvagraph B.V."); },
        [&] { return store.write_string(key, "InstallLocation", info.install_folder); },
        [&] { return store.write_string(key, "UninstallString", uninstall); },
        [&] { return store.write_string(key, "QuietUninstallString", uninstall + " --quiet"); },
        [&] { return store.write_number(key, "EstimatedSize", info.estimated_size_kib); },
        [&] { return store.write_number(key, "NoModify", 1); },
        [&] { return store.write_number(key, "NoRepair", 1); },
    };
    if (auto done = run_in_order(writes); !done.ok()) return done;
    const std::string icon = info.install_folder + "/uninstaller.ico";
    if (is_file(icon)) return store.write_string(key, "DisplayIcon", icon);
    return {};
}

Result<void> set_apps_entry_version(platform::Registry& registry, std::string_view version) {
    RegistryStore store = user_store(registry);
    if (!store.key_exists(apps_entry_key())) return {};
    return store.write_string(apps_entry_key(), "DisplayVersion", version);
}

std::optional<std::string> read_apps_entry_version(const platform::Registry& registry) {
    return read_registry_text(registry, Hive::CurrentUser, apps_entry_key(), "DisplayVersion");
}

std::optional<std::string> registered_dll_path(const platform::Registry& registry) {
    return read_registry_text(registry, Hive::CurrentUser, ppt_server_key(), "");
}

std::optional<std::uint32_t> read_load_behavior(const platform::Registry& registry) {
    return read_registry_number(registry, Hive::CurrentUser, ppt_addin_key(), "LoadBehavior");
}

}  // namespace kg::setup

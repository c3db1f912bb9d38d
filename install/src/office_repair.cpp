#include "install/src/office_repair.h"


#include "base/concat.h"
#include "base/unicode_case.h"
#include "base/utf8.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/setup_system.h"

namespace kg::setup {

namespace {

using platform::Hive;
using platform::RegistryType;
using platform::RegistryValue;

constexpr std::string_view resiliency_key = "Software\\Microsoft\\Office\\16.0\\PowerPoint\\Resiliency";
std::string disabled_items_key() { return concat({resiliency_key, "\\DisabledItems"}); }
std::string crashing_key() { return concat({resiliency_key, "\\CrashingAddinList"}); }

// A value's data as the registry stores it: texts as UTF-16LE with their
// NULs, numbers little-endian, binary as it is.
std::string value_bytes(const RegistryValue& value) {
    auto utf16 = [](std::string_view text, std::string& out) {
        for (char16_t u : utf8_to_utf16(text)) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        }
        out.append(2, '\0');
    };
    std::string out;
    switch (value.type) {
        case RegistryType::String:
        case RegistryType::ExpandString:
        case RegistryType::MultiString:
            for (const std::string& s : value.strings) utf16(s, out);
            if (value.type == RegistryType::MultiString) out.append(2, '\0');
            break;
        case RegistryType::Dword:
        case RegistryType::Qword:
            for (int i = 0; i < (value.type == RegistryType::Dword ? 4 : 8); ++i)
                out += static_cast<char>((value.number >> (8 * i)) & 0xFF);
            break;
        case RegistryType::Binary: out = value.bytes; break;
    }
    return out;
}

std::vector<std::string> disabled_items_naming(const platform::Registry& registry, const std::string& needle) {
    std::vector<std::string> names;
    auto values = registry.value_names(Hive::CurrentUser, disabled_items_key());
    if (!values.ok()) return names;
    for (const std::string& name : *values) {
        auto value = registry.read_value(Hive::CurrentUser, disabled_items_key(), name);
        if (value.ok() && data_mentions_path(value_bytes(*value), needle)) names.push_back(name);
    }
    return names;
}

bool has_crash_record(const platform::Registry& registry) {
    return registry.read_value(Hive::CurrentUser, crashing_key(), ppt_prog_id).ok();
}

}  // namespace

bool data_mentions_path(std::string_view data, std::string_view lower_path) {
    if (lower_path.empty()) return false;
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                              (static_cast<unsigned char>(data[i + 1]) << 8)));
    if (unicode_full_lower(utf16_to_utf8(units)).find(lower_path) != std::string::npos) return true;
    std::string as_text;
    for (std::size_t pos = 0; pos < data.size();) append_utf8(as_text, next_scalar(data, pos));
    return unicode_full_lower(as_text).find(lower_path) != std::string::npos;
}

bool office_needs_repair(platform::Registry& registry, const std::string& install_folder) {
    if (!user_store(registry).key_exists(ppt_addin_key())) return false;
    if (read_load_behavior(registry) != 3u) return true;
    if (!disabled_items_naming(registry, unicode_full_lower(install_folder)).empty()) return true;
    return has_crash_record(registry);
}

Result<OfficeRepairReport> repair_office_state(platform::Registry& registry, const std::string& install_folder,
                                               const std::optional<std::string>& installed_dll) {
    OfficeRepairReport report;
    if (!user_store(registry).key_exists(ppt_addin_key())) return report;
    auto os_failure = [](const Error& e) { return failure(registry_error_text(e)); };
    const auto load = read_load_behavior(registry);
    if (load != 3u) {
        if (auto w = registry.write_value(Hive::CurrentUser, ppt_addin_key(), "LoadBehavior", RegistryValue::dword(3));
            !w.ok())
            return os_failure(w.error());
        report.load = load ? OfficeRepairReport::Load::Number : OfficeRepairReport::Load::Missing;
        report.old_load_behavior = load.value_or(0);
    }
    for (const std::string& name : disabled_items_naming(registry, unicode_full_lower(install_folder))) {
        if (auto d = registry.delete_value(Hive::CurrentUser, disabled_items_key(), name); !d.ok())
            return os_failure(d.error());
        report.removed_disabled_items.push_back(name);
    }
    if (has_crash_record(registry)) {
        if (auto d = registry.delete_value(Hive::CurrentUser, crashing_key(), ppt_prog_id); !d.ok())
            return os_failure(d.error());
        report.crash_record_cleared = true;
    }
    if (installed_dll) {
        const auto registered = registered_dll_path(registry);
        if (registered && !is_file(*registered) && is_file(*installed_dll)) {
            if (auto w = registry.write_value(Hive::CurrentUser, ppt_server_key(), "", RegistryValue::text(*installed_dll));
                !w.ok())
                return os_failure(w.error());
            report.repointed_to = *installed_dll;
        }
    }
    return report;
}

std::vector<std::string> repair_report_lines(const OfficeRepairReport& report) {
    std::vector<std::string> lines;
    if (report.load != OfficeRepairReport::Load::Untouched)
        lines.push_back("load at start-up switched back on (LoadBehavior was " +
                        (report.load == OfficeRepairReport::Load::Missing ? std::string("missing")
                                                                          : std::to_string(report.old_load_behavior)) +
                        ")");
    if (!report.removed_disabled_items.empty()) lines.push_back("removed from Office's disabled items");
    if (report.crash_record_cleared) lines.push_back("Office's crash record cleared");
    if (report.repointed_to) lines.push_back("pointed at the installed build " + *report.repointed_to);
    return lines;
}

}  // namespace kg::setup

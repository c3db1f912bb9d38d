#include "platform/registry/registry_store.h"

#include <charconv>

namespace kg::platform {

namespace {

Error os_failure(const Error& error) { return Error{"registry_failed", registry_error_text(error)}; }

std::string drop_trailing_nuls(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

std::string registry_error_text(const Error& error) {
    // The registry's own codes, as Windows numbers them.
    if (error.code == "access_denied") return "Access is denied. (os error 5)";
    if (error.code == "not_found") return "The system cannot find the file specified. (os error 2)";
    return error.message;
}

std::optional<std::string> read_registry_text(const Registry& registry, Hive hive, std::string_view key,
                                              std::string_view name) {
    auto value = registry.read_value(hive, key, name);
    if (!value.ok()) return std::nullopt;
    switch (value->type) {
        case RegistryType::String:
        case RegistryType::ExpandString:
            return value->strings.empty() ? std::string() : drop_trailing_nuls(value->strings.front());
        case RegistryType::MultiString: {
            std::string joined;
            for (std::size_t i = 0; i < value->strings.size(); ++i) {
                if (i) joined += '\n';
                joined += value->strings[i];
            }
            return drop_trailing_nuls(joined);
        }
        default: return std::nullopt;
    }
}

std::optional<std::uint32_t> read_registry_number(const Registry& registry, Hive hive, std::string_view key,
                                                  std::string_view name) {
    auto value = registry.read_value(hive, key, name);
    if (!value.ok() || value->type != RegistryType::Dword || value->number > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(value->number);
}

std::optional<std::string> RegistryStore::read_string(std::string_view key, std::string_view name) const {
    return read_registry_text(registry_, hive_, key, name);
}

std::optional<std::uint32_t> RegistryStore::read_number(std::string_view key, std::string_view name) const {
    return read_registry_number(registry_, hive_, key, name);
}

Result<void> RegistryStore::write_string(std::string_view key, std::string_view name, std::string_view text) {
    auto written = registry_.write_value(hive_, key, name, RegistryValue::text(std::string(text)));
    if (!written.ok()) return os_failure(written.error());
    return {};
}

Result<void> RegistryStore::write_number(std::string_view key, std::string_view name, std::uint32_t number) {
    auto written = registry_.write_value(hive_, key, name, RegistryValue::dword(number));
    if (!written.ok()) return os_failure(written.error());
    return {};
}

Result<void> RegistryStore::delete_value(std::string_view key, std::string_view name) {
    auto created = registry_.create_key(hive_, key);
    if (!created.ok()) return os_failure(created.error());
    auto removed = registry_.delete_value(hive_, key, name);
    if (!removed.ok() && removed.error().code != "not_found") return os_failure(removed.error());
    return {};
}

Result<void> RegistryStore::delete_tree(std::string_view key) {
    if (key.find('\\') == std::string_view::npos) return Error{"registry_failed", "refusing to delete a root key"};
    auto removed = registry_.delete_tree(hive_, key);
    if (!removed.ok() && removed.error().code != "not_found") return os_failure(removed.error());
    return {};
}

bool RegistryStore::key_exists(std::string_view key) const { return registry_.value_names(hive_, key).ok(); }

bool update_check_due(const std::optional<std::string>& last_check, std::uint64_t now) {
    if (!last_check || last_check->empty()) return true;
    std::string_view digits = *last_check;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return true;
    std::uint64_t last = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), last);
    if (ec != std::errc() || end != digits.data() + digits.size()) return true;
    if (last > now) return true;
    return now - last >= 14400;
}

VersionsState read_versions_state(const RegistryStore& store, std::string_view key) {
    VersionsState state;
    state.current = store.read_string(key, "Current");
    state.previous = store.read_string(key, "Previous");
    state.last_good_version = store.read_string(key, "LastGoodVersion");
    state.start_attempts = store.read_number(key, "StartAttempts").value_or(0);
    if (auto skipped = store.read_string(key, "Skipped")) {
        for (std::size_t start = 0;;) {
            const std::size_t semi = skipped->find(';', start);
            state.skipped.push_back(skipped->substr(start, semi == std::string::npos ? semi : semi - start));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
    }
    return state;
}

std::string version_base(std::string_view version) { return std::string(version.substr(0, version.find('-'))); }

}  // namespace kg::platform

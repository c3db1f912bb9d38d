#include "install/src/registry_store.h"

#include "install/src/registration.h"
#include "install/src/setup_system.h"

namespace kg::setup {

std::string product_key_path() { return "Software\\" + std::string(product_word) + "\\PowerPoint add-in"; }

namespace {

Error os_failure(const Error& error) { return failure(registry_error_text(error)); }

}  // namespace

std::optional<std::string> RegistryStore::read_string(std::string_view key, std::string_view name) const {
    return read_registry_text(registry_, hive_, key, name);
}

std::optional<std::uint32_t> RegistryStore::read_number(std::string_view key, std::string_view name) const {
    return read_registry_number(registry_, hive_, key, name);
}

Result<void> RegistryStore::write_string(std::string_view key, std::string_view name, std::string_view text) {
    auto written = registry_.write_value(hive_, key, name, platform::RegistryValue::text(std::string(text)));
    if (!written.ok()) return os_failure(written.error());
    return {};
}

Result<void> RegistryStore::write_number(std::string_view key, std::string_view name, std::uint32_t number) {
    auto written = registry_.write_value(hive_, key, name, platform::RegistryValue::dword(number));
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
    if (key.find('\\') == std::string_view::npos) return failure("refusing to delete a root key");
    auto removed = registry_.delete_tree(hive_, key);
    if (!removed.ok() && removed.error().code != "not_found") return os_failure(removed.error());
    return {};
}

bool RegistryStore::key_exists(std::string_view key) const { return registry_.value_names(hive_, key).ok(); }

Result<void> remove_registry_keys(RegistryStore& store) {
    for (const std::string& path : registration_key_paths()) {
        auto removed = store.delete_tree(path);
        if (!removed.ok()) return removed;
    }
    return store.delete_tree(product_key_path());
}

}  // namespace kg::setup

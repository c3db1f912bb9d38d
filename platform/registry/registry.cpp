#include "platform/registry/registry.h"

namespace kg::platform {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Backslashes and slashes both separate key names; empty names are dropped.
std::string normal_key(std::string_view key) {
    std::string out;
    std::string part;
    auto flush = [&] {
        if (part.empty()) return;
        if (!out.empty()) out += '\\';
        out += lower(part);
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/') flush();
        else part += c;
    }
    flush();
    return out;
}

Error not_found(std::string_view what) { return {"not_found", std::string(what) + " not found"}; }

}  // namespace

RegistryValue RegistryValue::text(std::string value, RegistryType type) {
    RegistryValue v;
    v.type = type;
    v.strings.push_back(std::move(value));
    return v;
}

RegistryValue RegistryValue::dword(std::uint32_t value) {
    RegistryValue v;
    v.type = RegistryType::Dword;
    v.number = value;
    return v;
}

std::string MemoryRegistry::key_id(Hive hive, std::string_view key) {
    return (hive == Hive::LocalMachine ? "hklm\\" : "hkcu\\") + normal_key(key);
}

Result<std::vector<std::string>> MemoryRegistry::value_names(Hive hive, std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = keys_.find(key_id(hive, key));
    if (it == keys_.end()) return not_found("registry key");
    std::vector<std::string> names;
    for (const Entry& e : it->second.values) names.push_back(e.name);
    return names;
}

Result<RegistryValue> MemoryRegistry::read_value(Hive hive, std::string_view key, std::string_view name) const {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    const auto it = keys_.find(id);
    if (it == keys_.end()) return not_found("registry key");
    if (denied_.count(id + "\n" + lower(name))) return Error{"access_denied", "access to the registry value denied"};
    const std::string wanted = lower(name);
    for (const Entry& e : it->second.values)
        if (lower(e.name) == wanted) return e.value;
    return not_found("registry value");
}

Result<void> MemoryRegistry::write_value(Hive hive, std::string_view key, std::string_view name,
                                         RegistryValue value) {
    std::lock_guard lock(mutex_);
    if (write_denied_.count(key_id(hive, key))) return Error{"access_denied", "access to the registry key denied"};
    Key& k = keys_[key_id(hive, key)];
    const std::string wanted = lower(name);
    for (Entry& e : k.values) {
        if (lower(e.name) == wanted) {
            e.value = std::move(value);
            return {};
        }
    }
    k.values.push_back({std::string(name), std::move(value)});
    return {};
}

Result<void> MemoryRegistry::delete_tree(Hive hive, std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    if (write_denied_.count(id)) return Error{"access_denied", "access to the registry key denied"};
    const std::string below = id + "\\";
    bool found = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first == id || it->first.starts_with(below)) {
            it = keys_.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    if (!found) return not_found("registry key");
    return {};
}

void MemoryRegistry::deny_write(Hive hive, std::string_view key) {
    std::lock_guard lock(mutex_);
    write_denied_.insert(key_id(hive, key));
}

void MemoryRegistry::clear() {
    std::lock_guard lock(mutex_);
    keys_.clear();
    denied_.clear();
    write_denied_.clear();
}

void MemoryRegistry::deny_read(Hive hive, std::string_view key, std::string_view name) {
    std::lock_guard lock(mutex_);
    denied_.insert(key_id(hive, key) + "\n" + lower(name));
}

}  // namespace kg::platform

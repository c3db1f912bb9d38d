/*
 * Keeps a registry in memory as a sorted map from a normalised key path to that key's values, and
 * turns it into JSON text and back. Lookups first build the map's id from hive and key, so letter
 * case, slash direction and doubled separators make no difference. One mutex guards the keys and
 * the two sets of denied reads and writes. Loading builds and checks a separate map and puts it in
 * place only at the end, so a failed load leaves the registry as it was.
 */
#include "platform/registry/registry.h"

#include "base/ascii_text.h"
#include "base/base64.h"
#include "base/file_read.h"
#include "base/json.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace kg::platform {

namespace {

// Backslashes and slashes both separate key names; empty names are dropped.
std::string normal_key(std::string_view key) {
    std::string out;
    std::string part;
    // Runs at each separator and once more after the last character. An empty part adds nothing,
    // so "/Software//Kg/" becomes "software\kg" with no separator at either end.
    auto flush = [&] {
        if (part.empty()) return;
        if (!out.empty()) out += '\\';
        out += ascii_lower(part);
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

// A 32-bit number (REG_DWORD) holds 0 to 4294967295; the 64-bit one (REG_QWORD)
// any number its field holds.
Result<void> check_value(const RegistryValue& value) {
    // Both write_value and load_text come through here, so a file cannot bring in a number that a
    // write would refuse.
    if (value.type == RegistryType::Dword && value.number > 0xFFFFFFFFu)
        return Error{"invalid_value", "a 32-bit registry number (REG_DWORD) holds 0 to 4294967295, not " +
                                          std::to_string(value.number)};
    return {};
}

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

// The hive is part of the id, which keeps the same path in two hives apart: "Software/Kg" of the
// current user becomes "hkcu\software\kg".
std::string MemoryRegistry::key_id(Hive hive, std::string_view key) {
    return (hive == Hive::LocalMachine ? "hklm\\" : "hkcu\\") + normal_key(key);
}

Result<std::vector<std::string>> MemoryRegistry::value_names(Hive hive, std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = keys_.find(key_id(hive, key));
    if (it == keys_.end()) return not_found("registry key");
    // Names come in stored order and in the spelling first written. A key without values gives an
    // empty list, not an error.
    std::vector<std::string> names;
    for (const Entry& e : it->second.values) names.push_back(e.name);
    return names;
}

Result<RegistryValue> MemoryRegistry::read_value(Hive hive, std::string_view key, std::string_view name) const {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    const auto it = keys_.find(id);
    if (it == keys_.end()) return not_found("registry key");
    // Answered before the values are searched, so a denied name gives access_denied even when no
    // such value exists. A missing key still gives not_found.
    if (denied_.count(id + "\n" + ascii_lower(name))) return Error{"access_denied", "access to the registry value denied"};
    const std::string wanted = ascii_lower(name);
    for (const Entry& e : it->second.values)
        if (ascii_lower(e.name) == wanted) return e.value;
    return not_found("registry value");
}

Result<void> MemoryRegistry::write_value(Hive hive, std::string_view key, std::string_view name,
                                         RegistryValue value) {
    // Checked before anything is touched, so a refused number neither creates the key nor changes
    // a value.
    if (auto held = check_value(value); !held.ok()) return held;
    std::lock_guard lock(mutex_);
    if (write_denied_.count(key_id(hive, key))) return Error{"access_denied", "access to the registry key denied"};
    // Creates the key when it is missing, so this has to follow the denial check. Parent keys get
    // no entry of their own; subkey_names finds them through the ids below them.
    Key& k = keys_[key_id(hive, key)];
    // A name that matches one of another letter case replaces that value and
    // keeps the spelling it was first written with.
    const std::string wanted = ascii_lower(name);
    for (Entry& e : k.values) {
        if (ascii_lower(e.name) == wanted) {
            e.value = std::move(value);
            return {};
        }
    }
    k.values.push_back({std::string(name), std::move(value)});
    return {};
}

Result<std::vector<std::string>> MemoryRegistry::subkey_names(Hive hive, std::string_view key) const {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    // The trailing backslash keeps "hkcu\app" from matching its sibling "hkcu\apple".
    const std::string below = id + "\\";
    bool found = keys_.count(id) > 0;
    std::set<std::string> names;
    // Ids with a common prefix lie together in the sorted map, so the walk can stop at the first
    // one that lacks it.
    for (auto it = keys_.lower_bound(below); it != keys_.end() && it->first.starts_with(below); ++it) {
        // A key with no entry of its own exists all the same when a deeper key does.
        found = true;
        const std::string rest = it->first.substr(below.size());
        // Below "hkcu\a", the id "hkcu\a\b\c" leaves "b\c" and gives "b"; the set keeps one "b"
        // however many keys lie under it. The names come out lower-cased, as ids are.
        names.insert(rest.substr(0, rest.find('\\')));
    }
    if (!found) return not_found("registry key");
    return std::vector<std::string>(names.begin(), names.end());
}

Result<void> MemoryRegistry::delete_tree(Hive hive, std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    if (write_denied_.count(id)) return Error{"access_denied", "access to the registry key denied"};
    const std::string below = id + "\\";
    bool found = false;
    // The whole map is scanned because a key and its subkeys need not be neighbours: "hkcu\a-b"
    // sorts between "hkcu\a" and "hkcu\a\b".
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

Result<void> MemoryRegistry::create_key(Hive hive, std::string_view key) {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    // A denial only stops a key from being made; for one that exists the call succeeds.
    if (write_denied_.count(id) && !keys_.count(id)) return Error{"access_denied", "access to the registry key denied"};
    // Inserts an empty key when absent and leaves the values of an existing one alone.
    keys_[id];
    return {};
}

Result<void> MemoryRegistry::delete_value(Hive hive, std::string_view key, std::string_view name) {
    std::lock_guard lock(mutex_);
    const std::string id = key_id(hive, key);
    const auto it = keys_.find(id);
    if (it == keys_.end()) return not_found("registry key");
    if (write_denied_.count(id)) return Error{"access_denied", "access to the registry key denied"};
    const std::string wanted = ascii_lower(name);
    auto& values = it->second.values;
    for (auto v = values.begin(); v != values.end(); ++v) {
        if (ascii_lower(v->name) == wanted) {
            // The erase invalidates the iterator, so the loop must end here. One removal is
            // enough, since write_value and load_text keep at most one value per name, ignoring
            // case.
            values.erase(v);
            return {};
        }
    }
    return not_found("registry value");
}

namespace {

// These names are written into saved files; changing one makes load_text reject files saved with
// the old name.
const char* type_name(RegistryType type) {
    switch (type) {
        case RegistryType::String: return "sz";
        case RegistryType::ExpandString: return "expand_sz";
        case RegistryType::MultiString: return "multi_sz";
        case RegistryType::Dword: return "dword";
        case RegistryType::Qword: return "qword";
        case RegistryType::Binary: return "binary";
    }
    return "binary";
}

std::optional<RegistryType> type_of(std::string_view name) {
    // Goes through type_name so both directions share one set of names. A new type must join this
    // list too, or it would be saved and then refused on loading.
    for (RegistryType t : {RegistryType::String, RegistryType::ExpandString, RegistryType::MultiString,
                           RegistryType::Dword, RegistryType::Qword, RegistryType::Binary})
        if (name == type_name(t)) return t;
    return std::nullopt;
}

}  // namespace

Result<std::string> MemoryRegistry::save_text() const {
    std::lock_guard lock(mutex_);
    Json keys = Json::object();
    for (const auto& [id, key] : keys_) {
        Json values = Json::array();
        for (const Entry& e : key.values) {
            Json v = {{"name", e.name}, {"type", type_name(e.value.type)}};
            // Empty or zero fields are left out, and load_text leaves an absent field at its
            // default.
            if (!e.value.strings.empty()) v["strings"] = e.value.strings;
            if (e.value.number != 0) v["number"] = e.value.number;
            if (!e.value.bytes.empty()) v["bytes"] = base64_encode(e.value.bytes);
            values.push_back(std::move(v));
        }
        keys[id] = std::move(values);
    }
    std::string text = dump_compact(Json{{"keys", std::move(keys)}});
    // The same limit applies in load_text and load_file, so a text too large to be read back is
    // never handed out.
    if (text.size() > kMaxRegistryTextBytes)
        return Error{"registry_too_large", "the registry is larger than the 16 MiB its file may hold; it was not saved"};
    return text;
}

Result<std::vector<std::string>> MemoryRegistry::load_text(std::string_view text) {
    const Error bad{"invalid_registry", "not a saved registry"};
    auto parsed = parse_json(text, JsonLimits{kMaxRegistryTextBytes, 8});
    if (!parsed.ok() || !parsed->is_object() || !parsed->contains("keys") || !(*parsed)["keys"].is_object()) return bad;
    // A key is looked up by its path in one letter case; a file written by
    // hand may spell it otherwise. The keys of the file in the order they
    // are taken: those already in the looked-up form first, since theirs
    // are the values reads found; then the other spellings, whose values
    // join the same key.
    struct FileKey {
        std::string id;
        const Json* values;
    };
    std::vector<FileKey> order;
    for (const auto& [id, values] : (*parsed)["keys"].items()) {
        if (!values.is_array()) return bad;
        // Points into the parsed document, which has to stay alive and unchanged until the loop
        // over order is done.
        order.push_back({id, &values});
    }
    auto lookup_id = [](const std::string& id) {
        const std::string normal = normal_key(id);
        // A bare "hkcu" has no backslash, so cut becomes the full length; the min further down
        // then keeps substr from starting past the end, which would throw.
        const std::size_t cut = std::min(normal.find('\\'), normal.size());
        const std::string_view hive = std::string_view(normal).substr(0, cut);
        // A key of no hive is kept as it stands (no read reaches it).
        if (hive != "hkcu" && hive != "hklm") return id;
        return key_id(hive == "hklm" ? Hive::LocalMachine : Hive::CurrentUser,
                      std::string_view(normal).substr(std::min(cut + 1, normal.size())));
    };
    // Order decides which duplicate wins. If "HKCU\Kg" and "hkcu\kg" both hold "Mode", the value
    // under "hkcu\kg" is taken first and kept; the other ends up in set_aside. Being stable, the
    // partition keeps the parsed order within each group.
    std::stable_partition(order.begin(), order.end(), [&](const FileKey& k) { return lookup_id(k.id) == k.id; });

    std::map<std::string, Key> keys;
    // Each key's value names lower-cased, with the spelling kept: a file
    // of many values is checked in one pass, not each name against all.
    std::map<std::string, std::unordered_map<std::string, std::string>> kept_names;
    std::vector<std::string> set_aside;
    for (const FileKey& file_key : order) {
        const std::string id = lookup_id(file_key.id);
        // Makes the key even when its array is empty, so a key without values survives saving and
        // loading.
        Key& key = keys[id];
        auto& names = kept_names[id];
        for (const Json& v : *file_key.values) {
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
                !v["type"].is_string())
                return bad;
            const auto type = type_of(v["type"].get<std::string>());
            if (!type) return bad;
            RegistryValue value;
            value.type = *type;
            if (v.contains("strings")) {
                if (!v["strings"].is_array()) return bad;
                for (const Json& s : v["strings"]) {
                    if (!s.is_string()) return bad;
                    value.strings.push_back(s.get<std::string>());
                }
            }
            if (v.contains("number")) {
                // Refuses negative numbers and fractions, such as -1 or 1.5.
                if (!v["number"].is_number_unsigned()) return bad;
                value.number = v["number"].get<std::uint64_t>();
            }
            if (v.contains("bytes")) {
                if (!v["bytes"].is_string()) return bad;
                auto bytes = base64_decode(v["bytes"].get<std::string>());
                if (!bytes.ok()) return bad;
                value.bytes = std::move(*bytes);
            }
            std::string name = v["name"].get<std::string>();
            if (auto held = check_value(value); !held.ok())
                return Error{"invalid_registry", "value \"" + name + "\" of key " + file_key.id + ": " +
                                                     held.error().message};
            // Names compare ignoring letter case, so of two that differ only
            // in it the first is the value (the one reads found); the other
            // is dropped, and said so.
            const auto [same, first] = names.try_emplace(ascii_lower(name), name);
            // try_emplace leaves an existing entry alone, so same still holds the first spelling:
            // "Mode" followed by "MODE" keeps "Mode" and reports "MODE".
            if (!first) {
                set_aside.push_back("value \"" + name + "\" (" + type_name(value.type) + ") of key " + file_key.id +
                                    " repeats \"" + same->second + "\" in another letter case; the first is kept, "
                                    "this one dropped");
                continue;
            }
            key.values.push_back({std::move(name), std::move(value)});
        }
    }
    // Everything before this works on locals, so other threads can use the old keys until now. The
    // loaded keys replace the old ones rather than joining them, while denials stay in force.
    std::lock_guard lock(mutex_);
    keys_ = std::move(keys);
    return set_aside;
}

Result<std::vector<std::string>> MemoryRegistry::load_file(const std::string& path) {
    auto text = read_file_within(path, kMaxRegistryTextBytes);
    // Only the size error is reworded; other read errors pass through unchanged.
    if (!text.ok() && text.error().code == "too_large")
        return Error{"registry_too_large", "the registry file is larger than the 16 MiB it may hold"};
    if (!text.ok()) return text.error();
    return load_text(*text);
}

void MemoryRegistry::deny_write(Hive hive, std::string_view key) {
    std::lock_guard lock(mutex_);
    // The key need not exist yet. The denial covers this exact key, not those below it, and does
    // not affect reads.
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
    // Must be put together exactly as read_value does it, or the denial would never match.
    // value_names still lists a denied value.
    denied_.insert(key_id(hive, key) + "\n" + ascii_lower(name));
}

}  // namespace kg::platform

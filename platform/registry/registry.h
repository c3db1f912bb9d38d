// The registry as the add-in reads and writes it: keys under a hive, named
// values of a few types. Key paths and value names compare ignoring ASCII
// letter case, as the Windows registry does. `MemoryRegistry` keeps
// everything in memory (tests, and the machine's registry on Linux).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kg::platform {

enum class Hive { LocalMachine, CurrentUser };

enum class RegistryType {
    String,        // REG_SZ
    ExpandString,  // REG_EXPAND_SZ
    MultiString,   // REG_MULTI_SZ
    Dword,         // REG_DWORD
    Qword,         // REG_QWORD
    Binary,        // REG_BINARY
};

struct RegistryValue {
    RegistryType type = RegistryType::String;
    std::vector<std::string> strings;  // one text for String/ExpandString, the list for MultiString
    std::uint64_t number = 0;          // Dword and Qword
    std::string bytes;                 // Binary

    static RegistryValue text(std::string value, RegistryType type = RegistryType::String);
    static RegistryValue dword(std::uint32_t value);

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Errors: "not_found" (no such key or value), "access_denied" (a read or a
// write refused), "invalid_value" (a write of a 32-bit number past
// 4294967295).
class Registry {
public:
    virtual ~Registry() = default;
    // The names of a key's values in the order they were first written; an
    // error when the key does not exist.
    virtual Result<std::vector<std::string>> value_names(Hive hive, std::string_view key) const = 0;
    virtual Result<RegistryValue> read_value(Hive hive, std::string_view key, std::string_view name) const = 0;
    // The names of the key's direct subkeys (as RegEnumKeyEx visits them:
    // in name order, lower-cased, since names compare ignoring case); an
    // error when neither the key nor a key below it exists.
    virtual Result<std::vector<std::string>> subkey_names(Hive hive, std::string_view key) const = 0;
    // Creates the key when needed; a value of the same name (in any letter
    // case) is replaced and keeps the name it was first written with.
    virtual Result<void> write_value(Hive hive, std::string_view key, std::string_view name, RegistryValue value) = 0;
    // Removes the key with its values and every key below it; "not_found"
    // when neither the key nor a key below it exists.
    virtual Result<void> delete_tree(Hive hive, std::string_view key) = 0;
    // Opens the key, creating it (empty) when it does not exist.
    virtual Result<void> create_key(Hive hive, std::string_view key) = 0;
    // Removes one value; "not_found" when the key or the value does not exist.
    virtual Result<void> delete_value(Hive hive, std::string_view key, std::string_view name) = 0;
};

// A registry in memory, safe to share between threads.
class MemoryRegistry final : public Registry {
public:
    Result<std::vector<std::string>> value_names(Hive hive, std::string_view key) const override;
    Result<RegistryValue> read_value(Hive hive, std::string_view key, std::string_view name) const override;
    Result<std::vector<std::string>> subkey_names(Hive hive, std::string_view key) const override;
    Result<void> write_value(Hive hive, std::string_view key, std::string_view name, RegistryValue value) override;
    Result<void> delete_tree(Hive hive, std::string_view key) override;
    Result<void> create_key(Hive hive, std::string_view key) override;
    Result<void> delete_value(Hive hive, std::string_view key, std::string_view name) override;

    // Every key and value as one JSON text, and back: the registry stand-in
    // that a program keeps in a file between runs. `load_text` replaces
    // everything (hooks stay); a text that is no saved registry, one over
    // kMaxRegistryTextBytes, or one with a 32-bit number past 4294967295 is
    // an error ("invalid_registry", the message says what is wrong) and
    // changes nothing. Key paths and value names of the file compare
    // ignoring letter case as lookups do: a key spelt in two cases is one
    // key, and of two values of a key whose names differ only in case the
    // first is kept (the key's values under its lower-case path come before
    // those under another spelling) and the other dropped; the load answers
    // a line for each value it dropped, for the program to show. `save_text` refuses
    // ("registry_too_large") a registry whose text would be over that bound,
    // so a program keeps its last file, which the next start can read,
    // instead of writing one it cannot.
    static constexpr std::size_t kMaxRegistryTextBytes = 16u << 20;
    Result<std::string> save_text() const;
    Result<std::vector<std::string>> load_text(std::string_view text);
    // The file a program keeps the registry in, through `load_text`; no
    // more of it is read than the bound and a byte, so a larger file is
    // refused ("registry_too_large") without being read whole. Errors also:
    // "not_found" (no file: nothing changes), "not_a_file" (a folder, FIFO
    // or device, refused without waiting at its open), "io_error" (the
    // system's reason), those of `load_text`.
    Result<std::vector<std::string>> load_file(const std::string& path);

    // Test hooks: reads of this value answer "access_denied" from now on;
    // writes into this key (and deleting it) likewise.
    void deny_read(Hive hive, std::string_view key, std::string_view name);
    void deny_write(Hive hive, std::string_view key);
    // Forgets every key and hook (tests that share the machine's registry).
    void clear();

private:
    struct Entry {
        std::string name;  // as first written
        RegistryValue value;
    };
    struct Key {
        std::vector<Entry> values;
    };
    static std::string key_id(Hive hive, std::string_view key);

    mutable std::mutex mutex_;
    std::map<std::string, Key> keys_;  // by key_id
    std::set<std::string> denied_;     // key_id + "\n" + lower-cased value name
    std::set<std::string> write_denied_;  // key_id
};

// The machine's registry: one process-wide registry, empty at start.
Registry& machine_registry();
// The file a program that keeps the registry between runs stores it in:
// `registry.json` in the user's data folder for Korvagraph's stand-ins
// (`stand_in_folder()`); empty when neither XDG_DATA_HOME nor HOME is set.
std::string registry_file_path();
// The user's data folder for the stand-ins of Windows services:
// $XDG_DATA_HOME/korvagraph/stand-ins, else $HOME/.local/share/korvagraph/stand-ins.
std::string stand_in_folder();
// The same registry, for tests that seed it or look into it.
MemoryRegistry& machine_memory_registry();

}  // namespace kg::platform

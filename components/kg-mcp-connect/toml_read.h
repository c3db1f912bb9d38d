// ChatGPT/Codex's config.toml read strictly as TOML 1.0 into a tree that
// remembers where each key and table header stands, so that an edit can
// replace whole lines and leave every other line as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace kg::mcp {

// Values (tables, arrays, strings, numbers ...) one document may hold.
inline constexpr std::size_t max_toml_values = 100000;

enum class TomlKind { Table, Array, String, Integer, Float, Boolean, DateTime };

// How a table came to be: under its own header ([a.b], or one element of
// [[a.b]]), made only by the headers of its sub-tables ([a.b.c] without
// [a.b]), by dotted keys (b.c = 1), or written inline ({...}), which closes
// it to every later key.
enum class TomlTableForm { Header, Implicit, Dotted, Inline };

struct TomlNode;

// First and last line (1-based) of one key/value pair.
using TomlLineSpan = std::pair<std::size_t, std::size_t>;

// A key of a table: the pairs that defined it (one for a plain key, one per
// dotted key through a table that dotted keys made; the header's line for a
// table with a header) and its value.
struct TomlEntry {
    std::string key;
    std::vector<TomlLineSpan> lines;
    std::unique_ptr<TomlNode> value;
};

struct TomlNode {
    TomlKind kind = TomlKind::Table;
    TomlTableForm form = TomlTableForm::Implicit;  // tables
    bool of_tables = false;                         // arrays made by [[...]] headers
    std::size_t header_line = 0;                    // tables under their own header
    std::string text;                               // strings; dates and times as written
    std::int64_t integer = 0;
    double number = 0;
    bool boolean = false;
    std::vector<std::unique_ptr<TomlNode>> items;  // arrays
    std::vector<TomlEntry> entries;                // tables, in the order the keys came
    std::map<std::string, std::size_t, std::less<>> index;  // key -> entries position

    bool is_table() const { return kind == TomlKind::Table; }
    const TomlEntry* entry(std::string_view key) const;
    const TomlNode* get(std::string_view key) const;
};

// The document's root table, or an error (code "invalid_toml") saying what
// is wrong and where: "... at line L, column C", columns in characters.
// Text past 16 MiB, nested deeper than 64 levels or holding more values
// than `max_toml_values` is refused. A byte-order mark may open the text.
Result<TomlNode> read_toml(std::string_view text);

}  // namespace kg::mcp

// The settings registry file (settings.json): the house-style settings the
// add-in knows, each with its label, group, value type, limits and choices,
// the document paths it governs, and per change surface what happens to a
// value that breaks a setting's rules. This is its reader: the records of
// the file as they stand, before bindings and surfaces are resolved
// (settings_registry.h).
//
// Reading rules: one JSON value and nothing but white space after it; keys
// in any order; an unknown key is skipped with its value; a key given twice
// in one record, or a missing required key, is refused; "or null" keys take
// null as absent, every other key refuses null; integer keys refuse
// fractions (7.0 included), negative numbers and numbers beyond their range;
// `type` and `shape` must be one of their spellings. The message of a
// refusal names the problem and the line and column where it was found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace kg::addin {

enum class SettingType { String, Boolean, Integer, Enum, ColorList };
enum class BindingShape { Value, Item, List };

struct RawBinding {
    std::optional<std::string> path;
    std::optional<std::string> set;
    std::optional<std::string> suffix;
    std::optional<BindingShape> shape;
};

struct SettingDef {
    std::string id;
    std::string label;
    std::string group;
    SettingType type = SettingType::String;
    bool templatable = false;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::vector<std::string>> options;
    // Alias text -> option text, in the order of the file (repeats kept).
    std::vector<std::pair<std::string, std::string>> aliases;
    std::optional<std::uint64_t> max_length;  // UTF-16 code units
    std::optional<std::string> format;
    bool allow_empty = false;
    std::optional<std::uint64_t> min_items;
    std::optional<std::uint64_t> max_items;
    std::vector<std::string> exclude_chart_types;
    std::optional<std::uint32_t> since;
    bool deprecated = false;
    std::vector<RawBinding> bindings;
};

struct SettingsFile {
    std::uint32_t version = 0;
    // Surface name -> its `onViolation` text (checked when the registry is
    // built), in the order of the file.
    std::vector<std::pair<std::string, std::string>> surfaces;
    // Set name -> paths, in the order of the file.
    std::vector<std::pair<std::string, std::vector<std::string>>> binding_sets;
    std::vector<SettingDef> settings;
};

// Texts longer or deeper than these are refused before they are read.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;
inline constexpr int kMaxSettingsFileDepth = 32;

// Reads the text; the error's message names the problem, its line and its
// column (code "invalid_settings").
Result<SettingsFile> read_settings_file(std::string_view text);

}  // namespace kg::addin

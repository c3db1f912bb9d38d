// Environment switches and the add-in's home folder.
//
// The home folder holds the log, the running marker and the settings. It is
// resolved once per process: KORVAGRAPH_HOME exactly as given when the test
// mode is on (KORVAGRAPH_EVAL is "1"), else $HOME/.korvagraph, else
// $USERPROFILE/.korvagraph, else there is none and nothing is written.
//
// The test mode and the home folder are read from the environment together,
// at first use, and kept (HostEnvironment): no later read of the environment
// can see it half changed, and tests put their own record in place instead
// of writing the environment while the add-in's threads may read it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/env_lookup.h"
#include "base/json.h"
#include "base/product_version.h"

namespace kg::addin {

// The add-in's version: logged at connection and answered to automation
// callers.
inline constexpr std::string_view kAddinVersion = kg::kProductVersion;

// The variable's value with surrounding Unicode white space removed; absent
// when unset, not valid UTF-8, or blank.
std::optional<std::string> env_value(const char* name);

// Removes Unicode White_Space characters at both ends of UTF-8 text; absent
// when the text is not valid UTF-8.
std::optional<std::string> trim_valid_unicode_space(std::string_view text);

// What the add-in takes from its environment, read once.
struct HostEnvironment {
    bool eval_mode = false;                              // KORVAGRAPH_EVAL is "1"
    std::optional<std::filesystem::path> home_override;  // KORVAGRAPH_HOME in the test mode
    std::optional<std::filesystem::path> home_folder;    // the rule above
};

// The record by the rule above from `lookup` (values trimmed as env_value
// trims them).
HostEnvironment read_host_environment(const EnvLookup& lookup);

// The process's record, read from its environment at first use and kept.
HostEnvironment host_environment();

// On exactly when KORVAGRAPH_EVAL is "1" (the kept record's).
bool eval_mode();

// KORVAGRAPH_HOME when the test mode is on, else absent. Outside the test
// mode the variable is never followed.
std::optional<std::filesystem::path> home_override();

// The process's home folder (the kept record's).
std::optional<std::filesystem::path> home_folder();

// The add-in's settings file `pptx-com-addin.json` in the home folder (none
// when the home folder is unknown), and its text (none when it cannot be
// read, is no regular file or is larger than kMaxAddinSettingsBytes, read
// once within that bound). Every reader of the file reads it here and
// parses it within these bounds through `addin_settings_object` (the
// editing models, which cannot see this layer, are handed
// kAddinSettingsLimits).
inline constexpr std::size_t kMaxAddinSettingsBytes = 1u << 20;  // 1 MiB
inline constexpr int kAddinSettingsDepth = 64;
inline constexpr JsonLimits kAddinSettingsLimits{kMaxAddinSettingsBytes, kAddinSettingsDepth};
std::optional<std::filesystem::path> addin_settings_file();
std::optional<std::string> read_addin_settings_text();
// A settings text as its readers take it: the JSON object within
// kAddinSettingsLimits; none for no text, one that is not JSON within them,
// or a value that is not an object.
std::optional<Json> addin_settings_object(const std::optional<std::string>& text);

// Tests only: put `environment` in place of the kept record, the way a test
// gives the add-in a test mode and a home folder of its own without writing
// the process's environment (which the add-in's threads may be reading).
void set_host_environment_for_tests(HostEnvironment environment);
// Tests only: forget the kept record so the next use reads the environment
// again.
void reset_home_folder_for_tests();

}  // namespace kg::addin

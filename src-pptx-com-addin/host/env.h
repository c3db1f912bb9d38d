// Environment switches and the add-in's home folder.
//
// The home folder holds the log, the running marker and the settings. It is
// resolved once per process: KORVAGRAPH_HOME exactly as given when the test
// mode is on (KORVAGRAPH_EVAL is "1"), else $HOME/.korvagraph, else
// $USERPROFILE/.korvagraph, else there is none and nothing is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// On exactly when env_value("KORVAGRAPH_EVAL") is "1". Read afresh each call.
bool eval_mode();

// KORVAGRAPH_HOME when the test mode is on, else absent. Outside the test
// mode the variable is never followed.
std::optional<std::filesystem::path> home_override();

// The resolution rule above, read from the environment now.
std::optional<std::filesystem::path> resolve_home_folder();

// The process's home folder, resolved on first use and kept.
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

// Tests only: forget the kept home folder so the next call resolves again.
void reset_home_folder_for_tests();

}  // namespace kg::addin

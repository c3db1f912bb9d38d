// The two small JSON files of the settings folder: prefs.json (the editing
// preferences, the engine's `Prefs`) and ui.json (the window's `UiState`).
// Read once at start, written once at exit; a file that does not read as its
// record is ignored as a whole.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "components/engine/lib/engine.h"
#include "components/ui-desktop/state/ui_state.h"

namespace kg::data {

// Nesting deeper than this rejects a file.
inline constexpr int kPrefsMaxDepth = 128;
// A settings file larger than this is not read (the records hold a few
// short texts and at most a few hundred words).
inline constexpr std::size_t kPrefsMaxBytes = 4u << 20;

// The whole text is one JSON value followed by white space only; a key given
// twice at any depth is an error. Errors: "invalid_json", "json_too_deep",
// "json_too_large", "duplicate_key".
Result<Json> json_value_from_text(std::string_view text);

// Errors: those of json_value_from_text, and "invalid_field" naming the key.
Result<sheet::Prefs> prefs_from_json_text(std::string_view text);
Result<sheet::ui::UiState> ui_state_from_json_text(std::string_view text);

// The record as one pretty JSON object, every field in the file's key order,
// two spaces a level, no line feed after the closing brace.
std::string prefs_serialize(const sheet::Prefs& prefs);
std::string ui_state_serialize(const sheet::ui::UiState& state);

}  // namespace kg::data

// Hidden workbook stores: JSON documents the commands keep in hidden
// workbook-level defined names, saved with the workbook like any name. The
// name's formula is one string literal holding the compact JSON text with
// its quote characters doubled. Store names compare byte for byte.
//
//   store              content                                     used by
//   _zr_scripts        {script name: [{"command", "params"}, ...]}  automation scripts
//   _zr_custom_views   {view name: {"sheet", "selection", ...}}     custom views
//   _zr_watch          ["Sheet1!B5", ...]                           the watch window
#pragma once

#include <memory>
#include <string_view>

#include "base/json.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

inline constexpr std::string_view kScriptsStore = "_zr_scripts";
inline constexpr std::string_view kCustomViewsStore = "_zr_custom_views";
inline constexpr std::string_view kWatchStore = "_zr_watch";

// The first record of that name, read as JSON; an empty object when it is
// missing, not a quoted literal, or not JSON. Never fails.
kg::Json read_hidden_json_store(const Workbook& workbook, std::string_view store);
// The same, with any value other than an object read as an empty object.
kg::Json read_hidden_json_object(const Workbook& workbook, std::string_view store);
// Every record of that name is removed and one hidden workbook-level record
// holding the value is appended.
void write_hidden_json_store(Workbook& workbook, std::string_view store, const kg::Json& value);

// Undo and redo leave the watch list as it is: the restored workbook takes
// the current one's `_zr_watch` record (or loses its own when the current
// has none), copied first when it differs.
void carry_watch_store(const Workbook& current, std::shared_ptr<const Workbook>& restored);
// The same for the custom views: saving or deleting one leaves no undo
// entry, so undo and redo of the edits around it leave the views as they are.
void carry_custom_views_store(const Workbook& current, std::shared_ptr<const Workbook>& restored);

}  // namespace kg::sheet

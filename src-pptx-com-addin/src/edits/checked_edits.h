// Chart edits checked by the settings registry before they reach the
// document: one edit command of the on-slide editing, or a batch of
// property edits on a named surface.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::addin {

// A command's values are converted as the settings registry reads them
// (`converted_command`); a command with writes is checked on the "ui"
// surface first; refused,
// "invalid_value" "the settings check refused the change: <path>: <reason>;
// ..." and the document is left as it was. Then the command is executed.
OpResult<void> apply_checked_edit_command(const EditCommand& command, Json& document);

// One command on a stored chart along the edit road; a new undo entry unless
// `join_undo_entry` keeps the change in the current one. Given a
// presentation, the chart is looked for there only.
OpResult<NativeDrawReport> set_native_chart_property(IDispatch* application, std::string_view chart_ref,
                                                     const EditCommand& command, bool join_undo_entry,
                                                     IDispatch* presentation = nullptr);

// The writes of a finished drag as one change on a stored chart (a new
// undo entry): checked on the "ui" surface as one command, then each
// written by its path's own writer where it has one (a spacing gap set to
// null leaves the document, as the preview showed it) and as a property
// change otherwise.
OpResult<NativeDrawReport> set_native_chart_writes(IDispatch* application, std::string_view chart_ref,
                                                   const std::vector<DocumentWrite>& writes);

// The property writer's own writers: label placements (their value checked
// first), docked spacing, arrow drag fields, pie explode factors and label
// offsets, level-line label places; while the document has no value at the
// path, the scatter diameter, legend and size-key dock fields and axis
// bounds. Each value is first converted as the settings registry reads it
// (`converted_write`); after a batch that wrote "orientation", the axes
// follow it.
PathWriter checked_path_writer();

// The batch of set_native_chart_properties with its writes converted and
// then checked on the surface against the stored chart's type first ("setting_refused" with the
// registry's messages); nothing is written when the check refuses.
OpResult<NativeDrawReport> set_checked_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                               const std::vector<PropertyEdit>& edits,
                                                               SettingsSurface surface);

}  // namespace kg::addin

// Edits of a stored chart that walk the edit road (redraw_changed_chart): a
// whole new document, a chart text typed in place, new series data, a change
// made in the data sheet, and a rebuild from the stored document. Storing a
// text edit alone (the shapes left as the host shows them) writes only the
// document tag.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/plan/chart_key.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"

namespace kg::addin {

// The style edits first, then the text; "invalid_property" for a refused one.
OpResult<void> apply_text_edit_to_document(Json& document, std::string_view target,
                                           const std::vector<TextStyleEdit>& edits, std::string_view text);
// Drops every write of the element's shape but its place and size.
void keep_only_geometry(ShapeDiff& diff, std::string_view element_id);
// The document's "seriesData" becomes the value.
void put_series_data(Json& document, Json value);

// The text edit written into the stored document alone: no shape changes,
// no undo entry.
OpResult<void> store_chart_text_edit(IDispatch* application, std::string_view chart_ref, std::string_view target,
                                     std::string_view text, const std::vector<TextStyleEdit>& edits);
// A running in-place edit's text and style changes stored before a save or
// close: `change` applied to the stored document, the KGNATIVEDOC tag
// rewritten, no shape drawn again, no undo entry (the edit goes on and the
// shapes already show what was typed). The chart is looked for in the
// edit's presentation only (when given); inside a redraw of the chart the
// document also goes into what the redraw writes (tags_of_chart_in_redraw).
OpResult<void> store_text_edit_checkpoint(IDispatch* application, IDispatch* presentation, std::string_view chart_ref,
                                          const std::function<bool(Json&)>& change);
// The text edit ends: leftover relayout shapes go, the chart is laid out
// again around the edited text, whose shape only moves and resizes (its text
// and format stay as typed); shapes the new layout adds stay outside the
// group named "Korvagraph relayout <id>" until the next commit. Only the
// document tag is rewritten; no undo entry of its own.
OpResult<NativeDrawReport> commit_chart_text_edit(IDispatch* application, std::string_view chart_ref,
                                                  std::string_view target, std::string_view text,
                                                  const std::vector<TextStyleEdit>& edits);

// A whole new document for the chart (its "id" and scale link set by the
// road). With `alone_at`, where a walk of the active deck just found the
// chart alone: looked for there first (LookupContext::alone_at).
OpResult<NativeDrawReport> set_native_chart_document(IDispatch* application, std::string_view chart_ref, Json document,
                                                     const std::optional<ChartKey>& alone_at = std::nullopt);
// New series data: a non-empty list of rows, each a list of cells.
OpResult<NativeDrawReport> set_native_chart_series_data(IDispatch* application, std::string_view chart_ref,
                                                        Json series_data);

struct SheetEdit {
    Json series_data;
    Json sheet_cells;  // null: none kept
    std::optional<bool> transposed;
};
void write_sheet_payload(Json& document, SheetEdit edit);
// A data-sheet change; joins the previous change's undo entry when allowed
// and no other undo entry was started since. Answers the undo count.
OpResult<std::pair<NativeDrawReport, std::uint64_t>> apply_sheet_edit(IDispatch* application, std::string_view chart_ref,
                                                                      SheetEdit edit, bool may_join,
                                                                      std::uint64_t last_undo_count);
// Laid out and drawn again from the stored document; no undo entry. Given
// a presentation, the chart is looked for there only.
OpResult<NativeDrawReport> rebuild_native_chart(IDispatch* application, std::string_view chart_ref,
                                                IDispatch* presentation = nullptr);

}  // namespace kg::addin

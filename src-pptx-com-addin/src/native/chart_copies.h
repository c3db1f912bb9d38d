// Copies of native charts. A copy made by the host carries its source's tags,
// so it would share the source's id and scale link: a pasted chart gets a
// new id at once and the links pasted charts bring along are settled on
// their new slide; a copy the host made by itself gets its new id when the
// chart map notices two groups with one id. Relayout shapes left beside a
// chart by an in-place text edit are removed here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

struct PastedShape {
    ComPtr<IDispatch> shape;
    std::optional<std::string> chart_ref;  // "pptcom:<new id>" for a native chart
};

// The chart's group to the host's clipboard.
OpResult<void> copy_native_chart(IDispatch* application, std::string_view chart_ref);

// Pastes onto the slide in view (one undo entry); every pasted chart gets a
// new id, and the scale links they carry are settled on that slide.
OpResult<std::vector<PastedShape>> paste_native_charts(IDispatch* application);
// True when a chart of the slide was redrawn.
bool settle_pasted_scale_links(IDispatch* slide, const std::vector<PastedShape>& pasted);

// Moves the legend's and size key's slide places stored in the chart's
// document by (dx, dy) points; a document without them is left untouched.
ComResult<bool> shift_stored_slide_positions(IDispatch* group, double dx, double dy);

// Item(index) of the collection when its Id is the wanted one.
std::optional<ComPtr<IDispatch>> shape_item_with_id(IDispatch* shapes, std::int32_t index, std::int64_t wanted);

// The copy (shape Id on the slide's Shapes) gets a new id; its slide places
// move by the copy's offset from its source. Answers its new chart_ref.
OpResult<std::string> renew_copied_chart_id(IDispatch* application, IDispatch* shapes, std::int64_t copy_id, double dx,
                                            double dy);

// Copies of the charts on their slides, each moved by (dx, dy) from its
// source, in one undo entry; the scale links the copies carry are settled:
// {copies: [{chart_ref, from, left, top, shape_id}], by_pt: [dx, dy]}.
// Every copy gets its own id, so a chart this add-in cannot edit (a newer
// or unreadable format, or a group carrying only an id) is refused with the
// format check's error before anything changes. The overlay's Ctrl+D, its
// Ctrl-drag copy and the automation's CopyCharts all copy through here.
OpResult<Json> duplicate_native_chart(IDispatch* application, const std::vector<std::string>& chart_refs, double dx,
                                      double dy);
// The charts moved by (dx, dy) in one undo entry (`undo_entry` false: in
// the entry the caller started); a legend or size key placed outside a
// chart stays where it is on the slide:
// {charts: [{chart_ref, left, top}], by_pt: [dx, dy]}.
OpResult<Json> move_native_charts(IDispatch* application, const std::vector<std::string>& chart_refs, double dx,
                                  double dy, bool undo_entry = true);

// Deletes the shapes named "Korvagraph relayout <chart id>" from the chart's
// slide, last to first; answers how many.
OpResult<std::uint32_t> remove_relayout_shapes(IDispatch* application, std::string_view chart_ref);

}  // namespace kg::addin

// Bringing a native chart back in line with its shapes after the user
// changed them in the host: texts typed into its text shapes and whole-text
// formats are taken into the document, the canvas follows the frame's size,
// a legend or size key outside the chart keeps its place on the slide, and
// the element shapes are updated in place to a fresh layout.
//
// The snapshot of how a chart looks on the slide tells the geometry watch
// when a reconcile is due.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// Nothing when the chart was left alone (not an editable chart, its text is
// being edited in place, a document that does not read, no frame shape, or
// nothing to change). A report after a shape update: {chart_ref, reason,
// followed, shapes, created, deleted, writes}; after texts or formats were
// only stored: {chart_ref, reason: "text_followed", followed, shapes: 0,
// writes: 0}. reason: "text_followed" when anything was followed, else
// "legend_kept_on_slide" when an outside legend or size key was placed
// again, else "reconciled". Texts ending in "…" are cut by the host and
// never taken over; in a text the user stored in place lately (the text
// edit watch's stored_edit_targets) only a cut of the stored text counts
// as cut, other typing that ends in "…" is taken over.
OpResult<std::optional<Json>> reconcile_native_chart(IDispatch* application, IDispatch* group);

// Whether two shown texts hold the same lines (CR, LF and CR LF count as
// one break; empty lines do not count).
bool same_text_lines(std::string_view a, std::string_view b);

// How a chart looks on the slide: its group Id, the frame's place and size,
// the shown formats of its texts, and each text shape's box and text.
struct ChartSnapshot {
    ChartFrameRecord frame;  // read_chart_frame_record of the group
    std::vector<std::string> formats;
    struct TextBox {
        std::string element_id, text;
        double left = 0, top = 0, width = 0, height = 0;
        friend bool operator==(const TextBox&, const TextBox&) = default;
    };
    std::vector<TextBox> texts;
    friend bool operator==(const ChartSnapshot&, const ChartSnapshot&) = default;
};

// None when the group is not a native chart or a read fails.
std::optional<ChartSnapshot> chart_shape_snapshot(IDispatch* group);

// The shown format signatures of the chart's text elements, in element
// order. The element list of each group Id is kept per thread (at most 64
// groups; the table is emptied when it would hold more).
std::vector<std::string> chart_text_format_signatures(IDispatch* group);

}  // namespace kg::addin

// The faces through which the overlay's model, its commands and its keys
// act on the slide without calling the presentation themselves:
// - `SlideActions`: the actions on chart shapes (chart writes, the slide's
//   shapes, the selection, nudges, deletes, the clipboard, refits,
//   duplicates and pastes, a chart's stored document, an element's text),
//   implemented by the add-in over the object model (`ComSlideActions`);
// - the pointer code's questions about the slide under the pointer (the
//   chart at a point, whether a shape covers it, the text edit's box, the
//   host's selection): `SlideHost` of the overlay controller;
// - `OverlayPlatform`: the platform's clock and the per-user records the
//   overlay keeps (the spacing hint's marker, the conversion notice).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/plan/chart_key.h"

namespace kg::addin {

// The slide's shapes in the host's order; a native chart's with its id.
struct SlideShape {
    std::int64_t shape_key = 0;
    std::optional<std::string> chart_id;  // native charts only
};
struct SlideShapes {
    std::int64_t slide_id = 0;
    std::vector<SlideShape> shapes;  // the host's order
};

// A chart write the host made: the chart's reference now and what it drew.
struct ChartWriteAnswer {
    std::string chart_ref;
    Json drawn;
};

// The slide's size and the host's grid (points).
struct SlidePageSetup {
    bool snap = false;
    double grid_distance = 0;
    double slide_width = 960, slide_height = 540;
};

// A chart found on the slide: its reference and its frame (points).
struct SlideChartFrame {
    std::string chart_ref;
    kg::Rect frame;
};

// A chart and the frame it is to be laid out for (points).
struct ChartRefit {
    std::string chart_ref;
    kg::Rect frame;
};

// Copies made of charts: their keys, and the host's record of the first
// with "copies" (all of them) and "by_pt" set on it (null without one).
struct ChartCopies {
    std::vector<ChartKey> keys;
    Json result = nullptr;
};

// One shape a paste put on the slide; a native chart with its reference.
struct PastedSlideShape {
    ChartKey key;
    std::optional<std::string> chart_ref;
};

class SlideActions {
public:
    virtual ~SlideActions() = default;
    // The writes (or the one command) applied to the chart as one edit.
    virtual Result<ChartWriteAnswer> set_chart_properties(const std::string& chart_ref,
                                                          const std::vector<DocumentWrite>& writes) = 0;
    virtual Result<ChartWriteAnswer> set_chart_property(const std::string& chart_ref, const EditCommand& command) = 0;
    // Every shape of the active window's slide, in its order.
    virtual Result<SlideShapes> list_slide_charts() = 0;
    // The shape when exactly one is selected in the host.
    virtual std::optional<std::int64_t> single_selected_shape_id() = 0;
    // The shape of the active slide with that id selected alone; "no_slide",
    // "no_shape" ("shape <id> is not on the slide") or "no_chart" (the
    // object model's message).
    virtual Result<void> select_shape(std::int64_t shape_id) = 0;
    // The frames of the charts' group shapes; charts not found give none.
    virtual std::vector<kg::Rect> chart_frames(const std::vector<ChartKey>& keys) = 0;
    virtual SlidePageSetup page_setup() = 0;
    // The charts moved along one axis by `points`, in key order; "no_chart",
    // "the selected charts are not on the slide" when none is found.
    virtual Result<void> nudge_charts(const std::vector<ChartKey>& keys, bool horizontal, float points) = 0;
    // The charts' groups deleted, in key order, and the overlay's selected
    // charts dropped once all are gone.
    virtual Result<void> delete_charts(const std::vector<ChartKey>& keys) = 0;
    virtual Result<void> cut_charts(const std::vector<ChartKey>& keys) = 0;
    virtual Result<void> copy_charts(const std::vector<ChartKey>& keys) = 0;
    // Each chart found: its reference and frame; charts not found give none.
    virtual std::vector<SlideChartFrame> chart_records(const std::vector<ChartKey>& keys) = 0;
    // The charts laid out for new frames: the first entry of the refit
    // report's "charts" (null without one).
    virtual Result<Json> refit_charts(const std::vector<ChartRefit>& charts, bool flag) = 0;
    // Copies of the charts moved by (dx, dy) points; "no_chart", "no chart
    // to copy" when none of them is found.
    virtual Result<ChartCopies> duplicate_charts(const std::vector<ChartKey>& keys, double dx, double dy) = 0;
    // The clipboard pasted onto the slide: every shape it put there.
    virtual Result<std::vector<PastedSlideShape>> paste_charts() = 0;
    // The shapes selected in the host in this order, the first replacing
    // its selection; the first failure ends it.
    virtual Result<void> select_shapes(const std::vector<std::int64_t>& shape_ids) = 0;
    // A chart's stored document, by reference.
    virtual Result<Json> slide_chart_document(const std::string& chart_ref) = 0;
    // The text of the chart's shape for the element; none when unreadable.
    virtual std::optional<std::string> read_element_text(const std::string& chart_ref, std::string_view element_id) = 0;
    // Sets the text of the chart's shape for the element, in a new undo
    // entry when `undo_entry`.
    virtual Result<void> write_element_text(const std::string& chart_ref, std::string_view element_id,
                                            std::string_view text, bool undo_entry) = 0;
};

class OverlayPlatform {
public:
    virtual ~OverlayPlatform() = default;
    virtual double now_ms() = 0;
    // The once-only spacing hint was seen: <home>/pptx/spacing-hint-seen
    // holds "1" (the folder made when missing; errors ignored; nothing
    // without a home folder).
    virtual void mark_spacing_hint_seen() = 0;
    // While a converted chart's notice is still due: its text.
    virtual std::optional<std::string> conversion_notice(const std::string& /*chart_ref*/) { return std::nullopt; }
};

}  // namespace kg::addin

// Redrawing a chart in place: its element shapes are read back (through a
// per-thread cache when the caller gives the stored document text), the
// new drawing is planned at the chart's place, compared with them, and
// only the differences are written; the group's tags are rewritten.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/plan/chart_key.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {

inline constexpr std::string_view kChartGroupName = "Korvagraph chart";

struct GroupFrame {
    std::int64_t id = 0;
    double left = 0, top = 0, width = 0, height = 0;
    ComPtr<IDispatch> items;
    std::int32_t count = 0;
};
ComResult<GroupFrame> read_group_frame(IDispatch* group);

struct RedrawOutcome {
    RenderReport work;  // counts, timings, the group (a new one when regrouped)
    double read_ms = 0;
    std::uint64_t shapes = 0;
    Json document;  // the document stored (outside boxes placed)
};

OpResult<RedrawOutcome> redraw_chart_in_place(IDispatch* slide, IDispatch* group, const Json& document,
                                              const chart::ChartDrawing& drawing, const std::string& chart_id,
                                              std::optional<std::pair<double, double>> origin,
                                              const std::optional<std::string>& cache_key);

struct NativeTags;
// The tags a redraw under way on this thread writes once the chart's
// shapes are drawn, for the chart with this id in the presentation (any
// presentation when none is given); none when no redraw of it runs. While
// a redraw regroups, the chart's shapes stand ungrouped on the slide and
// its group is not found: a store the host brings about inside one of the
// redraw's calls (a save it raises) goes into these tags instead.
NativeTags* tags_of_chart_in_redraw(std::string_view chart_id, IDispatch* presentation);

// Before a save of the presentation (any, when none is given): a chart
// whose redraw on this thread has its shapes loose on the slide is grouped
// whole again with the tags the redraw writes, and the redraw starts over
// from that group. Answers the charts (chart_refs) that stand loose where
// they cannot be grouped (their redraw is writing shapes by their slide
// places): the save should wait for them. Empty: the save may go on.
std::vector<std::string> group_loose_charts_for_save(IDispatch* presentation);

// Drops the group's shape-cache entry (nothing when its Id cannot be read).
void forget_cached_shapes(IDispatch* group);
// Tests: the number of cache entries on this thread.
std::size_t cached_shape_entries_for_tests();

// The change of a chart's document on its way to the slide: changes the
// parsed document in place and gives the report's notes, or refuses.
using DocumentChange = std::function<OpResult<std::vector<std::string>>(Json& document, IDispatch* group)>;

struct ResolvedChart;

// The redraw step of the edit road: the chart drawn again in its group; with
// `drop_selection`, a selected chart whose group was rebuilt leaves the
// host's selection empty.
OpResult<RedrawOutcome> redraw_edited_chart(const ResolvedChart& chart, const Json& document,
                                            const chart::ChartDrawing& drawing, const std::string& chart_id,
                                            bool drop_selection);

struct EditRoadOptions {
    bool read_stored = true;     // false: the change starts from null (it replaces the document)
    bool undo_entry = true;      // false: the change joins the host's current undo entry
    bool drop_selection = true;  // see redraw_edited_chart
    // The one deck the chart is looked for in (an edit's own: a copy pasted
    // into another deck keeps the chart's id); null: every deck, active first.
    IDispatch* presentation = nullptr;
    // Where a walk of the active deck just found the chart alone
    // (LookupContext::alone_at): checked there before any search.
    std::optional<ChartKey> alone_at;
};

// The road of a change: wait for an in-place text edit of the chart to end,
// resolve, check format and presentation, parse the stored document (host
// text formats taken in), the change, the chart id (a selected copy of a
// chart gets its own), the scale link's plan, the build, one undo entry, the
// redraw in place, the link's other members. A refused change or build
// writes nothing.
OpResult<NativeDrawReport> redraw_changed_chart(IDispatch* application, std::string_view chart_ref,
                                                const DocumentChange& change, const EditRoadOptions& options = {});

// A redraw from the stored document, or with `document` in its place.
OpResult<NativeDrawReport> redraw_native_chart(IDispatch* application, std::string_view chart_ref,
                                                         const std::optional<Json>& document);

}  // namespace kg::addin

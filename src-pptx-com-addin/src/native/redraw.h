// Redrawing a chart in place: its element shapes are read back (through a
// per-thread cache when the caller gives the stored document text), the
// new drawing is planned at the chart's place, compared with them, and
// only the differences are written; the group's tags are rewritten.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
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

// Drops the group's shape-cache entry (nothing when its Id cannot be read).
void forget_cached_shapes(IDispatch* group);
// Tests: the number of cache entries on this thread.
std::size_t cached_shape_entries();

// The change of a chart's document on its way to the slide: changes the
// parsed document in place and gives the report's notes, or refuses.
using DocumentChange = std::function<OpResult<std::vector<std::string>>(Json& document, IDispatch* group)>;

// The road of a change: resolve, check format and presentation, parse the
// stored document (host text formats taken in), the change, the build, one
// undo entry, the redraw in place. A refused change or build writes nothing.
// Without `read_stored` the change starts from null (it replaces the document).
OpResult<NativeDrawReport> redraw_changed_chart(IDispatch* application, std::string_view chart_ref,
                                                const DocumentChange& change, bool read_stored = true);

// A redraw from the stored document, or with `document` in its place.
OpResult<NativeDrawReport> redraw_native_chart(IDispatch* application, std::string_view chart_ref,
                                                         const std::optional<Json>& document);

}  // namespace kg::addin

// Redrawing a chart in place: its element shapes are read back (through a
// per-thread cache when the caller gives the stored document text), the
// new drawing is planned at the chart's place, compared with them, and
// only the differences are written; the group's tags are rewritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "engine/drawing/chart_drawing.h"
#include "src/native/draw_report.h"
#include "src/native/op_error.h"
#include "src/render/prop_batches.h"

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
                                              const engine::ChartDrawing& drawing, const std::string& chart_id,
                                              std::optional<std::pair<double, double>> origin,
                                              const std::optional<std::string>& cache_key);

// Drops the group's shape-cache entry (nothing when its Id cannot be read).
void forget_cached_shapes(IDispatch* group);
// Tests: the number of cache entries on this thread.
std::size_t cached_shape_entries();

// The whole road of a redraw from the stored document: resolve, check,
// parse, build, one undo entry, redraw in place. `document` replaces the
// stored one when given.
OpResult<NativeDrawReport> redraw_native_chart(IDispatch* application, std::string_view chart_ref,
                                                         const std::optional<Json>& document);

}  // namespace kg::addin

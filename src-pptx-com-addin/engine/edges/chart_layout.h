// The records of one settled cartesian layout: the padding passes and their
// result (`ChartPaddings`), and the `ChartLayout` that the layout driver
// returns and that the label, pie and drawing steps read. Records only: the
// operations that fill them are in `layout/`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/edges/annotation_shapes.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {

struct PaddingPass {
    PlotEdgeState state;  // what the pass produced
    ClaimsMap claims;     // the claims it applied
    bool reused = false;  // always false: every pass is computed
};

struct ChartPaddings {
    AxisScale value_scale;  // laid out with the final tick step
    StackTotals stack_totals;  // the chart's stack sums per category, computed once
    std::optional<AxisScale> scatter_scale;  // scatter and bubble charts: the settled x axis
    std::optional<AxisScale> secondary_scale;  // the secondary value axis of the last pass; none without one
    PerSide<EdgeBand> bands;
    std::size_t category_name_lines = SIZE_MAX;  // of the settled pass (PlotEdgeState)
    std::vector<PaddingPass> passes;
    std::vector<std::string> unserved_requests;  // sorted
    double plot_left = 0;
    double plot_top = 0;
    double plot_width = 0;   // canvas width - left - right, not clamped
    double plot_height = 0;  // canvas height - top - bottom, not clamped
    std::uint64_t passes_computed = 0;
    bool settled = false;  // fewer than 6 passes ran
};

// Takes the four bands of a padding pass and the plot they leave on a canvas
// of the given size.
void set_plot_edges(ChartPaddings& paddings, const PlotEdgeState& edges, double canvas_width, double canvas_height);

// Named rectangles (canvas pixels): the blocks around the plot ("title",
// "subtitle", "footnote", "legend") or the axis label groups ("axis:left", ...).
using BlockRects = std::map<std::string, Rect>;

struct AxisTitleBox {
    Side side = Side::Left;  // left, right or bottom; the top axis title gets none
    Rect rect;
    friend bool operator==(const AxisTitleBox&, const AxisTitleBox&) = default;
};

// The settled frames of the elements around and on the plot (canvas pixels),
// worked out once from the settled paddings: the seed drawing draws its
// frames from them and the chart build places the axis titles and the size
// key in them, so an editing overlay reads the same geometry without laying
// anything out again.
struct ElementFrames {
    Rect plot;
    BlockRects blocks;             // title, subtitle, footnote, legend: those with a box
    BlockRects axis_label_groups;  // empty without a recorded plot area
    std::vector<AxisTitleBox> axis_titles;  // left, right, bottom: those shown
    std::optional<Rect> size_key;  // the bubble size key's box, when it has one
    friend bool operator==(const ElementFrames&, const ElementFrames&) = default;
};

// One laid-out cartesian chart. The text boxes (measured and recorded sizes
// of the texts around the plot) are the context's `text_boxes`.
struct ChartLayout {
    // A layout over a context of its own: an empty one, or the one given.
    ChartLayout() : ChartLayout(ChartContext{}) {}
    explicit ChartLayout(ChartContext own);
    // A layout that reads a context it does not own (the padding passes lay
    // their details out over the solver's context without copying it); the
    // caller keeps the context alive while the layout lives.
    static ChartLayout over(const ChartContext& borrowed);

    // Copies and moves read the same context (it is shared, never copied);
    // a layout is not assigned.
    ChartLayout(const ChartLayout&) = default;
    ChartLayout(ChartLayout&&) = default;
    ChartLayout& operator=(const ChartLayout&) = delete;
    ChartLayout& operator=(ChartLayout&&) = delete;

    // The context for the layout driver (and tests) to fill before the
    // padding solver runs; only a layout that owns its context has one.
    ChartContext& edit_context();

private:
    std::shared_ptr<ChartContext> owned_context_;  // null when borrowed

public:
    const ChartContext& context;  // may carry the direct-label room the driver settled
    // The settled primary value axis on the plot frame: the paddings' scale
    // with its pixels (settle_value_scales).
    ValueScale value_scale;
    ChartPaddings paddings;  // the last padding pass's whole result
    CartesianLayoutParams params;
    // How often the padding solver ran: 1, or up to 3 when the room of the
    // direct series labels had to settle.
    std::uint32_t padding_runs = 0;
    // The settled secondary value axis on the plot frame; none without one.
    std::optional<ValueScale> secondary_scale = std::nullopt;
    // The annotations laid out once on this layout (the chart build sets
    // them before drawing); none until then.
    std::optional<std::vector<annotations::AnnotationShape>> annotations = std::nullopt;
    // The elements' frames on this layout (the chart build sets them before
    // drawing, `layout_element_frames`); none until then.
    std::optional<ElementFrames> frames = std::nullopt;

    // The plot rectangle of the settled paddings (canvas pixels).
    Rect plot_frame() const;
    // The settled secondary scale as an axis (null without one), for the
    // steps that take either axis.
    const AxisScale* secondary_axis() const { return secondary_scale ? &*secondary_scale : nullptr; }

private:
    ChartLayout(const ChartContext& borrowed, std::nullptr_t);
};

// Lays the paddings' value scale, and their secondary scale when the chart
// has one, over the plot frame of the settled paddings; called once the
// paddings are final. No axis is chosen again here.
void settle_value_scales(ChartLayout& layout);

}  // namespace kg::chart

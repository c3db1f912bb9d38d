// The cartesian layout driver: one chart document into its ChartLayout (the
// chart context with the boxes of its texts, the settled paddings with the
// plot rectangle, and the value scale), in a fixed order:
//
//    1. the chart model (none: no layout, nothing else runs)
//    2. the text boxes of the recorded reference layout
//    3. the recorded text sizes, when recorded measurements are given
//    4. the spacing values (CartesianLayoutParams)
//    5. with a host measurer: titles, legend and axis titles measured
//       (host widths, else the built-in estimate; never recorded widths)
//    6. the TextMetrics: chart, recorded widths, host
//    7. the padding solver
//    8. direct labels at a plot edge without value axis: while the room they
//       need and the room reserved for them differ by more than 1 px, the
//       needed room is written into the context and the solver runs again;
//       at most two re-runs, so the solver runs 1 to 3 times
//    9. the result, with the settled value scales on the plot frame
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/layout/plot_edges.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

inline constexpr std::uint32_t kMaxPaddingRuns = 3;

// What a layout measures with. Everything is borrowed for the call.
struct CartesianLayoutInputs {
    // The recorded final layout (`regions`, `plotArea`); null or another
    // value gives no reference boxes.
    const Json* reference_layout = nullptr;
    const std::vector<text::RecordedMeasurement>* measurements = nullptr;
    const text::OracleLookup* recorded_widths = nullptr;
    text::TextMeasurer* host = nullptr;
    LayoutHints hints;  // passed unchanged to every run of the padding solver
};

std::optional<ChartLayout> layout_cartesian_chart(const Json& document, const CartesianLayoutInputs& inputs = {});
// The same from step 2 on, over a model already built.
ChartLayout layout_cartesian_chart(ChartModel model, const CartesianLayoutInputs& inputs = {});

// The direct-label fixed point over the steps it calls, so that it can be
// driven by made-up rooms. Returns how often the padding solver ran in all
// (the first run included): 1 to kMaxPaddingRuns.
struct DirectLabelRoomSteps {
    std::function<std::optional<double>()> needed;  // none: the labels take no room from the plot
    std::function<double()> reserved;               // the room the last run reserved
    std::function<void(double room)> rerun;         // sets the room, runs the solver again
};
std::uint32_t settle_direct_label_room(const DirectLabelRoomSteps& steps);

// A host that never answers: a layout given it measures the texts around the
// plot with the built-in estimate, as a build on a machine without a text
// measurer does.
class EstimatingHost : public text::TextMeasurer {
public:
    Result<double> measure(std::string_view text, const text::FontSpec& font) override;
    bool has_font(const text::FontSpec& font) override;
    bool never_answers() const override { return true; }
};

// The layout the tools print: no reference layout or recorded widths, texts
// measured with the built-in estimate.
std::optional<ChartLayout> layout_with_estimates(const Json& document);
ChartLayout layout_with_estimates(ChartModel model);

// The measuring view of a finished layout: its chart and params, no recorded
// widths and no host (the built-in estimate).
text::TextMetrics layout_text_metrics(const ChartLayout& layout);

// The settled bands with their plot, and the band state the blocks around
// the plot are placed with.
PlotEdges settled_plot_edges(const ChartLayout& layout);
BandState settled_band_state(const ChartLayout& layout, const text::TextMetrics& metrics);

}  // namespace kg::chart

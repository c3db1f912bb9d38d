/*
 * Lays out the bars along the category axis and joins neighbouring bars with lines at the level
 * they share. The bands give each line's extent along that axis and the value scale gives its
 * level; orientation only decides which of the two becomes x.
 */
#include "src-pptx-com-addin/engine/waterfall/waterfall_connectors.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/axis/value_scale.h"

namespace kg::chart {

BarBands bar_bands(std::size_t n, double bar_padding, double axis_start, double axis_length) {
    const double p = bar_padding;
    const double count = static_cast<double>(n);
    BarBands b;
    // The floor of 1 keeps the division defined for zero columns. For 4 columns, padding 0.5 and
    // length 400, the slot is 100, the first bar starts at 25 and bars are 50 wide.
    b.slot = axis_length / std::max(2 * (p * 0.5) + (count - p), 1.0);
    b.first_start = axis_start + (axis_length - (count - p) * b.slot) * 0.5;
    b.width = (1 - p) * b.slot;
    return b;
}

std::vector<WaterfallConnector> waterfall_connector_lines(std::span<const WaterfallColumn> columns,
                                                          double bar_padding, bool horizontal,
                                                          const AxisScale& scale,
                                                          const Rect& plot) {
    const BarBands bands = horizontal ? bar_bands(columns.size(), bar_padding, plot.y, plot.height)
                                      : bar_bands(columns.size(), bar_padding, plot.x, plot.width);
    const ValueScale levels = ValueScale::on_plot(scale, plot, horizontal);
    std::vector<WaterfallConnector> out;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        // A start bar begins again from 0, so it shares no level with its predecessor.
        if (columns[i].start_bar) continue;
        const double from = bands.start_of(i - 1) + bands.width;
        const double to = bands.start_of(i);
        const double level = levels.to_pixel(columns[i].start_total);
        if (horizontal) out.push_back({i, level, from, level, to});
        else out.push_back({i, from, level, to, level});
    }
    return out;
}

}  // namespace kg::chart

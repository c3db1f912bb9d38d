// A chart laid out by hand for the annotation tests: the plot fixed at
// (100, 50, 800, 500) on the document's canvas, bound-padding bands of 100
// at the sides and 50 above and below, and a value scale given by the test.
#pragma once

#include <cstddef>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::test {

inline EdgeBand bound_padding_band(double total) {
    EdgeBand band;
    band.parts.push_back({"boundPadding", total, 1});
    band.entries["boundPadding"] = {0, total, total};
    band.total = total;
    return band;
}

// `bands` false leaves the four bands empty.
inline void fix_plot_layout(ChartLayout& layout, double min, double max, double step, bool bands = true) {
    ChartPaddings& p = layout.paddings;
    p.plot_left = 100;
    p.plot_top = 50;
    p.plot_width = 800;
    p.plot_height = 500;
    if (bands) {
        p.bands.left = bound_padding_band(100);
        p.bands.right = bound_padding_band(100);
        p.bands.top = bound_padding_band(50);
        p.bands.bottom = bound_padding_band(50);
    }
    p.value_scale.min = min;
    p.value_scale.max = max;
    p.value_scale.step = step;
    settle_value_scales(layout);
}

// The stack totals of the chart's own values, per category.
inline void stack_totals_from_model(ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    for (std::size_t c = 0; c < model.category_count(); ++c) {
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < model.series_count(); ++s)
            (model.value_at(s, c) >= 0 ? positive : negative) += model.value_at(s, c);
        layout.paddings.stack_totals.positive.push_back(positive);
        layout.paddings.stack_totals.negative.push_back(negative);
    }
}

// A layout and the metrics that borrow its context, kept together.
struct FixedPlotChart {
    ChartLayout layout;
    text::TextMetrics metrics;
};

}  // namespace kg::chart::test

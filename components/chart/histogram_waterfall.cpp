// Histograms (automatic bins of the first series) and waterfalls (floating
// bars of a running total ending in a total bar, with connectors).
#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

// Both charts draw the first series alone and work in the same order: reduce the data to bins or
// bars, derive the value scale from them, let draw_axes_frame lay out the axes, then place the
// bars in equal slots of the rectangle it returns. The frame has to come before the bars, because
// that rectangle decides where they lie. A waterfall's bars also depend on their order, as a
// running total passes from one to the next.
constexpr std::size_t kMaxBins = 100;
constexpr std::size_t kMaxWaterfallPoints = 20000;

struct WaterfallBar {
    double start = 0, end = 0;
    int role = 1;  // 0 total, 1 increase, 2 decrease
};

}  // namespace

void draw_histogram(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    if (plot.series.empty()) return;
    const PlotSeries& s = plot.series[0];
    std::vector<double> data;
    for (const auto& v : s.values)
        if (v) data.push_back(*v);
    if (data.empty()) return;
    const auto [lo_it, hi_it] = std::minmax_element(data.begin(), data.end());
    const double lo = *lo_it, hi = *hi_it;
    // The square root of the number of values, rounded up: 10 values give 4 bins, and more than
    // 10000 stay at 100.
    std::size_t bins = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(data.size())))), 1, kMaxBins);
    double bin_width;
    if (std::isfinite(hi - lo) && hi - lo > 0) {
        bin_width = (hi - lo) / static_cast<double>(bins);
    } else {
        // Equal values have no span to divide, so they share one bin.
        bins = 1;
        bin_width = hi - lo > 0 ? hi - lo : 1;
    }
    std::vector<double> edges(bins);
    for (std::size_t i = 0; i + 1 < bins; ++i) edges[i] = lo + static_cast<double>(i + 1) * bin_width;
    // Adding up rounded widths may fall short of hi, so the last edge is raised to it and the
    // highest value stays inside.
    edges[bins - 1] = std::max(hi, lo + static_cast<double>(bins - 1) * bin_width);
    std::vector<std::size_t> counts(bins, 0);
    for (double v : data) {
        // edges holds the upper ends, so a value on an edge counts in the lower bin, as the
        // labels' brackets say: 0, 5, 5 and 10 make two bins of width 5, with 3 values in [0, 5]
        // and 1 in (5, 10].
        const std::size_t below = static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin());
        ++counts[std::min(below, bins - 1)];
    }
    const ChartNumberFormat format = chart_number_format(s.number_format);
    XAxis xaxis;
    for (std::size_t i = 0; i < bins; ++i) {
        const double lower = lo + static_cast<double>(i) * bin_width;
        xaxis.categories.push_back(std::string(i == 0 ? "[" : "(") + chart_value_text(format, lower, bin_width / 10) +
                                   ", " + chart_value_text(format, edges[i], bin_width / 10) + "]");
    }
    const std::size_t most = *std::max_element(counts.begin(), counts.end());
    // The axis shows counts and so uses General; the series' number format serves the bin labels.
    ValueScale scale = auto_value_scale(0, static_cast<double>(most), true, chart_number_format("General"));
    const ChartRect pr = draw_axes_frame(painter, area, xaxis, scale, nullptr, false, chart.gridlines);
    if (!usable(pr)) return;
    const float slot = pr.width / static_cast<float>(bins);
    for (std::size_t i = 0; i < bins; ++i) {
        const float top = pr.bottom() - static_cast<float>(axis_fraction(static_cast<double>(counts[i]), scale.range)) * pr.height;
        const float left = pr.x + static_cast<float>(i) * slot;
        painter.push_rect(left, top, slot, pr.bottom() - top, s.color, ChartStroke{kWhite, 0.75f});
        if (chart.data_labels)
            painter.push_text(left + slot / 2, top - 2, std::to_string(counts[i]), painter.font(ChartText::DataLabels, 9), kCentre,
                              kBottom);
    }
}

void draw_waterfall(ChartPainter& painter, const Chart& chart, const PlotData& plot, const ChartRect& area) {
    if (plot.series.empty()) return;
    const PlotSeries& s = plot.series[0];
    const std::size_t n = std::min(std::max(plot.categories.size(), s.values.size()), kMaxWaterfallPoints);
    if (n == 0) return;
    std::vector<std::string> labels;
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) {
        labels.push_back(category_label(plot, i));
        // A category without a value counts as a change of 0 and keeps its slot.
        values.push_back(i < s.values.size() && s.values[i] ? *s.values[i] : 0.0);
    }
    // n is at least 1 here, so back() is valid. The word may stand anywhere in the label: "Grand
    // Total" and "Subtotal" both match.
    const bool last_is_total = kg::ascii_lower(labels.back()).find("total") != std::string::npos;
    if (!last_is_total) {
        labels.push_back("Total");
        values.push_back(0);
    }
    const std::size_t N = labels.size();
    std::vector<WaterfallBar> bars(N);
    double running = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const bool total = i + 1 == N;
        if (total) {
            // Changes of 100, -30 and 20 give bars from 0 to 100, 100 to 70 and 70 to 90, and a
            // total from 0 to 90. A value of 95 under a total label of its own replaces the 90;
            // one that is 0 or absent leaves the sum.
            const double end = last_is_total && values[i] != 0 ? values[i] : running;
            bars[i] = {0, end, 0};
            running = end;
        } else {
            double end = running + values[i];
            end = std::isfinite(end) ? std::clamp(end, -1e300, 1e300) : 0.0;
            bars[i] = {running, end, values[i] >= 0 ? 1 : 2};
            running = end;
        }
    }
    double lo = INFINITY, hi = -INFINITY;
    // The total bar starts at 0, so the range takes in 0 whatever the values are.
    for (const WaterfallBar& b : bars) lo = std::fmin(lo, std::fmin(b.start, b.end)), hi = std::fmax(hi, std::fmax(b.start, b.end));
    ValueScale scale = auto_value_scale(lo, hi, true, chart_number_format(s.number_format));
    XAxis xaxis{labels, std::nullopt};
    const ChartRect pr = draw_axes_frame(painter, area, xaxis, scale, nullptr, false, chart.gridlines);
    if (!usable(pr)) return;
    const float slot = pr.width / static_cast<float>(N);
    const float w = slot / 1.5f;
    auto y = [&](double v) { return pr.bottom() - static_cast<float>(axis_fraction(v, scale.range)) * pr.height; };
    for (std::size_t j = 0; j < N; ++j) {
        const WaterfallBar& b = bars[j];
        const float left = pr.x + (static_cast<float>(j) + 0.5f) * slot - w / 2;
        const float top = std::min(y(b.start), y(b.end));
        const ChartColor fill = b.role == 0 ? s.color : b.role == 1 ? kIncreaseGreen : kDecreaseRed;
        // The least height of 0.5 keeps a change of 0 visible as a thin line.
        painter.push_rect(left, top, w, std::max(std::fabs(y(b.start) - y(b.end)), 0.5f), fill);
        // left + slot is the next bar's left edge, and the next change starts where this bar ends,
        // so the dashed line joins the two.
        if (N <= 500 && j + 1 < N) painter.push_polyline({{left + w, y(b.end)}, {left + slot, y(b.end)}}, kAxisGrey, 0.75f, true);
        // A bar falling from 100 to 70 is labelled with its change, -30, and the total with its
        // end value.
        if (chart.data_labels && N <= 200)
            painter.push_text(left + w / 2, top - 2, chart_value_text(scale.format, b.role == 0 ? b.end : b.end - b.start),
                              painter.font(ChartText::DataLabels, 9), kCentre, kBottom);
    }
}

}  // namespace kg::sheet::chart

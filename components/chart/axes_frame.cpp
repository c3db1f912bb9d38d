// The axes frame shared by every chart with axes: room for the labels,
// gridlines, the axis line at zero, thinned labels; returns the plot.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "components/chart/chart_kinds.h"

namespace kg::sheet::chart {
namespace {

constexpr std::size_t kMeasuredLabels = 2000;
// The most of a bar chart's width its category labels take at the left.
constexpr float kCategoryColumnShare = 0.5f;

std::size_t label_step(float widest, float length, std::size_t slots) {
    const double slot = std::max(static_cast<double>(length) / static_cast<double>(std::max<std::size_t>(slots, 1)), 0.001);
    return std::max<std::size_t>(1, kg::saturating_cast<std::size_t>(std::ceil((widest + 6) / slot)));
}

std::vector<std::string> tick_labels(const ValueScale& scale, const std::vector<double>& ticks) {
    std::vector<std::string> labels;
    labels.reserve(ticks.size());
    for (double t : ticks) labels.push_back(chart_value_text(scale.format, t, scale.range.step));
    return labels;
}

float widest_of(const ChartPainter& painter, const std::vector<std::string>& labels, std::size_t limit,
                const ChartTextFont& font) {
    float widest = 0;
    for (std::size_t i = 0; i < std::min(labels.size(), limit); ++i) widest = std::max(widest, painter.width(labels[i], font));
    return widest;
}

// A label room laid out for the default 9-point labels, grown or shrunk with
// the labels' size (exactly the room at 9 points).
float label_room(float room, const ChartTextFont& font) { return room * (font.size / 9); }

double axis_line_value(const AxisRange& r) { return r.min <= 0 && 0 <= r.max ? 0.0 : r.min; }

// Value labels sit on their ticks, so two neighbours are an interval apart
// (the end labels overhang the plot by half).
std::size_t intervals(const std::vector<double>& ticks) { return std::max<std::size_t>(ticks.size(), 2) - 1; }

// Category labels below a plot `length` wide: every step-th drawn, each in
// its lines. When the labels do not all fit their slots on one line, they
// wrap at spaces if that lets more of them show: the least step at which no
// two neighbours drawn collide, a label taking its longest word or its
// slot's width, whichever is wider (a word is never cut). Labels that still
// collide are thinned as one-line labels are (each cut with "…" to its
// slot).
struct CategoryLabels {
    std::size_t step = 1;
    std::vector<std::vector<std::string>> lines;  // of the drawn labels, in order
    std::size_t most_lines = 1;
};

CategoryLabels category_labels(const ChartPainter& painter, const std::vector<std::string>& categories, float length,
                               const ChartTextFont& font, std::size_t max_lines) {
    constexpr float kGap = 6;
    const std::size_t n = categories.size();
    const float band = length / static_cast<float>(std::max<std::size_t>(n, 1));
    const std::size_t measured = std::min(n, kMeasuredLabels);
    std::vector<float> whole(measured);
    for (std::size_t k = 0; k < measured; ++k) whole[k] = painter.width(categories[k], font);
    CategoryLabels out;
    out.step = std::max<std::size_t>(
        1, std::min(label_step(measured == 0 ? 0 : *std::max_element(whole.begin(), whole.end()), length, n), n));
    std::size_t wrapped = out.step;
    if (out.step > 1 && max_lines > 1) {
        // A label's widest word is measured when a step first needs it (one
        // that fits its slot whole needs none), for at most 200 labels: the
        // rest count whole, as one-line labels do.
        constexpr std::size_t kWordMeasuredLabels = 200;
        std::size_t word_measured = 0;
        std::vector<float> word(measured, -1.0f);
        // Steps that leave a pair of measured labels to compare.
        for (std::size_t s = 1; s < out.step && s < measured; ++s) {
            const float slot = static_cast<float>(s) * band;
            const auto extent = [&](std::size_t k) {
                if (whole[k] <= slot - kGap) return whole[k];
                if (word[k] < 0)
                    word[k] = word_measured++ < kWordMeasuredLabels ? painter.widest_word(categories[k], font) : whole[k];
                return std::max(word[k], slot - kGap);
            };
            bool clear = true;
            for (std::size_t k = 0; clear && k + s < measured; k += s)
                clear = (extent(k) + extent(k + s)) / 2 + kGap <= slot;
            if (clear) {
                wrapped = s;
                break;
            }
        }
    }
    if (wrapped == out.step) {
        for (std::size_t k = 0; k < n; k += out.step)
            out.lines.push_back({painter.fit_text(categories[k], font, static_cast<float>(out.step) * band - 2)});
        return out;
    }
    out.step = wrapped;
    for (std::size_t k = 0; k < n; k += out.step) {
        out.lines.push_back(painter.wrap_text(categories[k], font, static_cast<float>(out.step) * band - kGap, max_lines));
        out.most_lines = std::max(out.most_lines, out.lines.back().size());
    }
    return out;
}

ChartRect vertical_frame(ChartPainter& painter, const ChartRect& area, const XAxis& x, const ValueScale& primary,
                         const ValueScale* secondary, bool gridlines) {
    // Category (or x value) labels below in the x axis's font, values at the
    // left (and a secondary axis's at the right) in the y axis's.
    const ChartTextFont xf = painter.font(ChartText::XAxis, 9), yf = painter.font(ChartText::YAxis, 9);
    const std::vector<double> ticks = axis_ticks(primary.range);
    const std::vector<std::string> labels = tick_labels(primary, ticks);
    const float lw = std::min(widest_of(painter, labels, labels.size(), yf) + 6, 0.4f * area.width);
    std::vector<double> sticks;
    std::vector<std::string> slabels;
    float rw = 4;
    if (secondary) {
        sticks = axis_ticks(secondary->range);
        slabels = tick_labels(*secondary, sticks);
        rw = std::min(widest_of(painter, slabels, slabels.size(), yf) + 6, 0.3f * area.width);
    } else if (x.numeric) {
        const std::string last = chart_value_text(x.numeric->format, x.numeric->range.max, x.numeric->range.step);
        rw = std::min(painter.width(last, xf) / 2, 0.2f * area.width);
    }
    const float above = label_room(6.3f, yf);
    // Wrapped category labels take more lines below the plot, up to a
    // quarter of the area's height.
    const float line = label_room(10.8f, xf);
    CategoryLabels categories;
    if (!x.numeric) {
        const auto max_lines = static_cast<std::size_t>(std::clamp(std::floor(0.25f * area.height / line), 1.0f, 20.0f));
        categories = category_labels(painter, x.categories, area.width - lw - rw, xf, max_lines);
    }
    const ChartRect plot{area.x + lw, area.y + above, area.width - lw - rw,
                         area.height - label_room(18.9f, xf) - 4 - (above - 6.3f) -
                             static_cast<float>(categories.most_lines - 1) * line};
    if (!usable(plot)) return plot;

    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const float y = plot.bottom() - static_cast<float>(axis_fraction(ticks[i], primary.range)) * plot.height;
        if (gridlines) painter.push_hline(plot.x, plot.right(), y, kBorderGrey, 0.75f);
        painter.push_text(plot.x - 4, y, labels[i], yf, kRight, kMiddle);
    }
    if (secondary)
        for (std::size_t i = 0; i < sticks.size(); ++i) {
            const float y = plot.bottom() - static_cast<float>(axis_fraction(sticks[i], secondary->range)) * plot.height;
            painter.push_text(plot.right() + 4, y, slabels[i], yf, kLeft, kMiddle);
        }
    const float zero_y =
        plot.bottom() - static_cast<float>(axis_fraction(axis_line_value(primary.range), primary.range)) * plot.height;
    painter.push_hline(plot.x, plot.right(), zero_y, kAxisGrey, 0.75f);

    if (x.numeric) {
        const std::vector<double> xticks = axis_ticks(x.numeric->range);
        std::vector<std::string> xlabels;
        for (double t : xticks) xlabels.push_back(chart_value_text(x.numeric->format, t, x.numeric->range.step));
        const std::size_t step = label_step(widest_of(painter, xlabels, xlabels.size(), xf), plot.width, intervals(xticks));
        for (std::size_t i = 0; i < xticks.size(); i += step)
            painter.push_text(plot.x + static_cast<float>(axis_fraction(xticks[i], x.numeric->range)) * plot.width,
                              plot.bottom() + 3, xlabels[i], xf, kCentre, kTop);
        const AxisRange& xr = x.numeric->range;
        if (xr.min <= 0 && 0 <= xr.max)
            painter.push_vline(plot.x + static_cast<float>(axis_fraction(0, xr)) * plot.width, plot.y, plot.bottom(),
                               kAxisGrey, 0.75f);
    } else {
        const float band = plot.width / static_cast<float>(std::max<std::size_t>(x.categories.size(), 1));
        for (std::size_t i = 0; i < categories.lines.size(); ++i) {
            const float cx = plot.x + (static_cast<float>(i * categories.step) + 0.5f) * band;
            for (std::size_t j = 0; j < categories.lines[i].size(); ++j)
                painter.push_text(cx, plot.bottom() + 3 + static_cast<float>(j) * line, categories.lines[i][j], xf,
                                  kCentre, kTop);
        }
    }
    return plot;
}

ChartRect horizontal_frame(ChartPainter& painter, const ChartRect& area, const XAxis& x, const ValueScale& primary,
                           bool gridlines) {
    // Categories at the left in the x axis's font, values below in the y
    // axis's. The category column takes what its longest label needs, up to
    // half the area (as Calc shows names of 20-odd characters whole beside a
    // chart a few inches wide); only past that do labels wrap or get cut.
    const ChartTextFont xf = painter.font(ChartText::XAxis, 9), yf = painter.font(ChartText::YAxis, 9);
    const std::vector<double> ticks = axis_ticks(primary.range);
    const std::vector<std::string> labels = tick_labels(primary, ticks);
    const float cw = std::min(widest_of(painter, x.categories, kMeasuredLabels, xf) + 6, kCategoryColumnShare * area.width);
    const float right = std::min(painter.width(labels.back(), yf) / 2, 0.2f * area.width) + 2;
    const ChartRect plot{area.x + cw, area.y + 2, area.width - cw - right, area.height - label_room(12.6f, yf) - 6};
    if (!usable(plot)) return plot;

    const std::size_t step = label_step(widest_of(painter, labels, labels.size(), yf), plot.width, intervals(ticks));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const float px = plot.x + static_cast<float>(axis_fraction(ticks[i], primary.range)) * plot.width;
        if (gridlines) painter.push_vline(px, plot.y, plot.bottom(), kBorderGrey, 0.75f);
        if (i % step == 0) painter.push_text(px, plot.bottom() + 3, labels[i], yf, kCentre, kTop);
    }
    const float zero_x = plot.x + static_cast<float>(axis_fraction(axis_line_value(primary.range), primary.range)) * plot.width;
    painter.push_vline(zero_x, plot.y, plot.bottom(), kAxisGrey, 0.75f);

    const std::size_t n = x.categories.size();
    const float band = plot.height / static_cast<float>(std::max<std::size_t>(n, 1));
    const double row = label_room(12.6f, xf);
    std::size_t cstep = kg::saturating_cast<std::size_t>(std::ceil(row / std::max(static_cast<double>(band), 0.001)));
    cstep = std::max<std::size_t>(1, std::min(cstep, n));
    // A label too long for the column wraps at spaces into the lines its
    // rows hold (centred on its band), else it is cut with "…".
    const float line = label_room(10.8f, xf);
    const auto lines_held = static_cast<std::size_t>(
        std::clamp(std::floor(static_cast<float>(cstep) * band / line), 1.0f, 20.0f));
    for (std::size_t k = 0; k < n; k += cstep) {
        const float cy = plot.bottom() - (static_cast<float>(k) + 0.5f) * band;
        const std::vector<std::string> lines = lines_held > 1 && painter.width(x.categories[k], xf) > cw - 6
                                                   ? painter.wrap_text(x.categories[k], xf, cw - 6, lines_held)
                                                   : std::vector<std::string>{painter.fit_text(x.categories[k], xf, cw - 6)};
        if (lines.empty()) continue;  // only spaces
        const float top = cy - 0.5f * static_cast<float>(lines.size() - 1) * line;
        for (std::size_t j = 0; j < lines.size(); ++j)
            painter.push_text(plot.x - 4, top + static_cast<float>(j) * line, painter.fit_text(lines[j], xf, cw - 6), xf,
                              kRight, kMiddle);
    }
    return plot;
}

float widest_tick_label(const ChartPainter& painter, const ValueScale& scale, const ChartTextFont& font) {
    const std::vector<std::string> labels = tick_labels(scale, axis_ticks(scale.range));
    return widest_of(painter, labels, labels.size(), font);
}

int most_intervals(const ValueScale& scale) { return scale.data && scale.data->percent ? 10 : 8; }

// An automatic range picked again with at most `intervals`; true when that
// changed it.
bool fit_range(ValueScale& scale, int intervals) {
    if (!scale.data) return false;
    const AutoRangeData& d = *scale.data;
    const AxisRange range = d.percent ? percent_axis_range(d.a, d.b, intervals)
                                      : auto_axis_range(d.a, d.b, d.include_zero, intervals);
    if (range == scale.range) return false;
    scale.range = range;
    return true;
}

// The intervals a horizontal axis `length` long takes with the scale's own
// labels.
int intervals_fitting_across(const ChartPainter& painter, const ValueScale& scale, float length,
                             const ChartTextFont& font) {
    return value_intervals_fitting(length, widest_tick_label(painter, scale, font) + 6, most_intervals(scale));
}

// A horizontal axis's range fitted to its length with the widths of its
// labels. A larger step changes them: labels with fewer decimals may leave
// room for a finer step than the first labels did ("0.05" to "0.2" where
// "0.1" fits), wider ones ("1000" after "900") may crowd. So the range is
// picked a second time with the new labels and kept where its own labels
// fit; true when the range changed.
bool fit_across(const ChartPainter& painter, ValueScale& scale, float length, const ChartTextFont& font) {
    if (!fit_range(scale, intervals_fitting_across(painter, scale, length, font))) return false;
    ValueScale again = scale;
    if (fit_range(again, intervals_fitting_across(painter, again, length, font)) &&
        std::cmp_greater_equal(intervals_fitting_across(painter, again, length, font),
                               intervals(axis_ticks(again.range))))
        scale = std::move(again);
    return true;
}

}  // namespace

ValueScale auto_value_scale(double a, double b, bool include_zero, ChartNumberFormat format) {
    return ValueScale{auto_axis_range(a, b, include_zero), std::move(format), AutoRangeData{a, b, include_zero}};
}

ValueScale percent_value_scale(double min, double max) {
    return ValueScale{percent_axis_range(min, max), chart_number_format("0%"), AutoRangeData{min, max, true, true}};
}

int value_intervals_fitting(float length, float label_extent, int most) {
    const double top = std::max(most, 1);
    const double n = std::floor(static_cast<double>(length) / std::max(static_cast<double>(label_extent), 0.001));
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 1.0, top)) : static_cast<int>(top);
}

ChartRect draw_axes_frame(ChartPainter& painter, const ChartRect& area, XAxis& x, ValueScale& primary,
                          ValueScale* secondary, bool horizontal, bool gridlines) {
    const auto lay_out = [&] {
        return horizontal ? horizontal_frame(painter, area, x, primary, gridlines)
                          : vertical_frame(painter, area, x, primary, secondary, gridlines);
    };
    const std::size_t first = painter.shapes.size();
    const ChartRect plot = lay_out();
    if (!usable(plot)) return plot;
    // The plot's length is known once the labels have their room; a range
    // whose labels crowd it takes a larger step, and the frame is laid out
    // once more with the new labels (the plot may move a little; it is not
    // fitted again).
    const ChartTextFont xf = painter.font(ChartText::XAxis, 9), yf = painter.font(ChartText::YAxis, 9);
    bool changed = false;
    if (horizontal) {
        changed = fit_across(painter, primary, plot.width, yf);
    } else {
        const float row = 1.6f * label_room(10.8f, yf);
        changed = fit_range(primary, value_intervals_fitting(plot.height, row, most_intervals(primary)));
        if (secondary != nullptr &&
            fit_range(*secondary, value_intervals_fitting(plot.height, row, most_intervals(*secondary))))
            changed = true;
        if (x.numeric && fit_across(painter, *x.numeric, plot.width, xf)) changed = true;
    }
    if (!changed) return plot;
    painter.shapes.erase(painter.shapes.begin() + static_cast<std::ptrdiff_t>(first), painter.shapes.end());
    return lay_out();
}

}  // namespace kg::sheet::chart

/*
 * Builds the bubble size key as plain geometry: it chooses the reference values, turns them into
 * circle radii and label texts, arranges them and adds the title. layout_size_key_block runs the
 * steps in a fixed order, since each needs the one before: values, entries, text widths, common
 * measures, one of three arrangements, title, rounding, fit test. The arrange functions append to
 * the block and set its width and height; the title step then shifts what they placed and enlarges
 * the block. No result is stored between calls.
 */
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/bubble_radius.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"

namespace kg::chart {

namespace {

// The size that a font_size of 11 gives: 11 * 1.333 = 14.663.
constexpr double kDefaultKeyFontPx = 14.663;

double size_key_font_px(const SizeKeyTextStyle& style) {
    return style.font_size ? *style.font_size * 1.333 : kDefaultKeyFontPx;
}

// A given but empty title means no title, just as title_hidden does; only an absent one falls back
// to the size column's header and then to "Size".
std::optional<std::string> size_key_title(const ScatterData& data, const SizeKeyOptions& key) {
    if (key.title_hidden) return std::nullopt;
    if (key.title) {
        if (key.title->empty()) return std::nullopt;
        return *key.title;
    }
    std::string header = data.size_header;
    if (header.empty()) header = "Size";
    return header;
}


// Moves circles, labels and leaders together, so leaders stay attached. It leaves title_x,
// title_y, width and height alone: the caller adjusts those itself.
void shift_key_block(SizeKeyBlock& block, double dx, double dy) {
    for (SizeKeyCircle& c : block.circles) {
        c.cx += dx;
        c.cy += dy;
    }
    for (SizeKeyLabel& l : block.labels) {
        l.x += dx;
        l.y += dy;
    }
    for (SizeKeyLeader& l : block.leaders) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    }
}

// Lengths in canvas pixels shared by the arrangements, filled once in layout_size_key_block. With
// a label font of 10 px, a largest radius of 20 and no gap option: D = 40, h = 12, c = 4, G = 9, e
// = 44.
struct KeyMeasures {
    double L = 0;  // label font px
    double V = 0;  // largest radius
    double D = 0;  // largest diameter
    double w = 0;  // widest label
    double h = 0;  // label line height
    double c = 0;  // circle-to-label gap
    double G = 0;  // gap between items
    double e = 0;  // column edge: D + c
};

// The circles share the bottom line y = D before the final shift. With L = 10, h = 12 and radii 5,
// 10, 20 the circle tops are 30, 20, 0 and the labels go to 30, 18, 0: the second is pushed up
// from 20 to keep one line height from the first.
void arrange_compact(SizeKeyBlock& block, std::vector<SizeKeyEntry> items, const KeyMeasures& k) {
    // Smallest circle first, because each label's height depends on the label below it. The list
    // is taken by value so that it can be sorted here.
    std::stable_sort(items.begin(), items.end(),
                     [](const SizeKeyEntry& a, const SizeKeyEntry& b) { return total_order_less(a.key_radius, b.key_radius); });
    double previous_y = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SizeKeyEntry& item = items[i];
        const double top = k.D - 2 * item.key_radius;
        const double y = i == 0 ? top : std::fmin(top, previous_y - k.h);
        previous_y = y;
        block.circles.push_back({k.V, k.D - item.key_radius, item.key_radius});
        block.leaders.push_back({k.V, top, k.e, y});
        block.labels.push_back({item.key_text, k.e + 0.2 * k.L, y, item.width, false});
    }
    double lowest = 0;
    for (std::size_t i = 0; i < block.labels.size(); ++i)
        lowest = i == 0 ? block.labels[i].y : std::fmin(lowest, block.labels[i].y);
    // `lowest` is the smallest y, so the topmost label. Half a text line is 0.6 L, so the shift
    // keeps that label's line from starting above 0: with L = 10 and a label at y = 0 all moves
    // down by 6.
    const double s = std::fmax(0.0, 0.6 * k.L - lowest);
    shift_key_block(block, 0, s);
    block.width = k.D + 0.6 * k.L + k.w;
    block.height = k.D + s + 1;
}

// P is the top of the next item. With labels below, L = 10, c = 4, h = 12, G = 9 and radii 5 and
// 20, the first circle is centred at y = 5, its label at 10 + 4 + 6 = 20, and the item is 26 high;
// the second starts at 26 + 4.5 = 30.5.
void arrange_column(SizeKeyBlock& block, const std::vector<SizeKeyEntry>& items, const KeyMeasures& k, bool below) {
    // Labels below may be wider than the largest circle, so they can widen the column. Labels
    // beside all start at e, whatever the size of their own circle.
    const double column = below ? std::fmax(k.D, k.w) : k.D;
    const double centre = column / 2;
    double P = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) P += k.G / 2;
        const SizeKeyEntry& item = items[i];
        double extent = 0;
        if (below) {
            block.circles.push_back({centre, P + item.key_radius, item.key_radius});
            block.labels.push_back({item.key_text, centre, P + 2 * item.key_radius + k.c + 0.6 * k.L, item.width, true});
            extent = 2 * item.key_radius + k.c + k.h;
        } else {
            extent = std::fmax(2 * item.key_radius, k.h);
            block.circles.push_back({centre, P + extent / 2, item.key_radius});
            block.labels.push_back({item.key_text, k.e, P + extent / 2, item.width, false});
        }
        P += extent;
    }
    block.width = below ? column : k.e + k.w;
    block.height = P;
}

// U is the left edge of the next item. Labels below: circles stand on the line y = D, with the
// labels in one line under it, and each item is as wide as the wider of circle and label. Labels
// beside: circles and labels are centred on the middle of the row.
void arrange_row(SizeKeyBlock& block, const std::vector<SizeKeyEntry>& items, const KeyMeasures& k, bool below) {
    const double row = std::fmax(k.D, k.h);
    double U = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The gap comes before every item but the first, so the final U is the width with no gap
        // at the end.
        if (i > 0) U += k.G;
        const SizeKeyEntry& item = items[i];
        if (below) {
            const double extent = std::fmax(2 * item.key_radius, item.width);
            block.circles.push_back({U + extent / 2, k.D - item.key_radius, item.key_radius});
            block.labels.push_back({item.key_text, U + extent / 2, k.e + 0.6 * k.L, item.width, true});
            U += extent;
        } else {
            block.circles.push_back({U + item.key_radius, row / 2, item.key_radius});
            U += 2 * item.key_radius + k.c;
            block.labels.push_back({item.key_text, U, row / 2, item.width, false});
            U += item.width;
        }
    }
    block.width = U;
    block.height = below ? k.e + k.h : row;
}

}  // namespace

double styled_text_width(const text::TextMetrics& metrics, const std::string& text, const SizeKeyTextStyle& style) {
    if (text.empty()) return 0;
    const double width = metrics.measure_width(text, size_key_font_px(style), style.font_family);
    return style.bold ? width * 1.06 : width;
}

std::vector<double> text_widths(std::span<const SizeKeyEntry> entries, const SizeKeyTextStyle& style,
                                const text::TextMetrics& metrics) {
    std::vector<double> widths;
    widths.reserve(entries.size());
    for (const SizeKeyEntry& entry : entries) widths.push_back(styled_text_width(metrics, entry.key_text, style));
    return widths;
}

std::vector<double> positive_key_values(std::span<const double> computed) {
    std::vector<double> values;
    for (double v : computed)
        if (v > 0) values.push_back(v);
    return values;
}

std::vector<SizeKeyEntry> size_key_entries(std::span<const double> values, const ScatterData& sizing,
                                           const Json& number_format) {
    std::vector<SizeKeyEntry> entries;
    entries.reserve(values.size());
    // The width stays 0 here; layout_size_key_block fills it in once text_widths has measured the
    // texts.
    for (double v : values) entries.push_back({bubble_radius(sizing, v), format_number(v, number_format), 0});
    return entries;
}

double nice_key_value(double x) {
    // Written so that NaN also gives 0. Without this test, log10 of 0 would be minus infinity,
    // which cannot be cast to int.
    if (!(x > 0)) return 0;
    const int power = static_cast<int>(std::floor(std::log10(x)));
    const double f = x / nice_step(1, power);
    constexpr std::array<double, 5> kSteps = {1, 2, 2.5, 5, 10};
    double best = kSteps[0];
    for (double step : kSteps)
        if (std::fabs(f - step) < std::fabs(f - best)) best = step;
    return nice_step(best, power);
}

// With a largest size of 730 and a label font of 10 px the search starts at 700. If radius_of
// first falls to 20 or less at 400, v = 400 and the result is 50, 200, 400, from 400 / 8 = 50 and
// 400 / 2.5 = 160.
std::vector<double> automatic_size_key_values(double largest_size, double label_px,
                                              const std::function<double(double)>& radius_of) {
    const double t = largest_size;
    if (!(t > 0) || !std::isfinite(t)) return {};
    // Values are one digit times a power of ten, each the double nearest to
    // its decimal (nice_step), so that 0.0003 is written 0.0003.
    int power = static_cast<int>(std::floor(std::log10(t)));
    double m = nice_step(1, power);
    // log10 may round a value just below a power of ten up to it.
    if (std::floor(t / m) < 1) m = nice_step(1, --power);
    // Below the smallest normal numbers the power of ten can underflow to 0;
    // the size itself is then its own one-digit value.
    const double u = m > 0 && std::isfinite(m) ? nice_step(std::floor(t / m), power) : t;

    double v = u;
    // Without a positive label size there is no radius limit to search for, and v stays u.
    if (2 * label_px > 0) {
        int step_power = static_cast<int>(std::floor(std::log10(u)));
        double step_m = nice_step(1, step_power);
        // Rounded because the division may just miss the whole digit: 0.3 / 0.1 is slightly below
        // 3 in doubles.
        double d = std::round(u / step_m);
        // The search ends once the power of ten drops below a millionth of the largest size.
        const double smallest_m = t * 0.000001;
        bool found = false;
        for (std::size_t step = 0; step < kSizeKeyValueSteps && step_m >= smallest_m; ++step) {
            const double candidate = nice_step(d, step_power);
            if (radius_of(candidate) <= 2 * label_px) {
                v = candidate;
                found = true;
                break;
            }
            d -= 1;
            if (d <= 0) {
                d = 9;
                step_m = nice_step(1, --step_power);
            }
        }
        if (!found) v = u;
    }
    return {nice_key_value(v / 8), nice_key_value(v / 2.5), v};
}

std::vector<double> size_key_values(std::span<const double> given, double largest_size, double label_px,
                                    const std::function<double(double)>& radius_of) {
    std::vector<double> values(given.begin(), given.end());
    // Only computed values are filtered: for a tiny v, v / 8 can underflow to 0, and
    // nice_key_value then gives 0. Given values are used as they come, so the caller must pass
    // positive finite ones.
    if (values.empty()) values = positive_key_values(automatic_size_key_values(largest_size, label_px, radius_of));
    // Sorting must come first, since std::unique merges only neighbours: 50, 10, 50 becomes 10,
    // 50. The row and the column keep this ascending order.
    std::stable_sort(values.begin(), values.end(), [](double a, double b) { return total_order_less(a, b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::optional<SizeKeyBlock> layout_size_key_block(const text::TextMetrics& metrics) {
    if (!metrics.context) return std::nullopt;
    const ChartModel& model = metrics.context->model;
    if (!model.scatter_series) return std::nullopt;
    const ScatterData& data = *model.scatter_series;
    const SizeKeyOptions& options = model.size_key;
    if (!options.visible || !data.sizes_vary) return std::nullopt;

    SizeKeyBlock block;
    block.label_style = options.label_text;
    block.title_style = options.title_text;
    const double L = size_key_font_px(block.label_style);
    const double T = size_key_font_px(block.title_style);

    // Values, their circles and labels.
    const auto radius_of = [&data](double v) { return bubble_radius(data, v); };
    const std::vector<double> values = size_key_values(options.values, data.largest_size, L, radius_of);
    if (values.empty()) return std::nullopt;
    std::vector<SizeKeyEntry> items = size_key_entries(values, data, options.number_format);
    const std::vector<double> widths = text_widths(items, block.label_style, metrics);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].width = widths[i];
    block.title = size_key_title(data, options);
    if (block.title) block.title_width = styled_text_width(metrics, *block.title, block.title_style);

    // Common measures.
    KeyMeasures k;
    k.L = L;
    for (const SizeKeyEntry& item : items) {
        k.V = std::fmax(k.V, item.key_radius);
        k.w = std::fmax(k.w, item.width);
    }
    k.D = 2 * k.V;
    k.h = 1.2 * L;
    k.c = 0.4 * L;
    const std::optional<double> gap = options.gap;
    // The option counts in label font sizes: a gap of 2 at 10 px is 20 px, of which the column
    // uses half. Negative gaps become 0; absent or non-finite ones give 0.9.
    k.G = gap && std::isfinite(*gap) ? std::fmax(*gap, 0.0) * L : 0.9 * L;
    k.e = k.D + k.c;

    // Arrangement.
    const bool compact = options.compact;
    const bool vertical = options.vertical;
    const bool below = options.labels_below;
    // Compact wins over vertical and ignores labels_below. It takes the items by move, so they
    // must not be read after this point.
    if (compact) arrange_compact(block, std::move(items), k);
    else if (vertical) arrange_column(block, items, k, below);
    else arrange_row(block, items, k, below);

    // Title.
    if (block.title) {
        const std::optional<std::string>& where = options.title_position;
        // Any other title_position text counts as not given, and the arrangement decides.
        const bool above = where == "above" || (where != "beside" && (compact || vertical));
        const double H = 1.2 * T;
        if (above) {
            // Makes room for the title line and a gap of 0.3 T. With T = 10 the key moves down by
            // 15 and the title is centred at y = 6.
            shift_key_block(block, 0, H + 0.3 * T);
            block.width = std::fmax(block.width, block.title_width);
            block.height += H + 0.3 * T;
            block.title_y = H / 2;
        } else {
            // Needs the height from before the next line raises it to H. With H = 12 and a key 8
            // high, the key moves down by 2, the height becomes 12 and the title is centred at 6.
            shift_key_block(block, block.title_width + k.G, std::fmax(0.0, (H - block.height) / 2));
            block.height = std::fmax(block.height, H);
            block.width += block.title_width + k.G;
            block.title_y = block.height / 2;
        }
        block.title_x = 0;
    }

    // Rounded before the fit test, so the test uses the same whole pixels that callers get.
    block.width = std::ceil(block.width);
    block.height = std::ceil(block.height);
    // A key larger than the canvas within its edge gaps would run past an
    // edge wherever it docks: it is dropped, and no caller keeps room for
    // it. A free key placed outside the chart stands on the slide instead.
    if (!(options.position == "free" && options.outside_chart)) {
        const double g = size_key_canvas_edge_gap(*metrics.context);
        // The negated comparisons also drop a key whose size is NaN.
        if (!(block.width <= model.canvas_width - 2 * g) || !(block.height <= model.canvas_height - 2 * g))
            return std::nullopt;
    }
    return block;
}

std::optional<std::pair<double, double>> size_key_extent(const text::TextMetrics& metrics) {
    // Runs the whole layout, so there is an extent exactly when there is a block for the same
    // metrics.
    const std::optional<SizeKeyBlock> block = layout_size_key_block(metrics);
    if (!block) return std::nullopt;
    return std::pair{block->width, block->height};
}

}  // namespace kg::chart

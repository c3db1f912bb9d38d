// The bubble size key in its own coordinates (origin at the key's top-left
// corner, canvas pixels, y down): a few reference circles with their values
// as labels and an optional title, in one of three arrangements.
//
//   presence   scatter data, `sizeKey.visible` true, sizes that vary, and a
//              block that fits the canvas within its edge gaps (but for a
//              free key placed outside the chart)
//   values     `sizeKey.values` (positive finite numbers), else automatic:
//              v = the largest size rounded down to one digit, stepped down
//              (9 after 1 with the next smaller power of ten) until its
//              circle is no larger than twice the label font size;
//              values nice(v / 8), nice(v / 2.5), v
//   radius     bubble_radius, the rule the bubbles use
//   "compact"  nested circles on one bottom line, dashed leaders to labels
//              stacked upwards
//   "vertical" a column; otherwise a row; labels "below" or beside
//   title      `sizeKey.title`, else the size column's header, else "Size";
//              above (compact, column) or beside (row) unless `titlePosition`
//              says "above" or "beside"
//
// Every caller (docking, paddings, placement, drawing) builds the block anew
// from the same inputs and so sees the same geometry.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/size_key_options.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct SizeKeyCircle {
    double cx = 0, cy = 0, r = 0;
    friend bool operator==(const SizeKeyCircle&, const SizeKeyCircle&) = default;
};

// A text of the key: x and y are its anchor, y the vertical centre of the
// line; `centred` false: the text starts at x, true: it is centred on x.
struct SizeKeyLabel {
    std::string text;
    double x = 0, y = 0, width = 0;
    bool centred = false;
    friend bool operator==(const SizeKeyLabel&, const SizeKeyLabel&) = default;
};

struct SizeKeyLeader {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const SizeKeyLeader&, const SizeKeyLeader&) = default;
};

struct SizeKeyBlock {
    std::vector<SizeKeyCircle> circles;  // one per value, in arrangement order
    std::vector<SizeKeyLabel> labels;    // one per circle, same order
    std::vector<SizeKeyLeader> leaders;  // compact mode only, from a circle's top to its label
    std::optional<std::string> title;
    double title_x = 0, title_y = 0, title_width = 0;  // title_x is always 0
    SizeKeyTextStyle label_style;        // the value labels' style
    SizeKeyTextStyle title_style;        // the title's style
    double width = 0, height = 0;        // whole pixels, rounded up
};

// Steps of the automatic values' search before it gives up on stepping down
// and takes the one-digit value. A normal search takes at most 9 steps per
// power of ten over 7 powers; subnormal sizes with a label font of almost no
// size would otherwise step for ever (m /= 10 reaches 0 and stays there).
inline constexpr std::size_t kSizeKeyValueSteps = 1000;

// The key of the chart `metrics` measures for; none when no key is shown.
std::optional<SizeKeyBlock> layout_size_key_block(const text::TextMetrics& metrics);

// The key's (width, height), or none: what the docking and the paddings take.
std::optional<std::pair<double, double>> size_key_extent(const text::TextMetrics& metrics);


// One reference value of the key: its circle's radius and its label text,
// and the label's width once measured.
struct SizeKeyEntry {
    double key_radius = 0;
    std::string key_text;
    double width = 0;
};

// The reference values of the key: the given `values` (the positive finite
// numbers of `sizeKey.values`) when there is one, else the automatic ones
// for the largest size that are above 0; sorted ascending, equal neighbours
// merged.
// `radius_of` is the bubble radius rule, `label_px` the label font size in
// pixels.
std::vector<double> size_key_values(std::span<const double> given, double largest_size, double label_px,
                                    const std::function<double(double)>& radius_of);

// The automatic values before sorting: nice(v / 8), nice(v / 2.5), v; empty
// when the largest size is not above 0.
std::vector<double> automatic_size_key_values(double largest_size, double label_px,
                                              const std::function<double(double)>& radius_of);

// Of the computed automatic values, in order, those above 0 (NaN dropped).
std::vector<double> positive_key_values(std::span<const double> computed);

// Per value, in order: its bubble radius and its text in the key's number
// format.
std::vector<SizeKeyEntry> size_key_entries(std::span<const double> values, const ScatterData& sizing,
                                           const Json& number_format);

// The width of a key text in its style: 0 for the empty text, else the
// metrics' width chain at `fontSize` x 1.333 px (14.663 without) in its
// family, 6 % more when the weight is "bold".
double styled_text_width(const text::TextMetrics& metrics, const std::string& text, const SizeKeyTextStyle& style);

// One width per entry: styled_text_width of its text.
std::vector<double> text_widths(std::span<const SizeKeyEntry> entries, const SizeKeyTextStyle& style,
                                const text::TextMetrics& metrics);

// The nearest of 1, 2, 2.5, 5 and 10 times the power of ten at or below x
// (the earlier on a tie); 0 for x not above 0.
double nice_key_value(double x);

}  // namespace kg::chart

/*
 * Makes option lists for toolbar controls, pairing a display text with the JSON value that a
 * choice stores. The numeric lists share one stepping helper that walks an inclusive integer range
 * and lets a small function turn each step into an option. The other lists convert given texts,
 * pairs or keys one to one, keeping order and duplicates.
 */
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/toolbar/chart_settings.h"

namespace kg::addin::toolbar {
namespace {

// Both ends are included, and a first step above the last gives an empty list.
template <class Make>
std::vector<ToolbarOption> option_lists_steps(std::int64_t first, std::int64_t last, Make make) {
    std::vector<ToolbarOption> out;
    for (std::int64_t i = first; i <= last && first <= last; ++i) {
        out.push_back(make(i));
        if (i == last) break;  // no overflow past the largest integer
    }
    return out;
}

}  // namespace

// The bounds count steps of five percent, not percents: step 3 gives "15%" with the value 0.15.
std::vector<ToolbarOption> percent_step_options(std::int64_t first, std::int64_t last) {
    return option_lists_steps(first, last, [](std::int64_t i) {
        return ToolbarOption{std::to_string(i * 5) + "%", Json(double(i * 5) / 100.0)};
    });
}

std::vector<ToolbarOption> point_size_options(std::int64_t first, std::int64_t last) {
    return option_lists_steps(first, last, [](std::int64_t i) { return ToolbarOption{std::to_string(i) + " pt", Json(i)}; });
}

// The label is the step itself while the value is a twentieth of it, so "30" stores 1.5.
std::vector<ToolbarOption> twentieths_options(std::int64_t first, std::int64_t last) {
    return option_lists_steps(first, last,
                              [](std::int64_t i) { return ToolbarOption{std::to_string(i), Json(double(i) / 20.0)}; });
}

std::vector<ToolbarOption> stroke_width_options(std::int64_t first, std::int64_t last) {
    return option_lists_steps(first, last, [](std::int64_t i) {
        // The product can carry binary noise, as 3 * 0.2 is slightly above 0.6. Rounding to one
        // decimal makes the stored value agree with the label.
        const double w = double(i) * 0.2;
        return ToolbarOption{numfmt::number_to_fixed_text(w, 1), Json(std::round(w * 10) / 10)};
    });
}

// Zero stands for no limit and is stored as the number 0, not as null.
std::vector<ToolbarOption> max_line_options(std::int64_t first, std::int64_t last) {
    return option_lists_steps(first, last, [](std::int64_t i) {
        return ToolbarOption{i == 0 ? "No limit" : i == 1 ? "1 line" : std::to_string(i) + " lines", Json(i)};
    });
}

std::vector<ToolbarOption> options_from_texts(const std::vector<std::string>& texts) {
    std::vector<ToolbarOption> out;
    for (const std::string& t : texts) out.push_back(ToolbarOption{t, Json(t)});
    return out;
}

// The label comes first in these pairs. The next function takes the same type with the value
// first, so the compiler cannot catch a mix-up between the two.
std::vector<ToolbarOption> options_from_str_pairs(const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
    std::vector<ToolbarOption> out;
    for (const auto& [label, value] : pairs) out.push_back(ToolbarOption{std::string(label), Json(value)});
    return out;
}

std::vector<ToolbarOption> options_from_value_label_pairs(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
    std::vector<ToolbarOption> out;
    for (const auto& [value, label] : pairs) out.push_back(ToolbarOption{std::string(label), Json(value)});
    return out;
}

// The key is what gets stored; the looked-up name is only the caption.
std::vector<ToolbarOption> chart_type_options(const std::vector<std::string_view>& keys) {
    std::vector<ToolbarOption> out;
    for (const std::string_view key : keys) out.push_back(ToolbarOption{std::string(chart_type_names(key)), Json(key)});
    return out;
}

// The strategy text is both what is shown and what is stored, so rewording it changes the stored
// value too.
std::vector<TooltipOption> overflow_strategy_specs(const std::vector<OverflowStrategyEntry>& entries) {
    std::vector<TooltipOption> out;
    for (const OverflowStrategyEntry& e : entries) out.push_back(TooltipOption{e.strategy, e.tooltip, Json(e.strategy)});
    return out;
}

}  // namespace kg::addin::toolbar

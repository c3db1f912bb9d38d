/*
 * Builds and measures the label of each visible series: the name is split into lines, wrapped if
 * too wide, and given a colour and a size. One width function, with the bold factor built in,
 * serves the first check, the wrapping and the final width, so the three can't disagree. Labels
 * keep the index of their series entry, by which the placement later finds the series end.
 */
#include "src-pptx-com-addin/engine/direct_labels/direct_label_text.h"

#include <algorithm>
#include <string_view>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_style.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

// Passed to the wrapping only; a name with more line feeds whose lines all fit keeps all of its
// lines.
constexpr std::size_t kDirectLabelMaxLines = 4;

// The pieces of a text between runs of white space.
std::vector<std::string_view> white_space_words(std::string_view text) {
    // The pieces are views into the given text, which has to outlive them.
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t start = std::string_view::npos;
    while (pos < text.size()) {
        // The start of the character is kept because next_scalar moves pos past it; a word ends
        // before its white space. "Net  sales" gives "Net" and "sales", with no empty piece
        // between.
        const std::size_t at = pos;
        const char32_t c = next_scalar(text, pos);
        if (is_unicode_white_space(c)) {
            if (start != std::string_view::npos) words.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    if (start != std::string_view::npos) words.push_back(text.substr(start));
    return words;
}

// Coloured by its series, a label takes the series' legend colour, and
// without a usable one the colour the series is drawn in: the palette's for a
// line or area, the bar default for the bar family.
std::string label_color(const ChartModel& model, const DirectLabelTextStyle& style, std::size_t series) {
    // The bounds check lets a series beyond the end of the is_line list count as a bar.
    if (!style.color_by_series) return style.font_color;
    const bool line_series = model.line_or_area || (model.line_series && series < model.line_series->is_line.size() &&
                                                    model.line_series->is_line[series]);
    if (line_series) return legend_color_at(model.legend, series);
    const std::optional<std::string>& given = model.legend.color(series);
    // The legend text "spreadsheet" is not a colour, so like an empty or absent entry it falls
    // back to the default fill.
    return given && !given->empty() && *given != "spreadsheet" ? *given : series_default_fill_color(model, series);
}

}  // namespace

DirectLabel direct_label_entry(const text::TextMetrics& metrics, const SeriesEntry& entry, double max_width) {
    const ChartModel& model = metrics.context->model;
    const DirectLabelTextStyle& style = model.direct_labels.style_for(entry.index);
    const double px = style.font_size * 1.333;
    const std::string& family = style.font_family;
    const double weight = style.font_weight == "bold" ? 1.06 : 1.0;
    // Holds metrics and family by reference, so it must not be kept beyond this call.
    const text::WidthCallback width_of = [&metrics, px, &family, weight](std::string_view text) {
        return metrics.measure_width(text, px, family) * weight;
    };
    // Generic because it measures both the owned lines and the word views; no pieces give 0.
    auto widest = [&width_of](const auto& pieces) {
        double most = 0;
        for (const auto& piece : pieces) most = std::max(most, width_of(piece));
        return most;
    };

    std::vector<std::string> lines;
    for (std::string_view line : split_at(entry.name, '\n')) lines.emplace_back(line);
    if (widest(lines) > max_width) {
        // The limit never drops below the widest word, so a single word needn't be broken: with a
        // maximum of 160 and a word of 200 px the limit is 200, and the label comes out wider than
        // the maximum.
        const double limit = std::max(max_width, widest(white_space_words(entry.name)));
        lines = text::wrap_text_to_width(entry.name, limit, kDirectLabelMaxLines, width_of);
    }
    DirectLabel label;
    label.color = label_color(model, style, entry.index);
    label.width = widest(lines);
    // Two lines at 14.663 px give 14.663 x 2 x 1.15 = 33.7 px. Width and height must be taken
    // before the lines are moved away.
    label.height = px * static_cast<double>(lines.size()) * 1.15;
    label.lines = std::move(lines);
    label.style = style;
    label.series = entry.index;
    return label;
}

std::vector<DirectLabel> build_direct_labels(const text::TextMetrics& metrics, double max_width) {
    const ChartModel& model = metrics.context->model;
    std::vector<DirectLabel> labels;
    for (const SeriesEntry& entry : model.series_entries)
        if (direct_label_visible(model.direct_labels, entry.index))
            labels.push_back(direct_label_entry(metrics, entry, max_width));
    return labels;
}

}  // namespace kg::chart

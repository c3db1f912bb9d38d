#include "src-pptx-com-addin/engine/json/value_text.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/series_rows.h"

namespace kg::chart {

bool series_hidden_by_override(const Json& document, std::size_t series) {
    return json_is_false(json_member(json_path(document, {"seriesVisibility", "overrides"}), index_key(series)));
}

bool SeriesVisibility::hidden_by_override(std::size_t series) const { return hidden.contains(index_key(series)); }

SeriesVisibility read_series_visibility(const Json& document) {
    SeriesVisibility v;
    if (const Json& overrides = json_path(document, {"seriesVisibility", "overrides"}); overrides.is_object())
        for (const auto& [key, shown] : overrides.items())
            if (json_is_false(shown)) v.hidden.insert(key);
    return v;
}

bool series_entry_visible(const Json& document, std::size_t series) {
    if (series_hidden_by_override(document, series)) return false;
    return !json_is_false(json_member(json_path(document, {"legend", "itemVisibility"}), index_key(series)));
}

bool legend_item_visible(const Json& document, const SeriesEntry& entry) {
    if (json_is_false(json_member(json_path(document, {"scatter", "categoryVisibility"}), entry.name)))
        return false;
    return !json_is_false(json_member(json_path(document, {"legend", "itemVisibility"}), index_key(entry.index)));
}

std::vector<SeriesEntry> read_series_entries(const Json& document) {
    std::vector<SeriesEntry> entries;
    if (json_text(json_member(document, "chartType")) == "scatter")
        return scatter_series_entries(document, read_scatter_series(document));
    // Numbered like the chart model's series: array rows only.
    const std::vector<const Json*> rows = series_rows(document);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (series_entry_visible(document, i)) entries.push_back({i, json_value_text(json_element(*rows[i], 0))});
    return entries;
}

std::vector<SeriesEntry> scatter_series_entries(const Json& document, const ScatterData& data) {
    std::vector<SeriesEntry> entries;
    for (std::size_t i = 0; i < data.categories.size(); ++i) {
        SeriesEntry entry{i, data.categories[i]};
        if (legend_item_visible(document, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<double> parse_dash_text(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(", ", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = trim_unicode_space(text.substr(start, end - start));
        if (const std::optional<double> n = parse_double(piece)) numbers.push_back(*n);
        start = end + 1;
    }
    return numbers;
}

SeriesLineStyle read_series_line_style(const ChartContext& context, std::size_t series) {
    const Json& line = context.model.styles.line;
    const Json& own = json_member(json_member(line, "overrides"), index_key(series));
    SeriesLineStyle style;
    if (std::optional<double> w = json_number(json_member(own, "width"))) style.width = *w;
    else if ((w = json_number(json_member(line, "width")))) style.width = *w;
    else if ((w = json_number(json_member(line, "strokeWidth")))) style.width = *w;

    std::optional<std::string_view> dash = json_text(json_member(own, "strokeDashArray"));
    if (!dash) dash = json_text(json_member(line, "strokeDashArray"));
    const std::vector<double> numbers = parse_dash_text(dash.value_or(""));
    for (double n : numbers)
        if (n > 0) {
            style.dashes = numbers;
            break;
        }
    return style;
}

}  // namespace kg::chart

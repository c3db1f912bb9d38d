/*
 * Decides which series are listed, and under which index and name, and reads the stroke of line
 * series. Names are numbered first and filtered afterwards, so an entry's index still addresses
 * the chart model's series and the override keys when earlier ones are hidden. Scatter charts take
 * their names from the point categories and have their own visibility test; the other types take
 * them from the rows of `seriesData`.
 */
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

// Gives the same answer as series_hidden_by_override, but from the set read beforehand, without
// going back to the document.
bool SeriesVisibility::hidden_by_override(std::size_t series) const { return hidden.contains(index_key(series)); }

SeriesVisibility read_series_visibility(const Json& document) {
    SeriesVisibility v;
    if (const Json& overrides = json_path(document, {"seriesVisibility", "overrides"}); overrides.is_object())
        for (const auto& [key, shown] : overrides.items())
            if (json_is_false(shown)) v.hidden.insert(key);
    return v;
}

bool series_entry_visible(const Json& document, std::size_t series) {
    // The override comes first: a series hidden everywhere cannot be brought back by its legend
    // setting.
    if (series_hidden_by_override(document, series)) return false;
    return !json_is_false(json_member(json_path(document, {"legend", "itemVisibility"}), index_key(series)));
}

// The two switches are keyed differently, the category one by name and the legend one by index, so
// the entry needs both. `seriesVisibility.overrides` is not consulted here.
bool legend_item_visible(const Json& document, const SeriesEntry& entry) {
    if (json_is_false(json_member(json_path(document, {"scatter", "categoryVisibility"}), entry.name)))
        return false;
    return !json_is_false(json_member(json_path(document, {"legend", "itemVisibility"}), index_key(entry.index)));
}

namespace {

// The names numbered 0, 1, ... in order, each (index, name) kept when
// `visible` says its legend entry is shown.
template <class Visible>
std::vector<SeriesEntry> visible_legend_entries(const std::vector<std::string>& names, Visible visible) {
    std::vector<SeriesEntry> entries;
    // The index is taken before the filter: of three names with the second hidden, the entries
    // kept are 0 and 2, not 0 and 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SeriesEntry entry{i, names[i]};
        if (visible(entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::vector<SeriesEntry> read_series_entries(const Json& document) {
    if (json_text(json_member(document, "chartType")) == "scatter")
        return scatter_series_entries(document, read_scatter_series(document));
    // Numbered like the chart model's series: array rows only.
    const std::vector<const Json*> rows = series_rows(document);
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const Json* row : rows) names.push_back(json_value_text(json_element(*row, 0)));
    return visible_legend_entries(names, [&](const SeriesEntry& e) { return series_entry_visible(document, e.index); });
}

std::vector<SeriesEntry> scatter_series_entries(const Json& document, const ScatterData& data) {
    return visible_legend_entries(data.categories,
                                  [&](const SeriesEntry& e) { return legend_item_visible(document, e); });
}

std::vector<double> parse_dash_text(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    // The start may equal the size, which gives one last empty piece; the step past the end then
    // stops the loop. "4, 2" is cut into "4", an empty piece between comma and space, and "2".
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
    // The first number found wins, whatever its size, so an own width of 0 is kept and does not
    // fall through to the shared one. If none of the three is a number, the default of the struct
    // stays.
    if (std::optional<double> w = json_number(json_member(own, "width"))) style.width = *w;
    else if ((w = json_number(json_member(line, "width")))) style.width = *w;
    else if ((w = json_number(json_member(line, "strokeWidth")))) style.width = *w;

    std::optional<std::string_view> dash = json_text(json_member(own, "strokeDashArray"));
    // The shared dash is tried only when the series has no text of its own. An own "0" therefore
    // gives a solid line even if the shared text has dashes.
    if (!dash) dash = json_text(json_member(line, "strokeDashArray"));
    const std::vector<double> numbers = parse_dash_text(dash.value_or(""));
    // One positive length is enough to keep the whole list, zeros included: "0 4" stays 0, 4,
    // while "0 0" leaves the line solid.
    for (double n : numbers)
        if (n > 0) {
            style.dashes = numbers;
            break;
        }
    return style;
}

}  // namespace kg::chart

/*
 * Finds the settings of single labels through the chart context. Chart types store data label
 * overrides in different shapes; segment_label_override picks the shape, so its callers pass just
 * a category and a series. Total labels use the model's totals, where total_label_style lays an
 * override's font patch over the shared options. contrast_text_color needs no context and picks
 * black or white text for a given colour.
 */
#include "src-pptx-com-addin/engine/model/label_overrides.h"

#include <cmath>

#include "base/hex_digit.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/text_styles.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

namespace {

// kTotalSeries marks the total and is no real index, so it must be caught before index_key would
// write it as a number.
std::string series_key(std::size_t series) { return series == kTotalSeries ? "total" : index_key(series); }


// The pair of characters at `at` as a hexadecimal byte; 0 when the pair is not
// hexadecimal or runs past the end of the text.
int hex_pair(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) return 0;
    const std::optional<int> hi = hex_digit_value(text[at]);
    const std::optional<int> lo = hex_digit_value(text[at + 1]);
    return hi && lo ? *hi * 16 + *lo : 0;
}

}  // namespace

const Json& segment_label_override(const ChartContext& context, std::size_t category, std::size_t series) {
    const StyleObjects& styles = context.model.styles;
    const std::string_view type = context.model.chart_type;
    // These types key their overrides by category and then series, the area types below by series
    // and then category. For category 2 and series 1 the path is `2.1.dataLabel` here and `1.2`
    // there, where the entry itself is the label.
    if (type == "mekko" || type == "barMekko" || type == "waterfall") {
        const Json& overrides = styles.type_overrides;
        return json_member(json_member(json_member(overrides, index_key(category)), series_key(series)), "dataLabel");
    }
    if (type == "stackedArea" || type == "stackedArea100") {
        const Json& overrides = json_path(styles.area, {"dataLabels", "overrides"});
        return json_member(json_member(overrides, series_key(series)), index_key(category));
    }
    // The remaining types look the series up as an element of `bar_series`, where the total has no
    // item.
    if (series == kTotalSeries) return json_null();
    const Json& item = json_element(styles.bar_series, series);
    return json_member(json_member(json_member(item, "overrides"), index_key(category)), "dataLabel");
}

std::optional<std::string_view> segment_label_free_text(const ChartContext& context, std::size_t category,
                                                        std::size_t series) {
    return json_text(json_member(segment_label_override(context, category, series), "textLabel"));
}

const Json& line_label_override(const ChartContext& context, std::size_t series, std::size_t category) {
    const Json& overrides = json_path(context.model.styles.line, {"dataLabels", "overrides"});
    return json_member(json_member(overrides, index_key(series)), index_key(category));
}

std::optional<bool> waterfall_label_visible(const ChartContext& context, std::size_t column, std::string_view key) {
    // Only a waterfall chart keeps `waterfall.overrides` (`StyleObjects::type_overrides`).
    if (context.model.chart_type != "waterfall") return std::nullopt;
    const Json& overrides = context.model.styles.type_overrides;
    const Json& visible =
        json_path(json_member(json_member(overrides, index_key(column)), key), {"dataLabel", "visible"});
    // An empty result means that no override decides, which callers must keep apart from an
    // explicit false.
    if (!visible.is_boolean()) return std::nullopt;
    return visible.get<bool>();
}

const TotalFontPatch* total_label_font_patch(const ChartContext& context, std::size_t i, std::optional<std::size_t> j) {
    const TotalOverride* own = context.model.totals.override_of(index_key(i));
    if (!own) return nullptr;
    // Without `j` this is the font of the total as a whole. With `j` only that row's patch counts:
    // a row without one gives null and does not fall back to `own->font`.
    if (!j) return &own->font;
    const auto row = own->row_font.find(index_key(*j));
    return row == own->row_font.end() ? nullptr : &row->second;
}

Json total_label_style(const ChartContext& context, std::size_t i, std::optional<std::size_t> j) {
    // The patch is written into a local value, so it affects this one label and not the shared
    // options.
    Json style = totals_options(context);
    if (const TotalFontPatch* patch = total_label_font_patch(context, i, j))
        for (const auto& [key, value] : *patch) style[key] = value;
    return style;
}

bool total_has_manual_placement(const ChartContext& context, std::size_t i) {
    const TotalOverride* own = context.model.totals.override_of(index_key(i));
    return own && own->manual_placement;
}

std::string contrast_text_color(std::string_view color) {
    const std::optional<std::string> normalized = normalize_color(color);
    // A colour that cannot be normalized gets black text.
    if (!normalized) return "#000000";
    // A colour text shorter than "#rrggbb" reads its missing pairs as 0.
    const int r = hex_pair(*normalized, 1);
    const int g = hex_pair(*normalized, 3);
    const int b = hex_pair(*normalized, 5);
    // Weighted brightness from 0 to 255, where green counts most; exactly 150 still gives white.
    // Red (255, 0, 0) comes to about 76 and takes white text, yellow (255, 255, 0) to about 226
    // and takes black.
    return 0.299 * r + 0.587 * g + 0.114 * b > 150 ? "#000000" : "#FFFFFF";
}

}  // namespace kg::chart

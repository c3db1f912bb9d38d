#include <optional>
#include <string_view>

#include "engine/category/bar_rects.h"
#include "engine/json/json_read.h"
#include "engine/model/chart_model.h"
#include "engine/style/palette_color.h"

namespace kg::engine {
namespace {

constexpr std::string_view kNeutralColor = "#333333";
constexpr std::string_view kSpreadsheetFallback = "#4a90e2";

std::optional<std::string_view> non_empty_text(const Json& value) {
    const std::optional<std::string_view> text = json_text(value);
    if (text && !text->empty()) return text;
    return std::nullopt;
}

const Json& point_override_color(const ChartModel& model, std::size_t c, std::size_t s) {
    const Json& document = model.document;
    const std::string ck = index_key(c);
    const std::string sk = index_key(s);
    if (model.is_mekko) return json_path(document, {"mekko", "overrides", ck, sk, "color"});
    if (model.mekko_widths) return json_path(document, {"barMekko", "overrides", ck, sk, "color"});
    const Json& series = json_element(json_path(document, {"bar", "series"}), s);
    return json_path(series, {"overrides", ck, "color"});
}

}  // namespace

std::string series_fill_color(const ChartModel& model, std::size_t category, std::size_t series) {
    std::optional<std::string_view> chosen = non_empty_text(point_override_color(model, category, series));
    if (!chosen)
        if (const std::optional<std::string>& legend = model.legend.color(series); legend && !legend->empty())
            chosen = *legend;
    if (!chosen) {
        const bool neutral = model.is_mekko || model.mekko_widths || model.stacking_mode == StackingMode::Clustered ||
                             model.stacking_mode == StackingMode::Waterfall;
        chosen = neutral ? kNeutralColor : kSeriesPalette[series % kSeriesPalette.size()];
    }
    if (*chosen != "spreadsheet") return std::string(*chosen);
    const Json& cell =
        json_element(json_element(json_member(model.document, "seriesDataColors"), series + 1), category + 1);
    if (const std::optional<std::string_view> text = json_text(cell)) return std::string(*text);
    return std::string(kSpreadsheetFallback);
}

}  // namespace kg::engine

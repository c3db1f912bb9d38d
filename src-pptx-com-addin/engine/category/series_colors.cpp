/*
 * Picks the fill colour of one segment by falling through its sources: the segment's own override,
 * a non-empty legend colour, then the series default. The text "spreadsheet" from either of the
 * first two is a marker rather than a colour, and is exchanged for the cell's colour or a fixed
 * fallback.
 */
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/style/palette_color.h"

namespace kg::chart {
namespace {

constexpr std::string_view kNeutralColor = "#333333";
constexpr std::string_view kSpreadsheetFallback = "#4a90e2";

}  // namespace

std::string series_default_fill_color(const ChartModel& model, std::size_t series) {
    const bool neutral = model.is_mekko || model.mekko_widths || model.stacking_mode == StackingMode::Clustered ||
                         model.stacking_mode == StackingMode::Waterfall;
    // The index wraps round, so a series past the end of the palette starts again at its first
    // colour.
    return std::string(neutral ? kNeutralColor : kSeriesPalette[series % kSeriesPalette.size()]);
}

std::string series_fill_color(const ChartModel& model, std::size_t category, std::size_t series) {
    std::optional<std::string_view> chosen;
    if (const std::string* own = model.segment_overrides.color_at(category, series)) chosen = *own;
    if (!chosen)
        if (const std::optional<std::string>& legend = model.legend.color(series); legend && !legend->empty())
            chosen = *legend;
    if (!chosen) return series_default_fill_color(model, series);
    if (*chosen != "spreadsheet") return std::string(*chosen);
    if (const std::string* cell = model.segment_overrides.spreadsheet_at(category, series)) return *cell;
    return std::string(kSpreadsheetFallback);
}

}  // namespace kg::chart

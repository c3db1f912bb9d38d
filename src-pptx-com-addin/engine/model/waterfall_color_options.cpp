/*
 * Reads the bar colours under `waterfall` into a record, then picks the colour of a total bar or a
 * segment from it. Overrides are keyed by the text of the column and series, so the pickers
 * convert their indexes to the same text before searching. The pickers supply the last fallbacks,
 * so they always return a colour text.
 */
#include "src-pptx-com-addin/engine/model/waterfall_color_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/palette_color.h"

namespace kg::chart {

namespace {

// A colour text that counts as set: present, not empty, not "spreadsheet".
std::optional<std::string> usable_color(const Json& value) {
    auto text = json_text(value);
    if (!text || text->empty() || *text == "spreadsheet") return std::nullopt;
    return std::string(*text);
}

// The overrides of one column, `overrides.<column>`.
void read_column_overrides(WaterfallColorOptions& o, const std::string& column, const Json& entry) {
    if (!entry.is_object()) return;
    for (const auto& [key, own] : entry.items()) {
        const Json& color = json_member(own, "color");
        // "total" shares the level with the series keys, so it is separated here and does not
        // enter the segment map.
        if (key == "total") {
            // Tests for a text but stores the usable colour, so an unusable text leaves an entry
            // holding none. With `totalBarColor` "#112233" and column 2 overridden by
            // "spreadsheet", column 2 gets "#808080" and column 3 "#112233".
            if (json_text(color)) o.total_overrides.emplace(column, usable_color(color));
        } else if (auto usable = usable_color(color)) {
            // Unusable segment colours are not stored, so unlike totals they fall through to the
            // legend.
            o.segment_overrides.emplace(std::pair{column, key}, std::move(*usable));
        }
    }
}

WaterfallColorOptions read_shared_colors(const Json& waterfall) {
    WaterfallColorOptions o;
    o.total_bar_color = usable_color(json_member(waterfall, "totalBarColor"));
    return o;
}

}  // namespace

WaterfallColorOptions read_waterfall_color_options(const Json& document) {
    const Json& waterfall = json_member(document, "waterfall");
    WaterfallColorOptions o = read_shared_colors(waterfall);
    if (const Json& overrides = json_member(waterfall, "overrides"); overrides.is_object())
        for (const auto& [column, entry] : overrides.items()) read_column_overrides(o, column, entry);
    return o;
}

std::string waterfall_bar_color(const WaterfallColorOptions& colors, std::size_t column) {
    const auto own = colors.total_overrides.find(index_key(column));
    // The presence of an entry decides, not its content; testing the content would let an entry of
    // none fall back to `totalBarColor`.
    const std::optional<std::string>& chosen = own != colors.total_overrides.end() ? own->second : colors.total_bar_color;
    return chosen.value_or("#808080");
}

std::string waterfall_segment_color(const WaterfallColorOptions& colors, const LegendOptions& legend,
                                    std::size_t column, std::size_t series) {
    const auto own = colors.segment_overrides.find(std::pair{index_key(column), index_key(series)});
    if (own != colors.segment_overrides.end()) return own->second;
    const std::optional<std::string>& given = legend.color(series);
    if (given && !given->empty()) return *given;
    // The palette repeats: with 8 entries, series 9 takes entry 1.
    return std::string(kSeriesPalette[series % kSeriesPalette.size()]);
}

}  // namespace kg::chart

/*
 * Collects the colours of single segments into two maps keyed by (category, series), one filled
 * from the override members and one from the `seriesDataColors` table. The source argument selects
 * where overrides are read, while the table is read in all cases. Indexes are held against the
 * chart's counts before anything is stored, so a lookup outside them gives null.
 */
#include "src-pptx-com-addin/engine/model/segment_color_options.h"

#include <charconv>
#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// The index a key names, written as `index_key` writes it; none otherwise.
std::optional<std::size_t> key_index(std::string_view key) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // from_chars stops at the first character that is not a digit and accepts leading zeros, so
    // its success is not enough. The end check refuses "7x", and writing the index back refuses
    // "07". An empty key or a number too large for size_t is refused through the error code.
    if (error != std::errc() || end != key.data() + key.size() || index_key(index) != key) return std::nullopt;
    return index;
}

// The pointer leads into the map and holds while that entry exists; null means no colour was kept.
const std::string* found(const std::map<std::pair<std::size_t, std::size_t>, std::string>& map, std::size_t category,
                         std::size_t series) {
    const auto it = map.find({category, series});
    return it == map.end() ? nullptr : &it->second;
}

void keep_override(SegmentColorOptions& o, const Json& entry, std::size_t category, std::size_t series) {
    if (const std::optional<std::string_view> color = json_text(json_member(entry, "color")); color && !color->empty())
        o.overrides.emplace(std::pair{category, series}, std::string(*color));
}

}  // namespace

const std::string* SegmentColorOptions::override_at(std::size_t category, std::size_t series) const {
    return found(overrides, category, series);
}

const std::string* SegmentColorOptions::spreadsheet_at(std::size_t category, std::size_t series) const {
    return found(spreadsheet, category, series);
}

SegmentColorOptions read_segment_color_options(const Json& document, SegmentOverrideSource source,
                                               std::size_t categories, std::size_t series) {
    SegmentColorOptions o;
    if (source == SegmentOverrideSource::Bar) {
        const Json& list = json_path(document, {"bar", "series"});
        // Here the list position is the series and the inner keys are categories. The Mekko
        // members below nest the other way round, category first, yet both store (category,
        // series).
        for (std::size_t s = 0; list.is_array() && s < list.size() && s < series; ++s) {
            const Json& by_category = json_member(list[s], "overrides");
            if (!by_category.is_object()) continue;
            for (const auto& [key, entry] : by_category.items())
                if (const std::optional<std::size_t> c = key_index(key); c && *c < categories)
                    keep_override(o, entry, *c, s);
        }
    } else {
        const char* type = source == SegmentOverrideSource::Mekko ? "mekko" : "barMekko";
        const Json& by_category = json_path(document, {type, "overrides"});
        if (by_category.is_object())
            for (const auto& [category_key, by_series] : by_category.items()) {
                const std::optional<std::size_t> c = key_index(category_key);
                if (!c || *c >= categories || !by_series.is_object()) continue;
                for (const auto& [series_key, entry] : by_series.items())
                    if (const std::optional<std::size_t> s = key_index(series_key); s && *s < series)
                        keep_override(o, entry, *c, *s);
            }
    }
    const Json& rows = json_member(document, "seriesDataColors");
    // Row 0 and cell 0 are skipped, so segment (0, 0) comes from rows[1][1]. Comparing s + 1 with
    // the size avoids size() - 1, which would wrap around for an empty array. An empty text is
    // stored here, unlike an empty override colour.
    for (std::size_t s = 0; rows.is_array() && s < series && s + 1 < rows.size(); ++s) {
        const Json& row = rows[s + 1];
        for (std::size_t c = 0; row.is_array() && c < categories && c + 1 < row.size(); ++c)
            if (const std::optional<std::string_view> text = json_text(row[c + 1]))
                o.spreadsheet.emplace(std::pair{c, s}, std::string(*text));
    }
    return o;
}

}  // namespace kg::chart

/*
 * Gathers the strokes and fill colours of single segments into one nested map, by category key and
 * then series key, and the spreadsheet colours into a second map. The chart type decides which
 * members are read and whether they supply strokes, colours or both. Strokes are stored under the
 * key text the document uses, while fill colours must first pass the index and bounds rules.
 * Lookups answer a miss with an empty stroke or a null pointer.
 */
#include "src-pptx-com-addin/engine/model/segment_overrides.h"

#include <charconv>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// The index a key names, written as `index_key` writes it; none otherwise.
std::optional<std::size_t> key_index(std::string_view key) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // Comparing with the text `index_key` writes leaves one accepted spelling for each index. "2"
    // passes and "02" does not, so two keys of one object cannot name the same segment.
    if (error != std::errc() || end != key.data() + key.size() || index_key(index) != key) return std::nullopt;
    return index;
}

SegmentOwnStroke read_own_stroke(const Json& entry) {
    SegmentOwnStroke o;
    const Json& color = json_member(entry, "stroke");
    // The given flags record a value of any type other than null, apart from whether it could be
    // read. A `strokeWidth` of true sets width_given but leaves width empty, which lets a user of
    // the stroke tell an unusable value from none.
    o.color_given = !color.is_null();
    o.color = json_string(color);
    const Json& width = json_member(entry, "strokeWidth");
    o.width_given = !width.is_null();
    o.width = json_number(width);
    o.dash_array = json_string(json_member(entry, "strokeDashArray"));
    return o;
}

// Calls `visit(key, member)` on the members of an object, or on the elements
// of an array keyed by their index.
template <class Visit>
void for_each_keyed(const Json& value, Visit visit) {
    if (value.is_array()) {
        // The key made from a position lives only during the call, so a visitor that keeps it has
        // to copy it. A value that is neither array nor object causes no visit.
        for (std::size_t i = 0; i < value.size(); ++i) visit(index_key(i), value[i]);
    } else if (value.is_object()) {
        for (const auto& [key, entry] : value.items()) visit(key, entry);
    }
}

// The bounds and key rules a fill colour is kept under.
struct ColorRules {
    std::size_t categories = 0;
    std::size_t series = 0;
    // Both keys must be plain indexes below the counts. With 3 categories and 2 series, ("2", "1")
    // is kept, while ("3", "0") is out of range and ("02", "1") is misspelt.
    bool kept(std::string_view category, std::string_view series_key) const {
        const std::optional<std::size_t> c = key_index(category);
        const std::optional<std::size_t> s = key_index(series_key);
        return c && *c < categories && s && *s < series;
    }
};

// Writes into a SegmentOverrides it does not own, which must outlive it. Slots are made only once
// there is something to store, so a refused entry leaves no trace in the map.
class OverrideReader {
public:
    explicit OverrideReader(SegmentOverrides& into) : into_(into) {}

    void stroke(const std::string& category, const std::string& series, const Json& entry) {
        // An empty object still stores a stroke, one with nothing set, and it reads the same as
        // the default that stroke_at gives for a missing one.
        if (entry.is_object()) slot(category, series).stroke = read_own_stroke(entry);
    }
    void color(const std::string& category, const std::string& series, const Json& entry) {
        if (const std::optional<std::string_view> text = json_text(json_member(entry, "color")); text && !text->empty())
            slot(category, series).color = std::string(*text);
    }

private:
    SegmentOverride& slot(const std::string& category, const std::string& series) {
        // Creates both levels when absent and returns the existing record otherwise. A stroke and
        // a colour for the same keys therefore share one record, whichever arrives first and
        // whichever member it came from.
        return into_.by_category[category][series];
    }
    SegmentOverrides& into_;
};

// `bar.series[s].overrides[c]`: the own strokes from an array or object of
// series, the colours from an array only, of the chart's segments.
void read_bar_overrides(const Json& document, bool strokes, bool colors, const ColorRules& rules,
                        OverrideReader& reader) {
    const Json& list = json_path(document, {"bar", "series"});
    // The outer key is the series and the inner one the category, so they change places when
    // passed to the reader, which takes the category first.
    for_each_keyed(list, [&](const std::string& series, const Json& item) {
        const Json& overrides = json_member(item, "overrides");
        if (!overrides.is_object()) return;
        for (const auto& [category, entry] : overrides.items()) {
            if (strokes) reader.stroke(category, series, entry);
            if (colors && list.is_array() && rules.kept(category, series)) reader.color(category, series, entry);
        }
    });
}

// `<type>.overrides[c][s]`.
void read_typed_overrides(const Json& document, std::string_view type, bool colors, const ColorRules& rules,
                          OverrideReader& reader) {
    const Json& overrides = json_path(document, {type, "overrides"});
    if (!overrides.is_object()) return;
    for (const auto& [category, column] : overrides.items()) {
        if (!column.is_object()) continue;
        for (const auto& [series, entry] : column.items()) {
            // The stroke is taken before the key rules are asked, so one under a key that is no
            // index, or one past the chart's counts, is still stored and can be found by that same
            // text.
            reader.stroke(category, series, entry);
            if (colors && rules.kept(category, series)) reader.color(category, series, entry);
        }
    }
}

}  // namespace

const SegmentOwnStroke& SegmentOverrides::stroke_at(std::string_view category, std::string_view series) const {
    static const SegmentOwnStroke kNone;
    const auto column = by_category.find(category);
    if (column == by_category.end()) return kNone;
    const auto own = column->second.find(series);
    // A record may exist for its colour alone, so the optional stroke is tested before it is
    // dereferenced.
    return own == column->second.end() || !own->second.stroke ? kNone : *own->second.stroke;
}

const std::string* SegmentOverrides::color_at(std::size_t category, std::size_t series) const {
    // Plain index text is enough to find a colour, because ColorRules let through no other
    // spelling.
    const auto column = by_category.find(index_key(category));
    if (column == by_category.end()) return nullptr;
    const auto own = column->second.find(index_key(series));
    return own == column->second.end() || !own->second.color ? nullptr : &*own->second.color;
}

const std::string* SegmentOverrides::spreadsheet_at(std::size_t category, std::size_t series) const {
    const auto it = spreadsheet.find({category, series});
    return it == spreadsheet.end() ? nullptr : &it->second;
}

std::size_t SegmentOverrides::color_count_for_tests() const {
    std::size_t n = 0;
    // Records that hold just a stroke add 0, so this can be less than the number of records.
    for (const auto& [category, column] : by_category)
        for (const auto& [series, entry] : column) n += entry.color.has_value();
    return n;
}

SegmentOverrides read_segment_overrides(const Json& document, std::string_view chart_type, std::size_t categories,
                                        std::size_t series) {
    SegmentOverrides o;
    OverrideReader reader(o);
    const ColorRules rules{categories, series};
    if (chart_type == "mekko" || chart_type == "barMekko") {
        read_typed_overrides(document, chart_type, true, rules, reader);
    } else if (chart_type == "waterfall") {
        // A waterfall takes strokes from its own member and colours from `bar.series`. The two
        // passes fill different fields, so neither overwrites the other.
        read_typed_overrides(document, chart_type, false, rules, reader);
        read_bar_overrides(document, false, true, rules, reader);
    } else {
        read_bar_overrides(document, true, true, rules, reader);
    }
    const Json& rows = json_member(document, "seriesDataColors");
    // The table's first row and first column are passed over: with 2 series and 2 categories, rows
    // 1 and 2 and cells 1 and 2 are read. Short rows simply give fewer colours, and a cell that is
    // not a text gives none.
    for (std::size_t s = 0; rows.is_array() && s < series && s + 1 < rows.size(); ++s) {
        const Json& row = rows[s + 1];
        for (std::size_t c = 0; row.is_array() && c < categories && c + 1 < row.size(); ++c)
            if (const std::optional<std::string_view> text = json_text(row[c + 1]))
                o.spreadsheet.emplace(std::pair{c, s}, std::string(*text));
    }
    return o;
}

}  // namespace kg::chart

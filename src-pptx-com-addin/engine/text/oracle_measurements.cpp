/*
 * Turns the oracle's JSON into records and into a hash table that answers width questions. Parsing
 * keeps every entry with a text `api`, even one that lacks a width or font, and indexing then
 * decides which of them may answer. The index and the look-up both build their keys with
 * make_measurement_key, so a change to the key rule reaches both sides at once.
 */
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"

#include <cmath>
#include <functional>
#include <limits>

#include "base/float_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart::text {

namespace {

std::string string_or_empty(const Json& value) { return std::string(json_text(value).value_or("")); }

// "'Segoe UI', Arial" -> "Segoe UI": first item of the list, trimmed, quotes
// removed from both ends.
std::string first_family(std::string_view list) {
    const std::size_t comma = list.find(',');
    if (comma != std::string_view::npos) list = list.substr(0, comma);
    // Trimming comes before the quotes are stripped and is not repeated, so spaces inside the
    // quotes stay part of the name.
    list = trim_unicode_space(list);
    while (!list.empty() && (list.front() == '"' || list.front() == '\'')) list.remove_prefix(1);
    while (!list.empty() && (list.back() == '"' || list.back() == '\'')) list.remove_suffix(1);
    return std::string(list);
}

// A number, or a text such as "15.996px".
std::optional<double> font_size_px(const Json& value) {
    if (const auto number = json_number(value)) return number;
    const auto raw = json_text(value);
    if (!raw) return std::nullopt;
    std::string_view text = trim_unicode_space(*raw);
    if (text.size() < 2 || !text.ends_with("px")) return std::nullopt;
    text.remove_suffix(2);
    return parse_float_text(trim_unicode_space(text));
}

// The widest line of a wrapped measurement; a NaN never replaces a number
// already found, and a number replaces a NaN.
std::optional<double> widest_line(const Json& lines) {
    std::optional<double> widest;
    if (!lines.is_array()) return widest;
    for (const Json& line : lines) {
        const auto w = read_json_number(json_member(line, "width"));
        if (!w) continue;
        // Widths 10, NaN, 12 give 12; a list with only NaN widths gives NaN, and one without
        // readable widths gives none.
        if (!widest || std::isnan(*widest) || (!std::isnan(*w) && *w > *widest)) widest = *w;
    }
    return widest;
}

// Where a renderer measured one of its rendered label boxes, the box's
// vertical offset and the renderer's name.
constexpr std::string_view kLabelBoxMeasurer = ".measureRenderedLabelBox";

void read_label_box(const Json& entry, const Json& result, RecordedMeasurement& m) {
    const auto y = read_json_number(json_member(result, "y"));
    // Leaving here also leaves the owner unset, which keeps the rule that an owner appears only
    // together with `y`.
    if (!y || !std::isfinite(*y)) return;
    m.y = y;
    const auto measured_by = json_text(json_member(entry, "measuredBy"));
    if (measured_by && measured_by->ends_with(kLabelBoxMeasurer))
        m.owner = std::string(measured_by->substr(0, measured_by->size() - kLabelBoxMeasurer.size()));
}

// Lower is better. The -1 keeps an api out of the lookup altogether, as happens to
// "legend.getDimensions", whose sizes describe a legend and not a text.
int api_priority(std::string_view api) {
    if (api == "pretext.layoutWithLines") return 0;
    if (api == "measureText") return 1;
    if (api == "getBBox") return 2;
    return -1;
}

}  // namespace

std::optional<double> read_json_number(const Json& value) {
    if (const auto number = json_number(value)) return number;
    if (const auto text = json_text(value)) {
        const std::string_view s = *text;
        if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<double>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

std::size_t MeasurementKeyHash::operator()(const MeasurementKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    // Shifted copies of the hash so far are mixed into each step, so the order of the parts counts
    // and a text and family that trade places normally hash differently.
    h ^= std::hash<std::string>{}(key.family) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<std::int64_t>{}(key.size_key) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

MeasurementKey make_measurement_key(std::string_view text, std::string_view family, double size_px) {
    // Lowering the family here lets the hash and the equality test compare plain bytes. Sizes 0.01
    // px apart stay distinct, 15.99 giving 1599 and 16 giving 1600.
    return MeasurementKey{std::string(text), ascii_lower(family),
                          saturating_cast<std::int64_t>(std::round(size_px * 100))};
}

std::vector<RecordedMeasurement> parse_oracle_measurements(const Json& oracle) {
    std::vector<RecordedMeasurement> out;
    const Json& fonts = json_member(oracle, "fonts");
    const Json& list = json_member(oracle, "measurements");
    // Without a list the result is empty, so the lookup built from it is empty too and
    // oracle_width answers nothing.
    if (!list.is_array()) return out;
    out.reserve(list.size());
    for (const Json& entry : list) {
        const auto api = json_text(json_member(entry, "api"));
        if (!api) continue;
        RecordedMeasurement m;
        m.api = std::string(*api);

        const Json& result = json_member(entry, "result");
        // The result's shape depends on the api: legends name their sides differently, and wrapped
        // layouts hold a list of lines whose widest one stands for the whole.
        if (m.api == "legend.getDimensions") {
            m.width = read_json_number(json_member(result, "legendWidth"));
            m.height = read_json_number(json_member(result, "legendHeight"));
        } else if (m.api == "pretext.layoutWithLines") {
            const Json& lines = json_member(result, "lines");
            m.width = widest_line(lines);
            m.height = read_json_number(json_member(result, "height"));
            // A count of 0 keeps the entry out of the lookup, which wants exactly one line from
            // this api.
            m.line_count = lines.is_array() ? lines.size() : 0;
        } else {
            m.width = read_json_number(json_member(result, "width"));
            m.height = read_json_number(json_member(result, "height"));
        }
        if (m.api == "getBBox") read_label_box(entry, result, m);

        const auto index = json_whole(json_member(entry, "font"));
        // The font is an index into the shared list; a missing, fractional or out-of-range index,
        // or a slot that is no object, leaves both family and size absent.
        if (index && fonts.is_array() && *index < fonts.size() && fonts[*index].is_object()) {
            const Json& font = fonts[*index];
            // A font object without a family gives an empty name, not an absent one, so such an
            // entry can still be indexed under the empty family.
            m.font_family = first_family(string_or_empty(json_member(font, "font-family")));
            m.font_size = font_size_px(json_member(font, "font-size"));
        }

        const auto max_width = read_json_number(json_member(entry, "maxWidth"));
        // An infinite or NaN limit is dropped, so a text laid out with "Infinity" counts as
        // unlimited and may enter the lookup.
        if (max_width && std::isfinite(*max_width)) m.max_width = max_width;

        m.text = string_or_empty(json_member(entry, "text"));
        if (const auto subject = json_text(json_member(entry, "subject"))) m.subject = std::string(*subject);
        m.fit = json_is_true(json_member(entry, "fit"));
        out.push_back(std::move(m));
    }
    return out;
}

OracleLookup index_oracle_measurements(const std::vector<RecordedMeasurement>& measurements) {
    struct Stored {
        MeasuredSize size;
        int priority;
    };
    // The priority is needed only while entries compete for a key; the finished lookup keeps the
    // size alone.
    std::unordered_map<MeasurementKey, Stored, MeasurementKeyHash> best;
    for (const auto& m : measurements) {
        const int priority = api_priority(m.api);
        if (priority < 0 || !m.font_family || !m.font_size || !m.width) continue;
        // Only single-line texts measured without a width limit count.
        if (priority == 0 && (m.max_width || m.line_count != 1)) continue;
        auto key = make_measurement_key(m.text, *m.font_family, *m.font_size);
        const Stored candidate{{*m.width, m.height.value_or(0)}, priority};
        // An existing entry is left as it is and replaced only by a strictly better priority: a
        // "getBBox" (2) gives way to a later "measureText" (1), and a second "measureText" changes
        // nothing.
        const auto [it, inserted] = best.try_emplace(std::move(key), candidate);
        if (!inserted && priority < it->second.priority) it->second = candidate;
    }
    OracleLookup lookup;
    lookup.reserve(best.size());
    for (auto& [key, stored] : best) lookup.emplace(key, stored.size);
    return lookup;
}

OracleMeasurements load_oracle_measurements(const Json& oracle) {
    OracleMeasurements record;
    record.measurements = parse_oracle_measurements(oracle);
    // Indexing reads the records just parsed, so it has to follow the line above.
    record.lookup = index_oracle_measurements(record.measurements);
    record.final_layout = json_member(json_member(oracle, "final"), "layout");
    return record;
}

std::optional<MeasuredSize> oracle_width(const OracleLookup& lookup, std::string_view text,
                                         std::string_view family, double size_px) {
    // Spares building a key, with its two string copies, when nothing is recorded.
    if (lookup.empty()) return std::nullopt;
    const auto it = lookup.find(make_measurement_key(text, family, size_px));
    if (it == lookup.end()) return std::nullopt;
    return it->second;
}

}  // namespace kg::chart::text

/*
 * Turns per-series values into stacked waterfall columns and picks the colours of their bars and
 * segments. One pass from left to right keeps two states in step: the running total and a list of
 * what each series has carried so far. Ordinary columns add to both, while a total column inside a
 * run only reads them. The colour functions are independent of that pass and look up the document
 * on each call, falling back from the most specific setting to a fixed default.
 */
#include "engine/waterfall/waterfall_columns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/json_read.h"
#include "engine/style/palette_color.h"

namespace kg::engine {
namespace {

struct ColumnFlags {
    bool is_total = false;
    bool start_bar = false;
    bool show_segments = false;
};

ColumnFlags read_column_flags(const Json& document, std::size_t i) {
    const Json& column = json_member(json_path(document, {"waterfall", "columns"}), index_key(i));
    ColumnFlags f;
    // The first column is a total whatever the document says; a missing flag elsewhere reads as
    // false.
    f.is_total = i == 0 || json_is_true(json_member(column, "isTotal"));
    f.start_bar = json_is_true(json_member(column, "startBar"));
    f.show_segments = json_is_true(json_member(column, "showSegments"));
    return f;
}

// Adds v to the series' carry; a carry that comes to exactly 0 leaves the
// list, a new one joins at its end.
void add_to_carry(std::vector<WaterfallSegment>& carries, std::size_t series, double v) {
    auto it = std::find_if(carries.begin(), carries.end(),
                           [series](const WaterfallSegment& c) { return c.series == series; });
    if (it == carries.end()) {
        carries.push_back({series, v});
        return;
    }
    it->value += v;
    // The comparison is exact: 0.1 + 0.2 - 0.3 leaves a tiny remainder, so that carry stays. A
    // series erased here rejoins at the end if it returns, which changes the segment order of
    // later totals.
    if (it->value == 0) carries.erase(it);
}

// A colour text that counts as set: present, not empty, not "spreadsheet".
std::optional<std::string> usable_color(const Json& value) {
    auto text = json_text(value);
    if (!text || text->empty() || *text == "spreadsheet") return std::nullopt;
    return std::string(*text);
}

}  // namespace

// With one series holding 10 and -4 and column 2 marked as a total, column 0 runs from 0 to 10 and
// column 1 from 10 to 6. Column 2 shows the carried 6 and has start and end both at 6, because its
// delta stays 0.
std::vector<WaterfallColumn> compute_waterfall_columns(
    const std::vector<std::vector<double>>& series_values, std::size_t category_count,
    const Json& document) {
    std::vector<WaterfallColumn> columns;
    columns.reserve(category_count);
    std::vector<WaterfallSegment> carries;
    double running = 0;
    for (std::size_t i = 0; i < category_count; ++i) {
        ColumnFlags flags = read_column_flags(document, i);
        // Both states must be reset together, or later totals would show segments of the run
        // before this bar.
        if (i > 0 && flags.start_bar) {
            running = 0;
            carries.clear();
        }
        WaterfallColumn col;
        col.is_total = flags.is_total;
        col.start_bar = flags.start_bar;
        col.show_segments = flags.show_segments;
        col.opens_run = i == 0 || flags.start_bar;
        // A total that opens a run has nothing to sum up, so it is built from its own values. Any
        // other total ignores the values given for its category.
        if (col.opens_run || !flags.is_total) {
            for (std::size_t s = 0; s < series_values.size(); ++s) {
                double v = i < series_values[s].size() ? series_values[s][i] : 0;
                // A NaN let through would spread into the running total of the columns after it. A
                // series shorter than the category count supplies 0 and is skipped here too.
                if (v == 0 || std::isnan(v)) continue;
                col.segments.push_back({s, v});
                add_to_carry(carries, s, v);
                if (v > 0) col.positive_extent += v;
                else col.negative_extent += v;
                col.delta += v;
            }
        } else {
            for (const WaterfallSegment& c : carries) {
                if (c.value == 0) continue;
                col.segments.push_back(c);
                if (c.value > 0) col.positive_extent += c.value;
                else col.negative_extent += c.value;
            }
            // Without segments the bar spans only the net: carries of 8 and -3 give extents 5 and
            // 0 instead of 8 and -3. The segment list stays filled either way.
            if (!flags.show_segments) {
                col.positive_extent = std::max(running, 0.0);
                col.negative_extent = std::min(running, 0.0);
            }
        }
        col.start_total = running;
        col.end_total = running + col.delta;
        // Copied after this column's values went in, so the snapshot describes the level at its
        // end.
        col.carries = carries;
        running = col.end_total;
        columns.push_back(std::move(col));
    }
    return columns;
}

std::string waterfall_bar_color(const Json& document, std::size_t column) {
    const Json& waterfall = json_member(document, "waterfall");
    const Json& override_color =
        json_path(json_member(json_member(waterfall, "overrides"), index_key(column)),
                  {"total", "color"});
    // An override text decides even when it is "spreadsheet".
    const Json& chosen =
        json_text(override_color) ? override_color : json_member(waterfall, "totalBarColor");
    // An override of "spreadsheet" or an empty one therefore ends in this grey and does not fall
    // through to totalBarColor.
    return usable_color(chosen).value_or("#808080");
}

std::string waterfall_segment_color(const Json& document, std::size_t column,
                                    std::size_t series) {
    const Json& entry = json_member(
        json_member(json_path(document, {"waterfall", "overrides"}), index_key(column)),
        index_key(series));
    if (auto c = usable_color(json_member(entry, "color"))) return *c;
    auto legend = json_text(json_element(json_path(document, {"legend", "colors"}), series));
    if (legend && !legend->empty()) return std::string(*legend);
    // The index wraps, so series beyond the palette's length reuse its colours from the start.
    return std::string(kSeriesPalette[series % kSeriesPalette.size()]);
}

}  // namespace kg::engine

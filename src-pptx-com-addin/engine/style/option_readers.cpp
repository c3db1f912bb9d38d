/*
 * Reads single values out of loosely typed option documents, replacing missing or mismatched ones
 * by a default or by none. Results are returned as own values or copies, so the caller's document
 * stays untouched.
 */
#include "src-pptx-com-addin/engine/style/option_readers.h"

#include "base/float_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"

namespace kg::chart {

std::string read_axis_color(const Json& axis_options) {
    return std::string(json_text(json_member(axis_options, "axisColor")).value_or("#666666"));
}

double read_axis_width(const Json& axis_options) {
    return json_number(json_member(axis_options, "axisWidth")).value_or(1.0);
}

std::optional<double> layered_option_number(const Json& first, const Json& second, const Json& third,
                                            std::string_view key) {
    for (const Json* layer : {&first, &second, &third}) {
        const Json& v = json_member(*layer, key);
        // Only null passes the decision on: with null, true and 5 in the three layers, the second
        // one decides and the result is none.
        if (v.is_null()) continue;
        if (const auto number = json_number(v)) return number;
        if (const auto text = json_text(v)) return parse_float_text(*text);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Json> series_entry_value(const Json& value, bool total, std::uint64_t index) {
    if (total) {
        const Json* v = json_find(value, "total");
        return v ? std::optional<Json>(*v) : std::nullopt;
    }
    // The bounds test runs on the 64-bit index before the cast, so the cast cannot cut off a large
    // index and pick a wrong element.
    if (value.is_array() && index < value.size()) return value[static_cast<std::size_t>(index)];
    const Json* v = json_find(value, index_key(index));
    // Testing the pointer rather than the value keeps a stored null apart from a missing entry.
    return v ? std::optional<Json>(*v) : std::nullopt;
}

Json text_options_with_markup_color(const Json& options) {
    Json copy = options;
    const std::string_view source = json_text(json_member(options, "text")).value_or(std::string_view());
    // Options that are not an object cannot take the member, so their copy goes back unchanged
    // even when the markup names a colour.
    if (auto color = html_text_color(source); color && copy.is_object()) copy["fontColor"] = std::move(*color);
    return copy;
}

}  // namespace kg::chart

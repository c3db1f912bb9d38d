#include "src-pptx-com-addin/engine/style/option_readers.h"

#include "base/float_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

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
    if (value.is_array() && index < value.size()) return value[static_cast<std::size_t>(index)];
    const Json* v = json_find(value, index_key(index));
    return v ? std::optional<Json>(*v) : std::nullopt;
}

std::optional<std::string> seed_palette_colors(std::string_view text) {
    const std::string lowered = ascii_lower(text);
    std::size_t pos = 0;
    while ((pos = lowered.find("color", pos)) != std::string::npos) {
        const std::size_t name_start = pos;
        pos += 5;
        // "background-color" and "data-color" name other things.
        if (name_start > 0 && is_name_char(lowered[name_start - 1])) continue;
        std::size_t i = pos;
        while (i < lowered.size() && is_space(lowered[i])) ++i;
        if (i >= lowered.size() || (lowered[i] != ':' && lowered[i] != '=')) continue;
        const bool attribute = lowered[i] == '=';
        ++i;
        while (i < lowered.size() && is_space(lowered[i])) ++i;
        std::size_t end = i;
        if (attribute && i < lowered.size() && (lowered[i] == '"' || lowered[i] == '\'')) {
            const char quote = lowered[i++];
            end = lowered.find(quote, i);
            if (end == std::string::npos) end = lowered.size();
        } else if (attribute) {
            while (end < lowered.size() && !is_space(lowered[end]) && lowered[end] != '>') ++end;
        } else {
            while (end < lowered.size() && lowered[end] != ';' && lowered[end] != '"' && lowered[end] != '\'' &&
                   lowered[end] != '>')
                ++end;
        }
        const std::string_view value = trim_unicode_space(std::string_view(lowered).substr(i, end - i));
        if (!value.empty()) return std::string(value);
    }
    return std::nullopt;
}

Json text_options_with_markup_color(const Json& options) {
    Json copy = options;
    const std::string_view source = json_text(json_member(options, "text")).value_or(std::string_view());
    if (auto color = seed_palette_colors(source); color && copy.is_object()) copy["fontColor"] = std::move(*color);
    return copy;
}

}  // namespace kg::chart

#include "engine/style/option_readers.h"

#include "engine/util/float_text.h"
#include "engine/util/unicode_text.h"

namespace kg::engine {

namespace {

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

std::string read_axis_color(const Json& axis_options) {
    const Json* v = member(axis_options, "axisColor");
    return v && v->is_string() ? v->get<std::string>() : std::string("#666666");
}

double read_axis_width(const Json& axis_options) {
    const Json* v = member(axis_options, "axisWidth");
    return v && v->is_number() ? v->get<double>() : 1.0;
}

std::optional<double> layered_option_number(const Json& first, const Json& second, const Json& third,
                                            std::string_view key) {
    for (const Json* layer : {&first, &second, &third}) {
        const Json* v = member(*layer, key);
        if (!v || v->is_null()) continue;
        if (v->is_number()) return v->get<double>();
        if (v->is_string()) return parse_float_text(v->get_ref<const std::string&>());
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Json> series_entry_value(const Json& value, bool total, std::uint64_t index) {
    if (total) {
        const Json* v = member(value, "total");
        return v ? std::optional<Json>(*v) : std::nullopt;
    }
    if (value.is_array() && index < value.size()) return value[static_cast<std::size_t>(index)];
    const Json* v = member(value, std::to_string(index));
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
    const Json* text = member(options, "text");
    const std::string_view source = text && text->is_string() ? std::string_view(text->get_ref<const std::string&>())
                                                              : std::string_view();
    if (auto color = seed_palette_colors(source); color && copy.is_object()) copy["fontColor"] = std::move(*color);
    return copy;
}

}  // namespace kg::engine

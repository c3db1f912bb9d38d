#include "src-pptx-com-addin/ui-model/settings/value_text.h"

#include "base/number_text.h"
#include "base/unicode_text.h"

namespace kg::addin {

namespace {

bool is_js_space(char32_t c) { return c == 0xFEFF || is_unicode_white_space(c); }

}  // namespace

std::string_view js_trim_text(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t pos = begin;
        if (!is_js_space(next_scalar(text, pos))) break;
        begin = pos;
    }
    // The end of the last character that is not white space.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();)
        if (!is_js_space(next_scalar(text, pos))) end = pos;
    return text.substr(begin, end - begin);
}

std::string format_number_text(double x) { return plain_decimal(x); }

std::string json_value_to_text(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float: return format_number_text(value.get<double>());
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::array: {
            std::string out;
            bool first = true;
            for (const Json& item : value) {
                if (!first) out += ',';
                first = false;
                if (!item.is_null()) out += json_value_to_text(item);
            }
            return out;
        }
        default: return "[object Object]";
    }
}

std::vector<Json> normalize_color_entries(const std::vector<Json>& entries) {
    std::vector<Json> out;
    out.reserve(entries.size());
    for (const Json& entry : entries) {
        const std::string_view text = entry.is_string() ? js_trim_text(entry.get_ref<const std::string&>()) : "";
        if (text.empty() || (text.front() != '#' && text != "spreadsheet")) out.emplace_back("#" + std::string(text));
        else out.emplace_back(std::string(text));
    }
    return out;
}

std::size_t utf16_units(std::string_view text) { return utf16_length(text); }

std::string utf16_prefix(std::string_view text, std::size_t units) {
    std::string out;
    std::size_t taken = 0, pos = 0;
    while (pos < text.size() && taken < units) {
        const char32_t c = next_scalar(text, pos);
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        if (taken + width > units) {
            append_utf8(out, kReplacementCharacter);
            break;
        }
        append_utf8(out, c);
        taken += width;
    }
    return out;
}

}  // namespace kg::addin

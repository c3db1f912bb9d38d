/*
 * Reads and compares style values whose stored JSON form varies, giving none or a fixed default
 * for input that does not fit. The functions are independent of each other and keep no state.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"

#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

// "+7" and "07" both give 7; "", "+", "-1" and 18446744073709551616, one above the 64-bit maximum,
// give none.
std::optional<std::uint64_t> style_index_text(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::string> canonical_font_value(std::string_view key, const Json* value,
                                                std::string_view blank_colour) {
    const std::string* text = value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
    if (key == "fontStyle") return text && (*text == "italic" || *text == "oblique") ? "italic" : "normal";
    // Just these spellings count as bold: "600", "800" and the number 800 all give "normal".
    if (key == "fontWeight") {
        const bool bold = text ? (*text == "bold" || *text == "bolder" || *text == "700")
                               : value != nullptr && value->is_number() && value->get<double>() == 700.0;
        return bold ? "bold" : "normal";
    }
    // Searched as a part of the text, so "underline overline" gives "underline" as well.
    if (key == "textDecoration")
        return text && text->find("underline") != std::string::npos ? "underline" : "none";
    if (key == "fontColor") {
        const std::string_view trimmed = text ? trim_unicode_space(*text) : std::string_view();
        return trimmed.empty() ? std::string(blank_colour) : ascii_lower(trimmed);
    }
    return std::nullopt;
}

// Unlike in `json_scalar_truthy`, arrays and objects count as set here, even empty ones.
bool style_value_is_set(const Json* value) {
    if (value == nullptr || value->is_null()) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) {
        const double v = value->get<double>();
        return v != 0.0 || std::isnan(v);
    }
    if (value->is_string()) return !value->get_ref<const std::string&>().empty();
    return true;
}

// A path that is gone from `after` gives none, so this result alone cannot tell a removal from no
// change.
std::optional<PathOp> changed_path_set_op(const Json& before, const Json& after, std::string_view path) {
    const Json* old_value = get_path_value(before, path);
    const Json* new_value = get_path_value(after, path);
    if (new_value == nullptr) return std::nullopt;
    if (old_value != nullptr && strict_equal(*old_value, *new_value)) return std::nullopt;
    return PathOp::set(std::string(path), *new_value);
}

}  // namespace kg::addin

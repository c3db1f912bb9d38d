/*
 * Makes random ids, cuts texts short and builds small HTML previews of data-label parts. Both
 * preview builders walk their parts in order, shorten each text, and pass it to one helper that
 * escapes it and wraps it in a div. They count the value parts passed so far, and that count picks
 * the preset colour. They differ in how they treat a missing value and in which shortening they
 * use.
 */
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"

#include "base/unicode_text.h"

namespace kg::addin {

namespace {

constexpr std::string_view kIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

const char* preset_colour(std::size_t values_before) {
    return values_before == 0 ? "#444" : values_before == 1 ? "#666" : "#888";
}

// Takes the text unescaped and already shortened; cutting after the escaping could split an entity
// such as "&amp;".
std::string fragment(std::string_view colour, std::string_view weight, std::string_view text) {
    return "<div style=\"font-size:11px; line-height:1.1; color:" + std::string(colour) +
           "; font-weight:" + std::string(weight) + ";\">" + escape_html_text(text) + "</div>";
}

// The style's colour member when it is a non-empty text.
std::optional<std::string> style_colour(const Json& style, const char* key) {
    if (!style.is_object()) return std::nullopt;
    auto it = style.find(key);
    if (it == style.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

// Text ranges by UTF-16 code units.
std::string utf16_slice(const std::u16string& units, std::size_t from, std::size_t count) {
    return utf16_to_utf8(std::u16string_view(units).substr(from, count));
}

}  // namespace

// The state moves on with every character, so the next call continues the sequence, and the same
// starting state gives the same id again.
std::string random_alnum_id(std::uint64_t& state, std::size_t count) {
    std::string id;
    id.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned overflow is intended: the step works modulo 2^64.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Uses the upper 31 bits, because the low bits of such a generator repeat after short
        // periods.
        id += kIdAlphabet[(state >> 33) % kIdAlphabet.size()];
    }
    return id;
}

// The result is a view into the caller's text: "12px" gives "12", and a text that starts with no
// digit gives an empty view.
std::string_view leading_digits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return text.substr(0, n);
}

std::string shorten_text_middle(std::string_view text, std::size_t max_units) {
    const std::u16string units = utf8_to_utf16(text);
    // A limit under 3 leaves no room for the dots and would wrap the unsigned subtraction below,
    // so the text stays whole.
    if (units.size() <= max_units || max_units < 3) return std::string(text);
    // The odd unit goes to the head: a limit of 8 keeps 3 and 2, a limit of 7 keeps 2 and 2, so
    // "Revenue 2024" becomes "Re...24".
    const std::size_t head = (max_units - 3 + 1) / 2, tail = (max_units - 3) / 2;
    return utf16_slice(units, 0, head) + "..." + utf16_slice(units, units.size() - tail, tail);
}

// Counts code points, not bytes or UTF-16 units: "Marketing" has 9 and becomes "Mar...ng".
std::string abbreviate_text(std::string_view text) {
    const std::u32string chars = utf8_to_utf32(text);
    if (chars.size() <= 8) return std::string(text);
    return utf32_to_utf8(std::u32string_view(chars).substr(0, 3)) + "..." +
           utf32_to_utf8(std::u32string_view(chars).substr(chars.size() - 2));
}

std::string escape_html_text(std::string_view text) {
    std::string out;
    // Going byte by byte leaves UTF-8 intact, since none of these ASCII characters occurs inside a
    // multi-byte sequence.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string label_parts_preview_html(std::string_view parts, std::string_view label_text,
                                     std::optional<std::string_view> absolute_text,
                                     std::optional<std::string_view> percentage_text, const Json& style) {
    std::string html;
    // Counts the values shown so far. With "label|absolute|percentage" and the texts "Sales", "12"
    // and "30%", the fragments read "Sales", "12" and "(30%)", and the two values default to
    // "#444" and "#666".
    std::size_t k = 0;
    for (std::string_view part : split_at(parts, '|')) {
        std::string text, colour;
        std::string_view weight;
        if (part == "label") {
            text = label_text.empty() ? "<text>" : std::string(label_text);
            colour = style_colour(style, "fontColor").value_or("#444");
            weight = "500";
        } else {
            const std::optional<std::string_view> value = part == "absolute" ? absolute_text : percentage_text;
            // Skipped before the count goes up, so a percentage without its absolute value appears
            // first, with no parentheses.
            if (!value || value->empty()) continue;
            text = k >= 1 ? "(" + std::string(*value) + ")" : std::string(*value);
            const char* key = part == "absolute" ? "fontColorAbsolute"
                              : part == "percentage" ? "fontColorPercentage"
                                                     : "fontColor";
            colour = style_colour(style, key).value_or(preset_colour(k));
            weight = "400";
            ++k;
        }
        // The limit includes the parentheses: "(12345)" just fits, while "(123456)" becomes
        // "(1...6)".
        html += fragment(colour, weight, shorten_text_middle(text, 7));
    }
    return html;
}

std::string label_parts_option_html(const std::vector<std::string>& parts, std::string_view label_text,
                                    std::optional<std::string_view> absolute_text,
                                    std::optional<std::string_view> percentage_text) {
    std::string html;
    std::size_t k = 0;
    for (const std::string& part : parts) {
        std::string_view text;
        std::string colour = "#444";
        std::string_view weight = "500";
        if (part == "text") {
            text = label_text;
        } else {
            // Unlike in the preview above, a missing value is not skipped: it shows the
            // placeholder and still uses up a colour step.
            text = (part == "absolute" ? absolute_text : percentage_text).value_or("");
            colour = preset_colour(k);
            weight = "400";
            ++k;
        }
        html += fragment(colour, weight, abbreviate_text(text.empty() ? "<text>" : text));
    }
    return html;
}

}  // namespace kg::addin

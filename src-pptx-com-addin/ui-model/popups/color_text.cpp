/*
 * Turns colour texts into a canonical text or into float channels, trimming Unicode space first in
 * both cases. The canonical form is left to the engine's reader behind a prefix check, while the
 * channels are read here from plain hexadecimal digits.
 */
#include "src-pptx-com-addin/ui-model/popups/color_text.h"

#include "base/hex_digit.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::addin::popups {

std::optional<std::string> normalize_color_text(std::string_view text) {
    const std::string_view t = trim_unicode_space(text);
    // The engine's reader also knows two colour names; popups take none.
    if (!t.starts_with('#') && !t.starts_with("rgb(") && !t.starts_with("rgba(")) return std::nullopt;
    return chart::normalize_color(t);
}

std::optional<std::array<float, 4>> hex_color_to_rgba(std::string_view text) {
    std::string_view t = trim_unicode_space(text);
    while (t.starts_with('#')) t.remove_prefix(1);
    if (t.size() != 6) return std::nullopt;
    const std::optional<std::uint32_t> value = hex_uint32(t);
    if (!value) return std::nullopt;
    const std::uint32_t v = *value;
    // "#FF8000" gives 255, 128 and 0, hence about (1.0, 0.502, 0.0), with alpha fixed at 1.
    return std::array<float, 4>{float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, 1.0f};
}

// One unusable value discards the whole list, whereas no entries at all give an empty list, not
// none.
std::optional<std::vector<std::string>> color_texts_all(const std::vector<std::pair<std::string, Json>>& entries) {
    std::vector<std::string> out;
    for (const auto& [name, value] : entries) {
        if (!value.is_string()) return std::nullopt;
        std::optional<std::string> text = normalize_color_text(value.get_ref<const std::string&>());
        if (!text) return std::nullopt;
        out.push_back(std::move(*text));
    }
    return out;
}

}  // namespace kg::addin::popups

#include "src-pptx-com-addin/engine/style/color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/float_text.h"
#include "base/hex_digit.h"
#include "base/unicode_text.h"

namespace kg::chart {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";


// Rounds half away from zero and clamps into a channel; NaN gives 0.
int channel_value(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    if (r <= 0) return 0;
    if (r >= 255) return 255;
    return static_cast<int>(r);
}

// The part between "rgb(" / "rgba(" and the closing bracket; none when the
// text is not in that form.
std::optional<std::string_view> functional_body(std::string_view lowered) {
    std::string_view rest;
    if (lowered.starts_with("rgba(")) rest = lowered.substr(5);
    else if (lowered.starts_with("rgb(")) rest = lowered.substr(4);
    else return std::nullopt;
    if (rest.empty() || rest.back() != ')') return std::nullopt;
    rest.remove_suffix(1);
    return rest;
}

}  // namespace

std::string color_text_from_channels(double r, double g, double b) {
    std::string out = "#";
    for (const double c : {r, g, b}) {
        const int v = channel_value(c);
        out += kHexDigits[v >> 4];
        out += kHexDigits[v & 15];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> rgb_component(std::string_view body) {
    const auto parts = split_at(body, ',');
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
        const auto v = parse_float_text(trim_unicode_space(parts[i]));
        if (!v) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(channel_value(*v)));
    }
    return bytes;
}

std::optional<std::string> normalize_color(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    if (trimmed.empty()) return std::nullopt;
    const std::string lowered = ascii_lower(trimmed);
    if (lowered == "black") return "#000000";
    if (lowered == "white") return "#FFFFFF";

    if (const auto body = functional_body(lowered)) {
        // Once recognised, the functional form's failures are final.
        const auto bytes = rgb_component(*body);
        if (!bytes || bytes->size() != 3) return std::nullopt;
        return color_text_from_channels((*bytes)[0], (*bytes)[1], (*bytes)[2]);
    }

    if (trimmed.front() != '#') return std::nullopt;
    const std::string_view digits = trimmed.substr(1);
    for (const char c : digits)
        if (!is_hex_digit(c)) return std::nullopt;
    std::string out = "#";
    if (digits.size() == 3) {
        for (const char c : digits) out.append(2, ascii_upper(c));
    } else if (digits.size() == 6) {
        for (const char c : digits) out += ascii_upper(c);
    } else {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> parse_color_with_opacity(std::string_view text, double opacity) {
    const auto color = normalize_color(text);
    if (!color) return std::nullopt;
    // NaN opacity reads as fully opaque, like the clamp of any value above 1.
    const double a = std::isnan(opacity) ? 1.0 : std::fmax(0.0, std::fmin(1.0, opacity));
    double out[3];
    for (int i = 0; i < 3; ++i) {
        // normalize_color gives "#RRGGBB", six digits.
        const double c = hex_digit_value((*color)[1 + 2 * i]).value_or(0) * 16 + hex_digit_value((*color)[2 + 2 * i]).value_or(0);
        out[i] = c * a + (1 - a) * 255;
    }
    return color_text_from_channels(out[0], out[1], out[2]);
}

namespace {

std::optional<PaletteColor> match_palette_color_uncached(std::string_view text) {
    // A colour already in the normal form ("#" and six upper-case hex
    // digits, as most stored and derived colours are) is its own normal form.
    const bool normal = text.size() == 7 && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
                        });
    std::optional<std::string> color = normal ? std::optional<std::string>(std::string(text)) : normalize_color(text);
    if (!color) return std::nullopt;
    PaletteColor result{std::move(*color), 0, 0};
    for (std::size_t i = 0; i < kSeriesPalette.size(); ++i) {
        // Both in upper case: equal without case folding.
        if (result.color == kSeriesPalette[i]) {
            result.palette = 1;
            result.palette_index = static_cast<std::uint32_t>(i);
            break;
        }
    }
    return result;
}

// The last few colour texts matched on this thread and their answers: a
// drawing restyles thousands of elements from a handful of series and stroke
// colours, and each match would normalise and search the palette again.
struct PaletteMatchMemo {
    static constexpr std::size_t kEntries = 4;
    std::array<std::string, kEntries> texts;
    std::array<std::optional<PaletteColor>, kEntries> answers;
    std::size_t filled = 0;
    std::size_t next = 0;
};

}  // namespace

std::optional<PaletteColor> match_palette_color(std::string_view text) {
    // Long texts (rare) are not kept: the memo holds short colour texts.
    if (text.size() > 32) return match_palette_color_uncached(text);
    thread_local PaletteMatchMemo memo;
    for (std::size_t i = 0; i < memo.filled; ++i)
        if (memo.texts[i] == text) return memo.answers[i];
    std::optional<PaletteColor> answer = match_palette_color_uncached(text);
    const std::size_t slot = memo.next;
    memo.texts[slot].assign(text);
    memo.answers[slot] = answer;
    memo.next = (slot + 1) % PaletteMatchMemo::kEntries;
    if (memo.filled < PaletteMatchMemo::kEntries) ++memo.filled;
    return answer;
}

std::optional<FillColor> parse_fill_color(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    if (trimmed.empty()) return std::nullopt;
    const std::string lowered = ascii_lower(trimmed);
    if (lowered == "transparent" || lowered == "none") return std::nullopt;

    double alpha = 1.0;
    if (lowered.starts_with("rgba(") && lowered.size() > 5 && lowered.back() == ')') {
        const std::string_view body = std::string_view(lowered).substr(5, lowered.size() - 6);
        const auto parts = split_at(body, ',');
        if (parts.size() >= 4) {
            const auto v = parse_float_text(trim_unicode_space(parts[3]));
            // A NaN alpha counts as unparsable.
            if (v && !std::isnan(*v)) alpha = *v;
        }
    }
    alpha = std::fmax(0.0, std::fmin(1.0, alpha));
    if (alpha <= 0) return std::nullopt;

    auto color = match_palette_color(lowered);
    if (!color) return std::nullopt;
    return FillColor{std::move(*color), alpha};
}

}  // namespace kg::chart

/*
 * Does the arithmetic behind the overlay's drawing and pickers; each function works on its
 * arguments alone and shares no state with the rest. Input that can't be used comes back as an
 * empty optional, or in the case of frame matching as an unchanged copy, so callers test the
 * result instead of catching errors. The palette builder is the one function that relies on
 * another here: it reads its own hue strings back through the colour parser to mix the tints and
 * shades.
 */
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/unicode_text.h"

namespace kg::addin::overlay {

IntRect union_rects(const IntRect& a, const IntRect& b) {
    // An empty rectangle must not take part in the min and max, or its coordinates would stretch
    // the union towards a place that covers nothing. With both empty, b is returned.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

std::optional<IntRect> inflate_and_clip_rect(const IntRect& r, std::int32_t m, const IntRect& c) {
    if (r.empty()) return std::nullopt;
    // The sums run in 64 bits and are clamped, so a rectangle near the INT32 limits stays at the
    // limit instead of overflowing.
    auto sub = [](std::int32_t a, std::int32_t b) { return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) - b, INT32_MIN, INT32_MAX)); };
    auto add = [](std::int32_t a, std::int32_t b) { return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, INT32_MIN, INT32_MAX)); };
    const IntRect out{std::max(sub(r.left, m), c.left), std::max(sub(r.top, m), c.top), std::min(add(r.right, m), c.right),
                      std::min(add(r.bottom, m), c.bottom)};
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<FrameBox> match_frame_sizes(const std::vector<FrameBox>& frames, std::size_t reference, int mode) {
    std::vector<FrameBox> out = frames;
    if (reference >= frames.size()) return out;
    // Refers to the input and not to the copy being changed, so the reference size holds
    // throughout the loop.
    const FrameBox& ref = frames[reference];
    for (FrameBox& f : out) {
        if (mode != 1) f.width = ref.width;
        if (mode != 0) f.height = ref.height;
    }
    return out;
}

std::optional<SlideMapping> slide_pixel_mapping(double x0, double x1000, double y0, double y1000) {
    const double sx = (x1000 - x0) / 1000, sy = (y1000 - y0) / 1000;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(sx) || !std::isfinite(sy)) return std::nullopt;
    // Written as a negated comparison on each axis; a collapsed or mirrored axis gives no mapping,
    // which keeps later divisions by the scale away from zero.
    if (!(sx > 0) || !(sy > 0)) return std::nullopt;
    return SlideMapping{x0, y0, sx, sy};
}

std::optional<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> parse_swatch_rgb(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    bool negative = false;
    // The sign takes one of the six places: "#+0000F" reads as 15. It is stripped here because
    // from_chars accepts no plus.
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    // Parsing must reach the last character, otherwise "#12G456" would pass as 0x12.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (negative) v = -v;
    const auto bits = std::uint32_t(v);
    return std::tuple{std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)};
}

std::vector<std::string> swatch_palette_colors() {
    static constexpr std::array<const char*, 8> kGreys = {"#000000", "#242424", "#484848", "#6D6D6D",
                                                          "#919191", "#B6B6B6", "#DADADA", "#FFFFFF"};
    static constexpr std::array<const char*, 8> kHues = {"#8B0000", "#FF4500", "#FFD700", "#ADFF2F",
                                                         "#1E90FF", "#0000FF", "#8B00FF", "#FF00FF"};
    std::vector<std::string> out(kGreys.begin(), kGreys.end());
    out.insert(out.end(), kHues.begin(), kHues.end());
    auto text = [](double r, double g, double b) {
        // Seven characters and the terminator, which fits as long as each channel stays within 0
        // to 255.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", unsigned(r), unsigned(g), unsigned(b));
        return std::string(buffer);
    };
    for (double f : {0.7, 0.35})
        for (const char* hue : kHues) {
            const auto [r, g, b] = parse_swatch_rgb(hue).value_or(std::tuple{0, 0, 0});
            // Moves a channel the fraction f of its way to 255, rounded: 139 at 0.7 gives 220.
            auto tint = [f](double c) { return std::floor((255 - c) * f + c + 0.5); };
            out.push_back(text(tint(r), tint(g), tint(b)));
        }
    for (double f : {0.15, 0.3, 0.5})
        for (const char* hue : kHues) {
            const auto [r, g, b] = parse_swatch_rgb(hue).value_or(std::tuple{0, 0, 0});
            auto shade = [f](double c) { return std::floor(c * (1 - f) + 0.5); };
            out.push_back(text(shade(r), shade(g), shade(b)));
        }
    return out;
}

std::optional<std::string> style_declaration_value(std::string_view name, std::string_view declaration) {
    // Splits at the first colon only, so a value may hold colons itself.
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    if (trim_unicode_space(declaration.substr(0, colon)) != name) return std::nullopt;
    const std::string_view value = trim_unicode_space(declaration.substr(colon + 1));
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::vector<SnapTick> scale_snap_ticks(std::vector<SnapTick> ticks, double origin_x, double origin_y) {
    // Colour and width keep their values; only the end points change.
    for (SnapTick& t : ticks) {
        t.x1 = t.x1 * 0.75 + origin_x;
        t.y1 = t.y1 * 0.75 + origin_y;
        t.x2 = t.x2 * 0.75 + origin_x;
        t.y2 = t.y2 * 0.75 + origin_y;
    }
    return ticks;
}

}  // namespace kg::addin::overlay

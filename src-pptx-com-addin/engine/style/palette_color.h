// Paint values carried by draw elements: a canonical colour text tagged with
// its slot in the series palette, and a fill colour with its alpha.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kg::chart {

// The eight-colour series palette; series s takes entry s mod 8.
inline constexpr std::array<std::string_view, 8> kSeriesPalette = {
    "#8B0000", "#FF4500", "#FFD700", "#ADFF2F", "#1E90FF", "#0000FF", "#8B00FF", "#FF00FF",
};

// The paint of a fill or stroke slot.
struct PaletteColor {
    std::string color;           // "#RRGGBB", upper-case digits
    std::uint32_t palette = 0;   // 1 when `color` equals a palette entry
    std::uint32_t palette_index = 0;  // that entry's index; meaningful only when palette is 1

    friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

// A fill: its colour and an alpha in (0, 1].
struct FillColor {
    PaletteColor color;
    double alpha = 1.0;

    friend bool operator==(const FillColor&, const FillColor&) = default;
};

}  // namespace kg::chart

// The four sides of the plot and a value per side.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kg::chart {

// In the byte order of the names, the order in which per-side records are
// visited and written.
enum class Side : std::uint8_t { Bottom = 0, Left = 1, Right = 2, Top = 3 };

inline constexpr std::array<Side, 4> kAllSides{Side::Bottom, Side::Left, Side::Right, Side::Top};

// "bottom", "left", "right", "top": the document's and the reports' names.
constexpr std::string_view side_name(Side side) {
    switch (side) {
        case Side::Bottom: return "bottom";
        case Side::Left: return "left";
        case Side::Right: return "right";
        case Side::Top: return "top";
    }
    return "bottom";
}

// The side of a name; none for any other text (compared exactly).
constexpr std::optional<Side> side_from_name(std::string_view name) {
    for (Side s : kAllSides)
        if (side_name(s) == name) return s;
    return std::nullopt;
}

// One value per side.
template <class T>
struct PerSide {
    T bottom{}, left{}, right{}, top{};

    T& operator[](Side side) { return side == Side::Left ? left : side == Side::Right ? right : side == Side::Top ? top : bottom; }
    const T& operator[](Side side) const {
        return side == Side::Left ? left : side == Side::Right ? right : side == Side::Top ? top : bottom;
    }
    friend bool operator==(const PerSide&, const PerSide&) = default;
};

}  // namespace kg::chart

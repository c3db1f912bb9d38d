// Marks over a painted cell that are no cell formatting: what the
// PowerPoint-host mode puts on a chart's data cells (the header fills and
// rules of the chart's layout, tags). The grid asks the provider attached
// to the UI state once per visible cell and draws the answer over the cell
// (a fill of the whole cell, 2-point rules along its bottom and right
// edges, up to two tags), clipped with the cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/geometry/geometry.h"

namespace kg::sheet::ui {

struct CellTag {
    std::string text;
    bool blue = true;          // else the amber tag
    bool right_arrow = true;   // else a down arrow
    bool top_right = true;     // else the bottom-left corner
    friend bool operator==(const CellTag&, const CellTag&) = default;
};

// A tag's text size at 100 % zoom (it follows the zoom, never under 7), and
// the row height (sheet units) a cell needs to hold its two tags one above
// the other at 100 % with a line of the sheet's text between them: the host
// gives its tagged rows that height and sets their text in the middle.
inline constexpr double kCellTagTextSize = 9;
inline constexpr float kTwoTagRowHeight = 56;

struct CellDecoration {
    std::optional<toolkit::Color> fill;
    std::optional<toolkit::Color> bottom_rule;
    std::optional<toolkit::Color> right_rule;
    std::array<std::optional<CellTag>, 2> tags;
    bool empty() const { return !fill && !bottom_rule && !right_rule && !tags[0] && !tags[1]; }
    friend bool operator==(const CellDecoration&, const CellDecoration&) = default;
};

// (row, column) from 0 on the active sheet; answers from memory.
using CellDecorationProvider = std::function<CellDecoration(std::uint32_t row, std::uint32_t column)>;

}  // namespace kg::sheet::ui

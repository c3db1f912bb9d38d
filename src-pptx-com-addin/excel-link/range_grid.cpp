/*
 * Builds and evens out the three parallel lists of a grid, values, formats and colours, and writes
 * colours as text.
 */
#include "src-pptx-com-addin/excel-link/range_grid.h"

#include <algorithm>
#include <cstdio>

namespace kg::addin::excel {

RangeGrid grid_from_values(std::vector<std::vector<GridCell>> values) {
    RangeGrid grid;
    // The sizes are read here, before the values are moved into the grid.
    for (const auto& row : values) {
        grid.number_formats.emplace_back(row.size(), "General");
        grid.colours.emplace_back(row.size());
    }
    grid.values = std::move(values);
    return grid;
}

// The width of the first row alone; for uneven rows it holds only after square_grid.
std::size_t grid_width(const RangeGrid& grid) { return grid.values.empty() ? 0 : grid.values.front().size(); }

RangeGrid square_grid(RangeGrid grid) {
    std::size_t width = 0;
    for (const auto& row : grid.values) width = std::max(width, row.size());
    for (auto& row : grid.values) row.resize(width);
    const std::size_t rows = grid.values.size();
    // Existing rows are padded or cut first; the resizes below then add default rows or drop
    // surplus ones.
    for (std::size_t r = 0; r < grid.number_formats.size() && r < rows; ++r) grid.number_formats[r].resize(width, "General");
    for (std::size_t r = 0; r < grid.colours.size() && r < rows; ++r) grid.colours[r].resize(width);
    grid.number_formats.resize(rows, std::vector<std::string>(width, "General"));
    grid.colours.resize(rows, std::vector<std::optional<std::string>>(width));
    return grid;
}

std::string excel_color_text(std::uint32_t colour) {
    // Swaps the outer bytes: 0xFF8000 becomes 0x0080FF, written "#0080ff".
    const std::uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    return rgb_colour_text(rgb);
}

std::string rgb_colour_text(std::uint32_t rgb) {
    // Room for "#", six digits and the terminating null; the mask keeps the number to six digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFFu);
    return buf;
}

}  // namespace kg::addin::excel

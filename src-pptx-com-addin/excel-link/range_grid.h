// A linked range's content in one shape, whatever its source: each cell's
// value with its Excel number format code and fill colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kg::addin::excel {

struct GridCell {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    bool boolean = false;

    static GridCell of_number(double v) { return {Kind::Number, v, {}, false}; }
    static GridCell of_text(std::string t) { return {Kind::Text, 0, std::move(t), false}; }
    static GridCell of_bool(bool b) { return {Kind::Boolean, 0, {}, b}; }
    static GridCell error() { return {Kind::Error, 0, {}, false}; }
};

struct RangeGrid {
    std::vector<std::vector<GridCell>> values;
    std::vector<std::vector<std::string>> number_formats;          // "General" when none
    std::vector<std::vector<std::optional<std::string>>> colours;  // "#rrggbb"
    // Rows and columns of the range when only part of an oversized range was
    // read; none when the grid is the whole range.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range_size;
};

RangeGrid grid_from_values(std::vector<std::vector<GridCell>> values);
std::size_t grid_width(const RangeGrid& grid);
// Every row of all three lists as long as the longest value row, and as many
// format and colour rows as value rows.
RangeGrid square_grid(RangeGrid grid);
// Red in the lowest byte, then green, then blue: "#rrggbb".
std::string excel_color_text(std::uint32_t colour);
// 0xRRGGBB written as "#rrggbb".
std::string rgb_colour_text(std::uint32_t rgb);

}  // namespace kg::addin::excel
